// The game's own menu levels in a headless engine with the project's data, worked through
// the interface as a player would, and looked at by object path whether shown or not.
#pragma once

#include <string>

#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFixture.h"

namespace shell_test {

using namespace platform;

// One frame, then a moment of real time: a level loading in the background is parsed on a
// worker thread, which a test's frames would otherwise outrun.
void pacedStep(testing_support::TestEngine& t);

class ShellFixture : public ui_test::UiFixture {
 public:
  ShellFixture() : UiFixture(true) { t->levels().readBuildList(); }

  // The object at a path from a root of the scene, shown or not; null when there is none.
  SceneObject* at(const std::string& path);
  bool shown(const std::string& path);
  std::string text(const std::string& path);
  Button* button(const std::string& path);
  // A tap on the middle of a widget.
  void press(const std::string& path);
  // Paced frames (pacedStep) for this much game time.
  void stepSeconds(float seconds);
  // Paced frames until the object at `path` shows, for at most `seconds` of game time;
  // whether it came.
  bool stepUntilShown(const std::string& path, float seconds = 20);
  // Loads a level and runs its first frame.
  void open(const std::string& level);
  // Steps until the active level is `level` or the seconds run out; whether it came.
  bool stepUntilLevel(const std::string& level, float seconds);
  const std::string& level() { return t->levels().activeLevel(); }
  PreferenceStore& prefs() { return t->preferences(); }
};

}  // namespace shell_test
