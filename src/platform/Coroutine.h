/*
 * Supplies the names in std that the compiler looks up when it builds a coroutine, taken from the
 * standard header where there is one. In the fallback, a handle is just a pointer to the
 * coroutine's frame, and the builtins resume, query or destroy that frame.
 */
#pragma once
// <coroutine>, or where the standard library lacks it (the browser build's), the few pieces of it the
// routines use, on the compiler's own coroutine builtins.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>

namespace std {

// Finds the promise type from the coroutine's return type alone, which must therefore have a
// nested promise_type; the argument types play no part.
template <class Ret, class... Args>
struct coroutine_traits {
  using promise_type = typename Ret::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

// Does not own the frame: copies point to the same one, and after destroy() through one of them
// the others dangle. done(), resume() and destroy() need a non-null handle to a suspended
// coroutine.
template <>
struct coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(std::nullptr_t) noexcept {}
  static coroutine_handle from_address(void* a) noexcept {
    coroutine_handle h;
    h.frame_ = a;
    return h;
  }
  void* address() const noexcept { return frame_; }
  explicit operator bool() const noexcept { return frame_ != nullptr; }
  bool done() const { return __builtin_coro_done(frame_); }
  void operator()() const { resume(); }
  void resume() const { __builtin_coro_resume(frame_); }
  void destroy() const { __builtin_coro_destroy(frame_); }

 protected:
  void* frame_ = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(std::nullptr_t) noexcept {}
  static coroutine_handle from_address(void* a) noexcept {
    coroutine_handle h;
    h.frame_ = a;
    return h;
  }
  static coroutine_handle from_promise(Promise& p) {
    coroutine_handle h;
    // The last argument gives the direction: true goes from promise to frame, false from frame to
    // promise. Both calls must pass the same alignment, as the offset between the two depends on
    // it.
    h.frame_ = __builtin_coro_promise(&p, alignof(Promise), true);
    return h;
  }
  Promise& promise() const {
    return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
  }
};

template <class P>
bool operator==(coroutine_handle<P> a, coroutine_handle<P> b) noexcept {
  return a.address() == b.address();
}

// A false await_ready makes the coroutine suspend, and the void await_suspend hands control back
// to whoever resumed it.
struct suspend_always {
  constexpr bool await_ready() const noexcept { return false; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

struct suspend_never {
  constexpr bool await_ready() const noexcept { return true; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif
