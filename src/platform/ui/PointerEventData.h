// What a widget learns about a pointer (the mouse or one finger) when an event reaches it:
// which pointer, where it is and how far it moved, the button, what it is over, what took
// its press and its drag, and a "used" mark a handler sets to say it dealt with the event.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;

enum class PointerButton { Left, Right, Middle };

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };
inline constexpr int kPointerEventKindCount = 8;

struct PointerEventData {
  // Mouse buttons are pointers of their own; fingers are 0 and up.
  static constexpr int kMouseLeft = -1;
  static constexpr int kMouseRight = -2;
  static constexpr int kMouseMiddle = -3;

  int pointerId = kMouseLeft;
  PointerButton button = PointerButton::Left;
  Vec2 position;       // screen pixels, bottom-left origin
  Vec2 delta;          // movement since the last frame
  Vec2 pressPosition;  // where the press began
  bool dragging = false;
  Ref<SceneObject> hovered;  // topmost widget under the pointer, or null
  Ref<SceneObject> pressed;  // the object that took the press
  Ref<SceneObject> dragged;  // the object that receives the drag

  bool isMouse() const { return pointerId < 0; }
  bool used() const { return m_used; }
  void use() { m_used = true; }
  // Each delivery starts unused.
  void resetUsed() { m_used = false; }

 private:
  bool m_used = false;
};

}  // namespace platform
