// A touch button that counts as held from the press of a finger to its release (run, jump).
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class HoldButton : public Component, public PointerHandler {
 public:
  bool held() const { return m_pointerId.has_value(); }

  unsigned handledPointerEvents() const override {
    return pointerKindBit(PointerEventKind::Down) | pointerKindBit(PointerEventKind::Up);
  }
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;
  void onDisable() override { m_pointerId.reset(); }

 private:
  std::optional<int> m_pointerId;
};

}  // namespace platform
