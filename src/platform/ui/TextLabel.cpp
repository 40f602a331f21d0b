/*
 * Registers TextLabel with its Label base, adding no fields or operations.
 */
#include "platform/ui/TextLabel.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<TextLabel> textLabelType("TextLabel", [](auto& t) { t.template base<Label>(); });

}  // namespace platform
