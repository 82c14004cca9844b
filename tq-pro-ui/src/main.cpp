#include "run_console.hpp"

int main(int argc, char** argv) { return tq::pro::run_console(argc, argv); }
