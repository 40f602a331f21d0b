// Runs the timed sequences of every component, resuming each once per frame when its wait is over.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace platform {

class SequenceRunner {
 public:
  // Runs the sequence up to its first wait now; returns its id even if it finished at once.
  SequenceId start(Component& owner, Sequence sequence);
  void stop(SequenceId id);
  void stopAll(const Component& owner);
  bool running(SequenceId id) const;
  std::size_t count() const;
  void update(std::uint64_t frame);
  void clear() { m_entries.clear(); }

 private:
  struct Entry {
    SequenceId id;
    const Component* owner;
    std::weak_ptr<void> ownerLifetime;
    Sequence sequence;
    bool stopped = false;
    bool executing = false;
  };
  void run(Entry& e, bool first, std::uint64_t frame);
  void sweep();

  std::vector<std::unique_ptr<Entry>> m_entries;
  SequenceId m_nextId = 0;
  int m_updating = 0;
};

}  // namespace platform
