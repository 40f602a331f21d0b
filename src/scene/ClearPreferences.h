// "Reset progress": DeleteSaves() deletes every preference key and writes the store out at once.
#pragma once

#include "platform/core/Component.h"

class ClearPreferences : public platform::Component {
 public:
  void DeleteSaves();
};
