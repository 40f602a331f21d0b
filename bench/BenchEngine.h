// Engine options for a benchmark program: a scratch folder of its own for data, preferences
// and saves, so a run touches nothing of the user's.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"

namespace bench {

inline platform::EngineOptions scratchEngineOptions(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() / ("grimhold-bench-" + name);
  std::filesystem::create_directories(folder / "data" / "levels");
  platform::EngineOptions options;
  options.dataRoot = folder / "data";
  options.preferencesFile = folder / "prefs.json";
  options.persistentDataPath = folder / "persistent";
  return options;
}

}  // namespace bench
