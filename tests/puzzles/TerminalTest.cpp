/*
 * Exercises a Terminal from its first opening through failed logins, lockout, skip, door and lift,
 * mostly on a scene object wired in code by the fixture. The usual path is terminal() to build it
 * inactive, open() to activate it and run one step, then login() or a direct call to a button's
 * method. By the end of that step the terminal has its code, which the tests compare with the
 * stored preference and with the clue cards. Results are read back from public state: the console
 * text, active flags, the failure count and the noise component's alert.
 */
#include <gtest/gtest.h>

#include "classic/maniac/Noise.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/RichTextLabel.h"
#include "puzzles/Terminal.h"
#include "PuzzleFixture.h"

using namespace platform;

namespace {

class TerminalTest : public ::testing::Test, public puzzle_test::PuzzleFixture {
 protected:
  void SetUp() override { t.step(3); }

  SceneObject& child(SceneObject& parent, const std::string& name) { return t->scene().createObject(name, &parent); }
  // The terminal's doors and switches go both ways.
  Interactive& interactive(const std::string& name) {
    auto& i = t->scene().createObject(name).addComponent<Interactive>();
    i.SingleUse = false;
    return i;
  }

  // A terminal wired as the bunker's: its pages, buttons, console, alarm and clue cards.
  Terminal& terminal() {
    SceneObject& s = t->scene().createObject("Terminal", &canvas);
    // Stays inactive while the fields are filled, so the first activation, in open(), finds the
    // wiring in place.
    s.setActive(false);
    Terminal& term = s.addComponent<Terminal>();
    term.LoginPage = &child(s, "Login");
    term.LoginField = &child(*term.LoginPage, "Field").addComponent<InputField>();
    term.LoginField->digitsOnly = true;
    term.ControllerPage = &child(s, "Controller");
    term.ForAds = &child(s, "Skip");
    term.ButtonDoor = &child(*term.ControllerPage, "Door");
    // The label has to be the button's first child, because doorLabel() reads child 0.
    child(*term.ButtonDoor, "Label").addComponent<RichTextLabel>();
    term.ButtonElevatorSwitchOn = &child(*term.ControllerPage, "Lift");
    term.Console = &child(s, "Console").addComponent<TextLabel>();
    SceneObject& siren = t->scene().createObject("Siren");
    siren.addComponent<ClipPlayer>().clips = {
        std::make_shared<AnimationClip>("Spin", 1.0f, true, std::vector<PoseTrack>{})};
    siren.addComponent<AudioSource>().clip = std::make_shared<AudioClip>("Sounds/alarm", 22050, 1, 22050);
    term.Alert = &siren;
    term.ElectricalDoor = &interactive("Door_Evidence");
    term.Power220 = &interactive("Generator_Switch");
    term.Elevator = &interactive("Lift_Call");
    term.Numbers = numbers();
    // One card per digit. Both lists are filled in the same order, so index k means the same card
    // in each. They only grow, so a test that builds a second terminal must clear clues first.
    for (int k = 0; k < 4; ++k) {
      Interactive& card = interactive("Plaque " + std::to_string(k));
      clues.push_back(&card.object().addComponent<SpriteRenderer>());
      term.NumbersPlace.push_back(&card);
    }
    term.ForHide = {&touchControls};
    // The tests compare the console and the door's label with these exact strings, so each one
    // differs from the rest. Open and Close go on the button, the others on the console.
    term.Welcome = "CON_Welcome";
    term.Open = "CON_Open";
    term.Close = "CON_Close";
    term.DoorIsOpened = "CON_DoorOpened";
    term.DoorIsClosed = "CON_DoorClosed";
    term.TryAgainAfter30sec = "CON_TryAgain30";
    term.ElevatorStarted = "CON_ElevatorStarted";
    term.NoPower = "CON_NoPower";
    return term;
  }
  void open(Terminal& term) {
    term.object().setActive(true);
    t.step();
  }
  void login(Terminal& term, const std::string& code) {
    term.LoginField->setText(code);
    term.TryLogin();
  }
  // The code reversed, such as 5290 for 0925. It can't equal the code itself, because four
  // distinct digits never have the same first and last one.
  static std::string wrong(const Terminal& term) { return std::string(term.Password.rbegin(), term.Password.rend()); }
  std::string doorLabel(Terminal& term) {
    return term.ButtonDoor->transform().child(0)->object().getComponent<RichTextLabel>()->text;
  }

