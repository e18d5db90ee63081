#include "standins/frame_job_queue.h"

namespace platform::standins {

void FrameJobQueue::Post(Clock::duration delay, std::function<void()> job) {
  jobs_.emplace(std::make_pair(Clock::now() + delay, posted_++), std::move(job));
}

void FrameJobQueue::RunDue() {
  for (int run = 0; run < kMaxJobsPerRun && !jobs_.empty(); ++run) {
    auto first = jobs_.begin();
    if (first->first.first > Clock::now()) return;
    std::function<void()> job = std::move(first->second);
    jobs_.erase(first);  // before running: the job may post more
    job();
  }
}

}  // namespace platform::standins
