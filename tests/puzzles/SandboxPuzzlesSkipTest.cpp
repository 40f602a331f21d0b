// The puzzles sandbox's skip buttons as its level data wires them: each asks the advert manager
// for a rewarded advert, and only a watched one opens its puzzle (the terminal's even while it
// is locked out).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/data/LevelManager.h"
#include "platform/kit/InputProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "puzzles/Terminal.h"
#include "support/ScriptedAdvertSdk.h"
#include "support/ScenePath.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

using Kind = AdUnitKind;

class SandboxPuzzlesSkipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Sandbox_Puzzles"));
    t.step(3);
    sdk.finishInitialize();
    t.step();
    sdk.finishLoad(Kind::Rewarded, true);
    t.step(5);
  }

  SceneObject& find(const std::string& path) { return testing_support::requireObject(t->scene(), path); }
  std::string status() { return find("HUD/Status").getComponent<TextLabel>()->text; }

  testing_support::TestEngine t{true};
  testing_support::ScriptedAdvertSdk& sdk = testing_support::ScriptedAdvertSdk::install(t.engine());
};

TEST_F(SandboxPuzzlesSkipTest, EachSkipButtonOpensItsPuzzleOnlyOnceTheAdvertWasWatched) {
  struct Case {
    const char* puzzle;
    std::function<bool()> opened;
  };
  t->scene().findComponent<InputProvider>()->setTouchInUse(true);
  Terminal* terminal = find("Terminal_Desk/Screen").getComponent<Terminal>();
  ASSERT_NE(terminal, nullptr);
  const Case cases[] = {
      {"Keypad", [&] { return status() == "The vault door is open"; }},
      {"Morse_Safe", [&] { return status() == "The safe is open"; }},
      {"Terminal_Desk", [&] { return terminal->IsLoggedIn; }},
  };
  for (const Case& c : cases) {
    const std::string puzzle = c.puzzle;
    find(puzzle + "/Screen").setActive(true);
    t.step();
    if (terminal->isOpen()) {
      // The terminal shows its skip from the second failure; the third locks it out.
      for (int failure = 0; failure < 3; ++failure) {
        terminal->LoginField->setText(terminal->Password == "1234" ? "4321" : "1234");
        terminal->TryLogin();
      }
      ASSERT_TRUE(terminal->lockedOut());
    }
    Button& skip = *find(puzzle + "/Screen/Frame/Skip").getComponent<Button>();
    ASSERT_TRUE(skip.object().activeInHierarchy()) << puzzle;
    // An advert that fails to show grants nothing.
    skip.click();
    sdk.failShow(Kind::Rewarded);
    t.step();
    EXPECT_FALSE(c.opened()) << puzzle;
    sdk.finishLoad(Kind::Rewarded, true);
    t.step();
    skip.click();
    sdk.finishShow(Kind::Rewarded, {"skip", 1});
    t.step();
    EXPECT_TRUE(c.opened()) << puzzle;
    sdk.finishLoad(Kind::Rewarded, true);
    t.step();
    find(puzzle + "/Screen").setActive(false);
    t.step();
  }
}

}  // namespace
