// The settings writer thread: takes values from the frame thread without waiting for the file,
// keeps only the latest value of each key, and commits them in batches a few ms after a write.
//
// The frame thread must not even pay for a kernel call (a futex wake costs 4 us typically and
// 30-90 us at p99.9 on a virtual machine, mutex or not: the woken writer may take the frame
// thread's core). So the values wait under a spin lock that the writer holds only to swap the
// batch out, and the writer is never woken by a write: it polls, every 2 ms while values keep
// coming, every 20 ms after 5 s without any, and every 50 ms before the first write and after a
// Flush (quit, going to the background), which keeps an idle game's wake-ups few while a value
// written at any time still reaches the file well within 100 ms.
#pragma once

#include "settings_database.h"
#include "spin_lock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::store {

class SettingsWriteQueue {
 public:
  // Starts the writer thread, which owns db from now on. log must outlive the queue.
  // failing: saving is known not to work yet (the opener has said so), so the first failed
  // write adds no line of its own; the first that succeeds says saving works again.
  SettingsWriteQueue(SettingsDatabase db, engine::Log& log, bool failing = false);
  // Commits what is still pending, then stops the thread; when that last write fails, one
  // line says which values were not saved.
  ~SettingsWriteQueue();
  SettingsWriteQueue(const SettingsWriteQueue&) = delete;
  SettingsWriteQueue& operator=(const SettingsWriteQueue&) = delete;

  // Cheap for the caller: a spin lock and a map insert; no file access and no kernel call.
  void PutInt(const std::string& key, std::int32_t value);
  void PutString(const std::string& key, const std::string& value);
  // Blocks until every value put so far has been written, or its write has failed (and been
  // logged; such values stay queued and are tried again later). Then the writer idles.
  void Flush();

 private:
  using Clock = std::chrono::steady_clock;

  template <class Assign>
  void put(const std::string& key, Assign assign);
  void run();
  // Waits (control_ held) until the next poll.
  void waitForValues(std::unique_lock<std::mutex>& lock, Clock::time_point lastValues);
  static std::vector<SettingsBatch::node_type> reserved(std::size_t n);
  // Hands the nodes of a written batch back for the frame thread's next puts (bounded).
  void recycle(SettingsBatch& batch);
  // Writes one batch (no lock held) and logs the start and end of a failing spell.
  bool write(const SettingsBatch& batch);
  // One line naming every value the last write on the way out could not save.
  void logUnsaved();

  static constexpr std::chrono::milliseconds kPoll{2};          // while values keep coming
  static constexpr std::chrono::milliseconds kQuietPoll{20};    // worst case well inside 100 ms
  static constexpr std::chrono::seconds kBusySpell{5};          // without values: quiet
  static constexpr std::chrono::milliseconds kIdlePoll{50};     // before any value, after a Flush
  static constexpr std::chrono::milliseconds kRetryDelay{500};  // after a failed write

  SettingsDatabase db_;  // the writer thread's alone
  std::vector<SettingsBatch::node_type> recycling_;  // the writer's scratch for recycle()
  engine::Log& log_;
  bool failing_ = false;  // writer thread only: the last write failed (log once per spell)
  std::string lastError_;  // writer thread only: why

  // What the frame thread touches on every write.
  SpinLock valuesLock_;
  SettingsBatch pending_;
  std::uint64_t putCount_ = 0;  // values put so far
  // Nodes of written batches, reused by puts of keys not pending: the writer never frees
  // memory the frame thread allocated (that free would take the frame thread's malloc arena
  // lock while the frame thread may be allocating).
  static constexpr std::size_t kSpareNodes = 32;  // more keys than the game has
  std::vector<SettingsBatch::node_type> spare_;

  // Waiting and waking, between the writer thread and Flush / the destructor (never a put).
  std::mutex control_;
  std::condition_variable wake_;  // writer: flushWanted_, idleWanted_ or stop_
  std::condition_variable done_;  // flushers: a batch finished
  std::uint64_t doneCount_ = 0;   // values put before the last finished batch was taken
  bool flushWanted_ = false;  // a Flush waits: poll now
  bool idleWanted_ = true;    // poll at the idle pace until the next value (from the start, after a Flush)
  bool stop_ = false;

  std::thread thread_;  // last: starts after every other member exists
};

}  // namespace platform::store
