#include "settings_write_queue.h"

#include "engine/log.h"

namespace engine {

SettingsWriteQueue::SettingsWriteQueue(SettingsDatabase db, Log& log, bool failing)
    : db_(std::move(db)), log_(log), failing_(failing), thread_([this] { run(); }) {}

SettingsWriteQueue::~SettingsWriteQueue() {
  {
    std::lock_guard lock(control_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

template <class Assign>
void SettingsWriteQueue::put(const std::string& key, Assign assign) {
  bool wake;
  {
    std::lock_guard lock(valuesLock_);
    assign(pending_[key]);  // a key already pending is overwritten: only its latest value is written
    ++putCount_;
    wake = asleep_;
    asleep_ = false;  // one wake-up is enough
  }
  if (wake) {
    {
      std::lock_guard lock(control_);
      woken_ = true;
    }
    wake_.notify_one();
  }
}

void SettingsWriteQueue::PutInt(const std::string& key, std::int32_t value) {
  put(key, [value](PendingValue& v) {
    v.type = Settings::Type::Int;
    v.intValue = value;
    v.stringValue.clear();
  });
}

void SettingsWriteQueue::PutString(const std::string& key, const std::string& value) {
  put(key, [&value](PendingValue& v) {
    v.type = Settings::Type::String;
    v.intValue = 0;
    v.stringValue = value;
  });
}

void SettingsWriteQueue::Flush() {
  std::unique_lock lock(control_);
  sleepWanted_ = true;
  std::uint64_t target;
  {
    std::lock_guard values(valuesLock_);
    target = putCount_;
  }
  if (doneCount_ >= target) return;
  // The writer is awake: values were put since it last slept, and every put wakes a sleeper.
  flushWanted_ = true;
  wake_.notify_one();
  done_.wait(lock, [&] { return doneCount_ >= target; });
}

void SettingsWriteQueue::waitForValues(std::unique_lock<std::mutex>& lock, Clock::time_point lastValues) {
  if (sleepWanted_) {
    {
      std::lock_guard values(valuesLock_);
      if (!pending_.empty()) return;  // a value came meanwhile: write it first
      asleep_ = true;
    }
    // control_ stays held until wait() releases it, so a waking put cannot set woken_ too early.
    wake_.wait(lock, [&] { return stop_ || woken_; });
    woken_ = false;
    sleepWanted_ = false;
    return;
  }
  const auto period = Clock::now() - lastValues < kBusySpell ? kPoll : kQuietPoll;
  wake_.wait_for(lock, period, [&] { return stop_ || flushWanted_ || sleepWanted_; });
}

void SettingsWriteQueue::run() {
  SettingsBatch batch;
  Clock::time_point lastValues;  // when values were last found waiting
  for (;;) {
    {
      std::unique_lock lock(control_);
      flushWanted_ = false;  // cleared before the swap: a later Flush's values are in a later batch
    }
    std::uint64_t taken;
    {
      std::lock_guard values(valuesLock_);
      batch.swap(pending_);
      taken = putCount_;
    }
    if (batch.empty()) {
      std::unique_lock lock(control_);
      if (stop_) return;
      waitForValues(lock, lastValues);
      continue;
    }
    lastValues = Clock::now();

    const bool ok = write(batch);
    if (!ok) {
      std::lock_guard values(valuesLock_);
      pending_.merge(batch);  // keeps the failed values unless a newer one came meanwhile
    }
    batch.clear();  // frees the nodes here, outside the lock the frame thread takes

    std::unique_lock lock(control_);
    doneCount_ = taken;
    done_.notify_all();
    if (!ok) {
      if (stop_) return;  // the last try on the way out failed; it has been logged
      wake_.wait_for(lock, kRetryDelay, [&] { return stop_; });
    }
  }
}

bool SettingsWriteQueue::write(const SettingsBatch& batch) {
  std::string error;
  const bool ok = db_.Write(batch, error);
  if (!ok && !failing_)
    log_.error("settings: could not save to " + db_.path() + " (" + error + "); the game keeps the values and tries again");
  else if (ok && failing_)
    log_.info("settings: saving to " + db_.path() + " works again");
  failing_ = !ok;
  return ok;
}

}  // namespace engine
