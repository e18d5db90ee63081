/*
 * Holds this frame's and the previous frame's input, answers named buttons and axes from the keys,
 * and keeps key presses until a fixed step has seen them.
 */
#include "engine/input.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames{
    "Escape", "Space", "Left", "Right", "Up", "Down", "A", "D", "W", "S"};
}  // namespace

std::string_view KeyName(Key key) { return kKeyNames.at(static_cast<std::size_t>(key)); }

Key KeyFromName(std::string_view name) {
  for (std::size_t k = 0; k < kKeyNames.size(); ++k)
    if (kKeyNames[k] == name) return static_cast<Key>(k);
  // Count doubles as "no such key"; passing it to KeyName makes at() throw.
  return Key::Count;
}

void Input::BeginFrame(const InputFrame& frame) {
  prev_ = cur_;
  cur_ = frame;
  // Presses are only added here, so one made in a frame without a fixed step survives until the
  // next step; EndFixedStep then clears it, so a second step does not see it again.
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
