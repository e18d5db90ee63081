// skystep: the game's executable. Opens the window, or runs headless, under automation, or
// offscreen; every mode runs the same engine and game code.
#include "launch.h"

#include <iostream>

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseLaunchOptions(argc, argv, app::GameLaunchDefaults());
  std::cout << parsed.output << std::flush;
  std::cerr << parsed.error << std::flush;
  if (!parsed.options) return parsed.exitCode;
  return app::Launch(std::move(*parsed.options));
}
