/*
 * Keeps delayed operations in a list and runs those whose time has come in one batch per update.
 * The batch leaves the pending list before it runs, so operations may schedule or cancel freely
 * meanwhile.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace platform {

void Scheduler::schedule(const Component& owner, std::string name, float seconds, std::function<void()> operation) {
  // The delay counts from the time of the last update: 2 seconds asked for after an update at 10
  // falls due at 12. Negative delays count as 0.
  m_entries.push_back(std::make_shared<Entry>(
      Entry{&owner, owner.lifetime(), std::move(name), m_now + std::max(0.0f, seconds), m_nextOrder++, std::move(operation)}));
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
  for (auto* list : {&m_entries, &m_due})
    for (auto& e : *list)
      if (e->owner == &owner && e->name == name) e->cancelled = true;
  std::erase_if(m_entries, [](auto& e) { return e->cancelled; });
}

bool Scheduler::pending(const Component& owner, std::string_view name) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](auto& e) { return e->owner == &owner && e->name == name && !e->cancelled; });
}

void Scheduler::update(double now) {
  m_now = now;
  std::vector<std::shared_ptr<Entry>> due;
  for (auto& e : m_entries)
    if (e->due <= now) due.push_back(e);
  if (due.empty()) return;
  // Shares the entries with the local batch, so a cancel from a running operation still reaches
  // those behind it.
  m_due = due;
  std::erase_if(m_entries, [now](auto& e) { return e->due <= now; });
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due != b->due ? a->due < b->due : a->order < b->order; });
  for (auto& e : due) {
    // The lifetime is checked before the owner pointer is used below.
    if (e->cancelled || e->ownerLifetime.expired()) continue;
    e->cancelled = true;  // no longer pending while it runs
    guarded(*e->owner, e->name.c_str(), e->operation);
  }
  m_due.clear();
}

}  // namespace platform
