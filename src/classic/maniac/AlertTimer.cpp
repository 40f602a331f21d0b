#include "classic/maniac/AlertTimer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<AlertTimer> alertTimerType("AlertTimer", [](auto& t) {
  t.field("Target", &AlertTimer::Target);
  t.field("HideTimer", &AlertTimer::HideTimer);
  t.field("Waiting", &AlertTimer::Waiting);
  t.operation("StartTimer", &AlertTimer::StartTimer);
});

void AlertTimer::StartTimer(float) {}

int AlertTimer::shownSeconds() const { return 0; }

void AlertTimer::onLevelStart() {}

void AlertTimer::tick(float) {}

void AlertTimer::showRemaining() {}

void AlertTimer::finish() {}
