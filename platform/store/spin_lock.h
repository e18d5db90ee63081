// A lock for a few hundred ns of work shared by two threads. Unlike std::mutex neither side
// ever enters the kernel: a contended std::mutex makes the unlocking thread do a futex wake,
// which on the frame thread costs tens of us at the tail.
#pragma once

#include <atomic>
#include <thread>

namespace platform::store {

class SpinLock {
 public:
  void lock() noexcept {
    int spins = 0;
    while (held_.exchange(true, std::memory_order_acquire)) {
      while (held_.load(std::memory_order_relaxed)) {
        // The holder was descheduled mid-section: let it run.
        if (++spins > kSpinsBeforeYield)
          std::this_thread::yield();
        else
          pause();
      }
    }
  }
  void unlock() noexcept { held_.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpinsBeforeYield = 1000;  // ~10-50 us of pausing

  static void pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
  }

  std::atomic<bool> held_{false};
};

}  // namespace platform::store
