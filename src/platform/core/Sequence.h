// Timed sequences: C++20 coroutines a component starts to run steps separated by waits.
//   co_await wait(2.0f);            game seconds (a wait of 0 resumes on the next frame)
//   co_await waitRealtime(1.0f);    real seconds, also while the game is paused
//   co_await nextFrame();
//   co_await waitUntil([&]{ return done; });
//   co_await otherSequence();       runs a nested sequence to its end
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::function<bool()> resumeWhen;  // null: resume on the next check
    std::uint64_t suspendedFrame = 0;
    promise_type* root = this;
    Handle leaf;                         // meaningful on the root: the innermost running sequence
    std::coroutine_handle<> continuation;  // the sequence awaiting this one
    std::exception_ptr exception;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : m_handle(h) {}
  Sequence(Sequence&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  ~Sequence();

  bool valid() const { return static_cast<bool>(m_handle); }
  bool done() const { return !m_handle || m_handle.done(); }
  // Runs until the first wait (the root becomes its own leaf first).
  void begin();
  // Whether the innermost wait is over at `frame`; resumes it if so.
  bool resumeIfReady(std::uint64_t frame);
  std::exception_ptr exception() const { return m_handle ? m_handle.promise().exception : nullptr; }

  // Nesting: `co_await child` runs the child within this sequence.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      auto& pp = parent.promise();
      child.promise().continuation = parent;
      child.promise().root = pp.root;
      pp.root->leaf = child;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  NestedAwaiter operator co_await() const& noexcept { return {m_handle}; }

 private:
  Handle m_handle;
};

// Suspends the running sequence until `condition` holds, checked once per frame from the next one.
struct WaitAwaiter {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

WaitAwaiter waitGameSeconds(float gameSeconds);
// Any number of seconds; a template so that `wait(0)` is ours and not the C library's.
template <class T>
  requires std::is_arithmetic_v<T>
WaitAwaiter wait(T gameSeconds) {
  return waitGameSeconds(static_cast<float>(gameSeconds));
}
WaitAwaiter waitRealtime(float realSeconds);
WaitAwaiter nextFrame();
WaitAwaiter waitUntil(std::function<bool()> predicate);

}  // namespace platform
