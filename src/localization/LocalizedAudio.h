// The small records that pair voice clips with languages: a clip per language
// (`LocalizedAudio`), the same with the phrase of its subtitle (`SubtitledAudio`), and one
// entry of a dialogue line, indexed by language (`PhraseAndLanguage`).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

// Which language a dialogue entry was recorded in; the dialogue picks entries by index.
enum class SetLanguage { Rus = 0, Eng = 1 };

struct LocalizedAudio {
  std::string id;
  std::shared_ptr<platform::AudioClip> RU;
  std::shared_ptr<platform::AudioClip> ENG;

  // The clip of the current language ("CurrentLanguage").
  std::shared_ptr<platform::AudioClip> GetByLanguage() const;
};

struct SubtitledAudio {
  std::string phraseID;
  LocalizedAudio phrases;

  std::shared_ptr<platform::AudioClip> GetSound() const { return phrases.GetByLanguage(); }
  std::string GetPhrase() const;
};

struct PhraseAndLanguage {
  std::shared_ptr<platform::AudioClip> phraseClip;
  SetLanguage Language = SetLanguage::Rus;
};
