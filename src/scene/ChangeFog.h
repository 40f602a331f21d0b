// Sets the level's fog colour and distances when SetFog() is called (the morning fog at the
// top of the lift).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ChangeFog : public platform::Component {
 public:
  platform::Color colorFog;
  float startFog = 1;
  float EndFog = 1;

  // A level without fog is a level-data mistake: it is reported and nothing changes.
  void SetFog();
};
