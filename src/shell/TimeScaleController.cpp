/*
 * Flips the shared engine clock between 0 and 1 on the F key; a scale other than exactly 1, such
 * as 0.5, becomes 1.
 */
#include "shell/TimeScaleController.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

static const platform::Registration<TimeScaleController> timeScaleControllerType("TimeScaleController", [](auto&) {});

void TimeScaleController::tick(float) {
  auto& engine = platform::engine();
  if (!engine.system<platform::Input>().keyDown(platform::Key::F)) return;
  auto& clock = engine.clock();
  clock.setTimeScale(clock.timeScale() == 1 ? 0.0f : 1.0f);
}
