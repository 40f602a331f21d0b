// A note for the level designer kept on an object of the level; it does nothing in play.
#pragma once

#include <string>

#include "platform/core/Component.h"

class InspectorNotes : public platform::Component {
 public:
  std::string notes;
};
