// A button: a press and release over it by the primary button or a finger runs `onClick`.
#pragma once

#include "platform/core/EventHook.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  EventHook onClick;

  // Runs onClick as a click would; nothing while the button is not interactable.
  void click();

 protected:
  unsigned extraPointerEvents() const override { return pointerKindBit(PointerEventKind::Click); }
  void onPointer(PointerEventKind kind, PointerEventData& data) override;
};

}  // namespace platform
