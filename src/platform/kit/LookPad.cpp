#include "platform/kit/LookPad.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

// Registered so level data and error messages can name it; the game supplies the pad itself.
static const Registration<LookPad> lookPadType("LookPad", [](auto&) {});

}  // namespace platform
