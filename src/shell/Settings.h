// The game's settings and the lookups every classic component shares (the voice folder of the
// chosen language, translated phrases). Only what the components built so far call.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"

class Settings : public platform::Component {
 public:
  // "Eng" when "LanguageNum" is 1, "Rus" for every other value.
  static std::string GetFolderLocalization();
  // The main menu stops starting a level by itself: "NameLevel" = "menu".
  void ResetAutoStart();
  // A phrase key in the current language; until the phrase table exists, the key as written.
  static std::string translated(std::string_view phrase) { return std::string(phrase); }
};
