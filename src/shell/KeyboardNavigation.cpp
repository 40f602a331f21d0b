/*
 * Drives a menu from the keyboard by keeping one selected widget and drawing a frame around it.
 * Each tick settles whether mouse or keys are in charge, rebuilds the list of reachable widgets,
 * and then performs at most one move or press on the selection. The list is not kept between
 * frames, so a widget that gets covered or disabled loses the selection on the next
 * keyboard-driven tick.
 */
#include "shell/KeyboardNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

static const Registration<BackStep> backStepType("BackStep", [](auto& t) {
  t.field("Panel", &BackStep::Panel);
  t.field("onBack", &BackStep::onBack);
});

static const Registration<KeyboardNavigation> keyboardNavigationType("KeyboardNavigation", [](auto& t) {
  t.field("Frame", &KeyboardNavigation::Frame);
  t.field("BackSteps", &KeyboardNavigation::BackSteps);
});

namespace {

// A step sideways counts this many times a step along the arrow's direction.
constexpr float kSidewaysWeight = 2;

Vec2 centreOf(const Selectable& widget) {
  const auto* rect = widget.object().getComponent<RectTransform>();
  return rect ? rect->screenBounds().center() : Vec2{};
}

// Reading order: the highest row first, then from the left.
bool readsBefore(const Selectable* a, const Selectable* b) {
  const Vec2 pa = centreOf(*a), pb = centreOf(*b);
  // Centres whose heights differ by no more than 1 count as one row, so slight misalignment does
  // not upset the left-to-right order.
  if (std::abs(pa.y - pb.y) > 1) return pa.y > pb.y;
  return pa.x < pb.x;
}

}  // namespace

std::vector<Selectable*> KeyboardNavigation::reachable() const {
  UiSystem& ui = UiSystem::current();
  std::vector<Selectable*> out;
  for (Selectable* s : engine().scene().findComponents<Selectable>()) {
    const bool pressable = dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s);
    if (pressable && s->isInteractable() && ui.isUncovered(s->object())) out.push_back(s);
  }
  std::sort(out.begin(), out.end(), readsBefore);
  return out;
}

void KeyboardNavigation::tick(float) {
  const Input& in = Input::current();
  if (in.mouseDelta() != Vec2{} || in.mouseButtonDown(MouseButton::Left) || !in.touches().empty()) m_keyboard = false;
  if (UiSystem::current().focusedField()) return;  // the keys are typing
  const bool arrow = in.keyDown(Key::Up) || in.keyDown(Key::Down) || in.keyDown(Key::Left) || in.keyDown(Key::Right);
  // Tested after the mouse, so an arrow or Enter wins when both happen in one frame. Escape is
  // left out: it runs a back step without bringing up the frame.
  if (arrow || in.keyDown(Key::Enter)) m_keyboard = true;
  if (in.keyDown(Key::Escape)) back();
  if (!m_keyboard) {
    m_selected.reset();
    showFrame();
    return;
  }
  // Gathered after back(), which may have changed which panels are open.
  const std::vector<Selectable*> candidates = reachable();
  // Covers the first key press as well as a widget that is no longer reachable. That press only
  // selects the first widget in reading order, so an Enter here presses nothing. The branches
  // below can dereference m_selected because it was found in the list.
  if (std::find(candidates.begin(), candidates.end(), m_selected.get()) == candidates.end()) {
    m_selected.reset(candidates.empty() ? nullptr : candidates.front());
  } else if (in.keyDown(Key::Up)) {
    move({0, 1}, candidates);
  } else if (in.keyDown(Key::Down)) {
    move({0, -1}, candidates);
  } else if (in.keyDown(Key::Left)) {
    move({-1, 0}, candidates);
  } else if (in.keyDown(Key::Right)) {
    move({1, 0}, candidates);
  } else if (in.keyDown(Key::Enter)) {
    press(*m_selected);
  }
  showFrame();
}

// Picks the lowest score of distance along the arrow plus twice the distance off its line. Going
// right, a widget at offset (100, 10) scores 100 + 2 * 10 = 120 and beats one at (60, 40) with 60
// + 2 * 40 = 140. With no candidate that way the selection stays; it does not wrap round.
void KeyboardNavigation::move(Vec2 direction, const std::vector<Selectable*>& candidates) {
  const Vec2 from = centreOf(*m_selected);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* c : candidates) {
    const Vec2 delta = centreOf(*c) - from;
    const float along = delta.x * direction.x + delta.y * direction.y;
    // Drops widgets behind or level with the start, including the selected widget itself, whose
    // offset is zero.
    if (along < 1) continue;
    const float sideways = std::abs(delta.x * direction.y - delta.y * direction.x);
    const float score = along + kSidewaysWeight * sideways;
    if (score < bestScore) bestScore = score, best = c;
  }
  if (best) m_selected.reset(best);
}

void KeyboardNavigation::press(Selectable& widget) const {
  if (auto* button = dynamic_cast<Button*>(&widget)) button->click();
  if (auto* toggle = dynamic_cast<Toggle*>(&widget)) toggle->setOn(!toggle->isOn);
}

void KeyboardNavigation::back() const {
  for (const BackStep& step : BackSteps) {
    if (!step.Panel || !step.Panel->activeInHierarchy()) continue;
    step.onBack.invoke();
    // One Escape runs a single step; since BackSteps lists the topmost panel first, panels
    // underneath stay open.
    return;
  }
}

void KeyboardNavigation::showFrame() const {
  if (!Frame) return;
  Selectable* widget = m_selected.get();
  const auto* target = widget ? widget->object().getComponent<RectTransform>() : nullptr;
  auto* frame = Frame->getComponent<RectTransform>();
  Frame->setActive(target && frame);
  if (!target || !frame) return;
  const float scale = Canvas::scaleFactor();
  if (!(scale > 0)) return;
  const Rect2 bounds = target->screenBounds();
  // With anchors and pivot in the lower-left corner, anchoredPosition is that corner's offset in
  // canvas units, hence the division by the scale. At scale 2, bounds from (200, 100) sized 300 by
  // 80 put the frame at (92, 42), sized 166 by 56.
  frame->anchorMin = frame->anchorMax = frame->pivot = {0, 0};
  frame->anchoredPosition = bounds.min * (1 / scale) - Vec2{kFrameMargin, kFrameMargin};
  frame->sizeDelta = bounds.size() * (1 / scale) + Vec2{2 * kFrameMargin, 2 * kFrameMargin};
}
