// Marks the object that hears the level (the player's camera): spatial sources are heard
// from its position and facing. With several, the one enabled last hears; with none, the
// listener stands at the origin facing forwards.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class AudioListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
