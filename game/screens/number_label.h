// A label that shows a number as plain decimal digits, rewritten only when the digits differ:
// a HUD that shows its counters every frame then formats into a small buffer and leaves the
// label's text alone while the number stands still.
#pragma once

#include <engine/ui.h>

#include <charconv>
#include <string_view>

namespace game {

inline void ShowNumber(engine::Label& label, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  const std::string_view shown(digits, static_cast<std::size_t>(end - digits));
  if (label.text() != shown) label.setText(std::string(shown));
}

}  // namespace game
