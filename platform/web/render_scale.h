// How much of the screen's resolution the page draws its 3D scene at. A phone whose frames
// run long gets a smaller drawing buffer for the scene (fewer pixels to shade) and the full
// one back once frames are short again; the UI is drawn at full resolution either way.
// Pure arithmetic on frame intervals, so it is tested without a browser.
#pragma once

#include <vector>

namespace platform::web {

struct RenderScaleOptions {
  float lowest = 0.5f;          // never below: the scene would blur past use
  float stepDown = 0.85f;       // the scale is multiplied by this when frames run long
  float stepUp = 1.1f;          // and by this when they have been short for a while
  int window = 30;              // frames judged together
  float longFrame = 1.2f;       // a window's median this many display intervals or more is long
  float shortFrame = 1.05f;     // and at most this many is short
  int shortWindowsToRise = 4;   // windows in a row that must be short before the scale rises
  // The display's refresh interval until a faster one is seen (seconds): a page that is
  // slow from its first frame still learns that it is slow.
  double assumedInterval = 1.0 / 60.0;
};

class RenderScale {
 public:
  explicit RenderScale(RenderScaleOptions options = {}) : options_(options), display_(options.assumedInterval) {}

  // Feeds the time between two animation frames, in seconds; returns the scale to draw at.
  float Frame(double seconds);
  float scale() const { return scale_; }
  // The display's refresh interval as seen so far (seconds): the assumed one, or the
  // shortest window median if shorter.
  double displayInterval() const { return display_; }

 private:
  RenderScaleOptions options_;
  std::vector<double> window_;
  float scale_ = 1.0f;
  double display_;
  int shortWindows_ = 0;
};

}  // namespace platform::web
