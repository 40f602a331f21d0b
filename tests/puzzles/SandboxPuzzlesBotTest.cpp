// A bot plays the puzzles sandbox as a person would: it reads the vault's code off the pictures
// on the wall, turns to the keypad, walks up to it, presses the use key, types the code and
// presses Enter. The level's state afterwards says whether the vault opened.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animation/ClipPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/kit/InputProvider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "puzzles/CodeLock.h"
#include "puzzles/PuzzleScreen.h"
#include "puzzles/SafeMorze.h"
#include "support/ScenePath.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

constexpr float kUseDistance = 2.6f;       // where the bot lets go of the walk key; it coasts on
constexpr float kDegreesPerPixel = 0.1f;   // "Mouse X" per pixel of a locked pointer
constexpr int kCodePlaces = 4;
const std::string kDigitPictures = "Sprites/Digits/";

class SandboxPuzzlesBotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Sandbox_Puzzles"));
    t.step(5);
  }

  SceneObject& find(const std::string& path) { return testing_support::requireObject(t->scene(), path); }

  // What a player reads on the wall: each picture's digit, from the picture it shows.
  std::string codeOnTheWall() {
    std::string code;
    for (int k = 1; k <= kCodePlaces; ++k) {
      const auto* picture = find("Code_Clues/Clue_" + std::to_string(k) + "/Picture").getComponent<SpriteRenderer>();
      if (!picture || !picture->sprite) return "";
      const std::string& path = picture->sprite->assetPath();
      if (path.rfind(kDigitPictures, 0) != 0) return "";
      code += path.substr(kDigitPictures.size());
    }
    return code;
  }

  Vec3 eye() { return Camera::main()->transform().position(); }

  void turnTowards(Vec3 target) {
    const Vec3 forward = Camera::main()->transform().forward();
    const Vec3 to = target - eye();
    const float degrees = (std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z)) * 180.0f / kPi;
    in.feedMouseMotion(in.mousePosition(), {degrees / kDegreesPerPixel, 0});
    t.stepSeconds(0.5f);
  }

  // Up or down, for something below eye height.
  void tiltTowards(Vec3 target) {
    const Vec3 forward = Camera::main()->transform().forward();
    const Vec3 to = target - eye();
    const auto pitch = [](Vec3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)); };
    const float degrees = (pitch(to) - pitch(forward)) * 180.0f / kPi;
    in.feedMouseMotion(in.mousePosition(), {0, degrees / kDegreesPerPixel});
    t.stepSeconds(0.5f);
  }

  void walkUpTo(Vec3 target) {
    in.feedKey(Key::W, true);
    for (int frame = 0; frame < 600 && distance(eye(), target) > kUseDistance; ++frame) t.step();
    in.feedKey(Key::W, false);
    t.stepSeconds(1.0f);
  }

  void tap(Key k) {
    in.feedKey(k, true);
    t.step();
    in.feedKey(k, false);
    t.step();
  }

  // A dot is a short press of the key, a dash a long one.
  void tapMorse(const std::string& code) {
    for (char sign : code) {
      in.feedKey(Key::Space, true);
      t.stepSeconds(sign == '.' ? 0.1f : 0.5f);
      in.feedKey(Key::Space, false);
      t.stepSeconds(0.2f);
    }
  }

  testing_support::TestEngine t{true};
  Input& in = Input::current();
};

TEST_F(SandboxPuzzlesBotTest, ReadsTheCodeOffTheWallAndOpensTheVault) {
  const std::string code = codeOnTheWall();
  ASSERT_EQ(code.size(), static_cast<std::size_t>(kCodePlaces)) << "every place shows a digit picture";
  EXPECT_EQ(code.find('0'), std::string::npos);

  SceneObject& keypad = find("Keypad");
  SceneObject& touchControls = *t->scene().findComponent<InputProvider>()->touchControls;
  touchControls.setActive(true);  // as on a phone, so the screen has something to hide
  turnTowards(keypad.transform().position());
  walkUpTo(keypad.transform().position());
  tap(Key::E);
  auto& screen = *find("Keypad/Screen").getComponent<PuzzleScreen>();
  ASSERT_TRUE(screen.isOpen()) << "the use key at the keypad opens its screen";
  EXPECT_FALSE(touchControls.activeSelf());

  in.feedText(code);
  t.step();
  tap(Key::Enter);
  t.stepSeconds(2.0f);

  EXPECT_FALSE(screen.object().activeSelf()) << "the right code closes the screen";
  EXPECT_TRUE(touchControls.activeSelf());
  EXPECT_EQ(find("HUD/Status").getComponent<TextLabel>()->text, "The vault door is open");
  auto& vault = *find("Vault").getComponent<ClipPlayer>();
  EXPECT_FLOAT_EQ(vault.normalizedTime(), 1.0f) << "the door swung all the way";
  EXPECT_EQ(t->preferences().getString("_password"), code);
  for (const LogLine& line : t->log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SandboxPuzzlesBotTest, AWrongCodeLeavesTheVaultShutAndTheScreenOpen) {
  const std::string code = codeOnTheWall();
  SceneObject& keypad = find("Keypad");
  turnTowards(keypad.transform().position());
  walkUpTo(keypad.transform().position());
  tap(Key::E);
  in.feedText(code == "1111" ? "2222" : "1111");
  t.step();
  tap(Key::Enter);
  t.stepSeconds(1.0f);
  EXPECT_TRUE(find("Keypad/Screen").activeSelf());
  EXPECT_EQ(find("Keypad/Screen/Frame/Status").getComponent<TextLabel>()->text, "Wrong code");
  EXPECT_EQ(find("Keypad/Screen/Frame/Display").getComponent<InputField>()->text, "");
  EXPECT_FLOAT_EQ(find("Vault").getComponent<ClipPlayer>()->normalizedTime(), 0.0f);
}

TEST_F(SandboxPuzzlesBotTest, TapsTheTelegraphCodeOnTheKeyAndOpensTheSafe) {
  SceneObject& safe = find("Morse_Safe");
  const std::string code = safe.getComponent<SafeMorze>()->morseCode;  // as the level's note tells it
  ASSERT_FALSE(code.empty());
  turnTowards(safe.transform().position());
  walkUpTo(safe.transform().position());
  tiltTowards(find("Morse_Safe/Body").transform().position());
  tap(Key::E);
  ASSERT_TRUE(find("Morse_Safe/Screen").activeSelf()) << "the use key at the safe opens its screen";
  std::string wrong = code;
  wrong.back() = wrong.back() == '.' ? '-' : '.';
  tapMorse(wrong);
  EXPECT_EQ(safe.getComponent<SafeMorze>()->currentCode, wrong) << "each press as the key told it";
  tap(Key::Enter);
  EXPECT_EQ(safe.getComponent<SafeMorze>()->currentCode, "") << "a wrong code is forgotten";
  EXPECT_TRUE(find("Morse_Safe/Screen").activeSelf());
  tapMorse(code);
  tap(Key::Enter);
  t.stepSeconds(2.0f);
  EXPECT_FALSE(find("Morse_Safe/Screen").activeSelf());
  EXPECT_EQ(find("HUD/Status").getComponent<TextLabel>()->text, "The safe is open");
  EXPECT_FLOAT_EQ(find("Morse_Safe/Door").getComponent<ClipPlayer>()->normalizedTime(), 1.0f);
}

}  // namespace
