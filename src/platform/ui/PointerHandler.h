// Implemented by any component that wants pointer events on its object: the widgets, the
// PointerEvents component of level data, and game components such as an inventory slot.
// An event goes to the first object, from the one under the pointer up through its parents,
// that has an enabled handler for that kind.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

constexpr unsigned pointerKindBit(PointerEventKind kind) { return 1u << static_cast<unsigned>(kind); }
inline constexpr unsigned kAllPointerEvents = (1u << kPointerEventKindCount) - 1;

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The kinds this handler takes, as pointerKindBit flags.
  virtual unsigned handledPointerEvents() const = 0;
  virtual void onPointerEvent(PointerEventKind kind, PointerEventData& data) = 0;

  bool handlesPointerEvent(PointerEventKind kind) const { return (handledPointerEvents() & pointerKindBit(kind)) != 0; }
};

}  // namespace platform
