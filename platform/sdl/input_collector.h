// Turns SDL events into the engine's InputFrame. The mouse and the first finger down are
// the primary pointer, in drawable pixels. A quick tap between two frames still shows for one
// frame (engine::InputLatch).
#pragma once

#include "engine/input.h"
#include "engine/input_latch.h"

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
  engine::InputFrame Next() { return latch_.Next(1.0f, drawableW_, drawableH_); }

 private:
  engine::Vec2 mousePoint(float x, float y) const { return {x * scaleX_, y * scaleY_}; }
  engine::Vec2 fingerPoint(float x, float y) const {
    return {x * static_cast<float>(drawableW_), y * static_cast<float>(drawableH_)};
  }

  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  int drawableW_ = 1, drawableH_ = 1;
  engine::InputLatch latch_;  // positions in drawable pixels
  std::optional<SDL_FingerID> finger_;  // the finger that is the pointer
  bool mouseDown_ = false;
};

}  // namespace platform::sdl
