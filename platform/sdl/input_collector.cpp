/*
 * Folds SDL events into one pointer and a set of key states, which Next() hands to the engine once
 * per frame. Handle() only changes stored state, so many events may arrive between two frames.
 * Mouse and finger share the pointer: whichever presses first keeps it until it lets go or
 * ReleaseAll() runs. SetSurface() has to be called before events and after each size change, since
 * it supplies the scaling for both.
 */
#include "sdl/input_collector.h"

namespace platform::sdl {

std::optional<engine::Key> KeyForScancode(SDL_Scancode code) {
  using engine::Key;
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    default: return std::nullopt;
  }
}

// Mouse positions use the scale, touches the size: at scale 2 a click at x 100 lands on pixel 200,
// and a touch at 0.5 of a 1600 pixel width on pixel 800.
void InputCollector::SetSurface(float scaleX, float scaleY, int drawableW, int drawableH) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  drawableW_ = drawableW;
  drawableH_ = drawableH;
}

void InputCollector::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; the finger events below handle those.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return;
      pointerAt(static_cast<float>(e.button.x) * scaleX_, static_cast<float>(e.button.y) * scaleY_);
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      // A release clears held but leaves the one-frame latch for Next() to report.
      if (mouseDown_) pointer_.press(); else pointer_.held = false;
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return;
      pointerAt(static_cast<float>(e.motion.x) * scaleX_, static_cast<float>(e.motion.y) * scaleY_);
      return;
    case SDL_FINGERDOWN:
      // Touches SDL makes from the mouse are skipped, as the mouse cases handle those.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ || mouseDown_) return;
      finger_ = e.tfinger.fingerId;
      pointerAt(e.tfinger.x * static_cast<float>(drawableW_), e.tfinger.y * static_cast<float>(drawableH_));
      pointer_.press();
      return;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (!finger_ || e.tfinger.fingerId != *finger_) return;  // later fingers are ignored
      pointerAt(e.tfinger.x * static_cast<float>(drawableW_), e.tfinger.y * static_cast<float>(drawableH_));
      if (e.type == SDL_FINGERUP) {
        pointer_.held = false;
        finger_.reset();
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      const auto key = KeyForScancode(e.key.keysym.scancode);
      if (!key) return;
      Button& b = keys_[static_cast<int>(*key)];
      if (e.type == SDL_KEYDOWN) b.press(); else b.held = false;
      return;
    }
    default: return;
  }
}

// Latches stay set, so a press just before the focus loss still shows for one frame.
void InputCollector::ReleaseAll() {
  pointer_.held = false;
  finger_.reset();
  mouseDown_ = false;
  for (Button& b : keys_) b.held = false;
}

engine::InputFrame InputCollector::Next() {
  engine::InputFrame frame;
  frame.pointerHeld = pointer_.reported();
  frame.pointerPosition = position_;
  pointer_.pressedThisFrame = false;
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
    frame.keysHeld[k] = keys_[k].reported();
    keys_[k].pressedThisFrame = false;
  }
  frame.screenWidth = drawableW_;
  frame.screenHeight = drawableH_;
  return frame;
}

}  // namespace platform::sdl
