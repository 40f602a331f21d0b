/*
 * Turns a left press or drag into a value along a range and tells listeners about it. The
 * pointer's place across the widget's rectangle becomes a fraction, then a value between the
 * limits; setValue constrains and stores it, updates the fill and runs the hook last. Creation and
 * setValueWithoutNotify apply the same constraint but stay silent.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

static const Registration<Slider> sliderType("Slider", [](auto& t) {
  t.template base<Selectable>();
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("value", &Slider::value);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.field("fill", &Slider::fill);
  t.operation("SetValue", &Slider::setValue);
});

// Level data may hold a value outside the range; it is brought inside without a notice.
void Slider::onCreate() {
  value = constrained(value);
  showValue();
}

void Slider::showValue() {
  if (fill) fill->setFillAmount(normalizedValue());
}

float Slider::constrained(float v) const {
  // NaN and infinity yield the current value, so setValue sees no change.
  if (!std::isfinite(v)) return value;
  // The limits may be given in reverse, but clamping needs them ordered.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float newValue) {
  float v = constrained(newValue);
  if (v == value) return;
  value = v;
  showValue();
  onValueChanged.invoke(HookArg{v});
}

void Slider::setValueWithoutNotify(float newValue) {
  value = constrained(newValue);
  showValue();
}

// With limits 10 and 20, value 15 gives 0.5. Reversed limits divide two negatives, so the fraction
// still runs from minValue.
float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return std::fabs(span) < kEpsilon ? 0.0f : clamp01((value - minValue) / span);
}

void Slider::setFromPointer(Vec2 screen) {
  const RectTransform* r = object().getComponent<RectTransform>();
  if (!r) return;
  Rect2 area = r->rect();
  if (area.width() <= 0) return;
  float t = clamp01((r->screenToLocal(screen).x - area.min.x) / area.width());
  setValue(lerp(minValue, maxValue, t));
}

void Slider::onPointer(PointerEventKind kind, PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  if (kind == PointerEventKind::Down || kind == PointerEventKind::Drag) setFromPointer(data.position);
}

}  // namespace platform
