// skystep: the game's executable. Opens the window, or runs headless, under automation, or
// offscreen; every mode runs the same engine and game code.
#include "launch.h"
#include "startup_benchmark.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  // First, so a measured start sees the time up to here as the process start.
  const auto mainAt = std::chrono::steady_clock::now().time_since_epoch();
  if (const char* orders = std::getenv(app::kStartupProbeVariable))
    return app::RunStartupProbe(orders, std::chrono::duration_cast<std::chrono::nanoseconds>(mainAt).count());
  app::ParseResult parsed = app::ParseLaunchOptions(argc, argv, app::GameLaunchDefaults());
  std::cout << parsed.output << std::flush;
  std::cerr << parsed.error << std::flush;
  if (!parsed.options) return parsed.exitCode;
  return app::Launch(std::move(*parsed.options));
}
