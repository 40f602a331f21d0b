// The interface as a whole: the enabled canvases and graphics (each registers itself while
// enabled), canvases in draw order, every drawn widget back to front (what a front end
// paints), the widgets under a screen point topmost first, pointer routing at the start of
// every frame (after input, before components tick) and typing into the focused input field.
// Taps into the level go to the world picker the composition installs.
#pragma once

#include <vector>

#include "platform/core/ComponentList.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"

namespace platform {

class InputField;
class SceneObject;

class UiSystem : public Subsystem {
 public:
  // After Input (-100), before everything else.
  static constexpr int kOrder = -50;

  UiSystem();
  static UiSystem& current();
  // The running engine's interface when it has one; null otherwise.
  static UiSystem* find();

  int order() const override { return kOrder; }
  void beginFrame(float dt) override;
  void levelUnloaded(const std::string& level) override;

  // Canvases and graphics, from their onEnable and onDisable.
  void add(Canvas& canvas) { m_canvases.add(canvas); }
  void remove(Canvas& canvas) { m_canvases.remove(canvas); }
  void add(Graphic& graphic) { m_graphics.add(graphic); }
  void remove(Graphic& graphic) { m_graphics.remove(graphic); }

  // Enabled canvases on active objects, lowest sort order first, ties in creation order.
  std::vector<Canvas*> canvases();
  // Every drawn graphic, back to front: canvases in order, each depth-first in sibling order.
  std::vector<Graphic*> drawList();
  // Objects whose graphic catches pointers at a screen point, topmost first.
  std::vector<SceneObject*> hitTest(Vec2 screen);
  // Whether a player can reach a widget: the topmost graphic at its centre is the widget or
  // one of its children, so nothing covers it (a panel on top, a hidden parent).
  bool isUncovered(const SceneObject& widget);

  PointerRouter& pointers() { return m_router; }
  void setWorldPicker(PointerRouter::WorldPicker picker) { m_router.setWorldPicker(std::move(picker)); }

  // The field that takes typed text, or null.
  InputField* focusedField() const;
  // Gives the keyboard to a field (null: to none); the previous one loses it.
  void focus(InputField* field);

  // Whether the front end draws its frame-rate display over the interface (an option the
  // player sets, so it lives with the interface rather than with the drawing).
  bool frameRateShown() const { return m_frameRateShown; }
  void setFrameRateShown(bool shown) { m_frameRateShown = shown; }

 private:
  void typeIntoFocused();

  PointerRouter m_router;
  Ref<InputField> m_focused;
  ComponentList<Canvas> m_canvases;
  ComponentList<Graphic> m_graphics;
  bool m_frameRateShown = true;
};

}  // namespace platform
