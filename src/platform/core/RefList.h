// Weak references to the objects a subsystem serves (enabled animators, audio sources), in
// the order they joined, walked over a copy so members may join or leave meanwhile.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

template <class T>
class RefList {
 public:
  void add(T& member) {
    if (std::find(m_members.begin(), m_members.end(), &member) == m_members.end()) m_members.emplace_back(&member);
  }
  // Also lets go of members that were destroyed.
  void remove(T& member) {
    std::erase_if(m_members, [&](const Ref<T>& r) { return r == &member || !r; });
  }
  // Calls fn(T&) for each member alive when the walk began and still alive when its turn comes.
  template <class F>
  void forEach(F&& fn) const {
    const std::vector<Ref<T>> snapshot = m_members;
    for (const Ref<T>& ref : snapshot)
      if (T* member = ref.get()) fn(*member);
  }
  // The member that joined last and is still alive.
  T* newest() const {
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
      if (T* member = it->get()) return member;
    return nullptr;
  }

 private:
  std::vector<Ref<T>> m_members;
};

}  // namespace platform
