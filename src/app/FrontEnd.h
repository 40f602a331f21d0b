// The windowed front end: window, drawing and sound around the same game loop.
#pragma once

#include "app/CommandLine.h"

namespace app {

int runWindowed(const CommandLine& cl);

}  // namespace app
