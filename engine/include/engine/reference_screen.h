// The portrait screen the game is laid out for: the UI canvas's reference resolution, and the
// screen of every front end that is not told another (headless runs, screenshots, recordings).
#pragma once

namespace engine {

inline constexpr int kReferenceScreenWidth = 1080;   // pixels
inline constexpr int kReferenceScreenHeight = 1920;

}  // namespace engine
