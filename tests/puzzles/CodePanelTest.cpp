// The code panels of the classic levels: their codes, the pictures that show them, logging in,
// the skip, and the opening and closing rules every puzzle screen shares.
#include <gtest/gtest.h>

#include <set>

#include "platform/audio/AudioSource.h"
#include "puzzles/LockBox.h"
#include "puzzles/SafeBox.h"
#include "puzzles/SafeBoxLevelC.h"
#include "PuzzleFixture.h"

using namespace platform;

namespace {

// Wires panels of the different kinds alike. A test calls panel(), may change fields while the
// screen is still inactive, and then open(), which turns it on and runs a frame; Password is read
// after that. RequiereItem on the bolt tells the outcome: 39 means still locked, -1 unlocked.
class CodePanelTest : public ::testing::Test, public puzzle_test::PuzzleFixture {
 protected:
  void SetUp() override { t.step(3); }  // past the closing guard of the clock's first moments

  // A panel of kind P on an inactive screen, its fields set; created when first shown.
  template <class P>
  P& panel(int places = 4) {
    SceneObject& s = screenObject("Panel");
    P& p = s.addComponent<P>();
    p.LoginField = &fieldOf(s);
    p.Numbers = numbers();
    for (int k = 0; k < places; ++k) {
      // The list grows with each panel() call, so a test that builds several panels and reads
      // their pictures clears it in between.
      renderers.push_back(&place("Place " + std::to_string(k)));
      p.NumbersPlace.push_back(&renderers.back()->object());
    }
    p.ForHide = {&touchControls};
    p.ForAds = &t->scene().createObject("Skip", &s);
    p.UnlockSafeBox = &t->scene().createObject("Bolt").addComponent<Interactive>();
    p.UnlockSafeBox->RequiereItem = 39;
    p.HideAfterRightPassword = {&t->scene().createObject("Sign")};
    p.PlayAfterSuccess = &t->scene().createObject("Bolt sound").addComponent<AudioSource>();
    p.PlayAfterSuccess->clip = std::make_shared<AudioClip>("Sounds/click", 2205, 1, 22050);
    return p;
  }
  std::vector<SpriteRenderer*> shownPlaces(const CodePanel& p) const {
    // A panel gets four places by default, but a three-digit code fills just the first three.
    // Reading from the front is right only when the list starts with this panel's places and holds
    // at least as many as the code has digits.
    return {renderers.begin(), renderers.begin() + static_cast<long>(p.Password.size())};
  }
  void open(CodePanel& p) {
    p.object().setActive(true);
    t.step();
  }

