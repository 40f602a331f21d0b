// Turns its object to face a camera (a "Zzz" sprite over a sleeper): once at level start, or
// every frame after the camera has moved.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

class LookAtCamera : public platform::Component {
 public:
  platform::Ref<platform::Camera> lookAtCamera;  // unset: the main camera
  bool lookOnlyOnAwake = false;

  void onLevelStart() override;
  void lateTick(float dt) override;

 private:
  void face();
};
