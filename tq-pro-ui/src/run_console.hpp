#pragma once

namespace tq::pro {

// The console from start to exit: telemetry, launch options, the context thread, the window.
// Returns the process exit code: 0 when the window closes, 101 on a fatal start-up failure.
[[nodiscard]] int run_console(int argc, char** argv);

}  // namespace tq::pro
