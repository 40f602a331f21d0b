// A puzzle's screen over the game (a code panel, the Morse key, the terminal): it opens when
// its object is activated and closes when it is deactivated. While open the player stands
// still, the objects in `ForHide` (the touch controls, the hand) are hidden, and with mouse and
// keyboard the pointer is free; Escape closes it. A screen that was closed by a tap cannot be
// opened again by the same tap, and a level without the player's touch-input provider never
// shows one. The code panels and the terminal are screens; the screen alone serves puzzles
// whose own component has no screen rules (the code lock, the Morse key).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/kit/InputProvider.h"
#include "platform/ui/InputField.h"

class PuzzleScreen : public platform::Component {
 public:
  static constexpr float kReopenGuard = 0.01f;  // seconds: the tap that closed a screen

  // Level data
  std::vector<platform::Ref<platform::SceneObject>> ForHide;
  // A screen whose object is active in the level data is made with the level (drawing its code
  // and showing it in the level at once) and, with this set, hides itself as soon as it is made.
  bool HiddenAtStart = false;
  // The field the keyboard types into while the screen is open; none for a screen without one.
  platform::Ref<platform::InputField> TypingField;
  // Enter and Backspace on a screen whose keyboard goes to no field (the Morse key's send and clear).
  platform::EventHook OnEnterKey;
  platform::EventHook OnBackspaceKey;

  // Working state
  float LastCloseTime = 0;  // game clock at the last closing

  // The close button and Escape.
  void HideTerminal();
  // The on-screen keys, for touch: they type into `TypingField` under its own rules.
  void TypeText(std::string text);
  void DeleteLast();
  bool isOpen() const { return m_open; }
  // Typed text is outside input: a field without a limit of its own takes at most `longest`.
  static void limitTyping(platform::InputField* field, int longest);

  // A kind of screen makes what it shows first, then calls this.
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void tick(float dt) override;

 protected:
  // Steps of a kind of screen once it opens, after the common ones; `touch` says whether the
  // game is using touch input.
  virtual void opened(bool touch) {}
  bool touchInUse() const;
  // Puts a granted skip's code into `field` whole; false without a field.
  static bool putCode(platform::InputField* field, const std::string& code);
  static platform::InputProvider* touchProvider();

 private:
  void setPointerFree(bool free) const;
  void keepKeyboard() const;

  bool m_open = false;
  std::vector<platform::Ref<platform::SceneObject>> m_hidden;  // what opening hid, to show again
};
