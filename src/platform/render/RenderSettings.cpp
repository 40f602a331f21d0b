/*
 * Fetches the settings from the running engine on each call.
 */
#include "platform/render/RenderSettings.h"

namespace platform {

RenderSettings& RenderSettings::current() { return engine().system<RenderSettings>(); }

}  // namespace platform
