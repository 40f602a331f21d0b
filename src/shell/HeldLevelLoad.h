// A level loading in the background behind a loading screen (the menu's and the restart
// screen's): its progress stops at 0.9 until the player lets it in, and the screen's spinner
// turns meanwhile. Parsing runs on the level manager's worker, so the screen never freezes.
#pragma once

#include <memory>
#include <string>

namespace platform {
struct LevelLoadOperation;
class SceneObject;
}  // namespace platform

class HeldLevelLoad {
 public:
  static constexpr float kReadyProgress = 0.9f;
  static constexpr float kSpinDegreesPerSecond = 360;

  // Starts loading `level` in place of the current one, held; false when the level manager
  // refuses the name (logged by it).
  bool start(const std::string& level);
  bool started() const { return m_load != nullptr; }
  float progress() const;
  // Loaded as far as it goes without activation.
  bool ready() const { return progress() >= kReadyProgress; }
  // The level was let in and could not be built (logged); the current level stays.
  bool failed() const;
  // Lets the loaded level replace the current one at the end of the frame.
  void allowActivation();
  void forget() { m_load.reset(); }

  // Turns a spinner clockwise on the screen by the spin rate over `seconds`.
  static void spin(platform::SceneObject* circle, float seconds);

 private:
  std::shared_ptr<platform::LevelLoadOperation> m_load;
};
