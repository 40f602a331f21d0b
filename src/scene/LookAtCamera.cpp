/*
 * Resolves the camera at level start, then turns the object through face() either there or in each
 * late tick, as `lookOnlyOnAwake` says; without a camera it does not turn.
 */
#include "scene/LookAtCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<LookAtCamera> lookAtCameraType("LookAtCamera", [](auto& t) {
  t.field("lookAtCamera", &LookAtCamera::lookAtCamera);
  t.field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake);
});

void LookAtCamera::onLevelStart() {
  // Must come before face(), which does nothing while the camera is unset.
  if (!lookAtCamera) lookAtCamera = Camera::main();
  if (lookOnlyOnAwake) face();
}

void LookAtCamera::lateTick(float) {
  if (!lookOnlyOnAwake) face();
}

void LookAtCamera::face() {
  if (lookAtCamera) transform().lookAt(lookAtCamera->transform().position());
}
