#include "player/MaskOfManiac.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<MaskOfManiac> maskOfManiacType("MaskOfManiac", [](auto& t) {
  t.field("MaskName", &MaskOfManiac::MaskName);
  t.field("Notification", &MaskOfManiac::Notification);
  t.field("NotificationSrc", &MaskOfManiac::NotificationSrc);
  t.operation("TakeMask", &MaskOfManiac::TakeMask);
});

void MaskOfManiac::TakeMask() {}
bool MaskOfManiac::owned() const { return false; }
void MaskOfManiac::onLevelStart() {}
