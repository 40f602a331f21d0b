/*
 * Registers the component with its note text as a field.
 */
#include "scene/InspectorNotes.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<InspectorNotes> inspectorNotesType("InspectorNotes", [](auto& t) {
  t.field("notes", &InspectorNotes::notes);
});
