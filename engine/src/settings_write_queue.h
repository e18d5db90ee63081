// The settings writer thread: takes values from the frame thread without waiting for the file,
// keeps only the latest value of each key, and commits them in batches a few ms after a write.
#pragma once

#include "settings_database.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace engine {

class Log;

class SettingsWriteQueue {
 public:
  // Starts the writer thread, which owns db from now on. log must outlive the queue.
  SettingsWriteQueue(SettingsDatabase db, Log& log);
  // Commits what is still pending, then stops the thread.
  ~SettingsWriteQueue();
  SettingsWriteQueue(const SettingsWriteQueue&) = delete;
  SettingsWriteQueue& operator=(const SettingsWriteQueue&) = delete;

  // Cheap for the caller: a short lock, a map insert and at most one wake-up; no file access.
  void PutInt(const std::string& key, std::int32_t value);
  void PutString(const std::string& key, const std::string& value);
  // Blocks until every value put so far has been written, or its write has failed (and been
  // logged; such values stay queued and are tried again later).
  void Flush();

 private:
  template <class Assign>
  void put(const std::string& key, Assign assign);
  void run();
  // Writes one batch (writer thread, no lock held) and logs the start and end of a failing spell.
  bool write(const SettingsBatch& batch);

  // How long the writer lets more writes gather after the first one of a batch, and how long it
  // waits after a failed write before trying again.
  static constexpr std::chrono::milliseconds kGather{2};
  static constexpr std::chrono::milliseconds kRetryDelay{500};

  SettingsDatabase db_;  // the writer thread's alone
  Log& log_;
  bool failing_ = false;  // writer thread only: the last write failed (log once per failing spell)

  std::mutex mutex_;
  std::condition_variable wake_;  // writer: values arrived, a flush is wanted, or stop
  std::condition_variable done_;  // flushers: a batch finished
  SettingsBatch pending_;
  std::uint64_t putCount_ = 0;    // values put so far
  std::uint64_t doneCount_ = 0;   // values put before the last finished batch was taken
  bool flushWanted_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts after every other member exists
};

}  // namespace engine
