// `skystep --control`: the JSON-lines automation protocol (docs/automation.md). One command
// per input line, one reply line per command; a malformed line gets an error reply and the
// session goes on.
#pragma once

#include "headless/headless_host.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace platform::headless {

// What one command may ask for. A command beyond a limit gets an error reply, and the
// session goes on.
struct ControlLimits {
  std::size_t maxLineBytes = 1 << 20;  // a longer line is skipped to its end, unread
  int maxDepth = 64;                  // nesting of arrays and objects in a line
  std::int64_t maxStepFrames = 1000000;  // frames one step may run (4.6 hours of game time)
};

// Told of what a session does to the game besides its input, before the frame it acts in
// (a recording keeps them). Either may be null.
struct ControlObserver {
  std::function<void(std::uint64_t seed)> seeded;
  std::function<void(int scene)> loadAsked;
};

// Serves commands from in until a quit command, the game asking to quit, or the end of
// the input. The engine should be started already (a load command starts it otherwise).
// Returns the process exit code: 0, or 1 when the output could not be written.
int RunControl(engine::Engine& engine, HeadlessHost& host, std::istream& in, std::ostream& out,
               const ControlLimits& limits = {}, ControlObserver observer = {});

}  // namespace platform::headless
