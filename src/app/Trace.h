// The per-frame trace of a headless run: one JSON line per frame with the frame number,
// game time, time scale, active level, world positions of the objects tagged "Player" and
// "Maniac" and "Max", of the main camera (null without one) and the way it looks ("cameraForward"), the
// mouse cursor (visible, locked), the resource paths of the clips that sound,
// the buttons a player can reach (path, label text, whether they respond), the log lines written
// during the frame, and the game state a bot asserts (each null when its component is not in
// the level): "alert" (running, timeLeft, safe, outcome: how the last alert ended, None,
// Search or Chase), "maniac" (chasing, searching, state,
// timeline: the object name of the timeline he chose last, breakingDoor, rage, delivered,
// inOtherRoom, smoothPunch, and the cold store's maxHasLever and maxNoised), "player"
// (BloodCounter, IsDead, FinishedGame, disabled, climbing, respawns, bloodOverlay, trapped),
// "windows" (lose, win, letter, ending: "good", "bad" or ""), "afterDeath" (whether each object of every HideAfterDeath and
// ShowAfterDeath entry is active) and "items" (the item numbers in the inventory); then "panels"
// (each classic code panel's and terminal's drawn code), "variations" (the children each level
// generator made active), "max" (whether Max's escape plays, and the name of his timeline),
// "variant" (the index Generator_V2 chose), "yaw" (the player's heading in degrees) and
// "progress" (the preference keys of the game's progress: WinLevelA..WinLevelD, EndGame,
// MaxAlive, each null until set). Text
// that is not valid UTF-8 is written with each invalid byte
// replaced by U+FFFD, so every line stays valid JSON.
#pragma once

#include <cstdio>
#include <filesystem>

namespace platform {
class Engine;
}

namespace app {

class Trace {
 public:
  explicit Trace(const std::filesystem::path& file);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool ok() const { return m_file != nullptr; }
  void writeFrame(platform::Engine& engine);

 private:
  std::FILE* m_file = nullptr;
  std::size_t m_logLinesSeen = 0;
};

}  // namespace app
