/*
 * Owns the running sequences and drives each from its start to its end. Stopping only marks an
 * entry; sweep destroys marked ones once no sequence code is running, so a sequence may stop
 * itself or start others while it executes.
 */
#include "platform/core/SequenceRunner.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

void SequenceRunner::run(Entry& e, bool first, std::uint64_t frame) {
  e.executing = true;
  // Counts nested runs, since a sequence can start another from its own code; sweep does nothing
  // until the count is back to 0.
  ++m_updating;
  if (first)
    e.sequence.begin();
  else
    e.sequence.resumeIfReady(frame);
  --m_updating;
  e.executing = false;
  if (e.sequence.done()) {
    // An exception that left the coroutine was stored in its promise; it is rethrown here only to
    // reach its message for the report.
    if (auto ex = e.sequence.exception()) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& err) {
        reportComponentException(*e.owner, "sequence", err.what());
      } catch (...) {
        reportComponentException(*e.owner, "sequence", "unknown exception");
      }
    }
    e.stopped = true;
  }
}

SequenceId SequenceRunner::start(Component& owner, Sequence sequence) {
  SequenceId id = ++m_nextId;
  // An empty sequence still uses up an id, for which running then returns false.
  if (!sequence.valid()) return id;
  m_entries.push_back(std::make_unique<Entry>(Entry{id, &owner, owner.lifetime(), std::move(sequence)}));
  // The entry lives on the heap, so this reference holds even when the sequence starts others and
  // the list grows.
  Entry& e = *m_entries.back();
  run(e, true, 0);
  // May destroy the entry if it has already finished, so only the id is used afterwards.
  sweep();
  return id;
}

void SequenceRunner::stop(SequenceId id) {
  for (auto& e : m_entries)
    if (e->id == id) e->stopped = true;
  sweep();
}

void SequenceRunner::stopAll(const Component& owner) {
  bool any = false;
  for (auto& e : m_entries)
    if (e->owner == &owner) any = e->stopped = true;
  if (any) sweep();
}

bool SequenceRunner::running(SequenceId id) const {
  for (auto& e : m_entries)
    if (e->id == id) return !e->stopped;
  return false;
}

std::size_t SequenceRunner::count() const {
  return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](auto& e) { return !e->stopped; }));
}

void SequenceRunner::update(std::uint64_t frame) {
  ++m_updating;
  // Index loop: sequences started during the update join the list but wait for the next frame.
  const std::size_t n = m_entries.size();
  for (std::size_t i = 0; i < n && i < m_entries.size(); ++i) {
    Entry& e = *m_entries[i];
    if (e.stopped || e.executing) continue;
    // Checked before resuming, as the sequence's code may use its owner.
    if (e.ownerLifetime.expired()) {
      e.stopped = true;
      continue;
    }
    run(e, false, frame);
  }
  --m_updating;
  sweep();
}

// Destroys stopped sequences, except one whose code is on the stack right now.
void SequenceRunner::sweep() {
  if (m_updating > 0) return;
  std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->executing; });
}

}  // namespace platform
