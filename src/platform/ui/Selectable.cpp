/*
 * Tracks hover and press from pointer events and derives the visual state on request from those
 * flags and the interactable checks. Derived classes add event kinds through extraPointerEvents()
 * and react in onPointer().
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

static const Registration<Selectable> selectableType("Selectable",
                                                     [](auto& t) { t.field("interactable", &Selectable::interactable); });

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(object());
}

Selectable::State Selectable::state() const {
  // Order gives precedence: disabled hides a press, and a press hides the highlight.
  if (!isInteractable()) return State::Disabled;
  if (m_pressed) return State::Pressed;
  return m_hovered ? State::Highlighted : State::Normal;
}

unsigned Selectable::handledPointerEvents() const {
  return pointerKindBit(PointerEventKind::Down) | pointerKindBit(PointerEventKind::Up) |
         pointerKindBit(PointerEventKind::Enter) | pointerKindBit(PointerEventKind::Exit) | extraPointerEvents();
}

void Selectable::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  switch (kind) {
    case PointerEventKind::Enter: m_hovered = true; break;
    case PointerEventKind::Exit: m_hovered = false; break;
    // Other buttons do not show as pressed, though onPointer() still receives their events.
    case PointerEventKind::Down: m_pressed = data.button == PointerButton::Left; break;
    case PointerEventKind::Up: m_pressed = false; break;
    default: break;
  }
  // The flags above are updated even when interaction is blocked, so the state is right once it is
  // allowed again.
  if (isInteractable()) onPointer(kind, data);
}

// The router skips disabled components, so the exit or up event that would clear these flags may
// not arrive.
void Selectable::onDisable() { m_hovered = m_pressed = false; }

}  // namespace platform
