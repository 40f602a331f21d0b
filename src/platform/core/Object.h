// Base of everything a level owns (scene objects and components), with the weak
// references game code keeps to them: a reference to a destroyed object reads as null.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t instanceId() const { return m_instanceId; }
  bool alive() const { return static_cast<bool>(m_lifetime); }
  std::weak_ptr<void> lifetime() const { return m_lifetime; }

 protected:
  // Ends the lifetime early so references turn null before the memory goes.
  void endLifetime() { m_lifetime.reset(); }

 private:
  std::uint64_t m_instanceId;
  std::shared_ptr<void> m_lifetime;
};

// Weak reference to an Object-derived T; reads as null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  void reset(T* target = nullptr) {
    m_target = target;
    m_lifetime = target ? static_cast<const Object*>(target)->lifetime() : std::weak_ptr<void>{};
  }
  T* get() const { return m_target && !m_lifetime.expired() ? m_target : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* m_target = nullptr;
  std::weak_ptr<void> m_lifetime;
};

}  // namespace platform
