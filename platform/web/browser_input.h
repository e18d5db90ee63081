// The page's input as the engine's InputFrame. The primary pointer of the browser's pointer
// events (the mouse, or the first finger on a touch screen) is the engine's pointer; later
// fingers are ignored, so a one-finger drag steers. A press that starts and ends between two
// frames (a quick tap, the back gesture) still shows as held for one frame, so the engine
// sees both its down and its up.
#pragma once

#include "engine/input.h"

#include <optional>
#include <string_view>

namespace platform::web {

// The engine key a KeyboardEvent.code stands for: Escape, Space, the arrows, A, D, W, S.
std::optional<engine::Key> KeyForCode(std::string_view code);

class BrowserInput {
 public:
  // Positions in CSS pixels from the canvas's top left.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  void SetKey(engine::Key key, bool down);
  void TapKey(engine::Key key);  // down and up before the next frame (the back gesture)
  // Lets go of everything (the page lost focus or went to the background: the releases may
  // never come).
  void ReleaseAll();
  // This frame's state for a canvas of width x height pixels, pixelsPerCss of them per CSS
  // pixel; clears the one-frame latches.
  engine::InputFrame Next(float pixelsPerCss, int width, int height);

 private:
  struct Button {
    bool held = false;
    bool pressedThisFrame = false;  // went down since the last frame, maybe up again already
    void press() { held = pressedThisFrame = true; }
    bool reported() const { return held || pressedThisFrame; }
  };
  Button pointer_;
  engine::Vec2 position_{0.0f, 0.0f};  // CSS pixels
  Button keys_[static_cast<int>(engine::Key::Count)];
};

}  // namespace platform::web
