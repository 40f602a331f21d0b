// Typed multicast events between components. Raising works on a snapshot, so handlers may
// subscribe or unsubscribe while it runs; a handler may be added twice and unsubscribing
// removes one instance. Handlers of a destroyed object are skipped.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  // A member handler, removable with the same object and member.
  template <class C>
  void subscribe(C* target, void (C::*method)(Args...)) {
    Entry e{keyOf(target, method), [target, method](Args... a) { (target->*method)(a...); }, {}, false};
    if constexpr (std::is_base_of_v<Object, C>) {
      e.lifetime = static_cast<const Object*>(target)->lifetime();
      e.guarded = true;
    }
    m_entries.push_back(std::move(e));
  }
  template <class C>
  void unsubscribe(C* target, void (C::*method)(Args...)) {
    removeOne(keyOf(target, method));
  }

  // A free handler; keep the token to remove it.
  Token subscribe(Handler handler) {
    Token t = ++m_nextToken;
    Key k{};
    k.token = t;
    m_entries.push_back({k, std::move(handler), {}, false});
    return t;
  }
  void unsubscribe(Token token) {
    Key k{};
    k.token = token;
    removeOne(k);
  }

  void raise(Args... args) const {
    auto snapshot = m_entries;
    for (auto& e : snapshot) {
      if (e.guarded && e.lifetime.expired()) continue;
      e.handler(args...);
    }
  }
  void operator()(Args... args) const { raise(args...); }
  std::size_t subscriberCount() const { return m_entries.size(); }
  void clear() { m_entries.clear(); }

 private:
  struct Key {
    const void* target = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    Token token = 0;
    bool operator==(const Key& o) const {
      return target == o.target && token == o.token && std::memcmp(method, o.method, sizeof(method)) == 0;
    }
  };
  struct Entry {
    Key key;
    Handler handler;
    std::weak_ptr<void> lifetime;
    bool guarded;
  };
  template <class C, class M>
  static Key keyOf(C* target, M method) {
    static_assert(sizeof(M) <= sizeof(Key::method));
    Key k{};
    k.target = target;
    std::memcpy(k.method, &method, sizeof(M));
    return k;
  }
  void removeOne(const Key& k) {
    // The most recent matching subscription goes first.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
      if (it->key == k) {
        m_entries.erase(std::next(it).base());
        return;
      }
  }

  std::vector<Entry> m_entries;
  Token m_nextToken = 0;
};

}  // namespace platform
