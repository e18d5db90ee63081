#include "web/render_scale.h"

#include <algorithm>

namespace platform::web {

float RenderScale::Frame(double seconds) {
  if (seconds <= 0.0) return scale_;
  window_.push_back(seconds);
  if (static_cast<int>(window_.size()) < options_.window) return scale_;
  auto middle = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
  std::nth_element(window_.begin(), middle, window_.end());
  const double median = *middle;
  window_.clear();
  // The fastest the page has ever run is the display's pace: a browser never shows more
  // animation frames than the display refreshes.
  display_ = std::min(display_, median);
  if (median >= display_ * options_.longFrame) {
    scale_ = std::max(options_.lowest, scale_ * options_.stepDown);
    shortWindows_ = 0;
  } else if (median <= display_ * options_.shortFrame) {
    if (++shortWindows_ >= options_.shortWindowsToRise && scale_ < 1.0f) {
      scale_ = std::min(1.0f, scale_ * options_.stepUp);
      shortWindows_ = 0;
    }
  } else {
    shortWindows_ = 0;  // in between: hold
  }
  return scale_;
}

}  // namespace platform::web
