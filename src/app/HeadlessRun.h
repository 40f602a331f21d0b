// Running the game without a window: check mode, and a headless run of a level for a
// number of frames with an optional trace and one summary line.
#pragma once

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace app {

platform::EngineOptions engineOptions(const CommandLine& cl, bool headless);
// Creates the services every run needs from its first frame (input and its routing); false
// when the run was given an input script and refused it (its mistakes are logged).
bool startServices(platform::Engine& engine);
// Reads the level list and loads the requested (or first) level; false with the reason logged.
bool startLevel(platform::Engine& engine, const CommandLine& cl);
// Validates the data folder; preferences and saves go to a private temporary folder.
int runCheck(const CommandLine& cl);
int runHeadless(const CommandLine& cl);

}  // namespace app
