// The invisible touch area whose drags turn the view in the classic levels; its
// sensitivity is a stored setting shown on the settings slider.
#pragma once

#include "platform/core/SingleInstance.h"
#include "platform/kit/LookPad.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"

// Answers the LookPad interface from the state its pointer handlers and tick maintain. A press
// sets the reference positions, drags move the latest one, and tick has to run each frame for the
// rate to follow.
class FP_Lookpad : public platform::LookPad, public platform::SingleInstance<FP_Lookpad> {
 public:
  platform::Ref<platform::Slider> SensitivitySlider;
  // A rate per second, not a distance.
  platform::Vec2 touchInput;
  // Holds a position despite its name: where the pointer was at the last tick.
  platform::Vec2 prevDelta;
  platform::Vec2 dragInput;
  platform::Vec2 startPos;
  bool isPressed = false;
  platform::Ref<platform::PointerEvents> eventTrigger;
  platform::Ref<platform::CanvasGroup> canvasGroup;
  // Replaced at level start by the stored preference, or by 1 when none is stored.
  float Sensitivity = 2;
  int currentTouchID = -1;

  platform::Vec2 LookInput() const;
  bool IsPressed() const { return isPressed; }
  platform::Vec2 lookInput() const override { return LookInput(); }
  bool pressed() const override { return IsPressed(); }
  bool IsDragged() const;
  void ChangeSensitivity(float NewSensitivity);

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  // A pad disabled during a press may miss the release, and pointerDown would then refuse every
  // later press.
  void onDisable() override { isPressed = false; }
  void onDestroy() override;

 private:
  void pointerDown(platform::PointerEventData& data);
  void drag(platform::PointerEventData& data);
  void pointerUp(platform::PointerEventData& data) { isPressed = false; }
  void endDrag(platform::PointerEventData& data) { touchInput = {}; }
  void listen(bool on);

  bool m_listening = false;
};
