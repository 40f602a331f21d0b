// A level played headless by a bot's input script, as a person plays it from a shell: the level
// bot tests read what happened off the traced frames and the preference file the run left.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct LevelBot {
  std::string level;      // empty: the game as a player starts it, from the boot level
  std::string script;    // under tests/data/bots; empty: the run gets no input
  int frames = 600;
  int seed = 1;          // picks the level's layout and codes
  nlohmann::json prefs;  // the preference file the run starts from; null: none
};

struct LevelRun {
  std::vector<nlohmann::json> frames;  // one traced frame a line
  nlohmann::json prefs;                // the preference file the run left; null: none
};

// A run that does not exit cleanly fails the calling test with the program's output.
LevelRun playLevel(const LevelBot& bot);

// No traced log line of the run is an error.
void expectNoErrors(const std::vector<nlohmann::json>& frames);

bool logged(const nlohmann::json& frame, std::string_view text);
bool sounds(const nlohmann::json& frame, std::string_view clip);

template <class Pred>
std::optional<nlohmann::json> firstFrame(const std::vector<nlohmann::json>& frames, Pred&& pred) {
  for (const nlohmann::json& frame : frames)
    if (pred(frame)) return frame;
  return std::nullopt;
}

}  // namespace testing_support
