#include "tq/platform/environment.hpp"

#include <cstdlib>

namespace tq::platform {
namespace {

int saved_argc = 0;
char** saved_argv = nullptr;

// glibc calls the initialisers of an executable with the program's own arguments, before main.
void save_arguments(int argc, char** argv, char**) {
  saved_argc = argc;
  saved_argv = argv;
}
[[gnu::used, gnu::section(".init_array")]] void (*const save_arguments_at_start)(int, char**, char**) =
    save_arguments;

}  // namespace

std::vector<std::string> command_line_arguments() {
  std::vector<std::string> arguments;
  for (int i = 0; i < saved_argc && saved_argv[i] != nullptr; ++i) arguments.emplace_back(saved_argv[i]);
  return arguments;
}

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace tq::platform
