// The page's input as the engine's InputFrame. The primary pointer of the browser's pointer
// events (the mouse, or the first finger on a touch screen) is the engine's pointer; later
// fingers are ignored, so a one-finger drag steers. A quick tap between two frames still
// shows for one frame (engine::InputLatch).
#pragma once

#include "engine/input.h"
#include "engine/input_latch.h"

#include <optional>
#include <string_view>

namespace platform::web {

// The engine key a KeyboardEvent.code stands for: Escape, Space, the arrows, A, D, W, S.
std::optional<engine::Key> KeyForCode(std::string_view code);

class BrowserInput {
 public:
  // Positions in CSS pixels from the canvas's top left.
  void PointerDown(float x, float y) { latch_.PointerDown({x, y}); }
  void PointerMove(float x, float y) { latch_.PointerMove({x, y}); }
  void PointerUp(float x, float y) { latch_.PointerUp({x, y}); }
  void SetKey(engine::Key key, bool down) { latch_.SetKey(key, down); }
  void TapKey(engine::Key key) {  // down and up before the next frame (the back gesture)
    SetKey(key, true);
    SetKey(key, false);
  }
  // Lets go of everything (the page lost focus or went to the background: the releases may
  // never come).
  void ReleaseAll() { latch_.ReleaseAll(); }
  // This frame's state for a canvas of width x height pixels, pixelsPerCss of them per CSS
  // pixel; clears the one-frame latches.
  engine::InputFrame Next(float pixelsPerCss, int width, int height) { return latch_.Next(pixelsPerCss, width, height); }

 private:
  engine::InputLatch latch_;  // positions in CSS pixels
};

}  // namespace platform::web
