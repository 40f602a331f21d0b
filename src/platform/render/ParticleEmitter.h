// A particle effect (steam from a pipe, sparks); game code switches its emission on and off.
// The look fields are for the drawing front end.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class ParticleEmitter : public Component {
 public:
  bool emitting = true;
  float rate = 10;      // particles per second
  float lifetime = 2;   // seconds
  float speed = 1;      // metres per second along the object's forward axis
  float size = 0.1f;    // metres
  Color color;

  void setEmitting(bool on) { emitting = on; }
};

}  // namespace platform
