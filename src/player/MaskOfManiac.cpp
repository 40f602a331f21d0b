/*
 * Grants a mask once and hides its reward object when it is already owned. The integer preference
 * named by MaskName is the sole record of ownership, so the check at level start and the one on
 * taking the mask agree.
 */
#include "player/MaskOfManiac.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

using namespace platform;

static const Registration<MaskOfManiac> maskOfManiacType("MaskOfManiac", [](auto& t) {
  t.field("MaskName", &MaskOfManiac::MaskName);
  t.field("Notification", &MaskOfManiac::Notification);
  t.field("NotificationSrc", &MaskOfManiac::NotificationSrc);
  t.operation("TakeMask", &MaskOfManiac::TakeMask);
});

namespace {
constexpr int kOwned = 1;
}

bool MaskOfManiac::owned() const { return !MaskName.empty() && engine().preferences().getInt(MaskName, 0) == kOwned; }

void MaskOfManiac::onLevelStart() {
  if (MaskName.empty()) engine().log().error(describe() + ": MaskName is empty, so no mask can be earned here");
  if (owned()) object().setActive(false);
}

void MaskOfManiac::TakeMask() {
  // A repeated call neither replays the notice nor writes again.
  if (MaskName.empty() || owned()) return;
  object().setActive(false);
  if (Notification) Notification->play();
  if (NotificationSrc) NotificationSrc->play();
  engine().preferences().setInt(MaskName, kOwned);
  // Written out at once, so the reward doesn't depend on a later save.
  engine().preferences().flush();
}
