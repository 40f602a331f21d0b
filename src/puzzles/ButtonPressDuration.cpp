/*
 * Times one press at a time and fires Short or Long on release. Pointer events and the keyboard
 * check in tick both lead to press and release, which share isButtonPressed, so a second press
 * during the first changes nothing. m_byPointer records who started the press, and tick then sets
 * tone and lamp from the current state.
 */
#include "puzzles/ButtonPressDuration.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

using namespace platform;

static const Registration<ButtonPressDuration> buttonPressDurationType("ButtonPressDuration", [](auto& t) {
  t.field("audioSource", &ButtonPressDuration::audioSource);
  t.field("Short", &ButtonPressDuration::Short);
  t.field("Long", &ButtonPressDuration::Long);
  t.field("key", &ButtonPressDuration::key);
  t.field("lamp", &ButtonPressDuration::lamp);
  t.field("pressStartTime", &ButtonPressDuration::pressStartTime);
  t.field("isButtonPressed", &ButtonPressDuration::isButtonPressed);
});

void ButtonPressDuration::press() {
  if (isButtonPressed) return;
  m_pressedAt = engine().clock().time();
  pressStartTime = static_cast<float>(m_pressedAt);
  isButtonPressed = true;
}

void ButtonPressDuration::release() {
  if (!isButtonPressed) return;
  isButtonPressed = false;
  m_byPointer = false;
  const double held = engine().clock().time() - m_pressedAt;
  // The small allowance favours a long press: 0.29995 s counts as 0.30005 and is long, while 0.2 s
  // stays short.
  if (held + kClockRounding < kLongPress) {
    engine().log().info("Short");
    Short.invoke();
  } else {
    engine().log().info("Long");
    Long.invoke();
  }
}

unsigned ButtonPressDuration::handledPointerEvents() const {
  return pointerKindBit(PointerEventKind::Down) | pointerKindBit(PointerEventKind::Up);
}

void ButtonPressDuration::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  // The pointer's id is kept so that another finger lifting does not end this press.
  if (kind == PointerEventKind::Down && !isButtonPressed) {
    m_pointer = data.pointerId;
    m_byPointer = true;
    press();
  } else if (kind == PointerEventKind::Up && m_byPointer && data.pointerId == m_pointer) {
    release();
  }
}

void ButtonPressDuration::tick(float) {
  const Input& input = engine().system<Input>();
  // Letting go of the key does not end a press that a pointer began.
  if (input.keyDown(key) && !isButtonPressed) press();
  else if (input.keyUp(key) && isButtonPressed && !m_byPointer) release();
  showPress();
}

void ButtonPressDuration::showPress() {
  if (audioSource) audioSource->volume = isButtonPressed ? kToneVolume : 0.0f;
  if (lamp) lamp->setAlpha(isButtonPressed ? 1.0f : kLampOff);
}

// A key hidden mid-press (its panel closed) is let go without a signal, and falls silent.
void ButtonPressDuration::onDisable() {
  isButtonPressed = false;
  m_byPointer = false;
  showPress();
}
