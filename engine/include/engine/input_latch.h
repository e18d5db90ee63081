// What a front end gathers from its events between two frames, as the engine's InputFrame.
// A press that starts and ends between two frames (a quick tap, the back button) still shows
// as held for one frame, so the engine sees both its down and its up. The window and the
// browser page each feed one from their own events.
#pragma once

#include "engine/input.h"

namespace engine {

class InputLatch {
 public:
  // Positions in the front end's own units (Next scales them to pixels).
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position) { position_ = position; }
  void PointerUp(Vec2 position);
  void SetKey(Key key, bool down);
  // Lets go of everything (focus lost, the page went to the background: the releases may
  // never come).
  void ReleaseAll();
  // This frame's state for a screen of width x height pixels, pixelsPerUnit of them per unit
  // of the positions given; clears the one-frame latches.
  InputFrame Next(float pixelsPerUnit, int width, int height);

 private:
  struct Button {
    bool held = false;
    bool pressedThisFrame = false;  // went down since the last frame, maybe up again already
    void press() { held = pressedThisFrame = true; }
    bool reported() const { return held || pressedThisFrame; }
  };
  Button pointer_;
  Vec2 position_{0.0f, 0.0f};
  Button keys_[static_cast<int>(Key::Count)];
};

}  // namespace engine
