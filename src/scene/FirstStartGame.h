// Marks in the preferences that the first level has been played ("FirstStartGame" = 1), which
// changes the panel the loading screen shows afterwards.
#pragma once

#include "platform/core/Component.h"

class FirstStartGame : public platform::Component {
 public:
  static constexpr const char* kKey = "FirstStartGame";

  void onLevelStart() override;
};
