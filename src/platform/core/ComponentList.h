// Components of one kind in creation order, kept up to date as they are enabled and disabled,
// so that a frame stage or a system visits only those instead of scanning the whole scene.
// The list may change while it is being walked: a removed entry is skipped, an entry added
// ahead of the walk is visited and one added behind it waits for the next walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ComponentListBase {
 public:
  ComponentListBase() = default;
  ComponentListBase(const ComponentListBase&) = delete;
  ComponentListBase& operator=(const ComponentListBase&) = delete;

  // Adding twice or removing what is not listed does nothing.
  void add(Component& component);
  void remove(Component& component);
  bool contains(const Component& component) const;
  bool empty() const { return m_live == 0; }
  std::size_t size() const { return m_live; }

 protected:
  // Calls `visit` for each listed component in creation order until it returns true.
  template <class F>
  void walk(F&& visit) {
    std::size_t cursor = 0;
    m_cursors.push_back(&cursor);
    // Pops the cursor and drops removed entries even when a visit throws.
    struct WalkEnd {
      ComponentListBase& list;
      ~WalkEnd() { list.endWalk(); }
    } end{*this};
    for (; cursor < m_entries.size(); ++cursor)
      if (Component* c = m_entries[cursor].component; c && visit(*c)) break;
  }

 private:
  struct Entry {
    std::uint64_t order;
    Component* component;  // null once removed during a walk, until the walk ends
  };

  std::vector<Entry>::iterator position(std::uint64_t order);
  void endWalk();

  std::vector<Entry> m_entries;
  std::vector<std::size_t*> m_cursors;  // the walks in progress, innermost last
  std::size_t m_live = 0;
  bool m_hasHoles = false;
};

template <class T>
class ComponentList : public ComponentListBase {
 public:
  void add(T& component) { ComponentListBase::add(component); }
  void remove(T& component) { ComponentListBase::remove(component); }

  template <class F>
  void forEach(F&& fn) {
    walk([&](Component& c) {
      fn(static_cast<T&>(c));
      return false;
    });
  }
  // The first listed component that satisfies `pred`, or null.
  template <class P>
  T* findFirst(P&& pred) {
    T* found = nullptr;
    walk([&](Component& c) {
      if (pred(static_cast<T&>(c))) found = &static_cast<T&>(c);
      return found != nullptr;
    });
    return found;
  }
  std::vector<T*> snapshot() {
    std::vector<T*> out;
    out.reserve(size());
    forEach([&](T& c) { out.push_back(&c); });
    return out;
  }
};

}  // namespace platform
