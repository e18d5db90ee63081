// The settings writer thread: takes values from the frame thread without waiting for the file,
// keeps only the latest value of each key, and commits them in batches a few ms after a write.
//
// The frame thread must not even pay for a kernel call (a futex wake costs 4 us typically and
// 30 us at p99.9 on a virtual machine). So the values wait under a spin lock that the writer
// holds only to swap the batch out, and the writer polls instead of being woken: every 2 ms
// while values keep coming, every 20 ms after 5 s without any. Only before the first write and
// after a Flush (quit, going to the background) does it sleep until woken; the first write after
// that pays for the wake-up.
#pragma once

#include "settings_database.h"
#include "spin_lock.h"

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
  // failing: saving is known not to work yet (the opener has said so), so the first failed
  // write adds no line of its own; the first that succeeds says saving works again.
  SettingsWriteQueue(SettingsDatabase db, Log& log, bool failing = false);
  // Commits what is still pending, then stops the thread.
  ~SettingsWriteQueue();
  SettingsWriteQueue(const SettingsWriteQueue&) = delete;
  SettingsWriteQueue& operator=(const SettingsWriteQueue&) = delete;

  // Cheap for the caller: a spin lock and a map insert; no file access and no kernel call,
  // except a wake-up when the writer sleeps after a Flush.
  void PutInt(const std::string& key, std::int32_t value);
  void PutString(const std::string& key, const std::string& value);
  // Blocks until every value put so far has been written, or its write has failed (and been
  // logged; such values stay queued and are tried again later). Then lets the writer sleep.
  void Flush();

 private:
  using Clock = std::chrono::steady_clock;

  template <class Assign>
  void put(const std::string& key, Assign assign);
  void run();
  // Waits (control_ held) for the next poll, or until woken when the writer may sleep.
  void waitForValues(std::unique_lock<std::mutex>& lock, Clock::time_point lastValues);
  // Writes one batch (no lock held) and logs the start and end of a failing spell.
  bool write(const SettingsBatch& batch);

  static constexpr std::chrono::milliseconds kPoll{2};          // while values keep coming
  static constexpr std::chrono::milliseconds kQuietPoll{20};    // worst case well inside 100 ms
  static constexpr std::chrono::seconds kBusySpell{5};          // without values: quiet
  static constexpr std::chrono::milliseconds kRetryDelay{500};  // after a failed write

  SettingsDatabase db_;  // the writer thread's alone
  Log& log_;
  bool failing_ = false;  // writer thread only: the last write failed (log once per spell)

  // What the frame thread touches on every write.
  SpinLock valuesLock_;
  SettingsBatch pending_;
  std::uint64_t putCount_ = 0;  // values put so far
  bool asleep_ = false;         // the writer waits for woken_: the next put must wake it

  // Waiting and waking, between the writer thread and Flush / the destructor / a waking put.
  std::mutex control_;
  std::condition_variable wake_;  // writer: woken_, flushWanted_, sleepWanted_ or stop_
  std::condition_variable done_;  // flushers: a batch finished
  std::uint64_t doneCount_ = 0;   // values put before the last finished batch was taken
  bool woken_ = false;
  bool flushWanted_ = false;  // a Flush waits: poll now
  bool sleepWanted_ = true;   // sleep until the next value (from the start, after a Flush)
  bool stop_ = false;

  std::thread thread_;  // last: starts after every other member exists
};

}  // namespace engine
