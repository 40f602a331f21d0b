#include "platform/core/ComponentList.h"

#include <algorithm>

namespace platform {

std::vector<ComponentListBase::Entry>::iterator ComponentListBase::position(std::uint64_t order) {
  return std::lower_bound(m_entries.begin(), m_entries.end(), order,
                          [](const Entry& e, std::uint64_t o) { return e.order < o; });
}

void ComponentListBase::add(Component& component) {
  const std::uint64_t order = component.creationOrder();
  auto it = position(order);
  if (it != m_entries.end() && it->order == order) {
    // Removed and added back within one walk: the entry is still in place.
    if (!it->component) ++m_live;
    it->component = &component;
    return;
  }
  const auto index = static_cast<std::size_t>(it - m_entries.begin());
  m_entries.insert(it, {order, &component});
  ++m_live;
  // Entries move up one place; a walk that has passed this point must not see its current entry again.
  for (std::size_t* cursor : m_cursors)
    if (index <= *cursor) ++*cursor;
}

void ComponentListBase::remove(Component& component) {
  auto it = position(component.creationOrder());
  if (it == m_entries.end() || it->component != &component) return;
  --m_live;
  if (m_cursors.empty()) {
    m_entries.erase(it);
    return;
  }
  it->component = nullptr;
  m_hasHoles = true;
}

bool ComponentListBase::contains(const Component& component) const {
  auto it = const_cast<ComponentListBase&>(*this).position(component.creationOrder());
  return it != m_entries.end() && it->component == &component;
}

void ComponentListBase::endWalk() {
  m_cursors.pop_back();
  if (!m_cursors.empty() || !m_hasHoles) return;
  std::erase_if(m_entries, [](const Entry& e) { return e.component == nullptr; });
  m_hasHoles = false;
}

}  // namespace platform