  std::vector<SpriteRenderer*> renderers;
};

TEST(DigitCodeTest, DrawsDistinctDigitsCoveringEveryDigitInEveryPlace) {
  Random random(7);
  for (int count : {0, 1, 3, 4, 10, 11}) {
    // Digits are distinct, so a code cannot be longer than ten: a count of 11 is expected to give
    // ten digits, and 0 an empty code.
    std::vector<std::set<char>> seen(std::min(count, 10));
    // With evenly drawn digits, one given digit stays out of one given place through 300 draws
    // with a chance of 0.9 to the 300th, about 2 in 10^14. The fixed seed also makes each run
    // repeat the same draws.
    for (int draw = 0; draw < 300; ++draw) {
      const std::string code = digit_code::drawDistinct(random, count);
      ASSERT_EQ(code.size(), static_cast<std::size_t>(std::min(count, 10))) << count;
      EXPECT_TRUE(digit_code::isDistinctCode(code, static_cast<int>(code.size()))) << code;
      for (std::size_t k = 0; k < code.size(); ++k) seen[k].insert(code[k]);
    }
    for (const auto& place : seen) EXPECT_EQ(place.size(), 10u) << count;
  }
}

TEST(DigitCodeTest, AKeptCodeMustBeExactlyItsLengthOfDistinctDigits) {
  struct Case {
    const char* code;
    bool valid;
  };
  // Codes are compared as text, so the leading zero of 057 counts as a digit. Of the refused ones,
  // 57 is too short, 5720 too long and 557 repeats a digit.
  for (const Case& c : {Case{"572", true}, Case{"057", true}, Case{"", false}, Case{"57", false},
                        Case{"5720", false}, Case{"557", false}, Case{"5a2", false}, Case{"5 2", false},
                        Case{"\xd9\xa3\xd9\xa4", false}})
    EXPECT_EQ(digit_code::isDistinctCode(c.code, 3), c.valid) << c.code;
}

TEST_F(CodePanelTest, EachKindDrawsItsDigitsAndShowsThemInTheLevel) {
  auto check = [&](CodePanel& p, std::size_t digits) {
    open(p);
    EXPECT_TRUE(digit_code::isDistinctCode(p.Password, static_cast<int>(digits))) << p.describe();
    EXPECT_EQ(readCode(shownPlaces(p)), p.Password);
    EXPECT_EQ(p.LoginField->characterLimit, static_cast<int>(digits))
        << "a field without a limit takes the code's length";
    // Otherwise shownPlaces() would return the previous panel's pictures for the next kind.
    renderers.clear();
  };
  check(panel<LockBox>(), 3);
  check(panel<SafeBox>(), 4);
  check(panel<SafeBoxLevelC>(), 3);
  EXPECT_EQ(prefs().getString("LockBoxPassword"), LockBox::instance->Password);
}

TEST_F(CodePanelTest, TheLockBoxShowsAndAcceptsTheCodeKeptFromAnEarlierGame) {
  // Stored before open(), because the panel settles its code when it is first turned on.
  prefs().setString("LockBoxPassword", "572");
  LockBox& box = panel<LockBox>();
  open(box);
  EXPECT_EQ(box.Password, "572");
  EXPECT_EQ(readCode(shownPlaces(box)), "572");
  type("572");
  box.TryLogin();
  EXPECT_EQ(box.UnlockSafeBox->RequiereItem, -1);
}

TEST_F(CodePanelTest, AKeptCodeThatIsNoCodeIsReplacedAndReported) {
  // Each value breaks the rule its own way: 57 is too short, 5577 too long with repeats, abc has
  // no digits, and 1234 is distinct but one digit too many.
  for (const char* kept : {"57", "5577", "abc", "1234"}) {
    t->log().clear();
    prefs().setString("LockBoxPassword", kept);
    LockBox& box = panel<LockBox>();
    open(box);
    EXPECT_TRUE(digit_code::isDistinctCode(box.Password, 3)) << kept;
    EXPECT_EQ(prefs().getString("LockBoxPassword"), box.Password);
    EXPECT_TRUE(t->log().contains("is not 3 distinct digits")) << kept;
    box.object().setActive(false);
    // The first panel of a kind stays its instance, so the old box is destroyed and a frame run
    // before the next round builds another.
    t->scene().destroy(box.object());
    t.step();
    renderers.clear();
  }
}

TEST_F(CodePanelTest, TheSafeDrawsANewCodeOnEveryLoadWhateverIsKept) {
  prefs().setString("LockBoxPassword", "5720");
  SafeBox& first = panel<SafeBox>();
  open(first);
  renderers.clear();
  SafeBox& second = panel<SafeBox>();
  open(second);
  // There are 10*9*8*7 = 5040 codes of four distinct digits, so two separate draws hardly ever
  // agree; equal codes would point to a kept one.
  EXPECT_NE(first.Password, second.Password);
  EXPECT_EQ(SafeBox::instance, &first) << "the first panel of its kind stays in charge";
}

TEST_F(CodePanelTest, TooFewPlacesOrAPlaceWithoutPictureIsReportedNotACrash) {
  // Two good places, then a null one and an object without a renderer: digits 1 and 2 can be
  // shown, and nothing is left for digit 3.
  LockBox& box = panel<LockBox>(2);
  box.NumbersPlace.push_back(nullptr);
  box.NumbersPlace.push_back(&t->scene().createObject("Bare wall"));
  open(box);
  EXPECT_EQ(box.Password.size(), 3u);
  EXPECT_TRUE(t->log().contains("no place shows digit 3 of the code"));
  SafeBox& safe = panel<SafeBox>(0);
  safe.NumbersPlace = {&t->scene().createObject("Bare wall 2")};
  open(safe);
  EXPECT_TRUE(t->log().contains("place 1 (Bare wall 2) has no picture renderer"));
}

TEST_F(CodePanelTest, LoggingInWithWrongAndRightCodes) {
  struct Case {
    bool right;
    bool successSound;  // the lock box plays it, the safe does not
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    LockBox& box = panel<LockBox>();
    open(box);
    // The digits are distinct, so the first and last differ and the reversed code is sure to be
    // wrong while keeping the right length: 572 becomes 275.
    const std::string code = c.right ? box.Password : std::string(box.Password.rbegin(), box.Password.rend());
    type(code);
    box.TryLogin();
    EXPECT_EQ(box.TryCount, c.right ? 0 : 1);
    EXPECT_EQ(box.UnlockSafeBox->RequiereItem, c.right ? -1 : 39);
    EXPECT_EQ(box.HideAfterRightPassword[0]->activeSelf(), !c.right);
    EXPECT_EQ(box.object().activeSelf(), !c.right) << "a right code closes the panel";
    EXPECT_EQ(box.LoginField->text, code) << "the text stays";
    EXPECT_EQ(box.PlayAfterSuccess->isPlaying(), c.successSound);
    box.object().setActive(false);
    t->scene().destroy(box.object());
    t.step(2);
    renderers.clear();
  }
  SafeBox& safe = panel<SafeBox>();
  open(safe);
  type(safe.Password);
  safe.TryLogin();
  EXPECT_EQ(safe.UnlockSafeBox->RequiereItem, -1);
  EXPECT_FALSE(safe.PlayAfterSuccess->isPlaying());
}

TEST_F(CodePanelTest, ALoginIsRefusedUntilThirtySecondsAfterWaitingButAGrantedSkipIsNot) {
  struct Case {
    bool skip;
    float wait;
    bool opens;
  };
  // The wait starts at the moment stored in Waiting. A login right away is refused and one after
  // 30.1 s is past the limit, while the granted skip opens the safe with no wait.
  for (const Case& c : {Case{false, 0.0f, false}, Case{false, 30.1f, true}, Case{true, 0.0f, true}}) {
    SafeBox& safe = panel<SafeBox>();
    open(safe);
    safe.Waiting = now();
    type(safe.Password);
    t.stepSeconds(c.wait);
    if (c.skip) safe.ContinueSkipPassword();
    else safe.TryLogin();
    // A login refused because of the wait is not counted as a wrong try.
    EXPECT_EQ(safe.TryCount, 0);
    EXPECT_EQ(safe.UnlockSafeBox->RequiereItem, c.opens ? -1 : 39) << c.skip << " " << c.wait;
    safe.object().setActive(false);
    t->scene().destroy(safe.object());
    t.step(2);
    renderers.clear();
  }
}

TEST_F(CodePanelTest, TheGrantedSkipEntersTheWholeCodeEvenInAShortField) {
  SafeBoxLevelC& safe = panel<SafeBoxLevelC>();
  // Typing under this limit would keep one digit of three, so the skip must get the whole code in
  // regardless of it.
  safe.LoginField->characterLimit = 1;
  open(safe);
  EXPECT_FALSE(safe.object().activeSelf()) << "this kind starts hidden";
  // The first activation was used up by that initial hiding; this second one really opens the
  // panel.
  open(safe);
  safe.SkipPassword();
  EXPECT_EQ(safe.UnlockSafeBox->RequiereItem, 39) << "the plain skip does nothing";
  safe.ContinueSkipPassword();
  EXPECT_EQ(safe.UnlockSafeBox->RequiereItem, -1);
  EXPECT_FALSE(safe.object().activeSelf());
}

TEST_F(CodePanelTest, OpeningAndClosingWithMouseAndKeyboardOrTouch) {
  struct Case {
    bool touch;
    bool lockBox;
    bool skipShown;
  };
  // The skip button stays hidden for just one of these: the lock box with mouse and keyboard. The
  // safe shows it there too, and the lock box shows it on touch.
  for (const Case& c : {Case{false, true, false}, Case{false, false, true}, Case{true, true, true}}) {
    provider.setTouchInUse(c.touch);
    // Sets the cursor as it is during play, locked and hidden, so the checks can see opening free
    // it for the mouse, leave it alone on touch, and closing put it back.
    in.setCursorLocked(true);
    in.setCursorVisible(false);
    CodePanel& p = c.lockBox ? static_cast<CodePanel&>(panel<LockBox>()) : panel<SafeBox>();
    open(p);
    ASSERT_TRUE(p.isOpen());
    EXPECT_EQ(p.ForAds->activeSelf(), c.skipShown);
    EXPECT_FALSE(touchControls.activeSelf());
    EXPECT_TRUE(head.IsDisabledPlayer);
    EXPECT_EQ(in.cursorVisible(), !c.touch);
    EXPECT_EQ(in.cursorLocked(), c.touch);
    tapKey(Key::Escape);
    EXPECT_FALSE(p.object().activeSelf());
    EXPECT_TRUE(touchControls.activeSelf());
    EXPECT_FALSE(head.IsDisabledPlayer);
    EXPECT_FALSE(in.cursorVisible());
    EXPECT_TRUE(in.cursorLocked());
    // tapKey() runs one frame with the key down, which closes the panel, and one with it up, so
    // the closing lies one frame back.
    EXPECT_FLOAT_EQ(p.LastCloseTime, now() - testing_support::TestEngine::kFrame);
    renderers.clear();
  }
}

TEST_F(CodePanelTest, ClosingShowsOnlyWhatOpeningHid) {
  touchControls.setActive(false);  // mouse and keyboard: the touch controls were never shown
  SafeBox& safe = panel<SafeBox>();
  open(safe);
  safe.HideTerminal();
  EXPECT_FALSE(touchControls.activeSelf());
}

TEST_F(CodePanelTest, TheTapThatClosedAPanelCannotOpenItAgain) {
  SafeBox& safe = panel<SafeBox>();
  open(safe);
  safe.HideTerminal();
  // No frame has run since HideTerminal(), so the clock still stands at the closing time and the
  // panel must turn itself off again. One frame later it opens normally.
  safe.object().setActive(true);  // the same tap reaches the object that opens it
  EXPECT_FALSE(safe.object().activeSelf());
  t.step();
  open(safe);
  EXPECT_TRUE(safe.isOpen());
}

TEST_F(CodePanelTest, APanelTurnedAwayLeavesAPlayerHeldBySomeoneElseHeld) {
  SafeBox& safe = panel<SafeBox>();
  open(safe);
  safe.HideTerminal();
  head.DisablePlayer(true);  // the maniac caught the player
  // Turned away in the frame it closed, the panel never took hold of the player, so it must not
  // run the release that an ordinary closing does.
  safe.object().setActive(true);
  EXPECT_FALSE(safe.object().activeSelf());
  EXPECT_TRUE(head.IsDisabledPlayer);
}

TEST_F(CodePanelTest, WithoutTheTouchInputProviderNoPanelOpens) {
  // From here on the fixture's provider reference must not be used.
  t->scene().destroy(provider);
  t.step();
  SafeBox& safe = panel<SafeBox>();
  open(safe);
  EXPECT_FALSE(safe.object().activeSelf());
  EXPECT_FALSE(head.IsDisabledPlayer);
  EXPECT_TRUE(touchControls.activeSelf());
}

TEST_F(CodePanelTest, TheKeyboardTypesDigitsOnlyUpToTheCodeLengthAndEnterLogsIn) {
  LockBox& box = panel<LockBox>();
  // Enter in the field fires onSubmit; this listener stands in for the level's wiring and turns it
  // into a login.
  box.LoginField->onSubmit.addListener([&](const HookArg&) { box.TryLogin(); });
  open(box);
  type("x9y");
  EXPECT_EQ(box.LoginField->text, "9");
  tapKey(Key::Backspace);
  EXPECT_EQ(box.LoginField->text, "");
  // With a code of 572 this types 572123: the three-digit limit drops the tail and leaves exactly
  // the code.
  type(box.Password + "123");
  EXPECT_EQ(box.LoginField->text, box.Password);
  tapKey(Key::Enter);
  EXPECT_EQ(box.UnlockSafeBox->RequiereItem, -1);
}

TEST_F(CodePanelTest, TheOnScreenKeysTypeUnderTheFieldsRules) {
  SafeBox& safe = panel<SafeBox>();
  open(safe);
  // The a is not a digit and the 5 would be a fifth character in a field limited to the safe's
  // four digits, so both are dropped.
  for (const char* key : {"1", "a", "2", "3", "4", "5"}) safe.TypeText(key);
  EXPECT_EQ(safe.LoginField->text, "1234");
  safe.DeleteLast();
  EXPECT_EQ(safe.LoginField->text, "123");
}

}  // namespace
