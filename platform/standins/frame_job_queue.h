// A JobQueue run by the frame loop that owns it: RunDue, once a frame, runs every job that
// is due, on the calling thread. For builds without threads; not thread-safe.
#pragma once

#include "standins/job_queue.h"

#include <cstdint>
#include <map>
#include <utility>

namespace platform::standins {

class FrameJobQueue : public JobQueue {
 public:
  void Post(Clock::duration delay, std::function<void()> job) override;
  std::thread::id threadId() const override { return thread_; }
  // Runs the jobs due now, and those they post that are due at once (an event handler that
  // loads again, a close that raises closed); a job posted for later waits for its frame.
  void RunDue();
  std::size_t pending() const { return jobs_.size(); }

 private:
  static constexpr int kMaxJobsPerRun = 1000;  // a job that keeps reposting itself yields
  std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> jobs_;
  std::uint64_t posted_ = 0;
  std::thread::id thread_ = std::this_thread::get_id();
};

}  // namespace platform::standins
