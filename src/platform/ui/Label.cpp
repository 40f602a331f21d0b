/*
 * Registers the fields and operation shared by the text labels, along with the names of the
 * alignments.
 */
#include "platform/ui/Label.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

// An enumerator added to TextAlignment needs an entry here as well, or it has no registered name.
static const EnumRegistration<TextAlignment> alignments(
    "TextAlignment", {{"TopLeft", TextAlignment::TopLeft},       {"Top", TextAlignment::Top},
                      {"TopRight", TextAlignment::TopRight},     {"Left", TextAlignment::Left},
                      {"Center", TextAlignment::Center},         {"Right", TextAlignment::Right},
                      {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
                      {"BottomRight", TextAlignment::BottomRight}});

static const Registration<Label> labelType("Label", [](auto& t) {
  t.template base<Graphic>();
  // Of the three fields, only this one carries the shownText() mark.
  t.field("text", &Label::text).shownText();
  t.field("fontSize", &Label::fontSize);
  t.field("alignment", &Label::alignment);
  t.operation("SetText", &Label::setText);
});

}  // namespace platform
