// The companions sandbox played by a bot script, in process, so the pause can be checked on the
// level's own objects: the crows caw, Escape pauses, the Resume button gives everything back.
#include <gtest/gtest.h>

#include <string>

#include "classic/maniac/Menu.h"
#include "classic/maniac/MusicManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/input/Input.h"
#include "player/PlayerHead.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class SandboxCompanionsBotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Sandbox_Companions"));
    ASSERT_TRUE(Input::current().loadScript(std::string(GRIMHOLD_SOURCE_DIR) + "/tests/data/bots/sandbox_companions_pause.txt"));
  }
  // Steps to the end of frame `frame` of the run.
  void runTo(long frame) {
    while (static_cast<long>(t->clock().frameCount()) < frame) t.step();
  }
  AudioSource& sourceOf(const char* path) { return *t->scene().find(path)->getComponent<AudioSource>(); }

  testing_support::TestEngine t{true};
};

TEST_F(SandboxCompanionsBotTest, EscapePausesTheCawingCrowsAndTheResumeButtonGivesThemBack) {
  runTo(70);
  AudioSource& crows = sourceOf("Oak/Crows");
  ASSERT_TRUE(crows.isPlaying()) << "the bot walked into the crows' volume";
  MusicManager& music = *MusicManager::instance;
  Menu& menu = *t->scene().findComponent<Menu>();

  runTo(100);
  EXPECT_TRUE(menu.gamePaused());
  EXPECT_EQ(t->clock().timeScale(), 0.0f);
  EXPECT_TRUE(PlayerHead::instance->IsDisabledPlayer);
  EXPECT_TRUE(crows.isPaused());
  // The normal music plays on; any other track is held.
  EXPECT_EQ(music.AudioSrc->isPlaying(), music.playsDefault());

  runTo(160);
  EXPECT_FALSE(menu.gamePaused());
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
  EXPECT_FALSE(PlayerHead::instance->IsDisabledPlayer);
  EXPECT_TRUE(crows.isPlaying());
  EXPECT_FALSE(t->scene().find("PauseMenu/MainFone"));
  for (const LogLine& line : t->log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
