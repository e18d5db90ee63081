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
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      {
        const engine::Vec2 at = mousePoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (mouseDown_) latch_.PointerDown(at); else latch_.PointerUp(at);
      }
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return;
      latch_.PointerMove(mousePoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ || mouseDown_) return;
      finger_ = e.tfinger.fingerId;
      latch_.PointerDown(fingerPoint(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (!finger_ || e.tfinger.fingerId != *finger_) return;  // later fingers are ignored
      if (e.type == SDL_FINGERUP) {
        latch_.PointerUp(fingerPoint(e.tfinger.x, e.tfinger.y));
        finger_.reset();
      } else {
        latch_.PointerMove(fingerPoint(e.tfinger.x, e.tfinger.y));
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      const auto key = KeyForScancode(e.key.keysym.scancode);
      if (!key) return;
      latch_.SetKey(*key, e.type == SDL_KEYDOWN);
      return;
    }
    default: return;
  }
}

void InputCollector::ReleaseAll() {
  latch_.ReleaseAll();
  finger_.reset();
  mouseDown_ = false;
}

}  // namespace platform::sdl
