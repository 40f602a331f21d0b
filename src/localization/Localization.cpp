/*
 * Static front end over two stores: the phrase table, taken from the resource cache, and the
 * preferences, which hold the language and the hashtag switch. Translate reads both anew on each
 * call, so a changed preference applies to the next phrase without any refresh. SetCurrentLanguage
 * writes the preference before it raises the event, so a subscriber that translates in its handler
 * already gets the new language.
 */
#include "localization/Localization.h"

#include "platform/core/Engine.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"

using platform::engine;

namespace {

constexpr const char* kCurrentLanguageKey = "CurrentLanguage";
constexpr const char* kHashtagKey = "Localization/Hashtag";

// Held here so that a level change does not drop it from the resource cache; asked of the
// cache each time, so a new engine (each test makes its own) reads its own table.
std::shared_ptr<const PhraseTable>& held() {
  static std::shared_ptr<const PhraseTable> table;
  return table;
}

}  // namespace

platform::Event<LanguageType>& Localization::OnLangaugeSet() {
  static platform::Event<LanguageType> event;
  return event;
}

bool Localization::IsInited() { return held() != nullptr; }

void Localization::Init() { Parsed(); }

// Each call reassigns held(), so use the returned reference at once: if the cache hands out
// another table, the earlier one may be released.
const PhraseTable& Localization::Parsed() {
  static const PhraseTable empty;
  held() = engine().resources().load<PhraseTable>(PhraseTable::kResourcePath);
  return held() ? *held() : empty;
}

std::string Localization::Translate(std::string_view phrase) {
  return Parsed().translate(phrase, static_cast<int>(CurrentLanguage()), AddHashTag());
}

LanguageType Localization::CurrentLanguage() {
  const int stored = engine().preferences().getInt(kCurrentLanguageKey, 0);
  return isLanguage(stored) ? static_cast<LanguageType>(stored) : LanguageType::ru;
}

bool Localization::SetCurrentLanguage(int language) {
  if (!isLanguage(language)) {
    engine().log().error("Localization: " + std::to_string(language) + " is no language (0 Russian, 1 English)");
    return false;
  }
  // With nothing stored, asking for 0 counts as no change: nothing is written and no event is
  // raised.
  if (static_cast<int>(CurrentLanguage()) == language) return true;
  engine().preferences().setInt(kCurrentLanguageKey, language);
  OnLangaugeSet().raise(static_cast<LanguageType>(language));
  return true;
}

bool Localization::AddHashTag() { return engine().preferences().getInt(kHashtagKey, 0) == 1; }

void Localization::SetAddHashTag(bool on) { engine().preferences().setInt(kHashtagKey, on ? 1 : 0); }
