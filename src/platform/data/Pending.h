// A result made ahead of need on the resource loader's worker (Resources::decodeAhead).
// `get` returns it: it waits while the worker makes it, and makes it at once on the calling
// thread when the worker has not started on it, so a caller never waits for work queued
// before its own. Copies share the one result.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace platform {

template <class R>
class Pending {
 public:
  // Made by `work` on whichever thread gets to it first.
  explicit Pending(std::function<R()> work) : m_state(std::make_shared<State>(std::move(work))) {}
  // Ready from the start.
  static Pending ready(R value) {
    Pending done([value = std::move(value)]() mutable { return std::move(value); });
    done.run();
    return done;
  }

  const R& get() const {
    run();
    return m_state->result.get();
  }
  bool isReady() const { return m_state->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  // Makes the result unless another thread has started on it.
  void run() const {
    if (!m_state->claimed.exchange(true)) m_state->task();
  }

 private:
  struct State {
    explicit State(std::function<R()> work) : task(std::move(work)), result(task.get_future().share()) {}
    std::atomic<bool> claimed{false};
    std::packaged_task<R()> task;
    std::shared_future<R> result;
  };
  std::shared_ptr<State> m_state;
};

}  // namespace platform
