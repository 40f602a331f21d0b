// The newer levels' noise registry. Only what the heartbeat asks of it so far: the level's
// manager and the event every noise raises.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

// Something that made a noise, and where.
class INoiseObject {
 public:
  virtual ~INoiseObject() = default;
  virtual platform::Vec3 Position() const = 0;
};

class NoiseManager : public platform::Component {
 public:
  // The level's manager, set when it is created, cleared when it goes.
  static NoiseManager* Instance;

  platform::Event<INoiseObject*> OnMakeNoise;

  void MakeNoise(INoiseObject* sender) { OnMakeNoise.raise(sender); }

  void onCreate() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
