// The player's condition in a classic level: name (which picks the voice folder), death,
// and the letters being read. Only what the movement controller asks of it so far.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class PlayerManager : public platform::Component, public platform::SingleInstance<PlayerManager> {
 public:
  std::string PlayerName = "Alan";
  bool IsDead = false;

  bool IsShowLetter() const { return false; }
  void HideLetter() {}

  // Voice folder of the player character, also without a manager in the level.
  static std::string playerName() { return instance ? instance->PlayerName : std::string("Alan"); }
  static bool playerIsDead() { return instance && instance->IsDead; }

  void onCreate() override { claimInstance(this, "More than one PlayerManager"); }
  void onDestroy() override { releaseInstance(this); }
};
