// Base of the widgets the player works (buttons, toggles, sliders, input fields): whether
// they respond, and the hover and press state a front end tints them by.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Selectable : public Component, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;

  // Interactable, enabled on an active object, and no canvas group above forbids it.
  bool isInteractable() const;
  State state() const;

  unsigned handledPointerEvents() const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

  void onDisable() override;

 protected:
  Selectable() = default;
  // A pointer event that reached an interactable widget.
  virtual void onPointer(PointerEventKind kind, PointerEventData& data) {}
  // Kinds taken beyond down, up, enter and exit.
  virtual unsigned extraPointerEvents() const { return 0; }

 private:
  bool m_hovered = false;
  bool m_pressed = false;
};

}  // namespace platform
