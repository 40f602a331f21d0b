/*
 * Runs a countdown that keeps its own object inactive while idle. The level start deactivates the
 * object, StartTimer activates it and arms the count, and tick lowers Waiting, refreshes the label
 * and ends the run at zero or below.
 */
#include "classic/maniac/AlertTimer.h"

#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<AlertTimer> alertTimerType("AlertTimer", [](auto& t) {
  t.field("Target", &AlertTimer::Target);
  t.field("HideTimer", &AlertTimer::HideTimer);
  t.field("Waiting", &AlertTimer::Waiting);
  t.operation("StartTimer", &AlertTimer::StartTimer);
});

void AlertTimer::onLevelStart() {
  if (!Target) Target = object().getComponent<TextLabel>();
  object().setActive(false);
}

void AlertTimer::StartTimer(float Value) {
  object().setActive(true);
  // A countdown from no number would never reach zero.
  Waiting = std::isfinite(Value) ? Value : 0;
  Started = true;
  if (Target) Target->setColor(Color{1, 1, 1, 1});
  OnTimerStarted.raise();
}

int AlertTimer::shownSeconds() const { return Waiting > 0 ? static_cast<int>(std::ceil(Waiting)) : 0; }

void AlertTimer::tick(float dt) {
  if (!Started) return;
  Waiting -= dt;
  showRemaining();
  if (Waiting <= 0) finish();
}

void AlertTimer::showRemaining() {
  if (!Target) return;
  Target->setText(std::to_string(shownSeconds()));
  // With 6.9 seconds left the alpha comes from (6.9 - 6.75) * 4 = 0.6, while the label reads 7.
  if (HideTimer) Target->setAlpha(0);
  else if (Waiting < kFadeStart) Target->setAlpha(Waiting > kFadeEnd ? truncatedChannel((Waiting - kFadeEnd) * 4) : 0);
}

void AlertTimer::finish() {
  // Cleared before the event, so a listener that calls StartTimer again keeps its new countdown.
  Started = false;
  object().setActive(false);
  OnTimerFinished.raise();
}
