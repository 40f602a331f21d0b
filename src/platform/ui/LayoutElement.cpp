/*
 * Registers both preferred sizes by name; each stays at -1, no wish, until something sets it.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<LayoutElement> layoutElementType("LayoutElement", [](auto& t) {
  t.field("preferredWidth", &LayoutElement::preferredWidth);
  t.field("preferredHeight", &LayoutElement::preferredHeight);
});

}  // namespace platform
