// The control-room computer of a classic level: a screen with a login page and, once the
// player has typed the four-digit code, a controller page whose buttons work an electric door
// and start an elevator. The code is drawn the first time the level is played and kept in
// "TerminalPassword"; four clue objects in the level show its digits as pictures and, when
// used, as a message. Wrong codes are punished: from the second failure the skip button shows
// (touch input), and from the third on each failure sounds the alarm, makes a noise for the
// maniac and locks the login for 30 seconds. The first terminal created is `instance`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classic/interactions/Interactive.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/TextLabel.h"
#include "puzzles/DigitCode.h"
#include "puzzles/PuzzleScreen.h"

class Terminal : public PuzzleScreen, public platform::SingleInstance<Terminal> {
 public:
  static constexpr int kDigits = 4;
  static constexpr const char* kStoredKey = "TerminalPassword";
  static constexpr float kLockout = 30.0f;       // seconds after an alarm during which logins are refused
  static constexpr int kFailuresBeforeSkip = 2;  // the skip button shows from this failure on
  static constexpr int kFailuresBeforeAlarm = 3;
  static constexpr float kAdviceDelay = 3.0f;    // seconds before the player says the hint

  // Level data
  platform::Ref<platform::SceneObject> LoginPage;
  platform::Ref<platform::SceneObject> ControllerPage;
  platform::Ref<platform::SceneObject> ForAds;
  platform::Ref<platform::InputField> LoginField;
  platform::Ref<platform::SceneObject> Alert;  // carries a clip player and an audio source
  platform::Ref<platform::SceneObject> ButtonElevatorSwitchOn;
  platform::Ref<platform::SceneObject> ButtonDoor;  // its first child holds its label
  platform::Ref<Interactive> ElectricalDoor;
  platform::Ref<Interactive> Power220;
  platform::Ref<Interactive> Elevator;
  platform::Ref<platform::TextLabel> Console;
  std::shared_ptr<platform::AudioClip> AdviceForDoorClip;
  std::vector<platform::Ref<Interactive>> RequieredForAdvice;
  platform::Ref<platform::SceneObject> RequieredItemForAdvice;
  std::vector<ForNum> Numbers;
  std::vector<platform::Ref<Interactive>> NumbersPlace;
  // Phrases of the phrase table, translated when shown.
  std::string Welcome, Open, Close, DoorIsOpened, DoorIsClosed, TryAgainAfter30sec, ElevatorStarted, NoPower;

  // Working state
  std::string Password;
  bool IsLoggedIn = false;
  int TryCount = 0;
  float Waiting = -kLockout;  // game clock when the last lockout began

  void TryLogin();
  void ShowElevatorButton();
  void ShowDoorButton();
  void PressButtonDoor();
  void PressButtonElevatorSwitchOn();
  // Bound to nothing: the skip is granted from outside, through ContinueSkipPassword.
  void SkipPassword() {}
  // The granted skip: logs in with the code, during a lockout too.
  void ContinueSkipPassword();

  bool lockedOut() const;

  void onCreate() override;
  void onDestroy() override { releaseInstance(this); }

 protected:
  void opened(bool touch) override;

 private:
  void showCode();
  void checkCode();
  void failLogin();
  void soundAlarm();
  void say(const std::string& phrase);
  void labelDoorButton();
  void adviseIfReady();
};
