// Frame time. Every game-visible duration is scaled time: real frame time, clamped to
// maxDeltaTime so a stall or a stay in the background never produces a giant step, times
// the global time scale.
#pragma once

#include <cstdint>

namespace engine {

// The longest step a frame may take, seconds: a longer frame (a stall, a return from the
// background) is cut to it.
inline constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

struct Time {
  float deltaTime = 1.0f / 60.0f;  // scaled seconds of this frame
  float unscaledDeltaTime = 1.0f / 60.0f;
  float timeScale = 1.0f;          // the global time scale
  double time = 0.0;               // scaled seconds since launch
  double unscaledTime = 0.0;
  float fixedDeltaTime = 0.02f;    // physics step, scaled seconds
  float maxDeltaTime = kMaxFrameSeconds;
  int maxFixedStepsPerFrame = 8;
  std::uint64_t frameCount = 0;    // frames completed
  float fixedAccumulator = 0.0f;
};

}  // namespace engine
