// Turns SDL events into the engine's InputFrame. The mouse and the first finger down are
// the primary pointer, in drawable pixels. A press that starts and ends between two frames
// (a quick tap, the back button) still shows as held for one frame, so the engine sees
// both its down and its up.
#pragma once

#include "engine/input.h"

#include <SDL.h>

#include <optional>

namespace platform::sdl {

// The engine key an SDL scancode stands for: Escape and the Android back button are
// Key::Escape; Space; the arrows; A, D, W, S.
std::optional<engine::Key> KeyForScancode(SDL_Scancode code);

class InputCollector {
 public:
  // Drawable pixels per window point (high-DPI screens) and the drawable size (touch
  // positions arrive as 0..1 of the window).
  void SetSurface(float scaleX, float scaleY, int drawableW, int drawableH);
  void Handle(const SDL_Event& event);
  // Lets go of every key and the pointer (the window lost focus: their releases may never come).
  void ReleaseAll();
  // This frame's state; clears the one-frame latches.
  engine::InputFrame Next();

 private:
  struct Button {
    bool held = false;
    bool pressedThisFrame = false;  // went down since the last frame, maybe up again already
    void press() { held = pressedThisFrame = true; }
    bool reported() const { return held || pressedThisFrame; }
  };
  void pointerAt(float x, float y) { position_ = {x, y}; }

  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  int drawableW_ = 1, drawableH_ = 1;
  Button pointer_;
  engine::Vec2 position_{0.0f, 0.0f};
  std::optional<SDL_FingerID> finger_;  // the finger that is the pointer
  bool mouseDown_ = false;
  Button keys_[static_cast<int>(engine::Key::Count)];
};

}  // namespace platform::sdl
