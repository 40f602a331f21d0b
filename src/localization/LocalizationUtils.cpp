/*
 * Settles the language at level start and lets level data switch it. The choice is kept in two
 * preferences: "Language", written here, and the one behind Localization::CurrentLanguage, which
 * translation reads; SetLanguage and NextLanguage go through Localization first and then write the
 * other. onLevelStart either restores the stored choice or falls back to chooseSystemLanguage, and
 * both apply it with SetLanguage.
 */
#include "localization/LocalizationUtils.h"

#include "localization/Localization.h"
#include "localization/Translator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AppServices.h"
#include "platform/data/PreferenceStore.h"

using platform::engine;

static const platform::Registration<LocalizationUtils> localizationUtilsType("LocalizationUtils", [](auto& t) {
  t.field("firtStartGame", &LocalizationUtils::firtStartGame);
  t.field("languageId", &LocalizationUtils::languageId);
  t.operation("SetLanguage", &LocalizationUtils::SetLanguage);
  t.operation("NextLanguage", &LocalizationUtils::NextLanguage);
  t.operation("UpdateAll", &LocalizationUtils::UpdateAll);
});

namespace {
constexpr const char* kFirstStartKey = "firstStartGame";
constexpr const char* kLanguageKey = "Language";
}  // namespace

void LocalizationUtils::onLevelStart() {
  auto& prefs = engine().preferences();
  // The field's own value is the default, so a level that sets it to non-zero skips the
  // first-start branch when the preference is absent.
  firtStartGame = prefs.getInt(kFirstStartKey, firtStartGame);
  if (firtStartGame == 0) return chooseSystemLanguage();
  // With the default languageId of -1, a missing preference gives -1, which fails isLanguage
  // below.
  const int stored = prefs.getInt(kLanguageKey, languageId);
  // A started game whose choice is missing or no language (a hand-edited file) would show
  // every label as its key: it gets the system's language again.
  if (!Localization::isLanguage(stored)) {
    engine().log().error("LocalizationUtils: \"" + std::string(kLanguageKey) + "\" holds no language (" +
                         std::to_string(stored) + "); the system's language is used");
    return chooseSystemLanguage();
  }
  languageId = stored;
  SetLanguage(languageId);
  engine().log().info("This system is in Load. ");
}

int LocalizationUtils::systemLanguage() {
  const bool russian = platform::AppServices::systemLanguage() == "Russian";
  engine().log().info(russian ? "This system is in Russian. " : "This system is in English. ");
  return static_cast<int>(russian ? LanguageType::ru : LanguageType::eng);
}

// The system language is 0 or 1, so SetLanguage does not refuse it. Storing the first-start flag
// as 1 makes the next level start read the stored choice instead of asking the system again.
void LocalizationUtils::chooseSystemLanguage() {
  languageId = systemLanguage();
  SetLanguage(languageId);
  firtStartGame = 1;
  engine().preferences().setInt(kFirstStartKey, 1);
  engine().preferences().setInt(kLanguageKey, languageId);
}

void LocalizationUtils::SetLanguage(int value) {
  // A value that is no language is refused and not stored, so it cannot come back next start.
  if (!Localization::SetCurrentLanguage(value)) return;
  engine().preferences().setInt(kLanguageKey, value);
}

void LocalizationUtils::NextLanguage() {
  // Wraps round: 0 gives 1, and 1 gives (1 + 1) % 2 = 0. It counts from the current language and
  // not from languageId, because SetLanguage leaves that field as it was.
  const int next = (static_cast<int>(Localization::CurrentLanguage()) + 1) % PhraseTable::kLanguages;
  Localization::SetCurrentLanguage(next);
  languageId = next;
  engine().preferences().setInt(kLanguageKey, next);
}

// Asks the translators directly, without the language event, so it also works when the language
// has not changed.
void LocalizationUtils::UpdateAll() {
  for (Translator* translator : engine().scene().findComponents<Translator>(true)) translator->TranslateAll();
}
