/*
 * Gives each object an id from an atomic counter starting at 1, and the shared lifetime token that
 * weak references watch.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace platform {

static std::atomic<std::uint64_t> s_nextInstanceId{1};

Object::Object() : m_instanceId(s_nextInstanceId++), m_lifetime(std::make_shared<char>(0)) {}

Object::~Object() = default;

}  // namespace platform
