/*
 * Collects taps in `currentCode` and compares the whole sequence when `CheckCode` is called. A
 * match fires the hook and leaves the sequence as it is; a mismatch clears it, so the next try
 * starts from nothing. `SkipCode` fires the same hook without looking at either code.
 */
#include "puzzles/SafeMorze.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<SafeMorze> safeMorzeType("SafeMorze", [](auto& t) {
  t.field("morseCode", &SafeMorze::morseCode);
  t.field("currentCode", &SafeMorze::currentCode);
  t.field("UnlockSafe", &SafeMorze::UnlockSafe);
  t.operation("OnMorseButtonPressed", &SafeMorze::OnMorseButtonPressed);
  t.operation("CheckCode", &SafeMorze::CheckCode);
  t.operation("ClearCode", &SafeMorze::ClearCode);
  t.operation("SkipCode", &SafeMorze::SkipCode);
});

bool SafeMorze::isTappable(const std::string& code) {
  // The length bound is the one taps are held to: `currentCode` stops growing at `kMaxTapped`, so
  // a longer code could never be matched.
  return !code.empty() && code.size() <= kMaxTapped && code.find_first_not_of(".-") == std::string::npos;
}

void SafeMorze::onCreate() {
  if (!isTappable(morseCode))
    engine().log().error(describe() + ": its morseCode is not 1 to " + std::to_string(kMaxTapped) +
                         " dots and dashes, so no tapping opens it; only a skip does");
}

void SafeMorze::OnMorseButtonPressed(bool shortPress) {
  if (currentCode.size() < kMaxTapped) currentCode += shortPress ? '.' : '-';
}

void SafeMorze::CheckCode() {
  // Sending nothing opens nothing, even when the level gave the safe no code.
  if (isTappable(morseCode) && currentCode == morseCode) {
    UnlockSafe.invoke();
    engine().log().info("Safe is open!");
    return;
  }
  currentCode.clear();
  engine().log().info("Wrong");
}

void SafeMorze::ClearCode() { currentCode.clear(); }

void SafeMorze::SkipCode() { UnlockSafe.invoke(); }
