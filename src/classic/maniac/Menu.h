// The pause menu of every playable level: Escape or the on-screen pause button opens it; it
// stops game time, takes control from the player and holds the voices, the object sounds and
// the alert or chase music (the level's normal music plays on); closing gives all of it back.
// Its panels: the pause panel, the options, and the restart and quit confirmations.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/kit/InputProvider.h"

class Interactive;

class Menu : public platform::Component {
 public:
  // Level data
  platform::Ref<platform::SceneObject> MainFone;  // the background behind every panel
  platform::Ref<platform::SceneObject> MenuPause;
  platform::Ref<platform::SceneObject> Options;
  platform::Ref<platform::SceneObject> Restart;
  platform::Ref<platform::SceneObject> QuitMenu;
  // While one of these shows (a puzzle screen), Escape does nothing.
  std::vector<platform::Ref<platform::SceneObject>> BlockEscapeIfActive;
  std::vector<platform::Ref<platform::AudioSource>> PauseIfPaused;
  platform::EventHook pauseGame;
  platform::EventHook resumeGame;

  // Working state
  platform::Ref<platform::InputProvider> newInputs;  // found when created

  // Refused while the player is dead.
  void OpenMenu();
  // Gives back only what an open menu took: a close without one changes nothing, and a player
  // who was disabled before the pause (a letter, a blackout) stays disabled.
  void CloseMenu();
  void OpenOptions();
  void SetPlayerState(bool state);

  // For bots and tests.
  bool gamePaused() const { return m_paused; }
  bool shown() const;

  void onCreate() override;
  void tick(float dt) override;
  void lateTick(float dt) override;
  // A menu that goes with its level while open (restart, quit) gives game time back.
  void onDestroy() override;

 private:
  bool escapeBlocked() const;
  bool touchInput() const;
  void showCursor(bool shown) const;
  void pauseSounds();
  void resumeSounds();
  // The panels the pause panel's buttons lead to; MainFone stays behind each.
  void showOnly(platform::SceneObject* panel);

  bool m_paused = false;  // this menu stopped the game and holds its sounds
  // A screen showed at the end of the last frame: the Escape that closed it this frame, before
  // the menu's turn, was the screen's.
  bool m_blockedLastFrame = false;
  bool m_playerWasDisabled = false;  // before the pause
  std::vector<platform::Ref<Interactive>> m_pausedObjects;
};
