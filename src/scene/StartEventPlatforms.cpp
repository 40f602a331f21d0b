#include "scene/StartEventPlatforms.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<StartEventPlatforms> startEventPlatformsType("StartEventPlatforms", [](auto& t) {
  t.field("desktopEvents", &StartEventPlatforms::desktopEvents);
  t.field("adnroidEvents", &StartEventPlatforms::adnroidEvents);
  t.field("iosEvents", &StartEventPlatforms::iosEvents);
});

// This game is built for desktops only; the phone hooks stay so that level data authored for
// phone builds loads unchanged.
void StartEventPlatforms::onLevelStart() { desktopEvents.invoke(); }
