// The steering gain, shared by the ball's bounce and the autoplay bot: the pointer's x is
// normalised to half a unit across the screen, and a drag moves the ball kDragGain times
// that, so a full-width drag moves it kUnitsPerScreenWidth world units.
#pragma once

namespace game::steering {

inline constexpr float kNormalisedScreenWidth = 0.5f;  // normalised pointer x across the screen
inline constexpr float kDragGain = 20.0f;              // world units per normalised unit
inline constexpr float kUnitsPerScreenWidth = kDragGain * kNormalisedScreenWidth;  // 10

}  // namespace game::steering
