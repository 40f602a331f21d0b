/*
 * Tests the settings object with the preferences, localization, sound and level changes around it,
 * mostly on small scenes built in code. SettingsLevel wires a Settings component to toggles,
 * sliders and labels before the first engine step, because that step applies the stored values to
 * them. The table test compares what is written and assumed for a key with the key table, while
 * the later tests take one behaviour at a time. LevelFlowTest uses small level files instead,
 * since there Settings has to move between levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "classic/maniac/MusicManager.h"
#include "localization/Localization.h"
#include "localization/LocalizationUtils.h"
#include "localization/Subtitles.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "shell/ChangeVolume.h"
#include "shell/PreferenceKeys.h"
#include "shell/Settings.h"
#include "shell/TimeScaleController.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A row is key, Russian, English, parted by bars. The doubled backslash puts a backslash and an n
// into the file, and the phrase test expects them to come out as a real line break.
const char* const kTable = "MENU_Music|Музыка|Music\nMENU_Back|Назад|Back\nTWO|Раз\\nдва|One\\ntwo\n";

// A level with the settings object and what its options panel shows.
struct SettingsLevel {
  // Runs after the members below are initialised, so the table is on disk and Settings exists. The
  // fields are filled in before the engine's first step, which shows the stored values in them.
  explicit SettingsLevel(TestEngine& engine) : t(engine) {
    settings.FPSToggle = &root.addComponent<Toggle>();
    settings.ShadowsToggle = &t->scene().createObject("ShadowsToggle", &root).addComponent<Toggle>();
    settings.SubtitlesToggle = &t->scene().createObject("SubtitlesToggle", &root).addComponent<Toggle>();
    settings.Gamma = &t->scene().createObject("Brightness", &root).addComponent<Image>();
    settings.GammaSlider = &t->scene().createObject("GammaSlider", &root).addComponent<Slider>();
    settings.GammaSlider->maxValue = 255;
    settings.SubtitlesObj = &t->scene().createObject("SubtitlesPanel");
    settings.ForTranslate = {&root};
  }
  // Members are initialised in the order they are declared: the engine, the table file, the root,
  // then Settings. Moving Settings above the file would let it be created without a table.
  TestEngine& t;
  // Before the settings object, which reads the table when it is created.
  bool tableWritten = (t.writeData("resources/Localization/Localization.txt", kTable), true);
  SceneObject& root = t->scene().createObject("UI");
  Settings& settings = t->scene().createObject("Settings").addComponent<Settings>();
};

float mixerDecibels(const char* group) {
  float db = 0;
  EXPECT_TRUE(engine().system<AudioSystem>().mixer().getFloat(group, db));
  return db;
}

// What the code writes and what it assumes when a key is absent, for every key of the shell,
// localization and subtitles, against the one table.
TEST(PreferenceKeysTest, TheTableSaysWhatTheCodeWritesAndAssumes) {
  using Write = std::function<void(SettingsLevel&)>;
  using Observe = std::function<std::string(SettingsLevel&)>;
  // The two functions run in separate engines: `write` must leave the key in the file, and
  // `whenAbsent` tells as text how the reader behaves when nothing was stored beforehand.
  struct Row {
    const char* key;
    Write write;
    Observe whenAbsent;  // empty: the reader's own field decides
  };
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  auto music = [](SettingsLevel& l) -> MusicManager& { return l.t->scene().createObject("Music").addComponent<MusicManager>(); };
  const std::vector<Row> rows = {
      {"LanguageNum", [](SettingsLevel& l) { l.settings.ChangeLanguage(); },
       [](SettingsLevel& l) { return std::to_string(l.t->preferences().getInt("LanguageNum", -1)); }},
      {"Language", [](SettingsLevel& l) { l.t->scene().createObject("L").addComponent<LocalizationUtils>().NextLanguage(); }, {}},
      {"firstStartGame", [](SettingsLevel& l) { l.t->scene().createObject("L").addComponent<LocalizationUtils>(); l.t.step(); }, {}},
      {"CurrentLanguage", [](SettingsLevel&) { Localization::SetCurrentLanguage(1); },
       [](SettingsLevel&) { return std::to_string(static_cast<int>(Localization::CurrentLanguage())); }},
      {"Localization/Hashtag", [](SettingsLevel&) { Localization::SetAddHashTag(true); },
       [&](SettingsLevel&) { return flag(Localization::Translate("Nowhere") != "Nowhere"); }},
      {"Subtitles", [](SettingsLevel& l) { l.settings.SetSubtitles(false); },
       [&](SettingsLevel& l) {
         auto& s = l.t->scene().createObject("Subtitles").addComponent<Subtitles>();
         s.SubtitlesText = &s.object().addComponent<RichTextLabel>();
         s.NewSubtitle(std::make_shared<AudioClip>("line", 800, 1, 8000));
         return flag(!s.SubtitlesText->text.empty());
       }},
      {"isSubtitlesObj", [](SettingsLevel& l) { l.settings.SetSubtitles(true); },
       [&](SettingsLevel& l) { return flag(l.settings.SubtitlesObj->activeSelf()); }},
      {"FPS", [](SettingsLevel& l) { l.settings.ActiveFPS(false); },
       [&](SettingsLevel&) { return flag(UiSystem::current().frameRateShown()); }},
      {"Shadows", [](SettingsLevel& l) { l.settings.ActiveShadows(false); },
       [&](SettingsLevel& l) { return flag(RenderSettings::current().shadows && l.settings.ShadowsToggle->isOn); }},
      {"Gamma", [](SettingsLevel& l) { l.settings.ChangeGamma(12); },
       [](SettingsLevel& l) { return std::to_string(std::lround(l.settings.Gamma->color.a * 255)); }},
      {"Music", [&](SettingsLevel& l) { music(l).ChangeVolume(0.5f); },
       [&](SettingsLevel& l) {
         auto& m = music(l);
         // The gamma slider serves as the music slider and takes the manager's volume in the step.
         // std::to_string gives six decimals, so a value of 0.5 would read 0.500000 and be cut to
         // 0.5.
         m.MusicSlider = l.settings.GammaSlider;
         l.t.step();
         return std::to_string(m.MusicSlider->value).substr(0, 3);
       }},
      {"Effects", [&](SettingsLevel& l) { music(l).ChangeEffectsVolume(0.5f); },
       [&](SettingsLevel& l) {
         auto& m = music(l);
         m.EffectsSlider = l.settings.GammaSlider;
         l.t.step();
         return std::to_string(m.EffectsSlider->value).substr(0, 3);
       }},
      {"NameLevel", [](SettingsLevel& l) { l.settings.ResetAutoStart(); }, [](SettingsLevel& l) { return l.settings.nameLevel; }},
      {"LoadLevel", [](SettingsLevel& l) { l.settings.RefreshLevel(); },
       [](SettingsLevel&) { return std::string(Settings::kDefaultLoadLevel); }},
  };
  for (const Row& row : rows) {
    const PreferenceKey* entry = findPreferenceKey(row.key);
    ASSERT_NE(entry, nullptr) << row.key << " is missing from the table";
    {
      TestEngine t;
      t.writeLevelList({"Level_A"});
      t->levels().readBuildList();
      SettingsLevel level(t);
      t.step();
      row.write(level);
      // The file is read as raw JSON after a flush, because the type in the file is what gets
      // compared; a getter returns its own type whatever was stored.
      ASSERT_TRUE(t->preferences().flush());
      nlohmann::json stored = nlohmann::json::parse(std::ifstream(t->preferences().file()));
      ASSERT_TRUE(stored.contains(row.key)) << row.key << " was not written";
      const nlohmann::json& v = stored[row.key];
      const bool typeMatches = entry->type == PreferenceType::Int      ? v.is_number_integer()
                               : entry->type == PreferenceType::Float ? v.is_number_float()
                                                                      : v.is_string();
      EXPECT_TRUE(typeMatches) << row.key << " was written as " << v.dump();
    }
    if (!row.whenAbsent) continue;
    TestEngine t;
    SettingsLevel level(t);
    t.step();
    EXPECT_EQ(row.whenAbsent(level), entry->whenAbsent) << row.key;
  }
}

class SettingsTest : public ::testing::Test {
 protected:
  TestEngine t;
  // `level` is built from `t` and `settings` refers into `level`, so this order must stay. No step
  // is taken here, which lets a test store preferences or add labels before the settings start.
  SettingsLevel level{t};
  Settings& settings = level.settings;

  TextLabel& plain(SceneObject& parent, const std::string& text) {
    auto& l = t->scene().createObject(text, &parent).addComponent<TextLabel>();
    l.text = text;
    return l;
  }
};

TEST_F(SettingsTest, AFreshStoreShowsTheFrameRateAndSubtitlesButNoPanelOrOverlay) {
  UiSystem::current().setFrameRateShown(false);
  t.step();
  EXPECT_TRUE(UiSystem::current().frameRateShown());
  EXPECT_TRUE(settings.FPSToggle->isOn);
  EXPECT_TRUE(settings.ShadowsToggle->isOn);
  EXPECT_TRUE(RenderSettings::current().shadows);
  EXPECT_TRUE(settings.SubtitlesToggle->isOn);
  EXPECT_FALSE(settings.SubtitlesObj->activeSelf());
  EXPECT_FLOAT_EQ(settings.Gamma->color.a, 0.0f);
  EXPECT_EQ(t->preferences().getInt("LanguageNum", -1), 0);  // written back at creation
  EXPECT_FLOAT_EQ(t->clock().maximumDeltaTime(), Settings::kMaximumFrameTime);
}

TEST_F(SettingsTest, ChangingTheLanguageTranslatesEveryRootAgain) {
  TextLabel& musicLabel = plain(level.root, "MENU_Music");
  SceneObject& other = t->scene().createObject("Other");
  SceneObject& nested = t->scene().createObject("Nested", &other);
  // Two levels down and a rich text label, so the translation has to walk down the tree and handle
  // both label types.
  auto& back = t->scene().createObject("Back", &nested).addComponent<RichTextLabel>();
  back.text = "MENU_Back";
  settings.ForTranslate.push_back(&other);
  t.step();
  EXPECT_EQ(musicLabel.text, "Музыка");
  EXPECT_EQ(back.text, "Назад");

  // The labels hold Russian text by now, not the keys they began with; a phrase in either language
  // can be looked up, as the phrase test below shows.
  settings.ChangeLanguage();
  EXPECT_EQ(t->preferences().getInt("LanguageNum", -1), 1);
  EXPECT_EQ(musicLabel.text, "Music");
  EXPECT_EQ(back.text, "Back");
  settings.SetLanguage(0);
  EXPECT_EQ(musicLabel.text, "Музыка");
  settings.SetLanguage(5);  // no language: refused, nothing changes
  EXPECT_EQ(t->preferences().getInt("LanguageNum", -1), 0);
  EXPECT_TRUE(t->log().contains("Settings.SetLanguage: 5 is no language"));
}

TEST_F(SettingsTest, ChangeLanguageAlsoMovesTheNewerLevelsLanguage) {
  auto& utils = t->scene().createObject("Localization").addComponent<LocalizationUtils>();
  settings.scriptLocalizationUtils = &utils;
  t->preferences().setInt("firstStartGame", 1);
  t->preferences().setInt("Language", 0);
  t.step();
  // One call has to change both LanguageNum and, with scriptLocalizationUtils set, the current
  // language, languageId and the Language key.
  settings.ChangeLanguage();
  EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::eng);
  EXPECT_EQ(utils.languageId, 1);
  EXPECT_EQ(t->preferences().getInt("Language", -1), 1);
}

TEST_F(SettingsTest, TranslatedPhrasesReadTheLanguageAsEveryReaderDoes) {
  t.step();
  struct Case {
    int languageNum;
    const char* phrase;
    const char* expected;
  };
  // A phrase is found by its key or by its text in a language of the table. LanguageNum 7 is read
  // as 0, so "Music" turns into Russian; a leading hash mark is dropped before the look-up; "42"
  // has no row and comes back as given.
  for (Case c : {Case{1, "Музыка", "Music"}, Case{0, "Music", "Музыка"}, Case{7, "Music", "Музыка"},
                 Case{1, "Раз\nдва", "One\ntwo"}, Case{0, "#MENU_Back", "Назад"}, Case{0, "42", "42"}}) {
    t->preferences().setInt("LanguageNum", c.languageNum);
    EXPECT_EQ(settings.GetTranslatedPhrase(c.phrase), c.expected) << c.phrase;
  }
  EXPECT_EQ(Settings::GetFolderLocalization(), "Rus");
  settings.AddHashtag = true;
  EXPECT_EQ(settings.GetTranslatedPhrase("Untranslated"), "#Untranslated");
}

TEST_F(SettingsTest, GammaRoundsUpAndShowsItsRemainderOf256) {
  t.step();
  struct Case {
    float given;
    int stored;
    int opacity;
  };
  // The given value is rounded up and stored, and the overlay shows it modulo 256. 100.2 gives
  // 101; 300 is stored as 300 but shown as 300 - 256 = 44; -3.5 rounds up to -3 and shows as 256 -
  // 3 = 253.
  for (Case c : {Case{100.2f, 101, 101}, Case{255, 255, 255}, Case{300, 300, 44}, Case{-3.5f, -3, 253}}) {
    settings.ChangeGamma(c.given);
    EXPECT_EQ(t->preferences().getInt("Gamma", 0), c.stored) << c.given;
    EXPECT_NEAR(settings.Gamma->color.a, c.opacity / 255.0f, 1e-6f) << c.given;
  }
  settings.ChangeGamma(std::nanf(""));  // refused: the last value stays
  EXPECT_EQ(t->preferences().getInt("Gamma", 0), -3);
}

TEST_F(SettingsTest, TheVolumeLawStopsAtSilence) {
  struct Case {
    float volume;
    float decibels;
  };
  // Decibels are 20 times the base-10 logarithm of the volume, held between -80 and 0. Half volume
  // gives -6.02; 0.00001 would give -100 and stops at -80; 2 would give about +6 and stops at 0.
  // Zero, negative and NaN input count as silence.
  for (Case c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0, -80}, Case{-1, -80}, Case{0.00001f, -80}, Case{2, 0},
                 Case{std::nanf(""), -80}})
    EXPECT_NEAR(MusicManager::decibelsOf(c.volume), c.decibels, 1e-3f) << c.volume;
  auto& music = t->scene().createObject("Music").addComponent<MusicManager>();
  music.ChangeVolume(0);
  EXPECT_FLOAT_EQ(mixerDecibels("Music"), -80.0f);
  EXPECT_FLOAT_EQ(t->preferences().getFloat("Music", -1), 0.0f);
  music.ChangeEffectsVolume(0.5f);
  EXPECT_NEAR(mixerDecibels("Effects"), -6.0206f, 1e-3f);
}

class LevelFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeLevelList({"MainMenu", "Restart", "Level_A", "Level_B"});
    // These files hold nothing but a Settings object, which gives Settings::instance something to
    // point at after each load.
    for (const char* name : {"MainMenu", "Restart", "Level_A", "Level_B"})
      t.writeData(std::string("levels/") + name + ".json", R"({"objects": [{"name": "Settings", "components": [{"type": "Settings"}]}]})");
    t->levels().readBuildList();
    ASSERT_TRUE(t->levels().load("Level_A"));
    t.step();
  }
  // Looked up anew on each call, because the levels bring their own Settings object.
  Settings& settings() { return *Settings::instance; }
  TestEngine t;
};

// The menu and the restart screen go on from there (MainMenuTest, LoadingSceneTest).
TEST_F(LevelFlowTest, TheShortcutsPassThroughTheMenuAndTheRestartScreen) {
  // NextLevel leaves the target in NameLevel and goes to the menu, which is to start it. The menu
  // file of this fixture holds no menu component, so the run stays there.
  settings().NextLevel("Level_B");
  t.step();
  EXPECT_EQ(t->levels().activeLevel(), "MainMenu");
  EXPECT_EQ(t->preferences().getString("NameLevel"), "Level_B");
  ASSERT_TRUE(t->levels().load("Level_A"));
  t.step();
  settings().RefreshLevel();
  t.step();
  EXPECT_EQ(t->levels().activeLevel(), "Restart");
  EXPECT_EQ(t->preferences().getString("LoadLevel"), "Level_A");
  settings().QuitToMenu();
  t.step();
  EXPECT_EQ(t->levels().activeLevel(), "MainMenu");
  EXPECT_EQ(t->preferences().getString("NameLevel"), "menu");
}

TEST_F(LevelFlowTest, ALevelNameFromThePreferenceFileMustBeALevelOfTheBuild) {
  struct Case {
    const char* stored;
    const char* level;
    bool logged;
  };
  // "menu" and an empty name lead to the menu quietly. A name outside the build list leads there
  // as well but is logged.
  for (Case c : {Case{"Level_B", "Level_B", false}, Case{"menu", "MainMenu", false}, Case{"", "MainMenu", false},
                 Case{"../../etc/passwd", "MainMenu", true}, Case{"Level_Z", "MainMenu", true}}) {
    t->log().clear();
    t->preferences().setString("NameLevel", c.stored);
    EXPECT_EQ(Settings::storedLevel("NameLevel", ""), c.level) << c.stored;
    EXPECT_EQ(t->log().contains("which is no level of this build; going to the menu"), c.logged) << c.stored;
  }
  t->preferences().deleteKey("LoadLevel");
  EXPECT_EQ(Settings::storedLevel("LoadLevel", Settings::kDefaultLoadLevel), "Level_A");
  settings().NextLevel("Level_Z");
  t.step();
  EXPECT_EQ(t->levels().activeLevel(), "MainMenu");
}

TEST(ChangeVolumeTest, FadesAtItsRateAndStopsExactlyAtTheTarget) {
  TestEngine t;
  SceneObject& radio = t->scene().createObject("Radio");
  auto& source = radio.addComponent<AudioSource>();
  source.volume = 0.2f;
  auto& fade = radio.addComponent<ChangeVolume>();
  fade.Audio = &source;
  fade.MinVolume = 0.2f;
  fade.MaxVolume = 0.8f;
  fade.TimeToChange = 0.5f;
  t.step();
  EXPECT_EQ(fade.VolumeState, ChangeVolume::State::Min);
  t.stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(source.volume, 0.2f);
  fade.SetMax();
  // (0.8 - 0.2) / 0.5 s makes 1.2 a second, so 0.25 s adds 0.3 and gives 0.5. The further 0.3 s
  // would pass 0.8, yet the volume must end on it exactly.
  t.stepSeconds(0.25f);
  EXPECT_NEAR(source.volume, 0.5f, 0.03f);
  t.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(source.volume, 0.8f);
  fade.TimeToChange = 0;  // no fade time: a jump, never a NaN, paused or not
  // Called again by hand so that the fade starts over with the new time; Change then heads for the
  // other end, the minimum.
  fade.onLevelStart();
  fade.Change();
  // With time stopped the volume stays at 0.8; the jump to 0.2 comes in the first step after time
  // runs again.
  t->clock().setTimeScale(0);
  t.step();
  EXPECT_FLOAT_EQ(source.volume, 0.8f);
  t->clock().setTimeScale(1);
  t.step();
  EXPECT_FLOAT_EQ(source.volume, 0.2f);
}

TEST(TimeScaleControllerTest, FStopsAndRestartsGameTime) {
  TestEngine t;
  t->scene().createObject("Freeze").addComponent<TimeScaleController>();
  // The step with the key up lets the next call count as a new press.
  auto press = [&] {
    Input::current().feedKey(Key::F, true);
    t.step();
    Input::current().feedKey(Key::F, false);
    t.step();
  };
  press();
  EXPECT_EQ(t->clock().timeScale(), 0.0f);
  press();
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
  // F does not simply stop a running game: from 0.5 it returns to 1. Time is stopped from the
  // normal scale.
  t->clock().setTimeScale(0.5f);
  press();
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
}

}  // namespace
