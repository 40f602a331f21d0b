// Scheduled operations: run once after a delay of game time, several of one name may be
// pending, and cancelling a name drops every pending one of its component.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;

class Scheduler {
 public:
  void schedule(const Component& owner, std::string name, float seconds, std::function<void()> operation);
  void cancel(const Component& owner, std::string_view name);
  bool pending(const Component& owner, std::string_view name) const;
  // Runs what is due at game time `now`, earliest first.
  void update(double now);
  std::size_t count() const { return m_entries.size(); }
  void clear() { m_entries.clear(); }

 private:
  struct Entry {
    const Component* owner;
    std::weak_ptr<void> ownerLifetime;
    std::string name;
    double due;
    std::uint64_t order;
    std::function<void()> operation;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<Entry>> m_entries;
  std::vector<std::shared_ptr<Entry>> m_due;  // the batch being run
  std::uint64_t m_nextOrder = 0;
  double m_now = 0;
};

}  // namespace platform
