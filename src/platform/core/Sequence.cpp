/*
 * Moves control through a chain of nested coroutines. The root's promise records the innermost one
 * as its leaf; a wait stores its condition there, and resumeIfReady checks and resumes that leaf
 * directly. When a nested sequence ends, its final awaiter makes the awaiting one the leaf again
 * and passes control to it.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Engine.h"

namespace platform {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    p.root->leaf = Handle::from_address(p.continuation.address());
    return p.continuation;
  }
  return std::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(o.m_handle, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (m_handle) m_handle.destroy();
}

void Sequence::begin() {
  if (!m_handle || m_handle.done()) return;
  m_handle.promise().leaf = m_handle;
  m_handle.resume();
}

bool Sequence::resumeIfReady(std::uint64_t frame) {
  if (done()) return false;
  Handle leaf = m_handle.promise().leaf;
  if (!leaf || leaf.done()) return false;
  auto& p = leaf.promise();
  // A wait begun in frame 10 is first checked in frame 11, even if its condition already holds.
  if (frame <= p.suspendedFrame) return false;
  if (p.resumeWhen && !p.resumeWhen()) return false;
  // Cleared before resuming, because the resumed code may store the condition of its next wait
  // here.
  p.resumeWhen = nullptr;
  leaf.resume();
  return true;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.resumeWhen = std::move(condition);
  p.suspendedFrame = engine().clock().frameCount();
  p.root->leaf = h;
}

WaitAwaiter waitGameSeconds(float gameSeconds) {
  // The end time is fixed when the wait is made: 2 seconds from time 5 ends at the first check at
  // 7 or later.
  const double until = engine().clock().time() + gameSeconds;
  return {[until] { return engine().clock().time() >= until; }};
}

WaitAwaiter waitRealtime(float realSeconds) {
  const double until = engine().clock().realTime() + realSeconds;
  return {[until] { return engine().clock().realTime() >= until; }};
}

WaitAwaiter nextFrame() { return {nullptr}; }

WaitAwaiter waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace platform
