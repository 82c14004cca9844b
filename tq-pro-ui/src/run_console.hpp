#pragma once
// The console from start to exit: telemetry, launch options, the context thread, the window.

namespace tq::pro {

// Takes the process's own command line from the platform layer. Returns the process exit code: 0 when the window closes, 101 on a fatal start-up failure.
[[nodiscard]] int run_console();

}  // namespace tq::pro
