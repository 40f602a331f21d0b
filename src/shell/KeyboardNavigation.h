// Works a menu screen from the keyboard: the arrow keys move a selection frame between the
// buttons and toggles a player can reach (nothing covers them), Enter presses the selected
// one and Escape runs the back step of the topmost open panel. The mouse or a finger hides
// the frame again.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Selectable.h"

struct BackStep {
  platform::Ref<platform::SceneObject> Panel;
  platform::EventHook onBack;
};

class KeyboardNavigation : public platform::Component {
 public:
  // Canvas units the frame reaches beyond the selected widget.
  static constexpr float kFrameMargin = 8;

  // Level data: an outline widget placed directly under a canvas drawn above the menu, and
  // the back steps, topmost panel first.
  platform::Ref<platform::SceneObject> Frame;
  std::vector<BackStep> BackSteps;

  platform::Selectable* selected() const { return m_selected.get(); }

  void onLevelStart() override { showFrame(); }
  void tick(float dt) override;

 private:
  // Buttons and toggles that are interactable and uncovered.
  std::vector<platform::Selectable*> reachable() const;
  void move(platform::Vec2 direction, const std::vector<platform::Selectable*>& candidates);
  void press(platform::Selectable& widget) const;
  void back() const;
  void showFrame() const;

  platform::Ref<platform::Selectable> m_selected;
  bool m_keyboard = false;
};
