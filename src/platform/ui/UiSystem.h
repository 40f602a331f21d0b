// The interface as a whole: canvases in draw order, every drawn widget back to front (what a
// front end paints), the widgets under a screen point topmost first, pointer routing at the
// start of every frame (after input, before components tick) and typing into the focused
// input field.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerRouter.h"

namespace platform {

class Canvas;
class Graphic;
class InputField;
class SceneObject;

class UiSystem : public Subsystem {
 public:
  // After Input (-100), before everything else.
  static constexpr int kOrder = -50;

  UiSystem();
  static UiSystem& current();

  int order() const override { return kOrder; }
  void beginFrame(float dt) override;
  void levelUnloaded(const std::string& level) override;

  // Enabled canvases on active objects, lowest sort order first, ties in creation order.
  std::vector<Canvas*> canvases() const;
  // Every drawn graphic, back to front: canvases in order, each depth-first in sibling order.
  std::vector<Graphic*> drawList() const;
  // Objects whose graphic catches pointers at a screen point, topmost first.
  std::vector<SceneObject*> hitTest(Vec2 screen) const;

  PointerRouter& pointers() { return m_router; }
  void setWorldPicker(PointerRouter::WorldPicker picker) { m_router.setWorldPicker(std::move(picker)); }

  // The field that takes typed text, or null.
  InputField* focusedField() const;
  // Gives the keyboard to a field (null: to none); the previous one loses it.
  void focus(InputField* field);

 private:
  void typeIntoFocused();

  PointerRouter m_router;
  Ref<InputField> m_focused;
};

}  // namespace platform
