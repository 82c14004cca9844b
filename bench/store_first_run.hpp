#pragma once
// store_bench's first runs: each load or save once in a fresh process of its own, as the console
// meets it when it starts, beside its C floor run the same way.
#include <string_view>

namespace tq::bench {

// Starts `self --once=NAME --root=ROOT` for every operation and floor, taking turns, `rounds`
// times; prints each one's median and its median ratio to its floor.
int first_runs(const char* self, const char* root, int rounds);

// The fresh process's side: the one operation, timed, its wall and CPU nanoseconds on standard
// output.
int run_once(std::string_view name, const char* root);

}  // namespace tq::bench
