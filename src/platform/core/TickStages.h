// Which per-frame hooks a component type overrides (physicsTick, tick, lateTick), found from
// its declarations when the type is registered or added in code, so each stage of the frame
// calls only the components that do something in it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeindex>

#include "platform/core/Component.h"

namespace platform {

enum class TickStage : std::uint8_t { Physics, Frame, Late };
inline constexpr int kTickStageCount = 3;

// One bit per TickStage.
using TickStages = std::uint8_t;
constexpr TickStages stageBit(TickStage stage) { return static_cast<TickStages>(1u << static_cast<unsigned>(stage)); }
inline constexpr TickStages kEveryTickStage = (1u << kTickStageCount) - 1;

namespace detail {
using ComponentHook = void (Component::*)(float);
// A hook T redeclares out of reach cannot be named here, and counts as overridden.
template <class T>
constexpr bool ownsPhysicsTick() {
  if constexpr (requires { &T::physicsTick; }) return !std::is_same_v<decltype(&T::physicsTick), ComponentHook>;
  else return true;
}
template <class T>
constexpr bool ownsTick() {
  if constexpr (requires { &T::tick; }) return !std::is_same_v<decltype(&T::tick), ComponentHook>;
  else return true;
}
template <class T>
constexpr bool ownsLateTick() {
  if constexpr (requires { &T::lateTick; }) return !std::is_same_v<decltype(&T::lateTick), ComponentHook>;
  else return true;
}
}  // namespace detail

template <class T>
constexpr TickStages tickStagesOf() {
  TickStages stages = 0;
  if (detail::ownsPhysicsTick<T>()) stages |= stageBit(TickStage::Physics);
  if (detail::ownsTick<T>()) stages |= stageBit(TickStage::Frame);
  if (detail::ownsLateTick<T>()) stages |= stageBit(TickStage::Late);
  return stages;
}

// Remembers the stages of a type that is later made by its registered factory (level data).
void recordTickStages(std::type_index type, TickStages stages);
// What was recorded; every stage for a type never recorded, so no hook is skipped by mistake.
TickStages recordedTickStages(std::type_index type);

}  // namespace platform
