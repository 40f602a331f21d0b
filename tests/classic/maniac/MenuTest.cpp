/*
 * Checks what the pause menu takes from a running level and gives back: game time, player control,
 * cursor, panels and sounds. The fixture builds the level from its members, wires it to the menu
 * in SetUp and leaves music, a dialogue line, a prop and the player's voice sounding. Tests then
 * open and close the menu by direct calls or by Escape fed through the input, step frames by hand,
 * and read the clock, the player, the panels and the sources.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompanionsFixture.h"
#include "classic/interactions/Interactive.h"
#include "classic/maniac/DialogSystem.h"
#include "classic/maniac/Menu.h"
#include "classic/maniac/MusicManager.h"
#include "platform/input/Input.h"

using namespace platform;
using companions_test::clip;

namespace {

// A level at the moment the player pauses: the normal music or an alert track, a dialogue line,
// a prop's sound and the player's own voice all sound; the menu's panels are plain objects.
class MenuTest : public companions_test::CompanionsFixture {
 protected:
  void SetUp() override {
    music.DefaultClip = clip("Normal", 60);
    dialogs.Dialogs = {DialogBranch{{line()}}};
    // The panels hang under the fone, so hiding it hides them too, whatever their own active flags
    // say.
    for (SceneObject* panel : {&menuPause, &options, &restart, &quit}) panel->transform().setParent(&fone.transform());
    fone.setActive(false);
    menu.MainFone = &fone;
    menu.MenuPause = &menuPause;
    menu.Options = &options;
    menu.Restart = &restart;
    menu.QuitMenu = &quit;
    // Only the prop is on this list; the dialogue line, the player's voice and an alert track must
    // be held without being named here.
    menu.PauseIfPaused = {&prop};
    menu.pauseGame.addListener([this](const HookArg&) { ++pauseHooks; });
    menu.resumeGame.addListener([this](const HookArg&) { ++resumeHooks; });
    // The first frame starts the components with their references set; the prop, the voice and the
    // dialogue begin after it.
    t.step();
    prop.clip = clip("Radio", 60);
    prop.play();
    player.Mouth->clip = clip("P_Line", 60);
    player.Mouth->play();
    dialogs.StartDialog(0);
    t.step();
  }

  Dialog line() {
    Dialog d;
    d.AudioSrc = &speaker;
    d.Clip = clip("Max_Line", 60);
    return d;
  }
  // The release gets a frame of its own, so that the next press of the same key counts as a new
  // one.
  void press(Key key) {
    Input::current().feedKey(key, true);
    t.step();
    Input::current().feedKey(key, false);
    t.step();
  }
  bool panelShown(const SceneObject& panel) const { return panel.activeInHierarchy(); }

  // The audio source goes on the object before the manager, which looks for it there.
  MusicManager& music = [&]() -> MusicManager& {
    SceneObject& o = object("Music");
    o.addComponent<AudioSource>();
    return o.addComponent<MusicManager>();
  }();
  AudioSource& speaker = source("Max_Mouth");
  DialogSystem& dialogs = object("Dialogs").addComponent<DialogSystem>();
  AudioSource& prop = source("Radio");
  Interactive& door = object("Door").addComponent<Interactive>();
  SceneObject& fone = object("MainFone");
  SceneObject& menuPause = object("MenuPause");
  SceneObject& options = object("Options");
  SceneObject& restart = object("Restart");
  SceneObject& quit = object("QuitMenu");
  Menu& menu = object("Menu").addComponent<Menu>();
  int pauseHooks = 0;
  int resumeHooks = 0;
};

TEST_F(MenuTest, ThePauseStopsTimeAndThePlayerAndHoldsEverySoundButTheNormalMusic) {
  auto alert = clip("Alert", 30);
  // Both passes use the same level, so the second also relies on the first close having given
  // everything back.
  for (bool alertMusic : {false, true}) {
    SCOPED_TRACE(alertMusic ? "alert music" : "normal music");
    if (alertMusic) music.NewMusic(alert);
    struct Sound {
      const char* what;
      AudioSource* source;
      bool held;
    };
    // The music row is the only one that depends on the pass: the normal track plays on, an alert
    // track is held like the rest.
    const std::vector<Sound> sounds = {{"the music", music.AudioSrc.get(), alertMusic},
                                       {"the dialogue line", &speaker, true},
                                       {"the prop listed to pause", &prop, true},
                                       {"the player's voice", player.Mouth.get(), true}};
    menu.OpenMenu();
    // Frames still run while game time stands, so this shows that the hold lasts beyond the
    // opening frame.
    t.stepSeconds(2);
    EXPECT_EQ(t->clock().timeScale(), 0.0f);
    EXPECT_TRUE(PlayerHead::instance->IsDisabledPlayer);
    EXPECT_TRUE(panelShown(fone));
    EXPECT_TRUE(panelShown(menuPause));
    EXPECT_FALSE(panelShown(options) || panelShown(restart) || panelShown(quit));
    EXPECT_TRUE(Input::current().cursorVisible());
    EXPECT_FALSE(Input::current().cursorLocked());
    for (const Sound& s : sounds) {
      EXPECT_EQ(s.source->isPaused(), s.held) << s.what;
      EXPECT_EQ(s.source->isPlaying(), !s.held) << s.what;
    }
    EXPECT_TRUE(dialogs.IsTalking) << "a held line is not a finished one";
    menu.CloseMenu();
    t.step();
    EXPECT_EQ(t->clock().timeScale(), 1.0f);
    EXPECT_FALSE(PlayerHead::instance->IsDisabledPlayer);
    EXPECT_FALSE(panelShown(fone));
    EXPECT_FALSE(Input::current().cursorVisible());
    EXPECT_TRUE(Input::current().cursorLocked());
    for (const Sound& s : sounds) EXPECT_TRUE(s.source->isPlaying()) << s.what << " resumes";
  }
  // One open and one close in each of the two passes: a hook raised twice for one pause would show
  // here.
  EXPECT_EQ(pauseHooks, 2);
  EXPECT_EQ(resumeHooks, 2);
}

// Three presses take three paths: closed to the pause panel, options back to the pause panel,
// pause panel to closed. The game stays paused through the middle one.
TEST_F(MenuTest, EscapeOpensAndClosesAndFromAnotherPanelGoesBackToThePausePanel) {
  press(Key::Escape);
  EXPECT_TRUE(menu.gamePaused());
  EXPECT_TRUE(menu.shown());
  menu.OpenOptions();
  EXPECT_TRUE(panelShown(options));
  EXPECT_FALSE(panelShown(menuPause));
  EXPECT_TRUE(panelShown(fone));
  press(Key::Escape);
  EXPECT_TRUE(menu.shown()) << "back to the pause panel";
  EXPECT_FALSE(panelShown(options));
  EXPECT_TRUE(menu.gamePaused());
  press(Key::Escape);
  EXPECT_FALSE(menu.gamePaused());
  EXPECT_FALSE(panelShown(fone));
  EXPECT_TRUE(speaker.isPlaying()) << "one close gives back what the pause and the options took";
}

TEST_F(MenuTest, EscapeDoesNothingWhileAPuzzleScreenShows) {
  SceneObject& keypad = object("Keypad_Screen");
  // An empty entry in the list must neither block Escape nor break the check; the second press
  // below proves both.
  menu.BlockEscapeIfActive = {&keypad, nullptr};
  press(Key::Escape);
  EXPECT_FALSE(menu.gamePaused());
  EXPECT_FALSE(panelShown(fone));
  keypad.setActive(false);
  // A whole frame passes with the screen hidden, because an Escape in the very frame that hides it
  // still belongs to the screen.
  t.step();
  press(Key::Escape);
  EXPECT_TRUE(menu.gamePaused());
  keypad.setActive(true);
  press(Key::Escape);
  EXPECT_TRUE(menu.gamePaused()) << "nor does it close the menu";
}

TEST_F(MenuTest, TheEscapeThatClosesAPuzzleScreenDoesNotAlsoOpenTheMenu) {
  SceneObject& keypad = object("Keypad_Screen");
  menu.BlockEscapeIfActive = {&keypad};
  // When the menu's turn comes below, the screen is already hidden, so only what an earlier frame
  // showed can block that Escape. This step is that earlier frame.
  t.step();
  // The screen's own Escape hides it earlier in the frame than the menu's turn.
  Input::current().feedKey(Key::Escape, true);
  keypad.setActive(false);
  t.step();
  Input::current().feedKey(Key::Escape, false);
  t.step();
  EXPECT_FALSE(menu.gamePaused());
  press(Key::Escape);
  EXPECT_TRUE(menu.gamePaused()) << "the next Escape is the menu's";
}

TEST_F(MenuTest, ThePauseIsRefusedWhileThePlayerIsDead) {
  condition.IsDead = true;
  menu.OpenMenu();
  // The hook is raised even when the pause is refused, so a listener can't take it as proof that
  // the game stopped.
  EXPECT_EQ(pauseHooks, 1);
  EXPECT_FALSE(menu.gamePaused());
  EXPECT_FALSE(panelShown(fone));
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
  EXPECT_TRUE(prop.isPlaying());
}

TEST_F(MenuTest, TheCloseGivesThePlayerBackTheStateHeHadBeforeThePause) {
  struct Case {
    const char* before;
    bool disabled;
  };
  // The cases run on one menu, so a state remembered from the second pause would spoil the third.
  for (const Case& c : {Case{"free to move", false}, Case{"reading a letter", true}, Case{"free again", false}}) {
    SCOPED_TRACE(c.before);
    PlayerHead::instance->DisablePlayer(c.disabled);
    menu.OpenMenu();
    EXPECT_TRUE(PlayerHead::instance->IsDisabledPlayer);
    EXPECT_FALSE(player.canControl);
    menu.CloseMenu();
    EXPECT_EQ(PlayerHead::instance->IsDisabledPlayer, c.disabled);
    EXPECT_EQ(player.canControl, !c.disabled);
  }
}

TEST_F(MenuTest, ACloseWithoutAnOpenGivesBackNothingItDidNotTake) {
  PlayerHead::instance->DisablePlayer(true);  // reading a letter, say
  // Half speed is neither paused nor normal, so a close that simply set the scale to 1 would be
  // caught.
  t->clock().setTimeScale(0.5f);
  prop.pause();
  menu.CloseMenu();
  EXPECT_TRUE(PlayerHead::instance->IsDisabledPlayer);
  EXPECT_EQ(t->clock().timeScale(), 0.5f);
  EXPECT_TRUE(prop.isPaused());
  EXPECT_EQ(resumeHooks, 0);
}

TEST_F(MenuTest, AMenuThatGoesWhileOpenGivesGameTimeBack) {
  menu.OpenMenu();
  ASSERT_EQ(t->clock().timeScale(), 0.0f);
  // The time scale belongs to the clock and outlives the menu; left at 0 it would keep the game
  // frozen.
  t->scene().destroy(menu.object());
  t.step();
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
}

TEST_F(MenuTest, DestroyedSoundsAndCompanionsArePassedOver) {
  t->scene().destroy(prop.object());
  t->scene().destroy(speaker.object());
  t->scene().destroy(door.object());
  t->scene().destroy(music.object());
  // The destruction is carried out by this frame. The fixture's references to the four objects
  // must not be used afterwards, which is why only the clock is read.
  t.step();
  menu.OpenMenu();
  t.step();
  menu.CloseMenu();
  t.step();
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
}

}  // namespace
