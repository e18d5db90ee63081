// Where the stand-in ad SDK's events come from: jobs run once their delay (real time) has
// passed, in order of due time and, at equal times, of posting. TimedWorker runs them on a
// thread of its own, as a phone's ad SDK raises its events; FrameJobQueue runs them on the
// frame loop, for a build without threads (the browser page).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace platform::standins {

class JobQueue {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~JobQueue() = default;
  // Thread-safe where the queue has a thread.
  virtual void Post(Clock::duration delay, std::function<void()> job) = 0;
  // The thread the jobs run on.
  virtual std::thread::id threadId() const = 0;
};

}  // namespace platform::standins
