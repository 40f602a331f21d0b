/*
 * Defines the shared manager pointer, null at first, and registers the type.
 */
#include "ai/sensors/NoiseManager.h"

#include "platform/core/TypeRegistry.h"

NoiseManager* NoiseManager::Instance = nullptr;

static const platform::Registration<NoiseManager> noiseManagerType("Grimhold.AI.Sensors.NoiseManager", [](auto&) {});
