// The Morse key: an on-screen button that tells a short press from a long one. While held its
// tone sounds; on release a press under 0.3 s fires `Short`, a longer one `Long`. With mouse and
// keyboard, `key` works the button as well. A lamp beside the key, if any, lights while it is held.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/input/Key.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

class ButtonPressDuration : public platform::Component, public platform::PointerHandler {
 public:
  static constexpr float kLongPress = 0.3f;      // seconds: a press this long or longer is long
  static constexpr float kToneVolume = 0.01f;
  static constexpr float kLampOff = 0.15f;  // alpha of the unlit lamp
  // Game time is a sum of frame times, so a press of 0.3 s may add up to a hair less.
  static constexpr double kClockRounding = 1e-4;

  // Level data
  platform::Ref<platform::AudioSource> audioSource;  // a looping tone
  platform::EventHook Short;
  platform::EventHook Long;
  platform::Key key = platform::Key::Space;
  platform::Ref<platform::Graphic> lamp;

  // Working state
  float pressStartTime = 0;
  bool isButtonPressed = false;

  void press();
  // A release with no press before it (a finger that landed elsewhere) is no press at all.
  void release();

  unsigned handledPointerEvents() const override;
  void onPointerEvent(platform::PointerEventKind kind, platform::PointerEventData& data) override;
  void tick(float dt) override;
  void onDisable() override;

 private:
  void showPress();

  double m_pressedAt = 0;  // the clock's own value, for the length of the press
  int m_pointer = 0;
  bool m_byPointer = false;
};
