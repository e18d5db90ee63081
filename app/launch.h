// Runs the game as the launch options ask: the window, headless, under automation, offscreen
// (screenshot, render benchmark), or the stored settings printed.
#pragma once

#include "launch_options.h"

namespace app {

// The defaults the command line starts from: the game's scenes, its launch scene, its
// identifiers and the process environment.
LaunchDefaults GameLaunchDefaults();

// Builds the services and the engine, runs the chosen front end and returns the exit status.
int Launch(LaunchOptions options);

}  // namespace app
