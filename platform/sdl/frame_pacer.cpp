#include "sdl/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

void FramePacer::Reset(double now) {
  last_ = now;
  carry_ = 0.0;
  started_ = true;
}

float FramePacer::Tick(double now) {
  if (!started_) Reset(now);
  const double raw = std::max(now - last_, 0.0) + carry_;
  last_ = now;
  double step = raw;
  if (period_ > 0.0) {
    const double frames = std::round(raw / period_);
    const double snapped = frames * period_;
    // Within a tenth of a refresh of a whole number of refreshes: call it exactly that.
    if (frames >= 1.0 && std::abs(raw - snapped) < period_ * 0.1) step = snapped;
  }
  carry_ = raw - step;  // under a tenth of a refresh
  return static_cast<float>(std::min(step, kMaxStep));  // the rest of a stall is dropped
}

}  // namespace platform::sdl
