#include "engine/input_latch.h"

namespace engine {

void InputLatch::PointerDown(Vec2 position) {
  position_ = position;
  pointer_.press();
}

void InputLatch::PointerUp(Vec2 position) {
  position_ = position;
  pointer_.held = false;
}

void InputLatch::SetKey(Key key, bool down) {
  Button& b = keys_[static_cast<int>(key)];
  if (down)
    b.press();
  else
    b.held = false;
}

void InputLatch::ReleaseAll() {
  pointer_.held = false;
  for (Button& b : keys_) b.held = false;
}

InputFrame InputLatch::Next(float pixelsPerUnit, int width, int height) {
  InputFrame frame;
  frame.pointerHeld = pointer_.reported();
  frame.pointerPosition = position_ * pixelsPerUnit;
  pointer_.pressedThisFrame = false;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    frame.keysHeld[k] = keys_[k].reported();
    keys_[k].pressedThisFrame = false;
  }
  frame.screenWidth = width;
  frame.screenHeight = height;
  return frame;
}

}  // namespace engine
