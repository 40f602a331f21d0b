// Picks the layout of a classic level when it starts: activates one of its own children,
// drawn uniformly (the others keep the state the level data gave them).
#pragma once

#include "platform/core/Component.h"

class Generator : public platform::Component {
 public:
  void onLevelStart() override;
};
