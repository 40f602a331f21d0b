// A usable object of the classic levels (door, drawer, switch, item, note, trap). Only what
// the player's condition, the player head, the inventory, the puzzles and the pause menu call
// so far: until the real object exists a use only marks it used (an item lying in the level is
// taken into the inventory), a power use toggles it, a reset marks it unused, a short touch tap
// within reach uses it, and it has no sound to pause.
#pragma once

#include <string>

#include "platform/core/Component.h"

enum class MethodUseEnum {
  PlayAnim = 0,
  Item = 1,
  ShowLetter = 2,
  ShowMesh = 3,
  PlayAnimAndActiveObj = 4,
  ShowMessage = 5,
  DropItem = 6,
  DisactiveObj = 7,
  ActiveObj = 8,
  SwitchObj = 9,
  ShowMessageAndSwitchObj = 10,
  PlayAnimAndActivePhisics = 11,
  PlayAnimAndActiveEmission = 12,
  Destruction = 13,
  ActivePhysics = 14,
  PlayAnimAndDisactiveObj = 15,
  ActiveObjAndChangeMaterial = 16,
  Trap = 17,
  PlayAnimAndDisactiveParticle = 18,
  PlaySound = 19,
  InvokeEvent = 20,
};

class Interactive : public platform::Component {
 public:
  MethodUseEnum MethodUse = MethodUseEnum::PlayAnim;
  int RequiereItem = -1;  // item number that must be selected; -1 for none
  std::string InfoMessage;  // phrase key the message kinds show
  bool Used = false;
  bool IsPressed = false;  // a touch is held on the object
  float Waiting = 0;       // for this many seconds

  void Use(bool HardUse);
  // A use that skips the object's conditions and its item requirement.
  void PowerUse();
  bool IsUsed() const { return Used; }
  void ResetAnim();
  void GamePaused();
  void GameUnpaused();

  void onObjectPointerDown() override;
  void onObjectPointerUp() override;
  void tick(float dt) override;

 private:
  static constexpr float kLongestTap = 0.3f;  // seconds
  static constexpr float kTapReach = 2.0f;    // units from the player's head

  bool tapCounts() const;
};
