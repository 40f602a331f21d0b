// A headless interface for tests: a canvas at 1920x1080 (one pixel per canvas unit) and
// widgets placed by their screen rectangle, driven through Input as a player would.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace ui_test {

using namespace platform;

// Records "Kind id" for every pointer event that reaches its object.
class PointerLog : public Component, public PointerHandler {
 public:
  unsigned kinds = kAllPointerEvents;
  std::vector<std::string> events;

  unsigned handledPointerEvents() const override { return kinds; }
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override {
    static const char* names[] = {"Down", "Up", "Click", "Enter", "Exit", "BeginDrag", "Drag", "EndDrag"};
    events.push_back(std::string(names[static_cast<int>(kind)]) + " " + std::to_string(data.pointerId));
  }
  bool saw(const std::string& e) const {
    for (auto& x : events)
      if (x == e) return true;
    return false;
  }
};

class UiFixture {
 public:
  testing_support::TestEngine t;
  UiSystem& ui = UiSystem::current();
  Input& in = Input::current();

  SceneObject& canvas(const std::string& name = "Canvas", int sortOrder = 0) {
    SceneObject& o = t->scene().createObject(name);
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
  }

  // An object whose rectangle covers the given pixels from its parent's bottom-left corner.
  SceneObject& place(SceneObject& parent, const std::string& name, Rect2 pixels) {
    SceneObject& o = t->scene().createObject(name, &parent);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = pixels.min;
    r.sizeDelta = pixels.size();
    return o;
  }

  Image& image(SceneObject& parent, const std::string& name, Rect2 pixels) {
    return place(parent, name, pixels).addComponent<Image>();
  }

  void fingerDown(int finger, Vec2 at) { in.feedTouch(finger, TouchEvent::Down, at), t.step(); }
  void fingerMove(int finger, Vec2 at) { in.feedTouch(finger, TouchEvent::Move, at), t.step(); }
  void fingerUp(int finger, Vec2 at) { in.feedTouch(finger, TouchEvent::Up, at), t.step(); }
  void tap(Vec2 at) {
    fingerDown(0, at);
    fingerUp(0, at);
  }
};

}  // namespace ui_test
