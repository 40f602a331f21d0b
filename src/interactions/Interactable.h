// A usable object of the newer levels (doors, drawers, switches) with saved open and locked
// state. Only what the hint steps ask of it so far: a type that level data can point at.
#pragma once

#include "platform/core/Component.h"

namespace Grimhold::Interactions {

class Interactable : public platform::Component {};

}  // namespace Grimhold::Interactions
