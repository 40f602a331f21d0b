#include "shell/Settings.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

static const platform::Registration<Settings> settingsType("Settings", [](auto& t) {
  t.operation("ResetAutoStart", &Settings::ResetAutoStart);
});

std::string Settings::GetFolderLocalization() {
  constexpr int kEnglish = 1;
  return platform::engine().preferences().getInt("LanguageNum", 0) == kEnglish ? "Eng" : "Rus";
}

void Settings::ResetAutoStart() { platform::engine().preferences().setString("NameLevel", "menu"); }
