/*
 * Takes a code lock through its life: it settles on a code at start, accepts digits through a text
 * field and fires one hook for a right entry and another for a wrong one. A test builds an
 * inactive keypad with lock(), may alter its fields or the stored preference, and then calls
 * start(), which is when the code is settled. The lock's code is then compared with the digits
 * read off the clue pictures. The hooks add to two counters shared by all the locks of a test.
 */
#include <gtest/gtest.h>

#include "puzzles/CodeLock.h"
#include "PuzzleFixture.h"

using namespace platform;

namespace {

class CodeLockTest : public ::testing::Test, public puzzle_test::PuzzleFixture {
 protected:
  // A lock whose generator shows a four-digit code; started by the next frame.
  CodeLock& lock(const std::string& saveName, bool withGenerator = true) {
    SceneObject& o = t->scene().createObject("Keypad");
    // The keypad stays inactive while it is put together, so changes a test makes before start()
    // are in place when the lock first runs.
    o.setActive(false);
    if (withGenerator) {
      auto& g = o.addComponent<GenerateSpriteCode>();
      g.spriteArray = pictures;
      for (int k = 0; k < 4; ++k) {
        clues.push_back(&place("Clue " + std::to_string(k)));
        g.renderArray.push_back(clues.back());
      }
    }
    auto& l = o.addComponent<CodeLock>();
    l.saveName = saveName;
    l.GenerateCode = o.getComponent<GenerateSpriteCode>();
    l.passwordField = &t->scene().createObject("Field").addComponent<InputField>();
    l.passwordField->digitsOnly = true;
    l.passwordField->characterLimit = 4;
    l.OnCorrectPassword.addListener([this](const HookArg&) { ++opened; });
    l.OnIncorrectPassword.addListener([this](const HookArg&) { ++refused; });
    return l;
  }
  void start(CodeLock& l) {
    l.object().setActive(true);
    t.step();
  }
  std::vector<SpriteRenderer*> clues;
  int opened = 0, refused = 0;
};

TEST_F(CodeLockTest, TheDrawnCodeIsTheLocksAndIsKeptUnderItsKey) {
  struct Case {
    const char* saveName;
    const char* key;
  };
  for (const Case& c : {Case{"Study", "Study_password"}, Case{"", "_password"}}) {
    // lock() appends four clues on each call; without this the second round would read eight
    // digits, the first lock's in front.
    clues.clear();
    CodeLock& l = lock(c.saveName);
    start(l);
    EXPECT_EQ(l.password, readCode(clues));
    EXPECT_EQ(prefs().getString(c.key), l.password) << c.key;
  }
}

TEST_F(CodeLockTest, AKeptCodeOutlivesALaterLoadAndItsPicturesShowIt) {
  prefs().setString("Study_password", "4701");
  CodeLock& l = lock("Study");
  start(l);
  EXPECT_EQ(l.password, "4701");
  EXPECT_EQ(readCode(clues), "4701") << "the pictures tell the code the lock takes";
  clues.clear();
  CodeLock& unnamed = lock("");
  prefs().setString("_password", "4701");
  start(unnamed);
  EXPECT_EQ(unnamed.password, readCode(clues)) << "a lock without a name keeps nothing";
}

TEST_F(CodeLockTest, AKeptValueThatIsNoCodeItCanTakeIsReportedAndADrawnOneUsed) {
  struct Case {
    const char* kept;
    bool withGenerator;
    int pictures;
    const char* why;
  };
  // With five pictures only the digits 0 to 4 can be shown, so 1171 fails on its 7 although its
  // length is right. Without a generator the length may be 1 to 16, and the last case has 17
  // digits.
  for (const Case& c : {Case{"47a1", true, 10, "is not a code of 4 digits its pictures show"},
                        Case{"470", true, 10, "is not a code of 4 digits its pictures show"},
                        Case{"47012", true, 10, "is not a code of 4 digits its pictures show"},
                        Case{"1171", true, 5, "is not a code of 4 digits its pictures show"},
                        Case{"47a1", false, 0, "is not a code of 1 to 16 digits"},
                        Case{"12345678901234567", false, 0, "is not a code of 1 to 16 digits"}}) {
    t->log().clear();
    clues.clear();
    prefs().setString("Study_password", c.kept);
    CodeLock& l = lock("Study", c.withGenerator);
    if (c.withGenerator) l.GenerateCode->spriteArray.resize(static_cast<std::size_t>(c.pictures));
    // Without a generator nothing can draw a code, so the lock has to fall back on the fixed 2580.
    l.password = c.withGenerator ? "" : "2580";
    start(l);
    EXPECT_NE(l.password, c.kept);
    if (c.withGenerator) EXPECT_EQ(l.password, readCode(clues)) << c.kept;
    else EXPECT_EQ(l.password, "2580") << c.kept;
    EXPECT_EQ(prefs().getString("Study_password"), l.password) << "the kept value is replaced";
    EXPECT_TRUE(t->log().contains(c.why)) << c.kept;
  }
}

TEST_F(CodeLockTest, ACodeFixedInTheLevelDataIsWhatThePicturesShow) {
  CodeLock& l = lock("");
  l.password = "3094";
  start(l);
  EXPECT_EQ(readCode(clues), "3094");
  clues.clear();
  CodeLock& tooLong = lock("");
  // Five digits against the four clue places of lock(): the pictures cannot show the code, yet it
  // must not be cut or redrawn.
  tooLong.password = "30941";
  start(tooLong);
  EXPECT_EQ(tooLong.password, "30941") << "the level's code stands";
  EXPECT_TRUE(t->log().contains("its generator cannot show its code \"30941\""));
}

TEST_F(CodeLockTest, KeysTypeUpToTheLimitAndDeleteWhatThereIs) {
  CodeLock& l = lock("Study");
  start(l);
  l.DeleteLastNumber();
  // The x is refused by digitsOnly and the 5 by the limit of four, which leaves 1234.
  for (const char* key : {"1", "2", "x", "3", "4", "5"}) l.AddNumberToPassword(key);
  EXPECT_EQ(l.passwordField->text, "1234");
  l.DeleteLastNumber();
  l.DisplayPassword();
  EXPECT_EQ(l.passwordField->text, "123");
}

TEST_F(CodeLockTest, RightAndWrongCodesFireTheirHooks) {
  CodeLock& l = lock("Study");
  start(l);
  // The generator may repeat digits and so could draw 1111; switching to 2222 then keeps the entry
  // wrong for whatever code was drawn.
  l.passwordField->setText(l.password == "1111" ? "2222" : "1111");
  l.CheckPassword();
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(t->log().contains("the code entered was wrong"));
  EXPECT_FALSE(l.passwordField->text.empty()) << "the level's hook clears it, if anyone";
  l.passwordField->setText(l.password);
  l.CheckPassword();
  EXPECT_EQ(opened, 1);
  l.SkipPassword();
  EXPECT_EQ(opened, 2);
}

TEST_F(CodeLockTest, ALockWithNoCodeOpensOnlyBySkipping) {
  struct Case {
    bool generatorFails;  // present, but with too few pictures to draw a code
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    t->log().clear();
    opened = 0;
    CodeLock& l = lock("", c.generatorFails);
    if (c.generatorFails) l.GenerateCode->spriteArray.resize(1);
    start(l);
    EXPECT_TRUE(t->log().contains("it has no code"));
    // A generator that draws nothing leaves its PinCode at 0, so a typed 0 must not pass as the
    // lock's code.
    for (const char* typed : {"", "0"}) {
      l.passwordField->setText(typed);
      l.CheckPassword();
    }
    EXPECT_EQ(opened, 0);
    l.SkipPassword();
    EXPECT_EQ(opened, 1);
  }
}

TEST_F(CodeLockTest, AFieldWithoutALimitGetsOne) {
  CodeLock& l = lock("Study");
  // A limit of 0 stands for no limit; start() must replace it, so that typing a hundred sevens
  // stops at kMaxCodeLength.
  l.passwordField->characterLimit = 0;
  start(l);
  EXPECT_EQ(l.passwordField->characterLimit, CodeLock::kMaxCodeLength);
  l.passwordField->type(std::string(100, '7'));
  EXPECT_EQ(l.passwordField->length(), CodeLock::kMaxCodeLength);
}

}  // namespace
