// Frame times for the window loop. Under vsync the measured interval jitters around a
// multiple of the display's refresh period; feeding that jitter to the game makes motion
// shimmer, so intervals close to a multiple are snapped to it and the remainder is carried
// into the next frame (no time is lost or gained). Long stalls are cut to kMaxStep.
#pragma once

namespace platform::sdl {

class FramePacer {
 public:
  static constexpr double kMaxStep = 0.1;  // seconds; a stall never moves the game further

  // refreshPeriod in seconds; 0 when unknown (no snapping).
  explicit FramePacer(double refreshPeriod = 0.0) : period_(refreshPeriod) {}
  void SetRefreshPeriod(double seconds) { period_ = seconds; }
  // Starts timing afresh from now (first frame, coming back from the background).
  void Reset(double now);
  // Seconds of game time for the frame that starts now.
  float Tick(double now);

 private:
  double period_;
  double last_ = 0.0;
  double carry_ = 0.0;  // measured time not yet handed out, seconds
  bool started_ = false;
};

// Some drivers accept a swap interval and then never wait (virtual and offscreen displays).
// Frames that keep arriving in well under a refresh mean the loop must pace itself.
class VsyncWatch {
 public:
  static constexpr int kFramesToJudge = 30;
  explicit VsyncWatch(double refreshPeriod) : period_(refreshPeriod) {}
  // Seconds between the starts of two frames.
  void Observe(double interval) { fastRun_ = interval < period_ * 0.5 ? fastRun_ + 1 : 0; }
  bool swapDoesNotWait() const { return fastRun_ >= kFramesToJudge; }

 private:
  double period_;
  int fastRun_ = 0;  // frames in a row far shorter than a refresh
};

}  // namespace platform::sdl
