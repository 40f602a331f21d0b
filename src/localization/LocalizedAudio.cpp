/*
 * Registers the voice records for level data and picks a clip or subtitle from them by the current
 * language. The language is read on each call, so a record kept across a switch gives the other
 * clip next time.
 */
#include "localization/LocalizedAudio.h"

#include "localization/Localization.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::EnumRegistration<SetLanguage> setLanguageEnum("SetLanguage",
                                                                     {{"Rus", SetLanguage::Rus}, {"Eng", SetLanguage::Eng}});

static const platform::Registration<LocalizedAudio> localizedAudioType("LocalizedAudio", [](auto& t) {
  t.field("id", &LocalizedAudio::id);
  t.field("RU", &LocalizedAudio::RU);
  t.field("ENG", &LocalizedAudio::ENG);
});

static const platform::Registration<SubtitledAudio> subtitledAudioType("SubtitledAudio", [](auto& t) {
  // Declares phraseID a key of the phrase table, so that level data can be checked against it.
  t.field("phraseID", &SubtitledAudio::phraseID).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
  t.field("phrases", &SubtitledAudio::phrases);
});

static const platform::Registration<PhraseAndLanguage> phraseAndLanguageType("PhraseAndLanguage", [](auto& t) {
  t.field("phraseClip", &PhraseAndLanguage::phraseClip);
  t.field("Language", &PhraseAndLanguage::Language);
});

// There is no fallback to the other language: the result is null when the current language's clip
// is missing.
std::shared_ptr<platform::AudioClip> LocalizedAudio::GetByLanguage() const {
  return Localization::CurrentLanguage() == LanguageType::ru ? RU : ENG;
}

std::string SubtitledAudio::GetPhrase() const { return Localization::Translate(phraseID); }
