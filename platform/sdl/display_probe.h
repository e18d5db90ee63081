// Whether the desktop has a display to open the window on: a display named in the
// environment that does not answer (a stopped X server, a host that is gone) would leave the
// window's start-up waiting for ever, so it is asked first, with a time limit.
#pragma once

#include <chrono>
#include <string>

namespace platform::sdl {

enum class DisplayState {
  None,     // neither DISPLAY nor WAYLAND_DISPLAY is set
  Answers,  // a display named there answered
  Silent,   // one is named, and none answered within the time limit
};

struct DisplayProbe {
  DisplayState state = DisplayState::None;
  std::string name;  // the display asked about (DISPLAY, else WAYLAND_DISPLAY)
};

// Asks the X server in DISPLAY for its connection set-up reply and connects to the Wayland
// compositor's socket of WAYLAND_DISPLAY, giving up after timeout. When only the Wayland one
// answers, DISPLAY is unset for this process so the window does not wait on the X server.
DisplayProbe ProbeDisplay(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

}  // namespace platform::sdl
