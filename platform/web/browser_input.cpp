/*
 * Turns pointer and key events, which arrive between frames, into one engine::InputFrame per call
 * of Next. Each button keeps two flags: held follows the latest event, while pressedThisFrame is
 * set by a press and cleared only by Next. Positions stay in CSS pixels until Next scales them.
 */
#include "web/browser_input.h"

#include <array>
#include <utility>

namespace platform::web {

std::optional<engine::Key> KeyForCode(std::string_view code) {
  using engine::Key;
  static constexpr std::array<std::pair<std::string_view, Key>, 10> kKeys{{{"Escape", Key::Escape},
                                                                           {"Space", Key::Space},
                                                                           {"ArrowLeft", Key::Left},
                                                                           {"ArrowRight", Key::Right},
                                                                           {"ArrowUp", Key::Up},
                                                                           {"ArrowDown", Key::Down},
                                                                           {"KeyA", Key::A},
                                                                           {"KeyD", Key::D},
                                                                           {"KeyW", Key::W},
                                                                           {"KeyS", Key::S}}};
  for (const auto& [name, key] : kKeys)
    if (name == code) return key;
  return std::nullopt;
}

void BrowserInput::PointerDown(float x, float y) {
  position_ = {x, y};
  pointer_.press();
}

void BrowserInput::PointerMove(float x, float y) { position_ = {x, y}; }

void BrowserInput::PointerUp(float x, float y) {
  position_ = {x, y};
  pointer_.held = false;
}

void BrowserInput::SetKey(engine::Key key, bool down) {
  // The enum value is the array index, so key must be below Key::Count.
  Button& b = keys_[static_cast<int>(key)];
  if (down)
    b.press();
  else
    b.held = false;
}

void BrowserInput::TapKey(engine::Key key) {
  SetKey(key, true);
  SetKey(key, false);
}

void BrowserInput::ReleaseAll() {
  // The one-frame latches stay set, so a press made since the last frame still reaches the next
  // one.
  pointer_.held = false;
  for (Button& b : keys_) b.held = false;
}

engine::InputFrame BrowserInput::Next(float pixelsPerCss, int width, int height) {
  engine::InputFrame frame;
  frame.pointerHeld = pointer_.reported();
  frame.pointerPosition = position_ * pixelsPerCss;
  // Cleared only after reported() was read: a tap between frames reads true now and false next
  // time. Clearing first would lose it.
  pointer_.pressedThisFrame = false;
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
    frame.keysHeld[k] = keys_[k].reported();
    keys_[k].pressedThisFrame = false;
  }
  frame.screenWidth = width;
  frame.screenHeight = height;
  return frame;
}

}  // namespace platform::web
