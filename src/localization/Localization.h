// The newer levels' phrase lookup: the phrase table loaded once, the language it translates
// into ("CurrentLanguage") and the event that tells every translator the language changed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "localization/PhraseTable.h"
#include "platform/core/Event.h"

enum class LanguageType { ru = 0, eng = 1 };

class Localization {
 public:
  // Raised with the new language when CurrentLanguage changes.
  static platform::Event<LanguageType>& OnLangaugeSet();

  // The table, loaded on first need and kept across levels (a missing or unreadable table is
  // logged and an empty one used, so every phrase comes back as it is).
  static void Init();
  static bool IsInited();
  static const PhraseTable& Parsed();

  static std::string Translate(std::string_view phrase);

  // "CurrentLanguage" (0 when absent); a stored value that is no language reads as Russian.
  static LanguageType CurrentLanguage();
  // Stores and announces a change; the present value does nothing. False (with an error
  // logged) for a value that is no language.
  static bool SetCurrentLanguage(int language);
  // "Localization/Hashtag": untranslated phrases come back marked with "#".
  static bool AddHashTag();
  static void SetAddHashTag(bool on);

  static bool isLanguage(int value) { return value >= 0 && value < PhraseTable::kLanguages; }
};
