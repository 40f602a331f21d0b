/*
 * Plays the menu level by pressing its widgets and checks what is shown, what the preferences hold
 * and which level runs. A test first sets the preference keys that describe the player, then opens
 * the menu, since those keys decide what it shows. From there presses go by widget path, and a
 * load needs further engine steps before the level changes. Where no button could reach a case,
 * the test calls MainMenu::instance directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/AppServices.h"
#include "platform/data/Resources.h"
#include "platform/ui/RectTransform.h"
#include "shell/MainMenu.h"
#include "shell/Settings.h"

using namespace platform;

namespace {

// The game's own menu level, reached the ways a player reaches it.
class MainMenuTest : public ::testing::Test, public shell_test::ShellFixture {
 protected:
  void SetUp() override {
    // Takes the place of the real opener, so links end up in `opened`; returning true reports them
    // as opened.
    t->app().setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // A returning player: language and privacy answered.
  void answered() {
    // Without these keys the menu puts its language and privacy panels up. LanguageNum 1 is
    // English, which is why later tests compare English labels.
    prefs().setInt("FirstLanguage", 1);
    prefs().setInt("Privacy", 1);
    prefs().setInt("LanguageNum", 1);
  }
  // The menu as a visit after the launch finds it.
  void visitLater() {
    // Time spent in another level carries the engine past kLaunchSeconds, the span in which the
    // menu still counts as just launched and shows the store. The extra half second keeps the
    // visit clear of the boundary.
    open("Sandbox_Flow");
    t.stepSeconds(static_cast<float>(MainMenu::kLaunchSeconds) + 0.5f);
    open("MainMenu");
  }
  // The level list, then one entry's start button.
  void start(const std::string& entry) {
    press("Menu/MainPanel/Play");
    press("Menu/PanelStartGame/" + entry);
  }
  std::vector<std::string> opened;
};

TEST_F(MainMenuTest, AVisitOpensThePanelsItsMomentAndProgressCallFor) {
  // A row names the win keys to set, the way into the menu and the panels that must be open.
  // Panels from the list below that a row leaves out must be hidden.
  struct Case {
    const char* what;
    std::vector<const char*> wonKeys;
    bool fromBoot;
    std::vector<const char*> shownPanels;
  };
  const std::vector<const char*> panels = {"MainPanel", "Store", "PanelStartGame", "PanelDevelopers"};
  const Case cases[] = {
      {"right after launch", {}, true, {"Store"}},
      {"a later visit", {}, false, {"MainPanel"}},
      {"one of the first two levels won", {"WinLevelA"}, false, {"PanelStartGame"}},
      {"both won", {"WinLevelA", "WinLevelB"}, false, {"MainPanel"}},
      {"the last level won", {"WinLevelA", "WinLevelB", "EndGame"}, false, {"PanelDevelopers"}},
  };
  for (const Case& c : cases) {
    // Wins from the row before would change the panel chosen, so the store is emptied and the
    // answers put back.
    prefs().deleteAll();
    answered();
    for (const char* key : c.wonKeys) prefs().setInt(key, 1);
    // The launch row passes through Boot and lets the game move on to the menu by itself. It
    // stands first in the table, before visitLater has run the engine's time on.
    if (c.fromBoot) {
      open("Boot");
      ASSERT_TRUE(stepUntilLevel("MainMenu", 2)) << c.what;
      t.step();
    } else {
      visitLater();
    }
    for (const char* panel : panels) {
      const bool expected = std::find(c.shownPanels.begin(), c.shownPanels.end(), std::string(panel)) != c.shownPanels.end();
      EXPECT_EQ(shown(std::string("Menu/") + panel), expected) << c.what << ": " << panel;
    }
    EXPECT_TRUE(shown("Menu/ButtonPrivacy")) << c.what;
  }
  // The credits come once: the next visit is the normal one.
  EXPECT_EQ(prefs().getInt("EndGame", -1), 0);
  visitLater();
  EXPECT_FALSE(shown("Menu/PanelDevelopers"));
}

TEST_F(MainMenuTest, AFirstStartAsksForTheLanguageAndThePrivacyAnswersAndKeepsThem) {
  // No call to answered() here: the empty preferences are what makes this a first start, and the
  // labels begin in Russian.
  visitLater();
  EXPECT_TRUE(shown("Menu/PanelLanguage"));
  EXPECT_TRUE(shown("Menu/PanelPrivacy"));
  EXPECT_EQ(text("Menu/MainPanel/Play/Label"), "Играть");
  press("Menu/PanelLanguage/English");
  EXPECT_FALSE(shown("Menu/PanelLanguage"));
  EXPECT_EQ(prefs().getInt("FirstLanguage", 0), 1);
  EXPECT_EQ(prefs().getInt("LanguageNum", 0), 1);
  EXPECT_EQ(prefs().getInt("Language", -1), 1);  // the newer levels' language too
  EXPECT_EQ(text("Menu/MainPanel/Play/Label"), "Play");
  EXPECT_EQ(text("Menu/PanelPrivacy/Accept/Label"), "Accept");
  // No stores its answer before Accept closes the panel. The default of -1 tells a stored 0 from a
  // key that was never written.
  press("Menu/PanelPrivacy/No");
  EXPECT_EQ(prefs().getInt("Statistic", -1), 0);
  press("Menu/PanelPrivacy/Accept");
  EXPECT_FALSE(shown("Menu/PanelPrivacy"));
  EXPECT_TRUE(shown("Menu/MainPanel"));
  EXPECT_EQ(prefs().getInt("Privacy", 0), 1);
  // The privacy button opens the panel again.
  press("Menu/ButtonPrivacy");
  EXPECT_TRUE(shown("Menu/PanelPrivacy"));
  visitLater();
  EXPECT_FALSE(shown("Menu/PanelLanguage"));
  EXPECT_FALSE(shown("Menu/PanelPrivacy"));
  EXPECT_EQ(text("Menu/MainPanel/Play/Label"), "Play");
}

TEST_F(MainMenuTest, ALevelWhoseUnlockKeyIsNotSetCannotBeStarted) {
  answered();
  visitLater();
  press("Menu/MainPanel/Play");
  EXPECT_FALSE(button("Menu/PanelStartGame/Level_B")->isInteractable());
  EXPECT_EQ(text("Menu/PanelStartGame/Level_B/Label"), "Unavailable");
  EXPECT_TRUE(button("Menu/PanelStartGame/Level_A")->isInteractable());
  EXPECT_EQ(text("Menu/PanelStartGame/Level_A/Label"), "The Farmhouse");
  prefs().setInt("WinLevelA", 1);
  // With WinLevelA alone the menu opens on the level list, so Play need not be pressed again.
  visitLater();
  EXPECT_TRUE(button("Menu/PanelStartGame/Level_B")->isInteractable());
  EXPECT_EQ(text("Menu/PanelStartGame/Level_B/Label"), "The Cold Store");
  EXPECT_FALSE(button("Menu/PanelStartGame/Level_C")->isInteractable());
}

TEST_F(MainMenuTest, EachClassicLevelOpensWithTheWinOfTheOneBeforeAndALevelNotBuiltStaysShut) {
  struct Case {
    const char* won;    // the key the last level's end wrote
    const char* opens;  // the entry it opens
  };
  answered();
  // WinLevelA is never set in this test, so an entry depends on its own key and not on the whole
  // chain of wins. The key is deleted first so that the closed state is seen before the open one.
  for (const Case& c : {Case{"WinLevelB", "Level_C"}, Case{"WinLevelC", "Level_D"}}) {
    SCOPED_TRACE(c.opens);
    prefs().deleteKey(c.won);
    visitLater();
    press("Menu/MainPanel/Play");
    EXPECT_FALSE(button(std::string("Menu/PanelStartGame/") + c.opens)->isInteractable());
    prefs().setInt(c.won, 1);
    visitLater();
    press("Menu/MainPanel/Play");
    EXPECT_TRUE(button(std::string("Menu/PanelStartGame/") + c.opens)->isInteractable());
  }
  prefs().setInt("WinLevelD", 1);
  visitLater();
  press("Menu/MainPanel/Play");
  EXPECT_FALSE(button("Menu/PanelStartGame/Level_E")->isInteractable()) << "its key is set but the build has no Level_E";
  EXPECT_EQ(text("Menu/PanelStartGame/Level_E/Label"), "Unavailable");
}

TEST_F(MainMenuTest, AChosenLevelLoadsBehindTheLoadingPanelAndWaitsForTheTap) {
  answered();
  visitLater();
  start("Sandbox_Flow");
  EXPECT_TRUE(shown("Loading/PanelLoading"));
  EXPECT_FALSE(shown("Menu/PanelStartGame"));
  EXPECT_TRUE(shown("Loading/PanelLoading/Picture_Sandbox_Flow"));
  EXPECT_FALSE(shown("Loading/PanelLoading/Picture_Sandbox_House"));
  ASSERT_TRUE(stepUntilShown("Loading/PanelLoading/TapToContinue"));
  stepSeconds(1);
  EXPECT_EQ(level(), "MainMenu");  // held until the player goes on
  EXPECT_FALSE(shown("Loading/PanelLoading/LoadingCircle"));
  EXPECT_TRUE(shown("Loading/PanelLoading/TapToContinue"));
  // With FirstStartGame unset the panel ends in the plain tap; the test below sets the key and
  // gets ShowAds in its place.
  EXPECT_FALSE(shown("Loading/PanelLoading/ShowAds"));
  press("Loading/PanelLoading/TapToContinue");
  EXPECT_EQ(level(), "Sandbox_Flow");
}

TEST_F(MainMenuTest, AfterTheFirstGameTheContinuePanelOffersTheHouseAdvertToo) {
  answered();
  prefs().setInt("FirstStartGame", 1);
  visitLater();
  start("Sandbox_Flow");
  ASSERT_TRUE(stepUntilShown("Loading/PanelLoading/ShowAds"));
  EXPECT_FALSE(shown("Loading/PanelLoading/TapToContinue"));
  press("Loading/PanelLoading/ShowAds/Continue");
  EXPECT_EQ(level(), "Sandbox_Flow");
}

TEST_F(MainMenuTest, ASecondStartWhileALevelLoadsIsIgnored) {
  answered();
  visitLater();
  // Both calls go straight to the menu because the level list is hidden once a load begins, so a
  // second press has no button to hit.
  MainMenu::instance->StartLevel("Sandbox_Flow");
  MainMenu::instance->StartLevel("Sandbox_House");
  EXPECT_TRUE(t->log().contains("\"Sandbox_House\" not started, a level is already loading"));
  ASSERT_TRUE(stepUntilShown("Loading/PanelLoading/TapToContinue"));
  MainMenu::instance->ContinueLevel();
  t.step();
  EXPECT_EQ(level(), "Sandbox_Flow");
  stepSeconds(1);
  EXPECT_EQ(level(), "Sandbox_Flow");  // no second load comes in behind it
}

TEST_F(MainMenuTest, ALevelThatCannotLoadLeavesThePlayerAtTheLevelList) {
  answered();
  visitLater();
  press("Menu/MainPanel/Play");
  MainMenu::instance->StartLevel("Level_E");  // listed, not built: its button stays shut
  stepSeconds(0.5f);
  EXPECT_TRUE(t->log().contains("Level \"Level_E\" is not in the level list"));
  EXPECT_FALSE(shown("Loading/PanelLoading"));
  EXPECT_TRUE(shown("Menu/PanelStartGame"));
  // Were loading() still true, the start below would be ignored like the second one in the test
  // above.
  EXPECT_FALSE(MainMenu::instance->loading());
  press("Menu/PanelStartGame/Sandbox_Flow");  // and another start still works
  EXPECT_TRUE(stepUntilShown("Loading/PanelLoading/TapToContinue"));
}

TEST_F(MainMenuTest, TheIntroLineIsTheNarratorsInTheChosenLanguage) {
  answered();
  visitLater();
  // Called directly since Level_B's button is shut without WinLevelA. LanguageNum 1 from
  // answered() selects the Eng folder in the clip's path.
  MainMenu::instance->StartLevel("Level_B");
  auto* source = at("Intros/Level_B")->getComponent<AudioSource>();
  EXPECT_EQ(source->clip, t->resources().load<AudioClip>("Voice acting/Emily/Eng/Intro_Level_B"));
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(MainMenuTest, TheLevelNamedForGoingOnStartsAsTheMenuOpensButNotAfterAQuit) {
  answered();
  open("Sandbox_Flow");
  t.stepSeconds(6);
  // Leaves the same trace as Settings::NextLevel, which stores the level's name under NameLevel
  // and goes to the menu.
  prefs().setString("NameLevel", "Sandbox_House");
  open("MainMenu");
  EXPECT_TRUE(t->log().contains("0111111111111111111"));
  EXPECT_TRUE(MainMenu::instance->loading());
  EXPECT_FALSE(shown("Menu/MainPanel"));
  EXPECT_TRUE(shown("Loading/PanelLoading"));
  ASSERT_TRUE(stepUntilShown("Loading/PanelLoading/TapToContinue"));
  MainMenu::instance->ContinueLevel();
  t.step();
  EXPECT_EQ(level(), "Sandbox_House");
  // QuitToMenu stores "menu" under NameLevel, so the menu finds no level to go on with and stays
  // open.
  Settings::instance->QuitToMenu();
  t.step();
  ASSERT_EQ(level(), "MainMenu");
  EXPECT_FALSE(MainMenu::instance->loading());
  EXPECT_TRUE(shown("Menu/MainPanel"));
}

TEST_F(MainMenuTest, TheLinksOpenOnlyTheirAddressesResetForgetsAndQuitEndsTheGame) {
  answered();
  visitLater();
  for (const char* link : {"OtherGame", "VideoChannel", "SecondChannel", "Messenger"}) press(std::string("Menu/MainPanel/") + link);
  press("Menu/MainPanel/Credits");
  press("Menu/PanelDevelopers/SecondChannel");
  press("Menu/PanelDevelopers/Messenger");
  // Listed in the order of the presses. The second channel appears twice because the credits panel
  // links to it as well, while the credits' Messenger button has an address of its own.
  const std::vector<std::string> expected = {
      MainMenu::instance->storePageUrl, MainMenu::instance->videoChannelUrl, MainMenu::instance->secondVideoChannelUrl,
      MainMenu::instance->messengerUrl, MainMenu::instance->secondVideoChannelUrl,
      "https://messenger.example.com/grimhold"};
  EXPECT_EQ(opened, expected);
  for (const std::string& url : opened) EXPECT_TRUE(AppServices::isWebLink(url)) << url;
  press("Menu/PanelDevelopers/Back");
  press("Menu/MainPanel/ResetProgress");
  EXPECT_FALSE(prefs().hasKey("FirstLanguage"));  // the next visit asks again
  EXPECT_FALSE(t->quitRequested());
  press("Menu/MainPanel/Quit");
  EXPECT_TRUE(t->quitRequested());
}

}  // namespace
