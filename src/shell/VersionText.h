// Shows the build's version string in the text label on its object (the rich one when there
// is one).
#pragma once

#include "platform/core/Component.h"

class VersionText : public platform::Component {
 public:
  void onLevelStart() override;
};
