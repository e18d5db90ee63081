#include "standins/timed_worker.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace platform::standins {

struct TimedWorker::Queue {
  std::mutex mutex;
  std::condition_variable wake;
  // Keyed by due time, then by posting order.
  std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> jobs;
  std::uint64_t posted = 0;
  bool stop = false;
};

TimedWorker::TimedWorker() : queue_(std::make_shared<Queue>()), thread_(run, queue_), id_(thread_.get_id()) {}

TimedWorker::~TimedWorker() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stop = true;
  }
  queue_->wake.notify_all();
  // Joining from the worker itself would wait forever; it holds its own share of the queue.
  if (std::this_thread::get_id() == id_)
    thread_.detach();
  else
    thread_.join();
}

void TimedWorker::Post(Clock::duration delay, std::function<void()> job) {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->jobs.emplace(std::make_pair(Clock::now() + delay, queue_->posted++), std::move(job));
  }
  queue_->wake.notify_all();
}

void TimedWorker::run(std::shared_ptr<Queue> queue) {
  std::unique_lock lock(queue->mutex);
  while (!queue->stop) {
    if (queue->jobs.empty()) {
      queue->wake.wait(lock);
      continue;
    }
    auto first = queue->jobs.begin();
    if (Clock::now() < first->first.first) {
      queue->wake.wait_until(lock, first->first.first);
      continue;
    }
    std::function<void()> job = std::move(first->second);
    queue->jobs.erase(first);
    lock.unlock();  // jobs may post more jobs
    job();
    job = nullptr;  // release what the job holds before taking the lock again
    lock.lock();
  }
  // Pending jobs are dropped outside the lock: their captures may post or stop things.
  auto dropped = std::move(queue->jobs);
  lock.unlock();
}

}  // namespace platform::standins
