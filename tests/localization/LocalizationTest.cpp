/*
 * Drives the language code through a live TestEngine: language changes, the labels a Translator
 * rewrites, the choice made at start-up and audio picked by language. The fixture writes a two-row
 * table before the test body, which then builds scene objects, usually steps the engine so that
 * they start, and checks labels, preferences and log. Languages are stored as numbers, 0 for
 * Russian and 1 for English. Localization reads "CurrentLanguage", while LocalizationUtils keeps
 * its choice under "Language".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "localization/Localization.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedAudio.h"
#include "localization/Translator.h"
#include "platform/core/Scene.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Sets the locale the system language is read from for one test, and puts it back.
class SystemLocale {
 public:
  // All three variables are cleared before LANG is set, because LC_ALL and LC_MESSAGES take
  // precedence over LANG and would hide the test's locale. The old values are copied into strings
  // first, since the pointer from getenv may not survive the unsetenv.
  explicit SystemLocale(const char* locale) {
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      m_saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    setenv("LANG", locale, 1);
  }
  ~SystemLocale() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (m_saved[i]) setenv(kNames[i], m_saved[i]->c_str(), 1);
      else unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Index i belongs to kNames[i]; nullopt marks a variable that was unset, which the destructor
  // unsets again instead of leaving it empty.
  std::vector<std::optional<std::string>> m_saved;
};

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeData("resources/Localization/Localization.txt", "MENU_Music|Музыка|Music\nMENU_Back|Назад|Back\n");
  }

  TextLabel& plainLabel(SceneObject& parent, const std::string& name, const std::string& text) {
    auto& label = t->scene().createObject(name, &parent).addComponent<TextLabel>();
    label.text = text;
    return label;
  }

  TestEngine t;
};

// Three labels are collected though the panel holds two: the one on the inactive object counts,
// and so does the one under the separate object tagged "Ads".
TEST_F(LocalizationTest, TranslatorsFollowEveryLanguageChangeIncludingHiddenAndAdsLabels) {
  SceneObject& panel = t->scene().createObject("Panel");
  TextLabel& music = plainLabel(panel, "Music", "MENU_Music");
  SceneObject& hidden = t->scene().createObject("Hidden", &panel);
  auto& back = hidden.addComponent<RichTextLabel>();
  // Starts as the Russian cell instead of the key, so reaching "Back" needs a lookup by any cell.
  back.text = "Назад";
  hidden.setActive(false);
  SceneObject& ads = t->scene().createObject("Banner");
  ads.tag = "Ads";
  TextLabel& adsLabel = plainLabel(ads, "Text", "MENU_Back");
  auto& translator = panel.addComponent<Translator>();
  t.step();
  EXPECT_EQ(translator.texts.size(), 3u);
  EXPECT_EQ(music.text, "Музыка");  // "CurrentLanguage" absent: Russian
  EXPECT_EQ(back.text, "Назад");
  EXPECT_EQ(adsLabel.text, "Назад");

  // No step follows, so the labels have to be rewritten inside this call.
  ASSERT_TRUE(Localization::SetCurrentLanguage(static_cast<int>(LanguageType::eng)));
  EXPECT_EQ(music.text, "Music");
  EXPECT_EQ(back.text, "Back");
  EXPECT_EQ(adsLabel.text, "Back");
  EXPECT_EQ(t->preferences().getInt("CurrentLanguage", -1), 1);

  t->scene().destroy(panel);
  t.step();
  EXPECT_TRUE(Localization::SetCurrentLanguage(0));  // a destroyed translator is not called
  // This label sits outside the destroyed panel and can still be read; a translator still
  // subscribed would have turned it into "Назад".
  EXPECT_EQ(adsLabel.text, "Back");
}

TEST_F(LocalizationTest, SettingTheLanguageItHasRaisesNothingAndNoLanguageIsRefused) {
  int raised = 0;
  auto token = Localization::OnLangaugeSet().subscribe([&](LanguageType) { ++raised; });
  // Nothing is stored yet, which reads as Russian, so 0 is already the current language.
  EXPECT_TRUE(Localization::SetCurrentLanguage(0));
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(Localization::SetCurrentLanguage(1));
  EXPECT_TRUE(Localization::SetCurrentLanguage(1));
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(Localization::SetCurrentLanguage(-1));
  EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::eng);
  // The handler holds a reference to the local counter, so it must be gone before the test
  // returns.
  Localization::OnLangaugeSet().unsubscribe(token);

  t->preferences().setInt("CurrentLanguage", 9);  // a hand-edited file
  EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
  EXPECT_EQ(Localization::Translate("MENU_Music"), "Музыка");
  t->preferences().setInt("Localization/Hashtag", 1);
  EXPECT_EQ(Localization::Translate("Untranslated"), "#Untranslated");
}

TEST_F(LocalizationTest, FirstStartTakesTheSystemLanguageAndLaterStartsKeepTheChoice) {
  struct Case {
    const char* locale;
    int language;
    const char* log;
  };
  // A fresh engine per case leaves "firstStartGame" absent, so the system language decides; the
  // German locale gives English.
  for (Case c : {Case{"ru_RU.UTF-8", 0, "This system is in Russian. "}, Case{"de_DE.UTF-8", 1, "This system is in English. "}}) {
    TestEngine e;
    SystemLocale locale(c.locale);
    auto& utils = e->scene().createObject("Localization").addComponent<LocalizationUtils>();
    e.step();
    EXPECT_EQ(utils.languageId, c.language) << c.locale;
    EXPECT_EQ(e->preferences().getInt("Language", -5), c.language);
    EXPECT_EQ(e->preferences().getInt("firstStartGame", 0), 1);
    EXPECT_EQ(static_cast<int>(Localization::CurrentLanguage()), c.language);
    EXPECT_TRUE(e->log().contains(c.log));
  }
  // The system says Russian and the store says 1, so a result of 1 can come from the store alone.
  SystemLocale russian("ru_RU.UTF-8");
  t->preferences().setInt("firstStartGame", 1);
  t->preferences().setInt("Language", 1);
  auto& utils = t->scene().createObject("Localization").addComponent<LocalizationUtils>();
  t.step();
  EXPECT_EQ(utils.languageId, 1);  // the stored choice, not the system's
  EXPECT_TRUE(t->log().contains("This system is in Load. "));
}

TEST_F(LocalizationTest, AStartedGameWithoutAStoredLanguageFallsBackToTheSystemLanguage) {
  SystemLocale english("en_GB.UTF-8");
  // Nothing stored and an out-of-range 7 must end alike: en_GB gives 1, which is also written back
  // under "Language".
  for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{7}}) {
    TestEngine e;
    e.writeData("resources/Localization/Localization.txt", "MENU_Music|Музыка|Music\n");
    e->preferences().setInt("firstStartGame", 1);
    if (stored) e->preferences().setInt("Language", *stored);
    SceneObject& panel = e->scene().createObject("Panel");
    auto& label = e->scene().createObject("Label", &panel).addComponent<TextLabel>();
    label.text = "MENU_Music";
    auto& utils = e->scene().createObject("Localization").addComponent<LocalizationUtils>();
    panel.addComponent<Translator>();
    e.step();
    EXPECT_EQ(utils.languageId, 1);
    EXPECT_EQ(e->preferences().getInt("Language", -1), 1);
    EXPECT_EQ(label.text, "Music");  // not the key
    EXPECT_TRUE(e->log().contains("\"Language\" holds no language"));
  }
}

TEST_F(LocalizationTest, NextLanguageWrapsAndLocalizedAudioFollowsTheCurrentLanguage) {
  auto& utils = t->scene().createObject("Localization").addComponent<LocalizationUtils>();
  auto ru = std::make_shared<AudioClip>("line", 8000, 1, 8000);
  auto eng = std::make_shared<AudioClip>("line", 8000, 1, 8000);
  // Both clips have the same name, so the checks below tell them apart by pointer.
  SubtitledAudio audio{"MENU_Back", {"line", ru, eng}};
  // Two languages make the id go 0, 1, 0. No step is run, so the audio has to look up the language
  // at each call.
  utils.NextLanguage();
  EXPECT_EQ(utils.languageId, 1);
  EXPECT_EQ(audio.GetSound(), eng);
  EXPECT_EQ(audio.GetPhrase(), "Back");
  utils.NextLanguage();
  EXPECT_EQ(utils.languageId, 0);
  EXPECT_EQ(t->preferences().getInt("Language", -1), 0);
  EXPECT_EQ(audio.GetSound(), ru);
}

}  // namespace
