// Per-frame wall times for the benchmarks that report a median frame rather than a mean.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class FrameTimes {
 public:
  using Clock = std::chrono::steady_clock;

  void Reserve(std::size_t frames) { samples_.reserve(frames); }
  // Times one call of f (nanoseconds) and keeps the sample; returns it in seconds.
  template <class F>
  double Time(F&& f) {
    const auto start = Clock::now();
    f();
    const auto ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    samples_.push_back(ns);
    total_ += ns;
    return ns * 1e-9;
  }
  double MedianNs() {
    if (samples_.empty()) return 0.0;
    auto mid = samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() / 2);
    std::nth_element(samples_.begin(), mid, samples_.end());
    return *mid;
  }
  double TotalSeconds() const { return total_ * 1e-9; }

 private:
  std::vector<double> samples_;
  double total_ = 0.0;  // ns
};

}  // namespace bench
