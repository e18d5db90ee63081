#include "settings_write_queue.h"

#include "engine/log.h"

namespace platform::store {

SettingsWriteQueue::SettingsWriteQueue(SettingsDatabase db, engine::Log& log, bool failing)
    : db_(std::move(db)), log_(log), failing_(failing), spare_(reserved(kSpareNodes)), thread_([this] { run(); }) {}

// Reserved up front, so the writer's hand-back under valuesLock_ never allocates.
std::vector<SettingsBatch::node_type> SettingsWriteQueue::reserved(std::size_t n) {
  std::vector<SettingsBatch::node_type> nodes;
  nodes.reserve(n);
  return nodes;
}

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
  std::lock_guard lock(valuesLock_);
  ++putCount_;
  if (auto it = pending_.find(key); it != pending_.end()) {
    assign(it->second);  // a key already pending is overwritten: only its latest value is written
    return;
  }
  if (spare_.empty()) {
    assign(pending_[key]);
    return;
  }
  // A node the writer is done with: its strings keep their capacity, so a key or value
  // that fits allocates nothing, and no node made here is ever freed by the writer.
  SettingsBatch::node_type node = std::move(spare_.back());
  spare_.pop_back();
  node.key() = key;
  assign(node.mapped());
  pending_.insert(std::move(node));
}

void SettingsWriteQueue::PutInt(const std::string& key, std::int32_t value) {
  put(key, [value](PendingValue& v) {
    v.type = engine::Settings::Type::Int;
    v.intValue = value;
    v.stringValue.clear();
  });
}

void SettingsWriteQueue::PutString(const std::string& key, const std::string& value) {
  put(key, [&value](PendingValue& v) {
    v.type = engine::Settings::Type::String;
    v.intValue = 0;
    v.stringValue = value;
  });
}

void SettingsWriteQueue::Flush() {
  std::unique_lock lock(control_);
  idleWanted_ = true;
  std::uint64_t target;
  {
    std::lock_guard values(valuesLock_);
    target = putCount_;
  }
  if (doneCount_ >= target) return;
  flushWanted_ = true;
  wake_.notify_one();
  done_.wait(lock, [&] { return doneCount_ >= target; });
}

void SettingsWriteQueue::waitForValues(std::unique_lock<std::mutex>& lock, Clock::time_point lastValues) {
  if (idleWanted_) {
    wake_.wait_for(lock, kIdlePoll, [&] { return stop_ || flushWanted_; });
    return;
  }
  const auto period = Clock::now() - lastValues < kBusySpell ? kPoll : kQuietPoll;
  wake_.wait_for(lock, period, [&] { return stop_ || flushWanted_ || idleWanted_; });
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
    {
      std::lock_guard lock(control_);
      idleWanted_ = false;  // values are coming: the busy pace
    }

    const bool ok = write(batch);
    if (!ok) {
      std::lock_guard values(valuesLock_);
      pending_.merge(batch);  // keeps the failed values unless a newer one came meanwhile
    }
    recycle(batch);

    std::unique_lock lock(control_);
    doneCount_ = taken;
    done_.notify_all();
    if (!ok) {
      if (stop_) {  // the last try on the way out failed: say what is lost
        lock.unlock();
        logUnsaved();
        return;
      }
      wake_.wait_for(lock, kRetryDelay, [&] { return stop_; });
    }
  }
}

void SettingsWriteQueue::recycle(SettingsBatch& batch) {
  std::vector<SettingsBatch::node_type>& nodes = recycling_;
  while (!batch.empty()) nodes.push_back(batch.extract(batch.begin()));
  {
    std::lock_guard values(valuesLock_);
    while (!nodes.empty() && spare_.size() < kSpareNodes) {
      spare_.push_back(std::move(nodes.back()));  // within the reserved capacity
      nodes.pop_back();
    }
  }
  nodes.clear();  // any past the bound are freed here, outside the lock
}

void SettingsWriteQueue::logUnsaved() {
  std::string values;
  {
    std::lock_guard lock(valuesLock_);
    for (const auto& [key, v] : pending_) {
      values += values.empty() ? "" : ", ";
      values += key + " " + (v.type == engine::Settings::Type::Int ? std::to_string(v.intValue) : "\"" + v.stringValue + "\"");
    }
  }
  log_.error("settings: not saved at exit to " + db_.path() + " (" + lastError_ + "): " + values);
}

bool SettingsWriteQueue::write(const SettingsBatch& batch) {
  std::string& error = lastError_;
  error.clear();
  const bool ok = db_.Write(batch, error);
  if (!ok && !failing_)
    log_.error("settings: could not save to " + db_.path() + " (" + error + "); the game keeps the values and tries again");
  else if (ok && failing_)
    log_.info("settings: saving to " + db_.path() + " works again");
  failing_ = !ok;
  return ok;
}

}  // namespace platform::store
