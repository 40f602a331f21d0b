// Checks of data that the game defines on top of the engine's formats (a catalogue made of
// packaged templates, say). Each registers once, next to what it checks, and runs in
// `LevelManager::checkAll` (`grimhold --check`) after the levels, templates and assets:
//
//   static const DataCheck catalogueCheck("item catalogue", [](std::vector<LoadError>& errors) { ... });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/data/LevelLoader.h"

namespace platform {

class DataCheck {
 public:
  using Run = std::function<void(std::vector<LoadError>& errors)>;

  DataCheck(std::string name, Run run);

  // Every registered check in registration order; an exception one of them throws is a
  // mistake named after it, and the others still run.
  static void runAll(std::vector<LoadError>& errors);
};

}  // namespace platform
