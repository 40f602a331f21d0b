// The game's settings and the lookups every classic component shares (the voice folder of the
// chosen language, translated phrases). Only what the components built so far call.
#pragma once

#include <string>

class Settings {
 public:
  // "Eng" when "LanguageNum" is 1, "Rus" for every other value.
  static std::string GetFolderLocalization();
};
