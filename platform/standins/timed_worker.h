// A thread of its own that runs posted jobs once their delay (real time) has passed, in
// order of due time and, at equal times, of posting. The stand-in ad SDK raises its events
// from here, as a real SDK raises them from its own thread.
#pragma once

#include "standins/job_queue.h"

#include <memory>

namespace platform::standins {

class TimedWorker : public JobQueue {
 public:
  TimedWorker();
  TimedWorker(const TimedWorker&) = delete;
  TimedWorker& operator=(const TimedWorker&) = delete;
  // Stops the thread; jobs not yet due are dropped. Safe to run from a job itself.
  ~TimedWorker() override;

  // Thread-safe.
  void Post(Clock::duration delay, std::function<void()> job) override;
  std::thread::id threadId() const override { return id_; }

 private:
  struct Queue;
  static void run(std::shared_ptr<Queue> queue);

  std::shared_ptr<Queue> queue_;  // shared with the thread, which may outlive this object
  std::thread thread_;
  std::thread::id id_;
};

}  // namespace platform::standins
