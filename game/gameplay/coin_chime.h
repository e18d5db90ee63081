// The coin chime climbs with the combo, so a run of coins sounds like it builds: the same
// "CoinCollect" sound, played higher at each step of the combo (+2 as recorded, then up a
// whole tone, a major third and a fifth at +5, where the combo stops rising).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

// comboStep: 1 for a +2 coin, 2 for +3, 3 for +4, 4 and above for +5.
inline float CoinChimePitch(int comboStep) {
  static constexpr std::array<int, 4> kSemitones{0, 2, 4, 7};
  const int i = std::clamp(comboStep, 1, static_cast<int>(kSemitones.size())) - 1;
  return std::exp2(static_cast<float>(kSemitones[static_cast<std::size_t>(i)]) / 12.0f);
}

}  // namespace game
