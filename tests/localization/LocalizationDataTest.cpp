/*
 * Loads localization tables through the engine's resources and checks both outcomes: the real menu
 * intros resolve to a clip for each language, and a broken table gives null plus log lines that
 * name the file and field.
 */
#include <gtest/gtest.h>

#include "localization/Localization.h"
#include "localization/LocalizationData.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(LocalizationDataTest, TheMenuIntrosHoldEveryLevelInBothLanguages) {
  TestEngine t(true);
  auto intros = t->resources().load<LocalizationData>("Localization/MenuIntros");
  ASSERT_NE(intros, nullptr);
  // The default table must be the very object just loaded, not an equal copy.
  EXPECT_EQ(LocalizationData::Default(), intros);
  for (const char* level : {"Level_A", "Level_B", "Level_C", "Level_D", "Level_E", "Chapter_4"}) {
    const LocalizedAudio* intro = intros->find(std::string("Intro_") + level);
    ASSERT_NE(intro, nullptr) << level;
    ASSERT_NE(intro->RU, nullptr) << level;
    ASSERT_NE(intro->ENG, nullptr) << level;
    EXPECT_NE(intro->RU->assetPath().find("/Rus/"), std::string::npos);
    EXPECT_NE(intro->ENG->assetPath().find("/Eng/"), std::string::npos);
  }
  // The language is switched after loading, so the entry has to look up the preference when it is
  // asked.
  t->preferences().setInt("CurrentLanguage", 1);
  EXPECT_EQ(intros->find("Intro_Level_A")->GetByLanguage(), intros->find("Intro_Level_A")->ENG);
}

TEST(LocalizationDataTest, AnEntryWithoutItsClipsIsReportedWithItsPlace) {
  TestEngine t;
  // One entry with two mistakes: RU names a clip that does not exist and ENG is absent. Both must
  // be logged, so loading may not stop at the first.
  t.writeData("resources/Intros.json",
              R"({"kind": "LocalizationData", "Audios": [{"id": "Intro_X", "RU": "Voice acting/Nobody/Rus/Intro_X"}]})");
  EXPECT_EQ(t->resources().load<LocalizationData>("Intros"), nullptr);
  const std::string file = (t->resources().root() / "Intros.json").string();
  EXPECT_TRUE(t->log().contains(file + ", field \"Audios[0].RU\": AudioClip \"Voice acting/Nobody/Rus/Intro_X\": no"));
  EXPECT_TRUE(t->log().contains(file + ", field \"Audios[0].ENG\""));
}

}  // namespace
