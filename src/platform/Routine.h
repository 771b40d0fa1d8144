#pragma once
// TimedRoutine: a routine spread over frames, written as a C++20 coroutine. Inside one,
//   co_await waitSeconds(s);  // s seconds of scaled game time, resumed on a later frame
//   co_await nextFrame();     // the next frame, after onFrame
//   co_await endOfFrame();    // the end of this frame, after rendering and the overlay
// A component starts it with startRoutine(); it stops when stopped by name or with its component.

#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace bus {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  float seconds = 0;
};

class TimedRoutine {
 public:
  struct promise_type {
    RoutineWait wait;
    TimedRoutine get_return_object() { return TimedRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedRoutine() = default;
  TimedRoutine(TimedRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  TimedRoutine& operator=(TimedRoutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~TimedRoutine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit TimedRoutine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedRoutine::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

inline RoutineAwaiter waitSeconds(float seconds) { return {{WaitKind::Seconds, seconds}}; }
inline RoutineAwaiter nextFrame() { return {{WaitKind::NextFrame, 0}}; }
inline RoutineAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0}}; }

}  // namespace bus
