// The Morse safe: the player taps short and long presses on a key; the sequence so far is
// compared with the safe's dot-and-dash code when sent. The right one fires `UnlockSafe`; a
// wrong one is forgotten.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class SafeMorze : public platform::Component {
 public:
  // Presses past this many are not kept: no code is that long, and taps are outside input.
  static constexpr std::size_t kMaxTapped = 32;

  // Level data
  std::string morseCode;  // "." and "-"
  platform::EventHook UnlockSafe;

  // Working state
  std::string currentCode;

  void OnMorseButtonPressed(bool shortPress);
  void CheckCode();
  void ClearCode();
  void SkipCode();

  // Whether `code` is a Morse code a player can tap: one or more "." and "-".
  static bool isTappable(const std::string& code);

  void onCreate() override;
};
