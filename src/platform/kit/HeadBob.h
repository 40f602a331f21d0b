// How the camera bobs, sways and dips while the body walks, jumps and lands.
#pragma once

#include "platform/core/Object.h"

namespace platform {

class SceneObject;

struct HeadBob {
  Ref<SceneObject> MainCamera;  // the camera that bobs
  float BobFrequency = 1.5f;
  float BobHeight = 0.3f;  // tenths of a metre the eye sinks at full stride
  float BobSwayAngle = 0.5f;
  float BobSideMovement = 0.05f;
  float heightSpeedMultiplier = 0.35f;
  float strideSpeedLengthen = 0.35f;
  float jumpLandMove = 1;
  float jumpLandTilt = 10;
};

}  // namespace platform
