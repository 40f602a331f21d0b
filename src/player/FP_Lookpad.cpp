/*
 * Turns drags on a touch area into view motion. The pointer handlers store positions, tick turns
 * the change since the last frame into a rate per second, and LookInput scales that rate back to
 * one frame and applies the sensitivity. The handlers are attached at level start and detached on
 * destruction.
 */
#include "player/FP_Lookpad.h"

#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"

using namespace platform;

static const Registration<FP_Lookpad> fpLookpadType("FP_Lookpad", [](auto& t) {
  t.field("SensitivitySlider", &FP_Lookpad::SensitivitySlider);
  t.field("eventTrigger", &FP_Lookpad::eventTrigger);
  t.field("canvasGroup", &FP_Lookpad::canvasGroup);
  t.field("Sensitivity", &FP_Lookpad::Sensitivity);
  t.operation("ChangeSensitivity", &FP_Lookpad::ChangeSensitivity);
});

namespace {
constexpr float kDragThreshold = 1e-10f;
constexpr float kDefaultSensitivity = 1.0f;
}  // namespace

void FP_Lookpad::onCreate() {
  if (!eventTrigger) eventTrigger = object().getComponent<PointerEvents>();
  if (!canvasGroup) canvasGroup = object().getComponent<CanvasGroup>();
  claimInstance(this, "More than one FP_Lookpad");
}

void FP_Lookpad::onDestroy() {
  listen(false);
  releaseInstance(this);
}

void FP_Lookpad::listen(bool on) {
  // The flag makes repeated calls harmless: no handler is subscribed twice, nor removed without
  // having been added.
  if (!eventTrigger || m_listening == on) return;
  m_listening = on;
  auto each = [&](PointerEventKind kind, void (FP_Lookpad::*handler)(PointerEventData&)) {
    auto& event = eventTrigger->listeners(kind);
    if (on) event.subscribe(this, handler);
    else event.unsubscribe(this, handler);
  };
  each(PointerEventKind::Down, &FP_Lookpad::pointerDown);
  each(PointerEventKind::Drag, &FP_Lookpad::drag);
  each(PointerEventKind::Up, &FP_Lookpad::pointerUp);
  each(PointerEventKind::EndDrag, &FP_Lookpad::endDrag);
}

void FP_Lookpad::onLevelStart() {
  listen(true);
  if (canvasGroup) canvasGroup->setAlpha(0);
  Sensitivity = engine().preferences().getFloat("Sensitivity", kDefaultSensitivity);
  // Set without the change event, so showing the stored value doesn't count as the player changing
  // it.
  if (SensitivitySlider) SensitivitySlider->setValueWithoutNotify(Sensitivity);
}

void FP_Lookpad::pointerDown(PointerEventData& data) {
  // A second finger is ignored while the first is held.
  if (isPressed) return;
  for (const Touch& touch : engine().system<Input>().touches())
    if (touch.phase == TouchPhase::Began) {
      currentTouchID = touch.fingerId;
      break;
    }
  data.use();
  isPressed = true;
  // All three start at the press point; otherwise the next tick would see the jump from the end of
  // the last drag and swing the view.
  startPos = prevDelta = dragInput = data.position;
}

void FP_Lookpad::drag(PointerEventData& data) {
  // Drags of other fingers must not steer the view.
  if (data.pointerId != currentTouchID) return;
  data.use();
  dragInput = data.position;
}

void FP_Lookpad::tick(float dt) {
  // A stopped clock would divide by zero: the pad reports no movement then.
  touchInput = dt > 0 ? (dragInput - prevDelta) / dt : Vec2{};
  // Without a new drag event the next difference is zero, so a resting finger stops the turning.
  prevDelta = dragInput;
}

// A drag of 12 in a frame of 0.02 seconds is stored as 600 per second and comes back as 12 at a
// sensitivity of 1.
Vec2 FP_Lookpad::LookInput() const { return touchInput * engine().clock().deltaTime() * Sensitivity; }

bool FP_Lookpad::IsDragged() const {
  Vec2 d = startPos - prevDelta;
  // Compares squared lengths, so the threshold equals a distance of 0.00001: practically any
  // movement counts as a drag.
  return d.x * d.x + d.y * d.y >= kDragThreshold;
}

void FP_Lookpad::ChangeSensitivity(float NewSensitivity) {
  Sensitivity = NewSensitivity;
  engine().preferences().setFloat("Sensitivity", NewSensitivity);
}
