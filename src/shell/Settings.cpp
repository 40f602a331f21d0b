#include "shell/Settings.h"

#include "platform/core/Engine.h"
#include "platform/data/PreferenceStore.h"

std::string Settings::GetFolderLocalization() {
  constexpr int kEnglish = 1;
  return platform::engine().preferences().getInt("LanguageNum", 0) == kEnglish ? "Eng" : "Rus";
}
