// Turns pointers (the mouse buttons and each finger) into widget events, one frame at a
// time: enter and exit as the pointer moves over widgets, down and up to the widget that took
// the press, click when the release comes over that same widget, and begin drag, drag and end
// drag once a pressed pointer has moved past the drag threshold; drag events keep going to
// the widget that took the drag, with the pointer id of the finger that started it.
// A press that lands on no widget is a tap into the level: the world picker (a physics ray
// from the engine's composition unless a test installs its own) finds the object under the
// main camera's ray, whose components get onObjectPointerDown, and onObjectPointerUp when
// that pointer is released; without a picker there is no tap.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

class Input;
class SceneObject;
class UiSystem;

class PointerRouter {
 public:
  // Pixels a pressed pointer must move before a drag begins.
  static constexpr float kDragThreshold = 10;

  using WorldPicker = std::function<SceneObject*(Vec3 origin, Vec3 direction)>;
  void setWorldPicker(WorldPicker picker) { m_picker = std::move(picker); }

  void route(UiSystem& ui, const Input& input);
  // Drops every pointer (a level change), without sending events.
  void forgetAll() { m_pointers.clear(); }

  // A pointer that is down or hovering; null otherwise.
  const PointerEventData* pointer(int pointerId) const;
  // The object a pointer's press went to in the level (a tap), if any.
  SceneObject* worldPressed(int pointerId) const;

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
    bool eligibleForClick = false;
    std::vector<Ref<SceneObject>> hoverChain;  // the hovered object and its parents
    Ref<SceneObject> worldPressed;
  };

  void routeMouse(UiSystem& ui, const Input& input);
  void routeTouches(UiSystem& ui, const Input& input);
  void hover(Pointer& p, SceneObject* over);
  void press(UiSystem& ui, Pointer& p, PointerButton button);
  void move(UiSystem& ui, Pointer& p, Vec2 position, bool tracksHover);
  void release(UiSystem& ui, Pointer& p);
  void pickWorld(Pointer& p);

  std::map<int, Pointer> m_pointers;
  WorldPicker m_picker;
};

}  // namespace platform
