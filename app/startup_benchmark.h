// skystep --benchmark-startup [window|offscreen|headless]: launches the game again and again
// as fresh processes and times each one from the moment it was started to its first
// presented frame, phase by phase (process start and linking up to main, store open, asset
// generation and the game's registration, GL context, renderer, first frame), beside a bare
// process that only opens the same context and presents one cleared frame (the driver's own
// floor), and one that also draws a trivial triangle (the driver's first compile of any
// program). Every kind is started once unmeasured first, so the measured starts are warm.
// Prints the medians and, as its last line, one JSON object with first_frame_ms,
// bare_first_frame_ms, game_share_ms (their difference), the phases, peak memory and the
// bare_draw_ reference (docs/startup.md).
#pragma once

#include "launch_options.h"

namespace app {

// The variable a measured child process finds its orders in (set only by the benchmark).
inline constexpr const char* kStartupProbeVariable = "SKYSTEP_STARTUP_PROBE";

int RunStartupBenchmark(const LaunchOptions& options);

// In a child started by the benchmark: runs one measured start and prints its phases as one
// JSON line. mainNs is the steady clock at the top of main().
int RunStartupProbe(const char* orders, long long mainNs);

}  // namespace app
