// A label that shows a number as plain decimal digits, rewritten only when the digits differ:
// a HUD that shows its counters every frame then formats into a small buffer and leaves the
// label's text alone while the number stands still.
#pragma once

#include <engine/ui.h>

#include <charconv>
#include <cstdint>
#include <string_view>

namespace game {

inline void ShowNumber(engine::Label& label, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  const std::string_view shown(digits, static_cast<std::size_t>(end - digits));
  if (label.text() != shown) label.setText(std::string(shown));
}

// What a counter last showed on its label: while the label holds that text and the number
// stands still, showing it again is two comparisons, with no formatting.
struct ShownNumber {
  int value = 0;
  std::uint64_t textWrites = 0;
  bool known = false;
};

inline void ShowNumber(engine::Label& label, int value, ShownNumber& shown) {
  if (shown.known && shown.value == value && shown.textWrites == label.textWrites()) return;
  ShowNumber(label, value);
  shown = ShownNumber{value, label.textWrites(), true};
}

}  // namespace game
