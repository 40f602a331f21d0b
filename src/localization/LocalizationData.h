// A data asset of clips recorded in both languages (the menu's level intros), each entry a
// LocalizedAudio. The one loaded last is `Default`. File format, under data/resources:
//
//   {"kind": "LocalizationData",
//    "Audios": [{"id": "Intro_Level_A", "RU": "Voice acting/Alan/Rus/Intro_Level_A",
//                "ENG": "Voice acting/Alan/Eng/Intro_Level_A"}, ...]}
//
// Every entry needs an id and both clips; a missing clip is reported with its entry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localization/LocalizedAudio.h"

class LocalizationData {
 public:
  static constexpr const char* kKind = "LocalizationData";

  std::vector<LocalizedAudio> Audios;

  static std::shared_ptr<const LocalizationData> Default();

  LocalizationData(std::string assetPath, std::vector<LocalizedAudio> audios);
  const std::string& assetPath() const { return m_assetPath; }
  // The entry of an id, or null.
  const LocalizedAudio* find(const std::string& id) const;

 private:
  std::string m_assetPath;
};
