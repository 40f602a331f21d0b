/*
 * Checks the player that runs single animation clips on an object and its children. The fixture
 * stores two clips, a door that opens once and a fan that loops, and builds a door with a hinge
 * and a handle to pose. Tests sample a clip at a given time or play it over fixed frames, then
 * compare the player's time with the pose of the children. Play may move the time to the other end
 * first, depending on the sign of the speed, while stop leaves time and pose as they are. The last
 * two tests cover level data and a child that is not there.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/ClipPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// An exact binary fraction, so times add up without rounding; eight frames play the whole door
// clip.
constexpr float kFrame = 0.125f;

// A door on a hinge: the hinge turns a quarter round while the handle slides out and back.
const char* kDoorClip = R"({
  "kind": "AnimationClip", "name": "Door_Open", "length": 1,
  "tracks": [
    {"path": "Hinge", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [0, -90, 0]}]},
    {"path": "Hinge/Handle", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 0.5, "position": [0.2, 0, 0]},
                                      {"time": 1, "position": [0, 0, 0]}]}]})";

// The empty path stands for the object that carries the player, which rises 2 units a second.
const char* kFanClip = R"({
  "kind": "AnimationClip", "length": 2, "loop": true,
  "tracks": [{"path": "", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 2, "position": [0, 4, 0]}]}]})";

class ClipPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeData("resources/Anim/Door_Open.json", kDoorClip);
    t.writeData("resources/Anim/Fan.json", kFanClip);
    // The names and their nesting spell the track paths "Hinge" and "Hinge/Handle" of the door
    // clip, so they have to change together.
    door = &t->scene().createObject("Door");
    hinge = &t->scene().createObject("Hinge", door);
    handle = &t->scene().createObject("Handle", hinge);
    player = &door->addComponent<ClipPlayer>();
    // The order matters: the first clip is the one played when no name is given.
    player->clips = {engine().resources().load<AnimationClip>("Anim/Door_Open"), engine().resources().load<AnimationClip>("Anim/Fan")};
    ASSERT_NE(player->clips[0], nullptr);
    ASSERT_NE(player->clips[1], nullptr);
  }
  // Turns the Euler angle into a signed one, so that a hinge read as 315 degrees compares as -45.
  float hingeYaw() const { return deltaAngle(0, hinge->transform().localEulerAngles().y); }
  void frames(int n) { t.step(n, kFrame); }

  TestEngine t;
  SceneObject* door = nullptr;
  SceneObject* hinge = nullptr;
  SceneObject* handle = nullptr;
  ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, SamplingPosesChildrenAtATimeClampedToTheClip) {
  struct Case {
    float time, yaw, handleX;
  };
  // At 0.25 the handle is half way to its key at 0.5, so x is 0.1. Times of 3 and -1 give the
  // poses at 1 and 0.
  const Case cases[] = {{0, 0, 0}, {0.25f, -22.5f, 0.1f}, {0.5f, -45, 0.2f}, {1, -90, 0}, {3, -90, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    player->sample("Door_Open", c.time);
    EXPECT_NEAR(hingeYaw(), c.yaw, 1e-3f) << c.time;
    EXPECT_NEAR(handle->transform().localPosition().x, c.handleX, 1e-5f) << c.time;
  }
  // Sampling sets the pose only and does not start the clip.
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, PlaysForwardsToItsEndThenHoldsThePoseAndStops) {
  EXPECT_EQ(player->clip()->name(), "Door_Open");  // the first clip is the default one
  player->play();
  frames(4);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->time(), 0.5f);
  EXPECT_FLOAT_EQ(player->normalizedTime(), 0.5f);
  EXPECT_NEAR(hingeYaw(), -45, 1e-3f);
  // The clip stops in the very frame that reaches its end, and its time stays at the full length
  // instead of going back to 0.
  frames(4);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->time(), player->length());
  EXPECT_NEAR(hingeYaw(), -90, 1e-3f);
}

TEST_F(ClipPlayerTest, NegativeSpeedPlaysBackwardsFromTheEnd) {
  // The time and speed set before play, and the time play is expected to begin from.
  struct Case {
    float startTime, speed, expectedStart;
  };
  // A clip at the far end for its direction starts over; anywhere else it goes on.
  const Case cases[] = {{0, -1, 1}, {1, -1, 1}, {0.5f, -1, 0.5f}, {1, 1, 0}, {0.5f, 1, 0.5f}};
  for (const Case& c : cases) {
    player->stop();
    player->setTime(c.startTime);
    player->setSpeed(c.speed);
    player->play();
    EXPECT_FLOAT_EQ(player->time(), c.expectedStart) << c.startTime << " at speed " << c.speed;
  }
  player->stop();
  player->setTime(0);
  // From 0 play jumps to the end at 1. Two frames at speed -2 take off 0.5 s and two more reach 0,
  // where a backward clip ends.
  player->setSpeed(-2);
  player->play();
  frames(2);
  EXPECT_FLOAT_EQ(player->time(), 0.5f);
  EXPECT_NEAR(hingeYaw(), -45, 1e-3f);
  frames(2);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->time(), 0.0f);
  EXPECT_NEAR(hingeYaw(), 0, 1e-3f);
}

TEST_F(ClipPlayerTest, SpeedChangesWhilePlayingAndStopKeepsTheTimeAndPose) {
  player->play();
  frames(2);
  // Takes effect from where the clip stands: 0.25 less one frame is 0.125, without a new call to
  // play.
  player->setSpeed(-1);  // a tap on a trap: the jaws open again
  frames(1);
  EXPECT_FLOAT_EQ(player->time(), 0.125f);
  player->stop();
  frames(2);
  EXPECT_FLOAT_EQ(player->time(), 0.125f);
  // An eighth of the quarter turn, so the pose was not reset either.
  EXPECT_NEAR(hingeYaw(), -11.25f, 1e-3f);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, NamedClipsKeepTheirOwnStateAndOnePlaysAtATime) {
  player->play();
  frames(1);
  // Ends the door clip after its single frame, but the time it reached is kept and read back
  // below.
  player->play("Fan");
  EXPECT_EQ(player->clip()->name(), "Fan");
  EXPECT_FALSE(player->isPlaying("Door_Open"));
  // The player's time wraps for a looping clip: 2.5 becomes 0.5, and the fan is then at 4 * 0.5 /
  // 2 = 1 unit.
  frames(20);  // 2.5 s of a 2 s looping clip
  EXPECT_TRUE(player->isPlaying("Fan"));
  EXPECT_FLOAT_EQ(player->time(), 0.5f);
  EXPECT_NEAR(door->transform().localPosition().y, 1.0f, 1e-5f);
  ClipState* doorState = player->state("Door_Open");
  ASSERT_NE(doorState, nullptr);
  EXPECT_FLOAT_EQ(doorState->time, 0.125f);
  EXPECT_EQ(player->state("Nope"), nullptr);
  // An unknown name is logged and leaves the running clip alone.
  player->play("Nope");
  EXPECT_TRUE(t->log().contains("ClipPlayer on Door: no clip \"Nope\" to play"));
  EXPECT_TRUE(player->isPlaying("Fan"));
}

TEST(ClipPlayerLevelData, ClipsAndDefaultClipLoadByResourcePathAndPlayOnStart) {
  TestEngine t;
  t.writeData("resources/Anim/Door_Open.json", kDoorClip);
  t.writeData("resources/Anim/Fan.json", kFanClip);
  t.writeLevelList({"Test"});
  // The default clip is deliberately not in the list of clips. It must still be playable by name,
  // next to the listed one.
  t.writeData("levels/Test.json", R"({"objects": [
    {"name": "Door", "components": [{"type": "ClipPlayer", "clips": ["Anim/Door_Open"], "defaultClip": "Anim/Fan",
                                     "playOnStart": true}],
     "children": [{"name": "Hinge", "children": [{"name": "Handle"}]}]}]})");
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Test"));
  // Nothing calls play here. The time of 0.5 afterwards shows that the first frame after loading
  // already counts.
  t.step(4, kFrame);
  ClipPlayer* player = t->scene().find("Door")->getComponent<ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isPlaying("Fan"));
  EXPECT_FLOAT_EQ(player->time(), 0.5f);
  EXPECT_NE(player->state("Door_Open"), nullptr);
}

TEST(ClipPlayerLevelData, MissingChildIsLoggedOnce) {
  TestEngine t;
  t.writeData("resources/Anim/Door_Open.json", kDoorClip);
  // Has no children, so the tracks of the clip find nothing to pose.
  SceneObject& door = t->scene().createObject("Door");
  ClipPlayer& player = door.addComponent<ClipPlayer>();
  player.setClip(engine().resources().load<AnimationClip>("Anim/Door_Open"));
  player.play();
  // Three frames look for the same missing child, which must not fill the log with a line for
  // each.
  t.step(3, kFrame);
  int lines = 0;
  for (auto& line : t->log().lines()) lines += line.text.find("no child \"Hinge\" under Door") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