  // Made with the fixture, so it is in the scene before a test opens its terminal.
  Noise& noise = t->scene().createObject("Noise_Controller").addComponent<Noise>();
  std::vector<SpriteRenderer*> clues;
};

TEST_F(TerminalTest, TheCodeIsDrawnOnceKeptAndShownOnTheCluesAsPictureAndMessage) {
  Terminal& term = terminal();
  open(term);
  EXPECT_TRUE(digit_code::isDistinctCode(term.Password, 4));
  EXPECT_EQ(prefs().getString("TerminalPassword"), term.Password);
  EXPECT_EQ(readCode(clues), term.Password);
  // Each card's message is the single digit at its own place: with 0925, card 2 says "2".
  for (int k = 0; k < 4; ++k) EXPECT_EQ(term.NumbersPlace[k]->InfoMessage, term.Password.substr(k, 1));
}

TEST_F(TerminalTest, AKeptCodeIsUsedAndOneThatIsNoCodeIsReplaced) {
  struct Case {
    const char* kept;
    bool used;
  };
  // The first is valid and shows that a leading zero survives. The others fail in one way each:
  // three digits only, a repeated 9, and a letter.
  for (const Case& c : {Case{"0925", true}, Case{"925", false}, Case{"0992", false}, Case{"09a5", false}}) {
    // Cards of the previous round stay in the scene, since only the terminal is destroyed, so
    // their pictures must not be read again.
    clues.clear();
    // Has to be stored before open(), when the terminal settles on its code.
    prefs().setString("TerminalPassword", c.kept);
    Terminal& term = terminal();
    open(term);
    // A replacement can't match by chance: it has four distinct digits, which none of the rejected
    // strings has.
    EXPECT_EQ(term.Password == c.kept, c.used) << c.kept;
    EXPECT_TRUE(digit_code::isDistinctCode(term.Password, 4)) << c.kept;
    EXPECT_EQ(readCode(clues), term.Password) << c.kept;
    t->scene().destroy(term.object());
    t.step();
  }
}

TEST_F(TerminalTest, EachFailureInTurn) {
  struct Step {
    bool skipShown, alarm, lockedOut;
    const char* console;
  };
  // The skip depends on touch being in use; with mouse and keyboard it stays hidden after the same
  // failures.
  provider.setTouchInUse(true);
  Terminal& term = terminal();
  open(term);
  EXPECT_FALSE(term.ForAds->activeSelf());
  // One row per failure: the first changes nothing visible, the second brings up the skip, and the
  // third adds the alarm, the message and the lockout.
  const Step steps[] = {{false, false, false, ""},
                        {true, false, false, ""},
                        {true, true, true, "CON_TryAgain30"}};
  for (int failure = 0; failure < 3; ++failure) {
    login(term, wrong(term));
    const Step& s = steps[failure];
    EXPECT_EQ(term.TryCount, failure + 1);
    EXPECT_EQ(term.ForAds->activeSelf(), s.skipShown) << failure + 1;
    EXPECT_EQ(term.Alert->getComponent<AudioSource>()->isPlaying(), s.alarm) << failure + 1;
    EXPECT_EQ(term.Alert->getComponent<ClipPlayer>()->isPlaying(), s.alarm) << failure + 1;
    EXPECT_EQ(noise.alertRunning(), s.alarm) << "the alarm is a noise for the maniac";
    EXPECT_EQ(term.lockedOut(), s.lockedOut) << failure + 1;
    EXPECT_EQ(term.Console->text, s.console) << failure + 1;
  }
}

TEST_F(TerminalTest, WithMouseAndKeyboardTheSkipNeverShows) {
  Terminal& term = terminal();
  open(term);
  // Two failures are enough to show the skip under touch, so here it is the input device that
  // keeps it hidden.
  for (int failure = 0; failure < 2; ++failure) login(term, wrong(term));
  EXPECT_FALSE(term.ForAds->activeSelf());
  EXPECT_TRUE(in.cursorVisible());
}

TEST_F(TerminalTest, TheLockoutRefusesEvenTheRightCodeSilentlyForThirtySecondsFromTheLastFailure) {
  Terminal& term = terminal();
  open(term);
  for (int failure = 0; failure < 3; ++failure) login(term, wrong(term));
  // Emptied so that a refused login which wrote anything would be noticed below.
  term.Console->setText("");
  t.stepSeconds(29.0f);
  login(term, term.Password);
  EXPECT_FALSE(term.IsLoggedIn);
  // An attempt refused by the lockout is not counted as a failure.
  EXPECT_EQ(term.TryCount, 3);
  EXPECT_EQ(term.Console->text, "");
  // 29 + 1.1 puts the next attempt 30.1 seconds after the third failure, just past the lockout.
  t.stepSeconds(1.1f);
  login(term, wrong(term));  // a fourth failure starts the thirty seconds again
  EXPECT_EQ(term.TryCount, 4);
  t.stepSeconds(29.0f);
  // This is 59.1 seconds after the third failure but only 29 after the fourth. Were the wait still
  // measured from the third, the login would succeed.
  login(term, term.Password);
  EXPECT_FALSE(term.IsLoggedIn);
  t.stepSeconds(1.1f);
  login(term, term.Password);
  EXPECT_TRUE(term.IsLoggedIn);
}

TEST_F(TerminalTest, AGrantedSkipLogsInDuringTheLockout) {
  provider.setTouchInUse(true);
  Terminal& term = terminal();
  open(term);
  for (int failure = 0; failure < 3; ++failure) login(term, wrong(term));
  ASSERT_TRUE(term.lockedOut());
  term.SkipPassword();
  EXPECT_FALSE(term.IsLoggedIn) << "the plain skip does nothing";
  term.ContinueSkipPassword();
  EXPECT_TRUE(term.IsLoggedIn) << "the advert the player watched is not thrown away";
  EXPECT_EQ(term.LoginField->text, term.Password);
  EXPECT_TRUE(term.ControllerPage->activeSelf());
  EXPECT_EQ(term.Console->text, "CON_Welcome");
  // The skip neither adds to the failure count nor resets it.
  EXPECT_EQ(term.TryCount, 3);
}

TEST_F(TerminalTest, LoggingInShowsTheControllerAndReopeningKeepsItWithBothButtonsHidden) {
  Terminal& term = terminal();
  open(term);
  EXPECT_TRUE(term.LoginPage->activeSelf());
  EXPECT_FALSE(term.ControllerPage->activeSelf());
  login(term, term.Password);
  EXPECT_FALSE(term.LoginPage->activeSelf());
  EXPECT_TRUE(term.ControllerPage->activeSelf());
  EXPECT_EQ(term.Console->text, "CON_Welcome");
  // Shown before closing, so that finding it hidden later proves that reopening hid it.
  term.ShowDoorButton();
  tapKey(Key::Escape);
  ASSERT_FALSE(term.object().activeSelf());
  term.Console->setText("");
  open(term);
  EXPECT_TRUE(term.ControllerPage->activeSelf());
  EXPECT_EQ(term.Console->text, "CON_Welcome");
  EXPECT_FALSE(term.ButtonDoor->activeSelf());
  EXPECT_FALSE(term.ButtonElevatorSwitchOn->activeSelf());
}

TEST_F(TerminalTest, TheDoorButtonTogglesTheDoorAndSaysWhichWayItWent) {
  Terminal& term = terminal();
  open(term);
  login(term, term.Password);
  term.ShowDoorButton();
  EXPECT_TRUE(term.ButtonDoor->activeSelf());
  EXPECT_FALSE(term.ButtonElevatorSwitchOn->activeSelf());
  EXPECT_EQ(doorLabel(term), "CON_Open");
  term.PressButtonDoor();
  // The expectation follows the door's own state, so the test doesn't depend on which way the
  // first press moves it.
  EXPECT_EQ(term.Console->text, term.ElectricalDoor->IsUsed() ? "CON_DoorOpened" : "CON_DoorClosed");
  // The label names what the next press will do, the opposite of the state just reported: an
  // opened door offers "CON_Close".
  EXPECT_EQ(doorLabel(term), term.ElectricalDoor->IsUsed() ? "CON_Close" : "CON_Open");
  const bool first = term.ElectricalDoor->IsUsed();
  term.PressButtonDoor();
  EXPECT_NE(term.ElectricalDoor->IsUsed(), first);
  EXPECT_EQ(term.Console->text, term.ElectricalDoor->IsUsed() ? "CON_DoorOpened" : "CON_DoorClosed");
  term.ShowElevatorButton();
  EXPECT_FALSE(term.ButtonDoor->activeSelf());
  EXPECT_TRUE(term.ButtonElevatorSwitchOn->activeSelf());
}

TEST_F(TerminalTest, TheLiftNeedsPowerThenStartsOnceWithANoise) {
  Terminal& term = terminal();
  open(term);
  login(term, term.Password);
  term.PressButtonElevatorSwitchOn();
  EXPECT_EQ(term.Console->text, "CON_NoPower");
  EXPECT_FALSE(term.Elevator->IsUsed());
  EXPECT_FALSE(noise.alertRunning());
  // Using the generator switch is what lets the next press start the lift.
  term.Power220->Use(false);
  term.PressButtonElevatorSwitchOn();
  EXPECT_TRUE(term.Elevator->IsUsed());
  EXPECT_TRUE(noise.alertRunning());
  EXPECT_EQ(term.Console->text, "CON_ElevatorStarted");
  // Cleared so that text still empty after the second press shows that nothing was written.
  term.Console->setText("");
  term.PressButtonElevatorSwitchOn();
  EXPECT_EQ(term.Console->text, "") << "a lift already started does nothing";
}

// Leaves every field of the terminal unset and calls its methods in turn, so each has to cope with
// absent pages, buttons and devices. The unshown digit is logged on opening.
TEST_F(TerminalTest, MissingWiringIsNoCrash) {
  SceneObject& s = t->scene().createObject("Bare terminal", &canvas);
  s.setActive(false);
  Terminal& term = s.addComponent<Terminal>();
  open(term);
  EXPECT_TRUE(t->log().contains("no place shows digit 1 of the code"));
  term.TryLogin();
  term.ContinueSkipPassword();
  term.ShowDoorButton();
  term.PressButtonDoor();
  term.PressButtonElevatorSwitchOn();
  // Even the granted skip, which logs in a wired terminal during a lockout, leaves this one logged
  // out.
  EXPECT_FALSE(term.IsLoggedIn);
}

}  // namespace
