// Timed routines: coroutines that wait in seconds of scaled time, or until the next frame,
// and always resume on the main thread inside the frame loop. The coroutine header choice
// lives here alone (some toolchains only ship <experimental/coroutine>).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

#include <exception>
#include <utility>

namespace engine {

// What a routine waits for at a suspension point.
struct WaitRequest {
  float seconds = 0.0f;  // scaled seconds; 0 means "the next frame"
};

// The return type of a routine. A routine starts suspended; Component::StartRoutine hands
// it to the scheduler, which owns it from then on.
class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() { return Routine(handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool done() const { return !h_ || h_.done(); }
  // Runs the routine to its next suspension point.
  void resume() {
    if (h_ && !h_.done()) h_.resume();
  }
  const WaitRequest& wait() const { return h_.promise().wait; }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  handle h_;
};

// co_await WaitSeconds(s): resume once s seconds of scaled time have passed (0: next frame).
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle h) const noexcept { h.promise().wait = WaitRequest{seconds}; }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame : WaitSeconds {
  NextFrame() : WaitSeconds{0.0f} {}
};

}  // namespace engine
