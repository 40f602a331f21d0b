/*
 * Asks hasEngine() first, so delist() can run without an engine.
 */
#include "platform/render/RenderWorld.h"

namespace platform {

RenderWorld* RenderWorld::find() { return hasEngine() ? engine().findSystem<RenderWorld>() : nullptr; }

}  // namespace platform
