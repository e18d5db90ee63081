#include "engine/input.h"

namespace engine {

void Input::BeginFrame(const InputFrame& frame) {
  prev_ = cur_;
  cur_ = frame;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (KeyDown(static_cast<Key>(k))) downForStep_[k] = true;
}

void Input::EndFixedStep() {
  for (bool& down : downForStep_) down = false;
}

bool Input::ButtonDown(std::string_view name) const {
  if (name == "Jump") return KeyDown(Key::Space);
  return false;
}

float Input::Axis(std::string_view name) const {
  auto pair = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0.0f;
    if (KeyHeld(neg1) || KeyHeld(neg2)) v -= 1.0f;
    if (KeyHeld(pos1) || KeyHeld(pos2)) v += 1.0f;
    return v;
  };
  if (name == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
  if (name == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
  return 0.0f;
}

}  // namespace engine
