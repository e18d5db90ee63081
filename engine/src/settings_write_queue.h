// The settings writer thread: takes values from the frame thread without waiting for the file,
// keeps only the latest value of each key, and commits them in batches a few ms after a write.
//
// The frame thread must not even pay for waking the writer (a futex wake costs 4 us typically,
// 30 us at p99.9 on a virtual machine), so the writer polls: every 2 ms while values keep coming,
// every 20 ms after 5 s without any. It sleeps without polling only before the first write and
// after a Flush (quit, going to the background); the first write after that wakes it.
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

  // Cheap for the caller: a short lock and a map insert; no file access, and no wake-up unless
  // the writer sleeps after a Flush.
  void PutInt(const std::string& key, std::int32_t value);
  void PutString(const std::string& key, const std::string& value);
  // Blocks until every value put so far has been written, or its write has failed (and been
  // logged; such values stay queued and are tried again later). Then lets the writer sleep.
  void Flush();

 private:
  template <class Assign>
  void put(const std::string& key, Assign assign);
  using Clock = std::chrono::steady_clock;
  void run();
  // Waits (lock held) until values may be waiting: one poll period, or until woken when asleep.
  void waitForValues(std::unique_lock<std::mutex>& lock, Clock::time_point lastValues);
  // Writes one batch (writer thread, no lock held) and logs the start and end of a failing spell.
  bool write(const SettingsBatch& batch);

  static constexpr std::chrono::milliseconds kPoll{2};        // while values keep coming
  static constexpr std::chrono::milliseconds kQuietPoll{20};  // worst case well inside 100 ms
  static constexpr std::chrono::seconds kBusySpell{5};        // without values: quiet
  static constexpr std::chrono::milliseconds kRetryDelay{500};  // after a failed write

  SettingsDatabase db_;  // the writer thread's alone
  Log& log_;
  bool failing_ = false;  // writer thread only: the last write failed (log once per failing spell)

  std::mutex mutex_;
  std::condition_variable wake_;  // writer: a value for the sleeping writer, a flush, or stop
  std::condition_variable done_;  // flushers: a batch finished
  SettingsBatch pending_;
  std::uint64_t putCount_ = 0;    // values put so far
  std::uint64_t doneCount_ = 0;   // values put before the last finished batch was taken
  bool flushWanted_ = false;  // a Flush waits: poll now
  bool sleepWanted_ = true;   // no polling until the next value (start, after a Flush)
  bool asleep_ = false;       // the writer waits to be woken
  bool stop_ = false;
  std::thread thread_;  // last: starts after every other member exists
};

}  // namespace engine
