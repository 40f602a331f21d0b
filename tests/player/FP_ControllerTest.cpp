/*
 * Checks the first-person controller as a whole: walking, running, jumping, crouching, sliding,
 * landing sounds and spoken lines. The fixture builds a floor, touch controls and a player whose
 * components point at each other, then every test feeds keys or fingers, steps frames and reads
 * position, velocity, state flags and audio sources. Physics runs at a different rate from frames,
 * so several tests care about which frame an input falls in. Tests that loop over cases reuse one
 * player and must bring it back to rest on the floor before the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "localization/Subtitles.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/kit/InputProvider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UiFixture.h"
#include "player/FP_Controller.h"
#include "player/PlayerManager.h"
#include "support/PlayerBody.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A player rig on a wide floor, with the touch controls on a canvas, in the project's data
// (its step sounds and the player's voice lines).
class FP_ControllerTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  FP_ControllerTest() : ui_test::UiFixture(true) {}

  // The size is the full extent, so the top of an unrotated box is at centre.y + size.y / 2. For
  // the floor that is -0.1 + 0.1 = 0.
  SceneObject& box(const std::string& name, Vec3 centre, Vec3 size, Vec3 euler = {}, const char* tag = "Wood") {
    SceneObject& o = t->scene().createObject(name);
    o.tag = tag;
    o.transform().setPosition(centre);
    o.transform().setEulerAngles(euler);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }

  // The members from here to the capsule are initialised in the order they are declared. The
  // player's initialiser takes the addresses of the stick and the buttons, and the references
  // after it look components up on the player, so none of them may be moved ahead of what it uses.
  SceneObject& floor = box("Floor", {0, -0.1f, 0}, {60, 0.2f, 60});
  SceneObject& c = canvas();
  Joystick& stick = [&]() -> Joystick& {
    auto& j = image(c, "Stick", {{100, 100}, {300, 300}}).object().addComponent<Joystick>();
    // The stick's centre is at (200, 200), so a finger 100 pixels above it is a full push forward.
    j.movementRange = 100;
    return j;
  }();
  HoldButton& runButton = image(c, "Run", {{1600, 100}, {1800, 300}}).object().addComponent<HoldButton>();
  Image& crouchButton = image(c, "Crouch", {{1600, 400}, {1800, 600}});

  SceneObject& player = [&]() -> SceneObject& {
    SceneObject& p = testing_support::playerBody(t->scene(), {0, 0.15f, 0});
    p.getComponent<CharacterCapsule>()->skinWidth = 0.02f;
    auto& provider = p.addComponent<InputProvider>();
    provider.moveJoystick = &stick;
    provider.runButton = &runButton;
    provider.crouchButton = &crouchButton.object().addComponent<Toggle>();
    auto& steps = p.addComponent<FootstepPlayer>();
    steps.jumpSound = engine().resources().load<AudioClip>("Sounds/Player/jump");
    steps.landSound = engine().resources().load<AudioClip>("Sounds/Player/land");
    SceneObject& mouth = t->scene().createObject("Mouth", &p);
    // Added after the components it works with. Its mouth and crouch button are filled in before
    // any frame is stepped.
    auto& fp = p.addComponent<FP_Controller>();
    fp.Mouth = &mouth.addComponent<AudioSource>();
    fp.ChangeStateBtn = &crouchButton;
    return p;
  }();
  FP_Controller& fp = *player.getComponent<FP_Controller>();
  CharacterCapsule& capsule = *player.getComponent<CharacterCapsule>();

  // A few frames for the body to settle on the floor, so that tests begin from a grounded state.
  void SetUp() override { t.step(5); }
  // This only feeds the key. The controller sees it in the next step, and the key stays down until
  // release() is fed.
  void hold(Key k) { in.feedKey(k, true); }
  void release(Key k) { in.feedKey(k, false); }
  Vec3 position() const { return player.transform().position(); }
  // Jump and landing share one audio source, so whether it is playing says nothing without
  // comparing the clip.
  bool landSoundPlaying() const {
    return fp.JumpLandSource->isPlaying() && fp.JumpLandSource->clip == fp.footSteps->landClip();
  }
  bool jumpSoundPlaying() const {
    return fp.JumpLandSource->isPlaying() && fp.JumpLandSource->clip == fp.footSteps->jumpClip();
  }
  // Whether the frame after next runs a physics step (50 Hz steps under 60 Hz frames).
  bool frameAfterNextSteps() {
    // Counts the physics steps completed by a given time. At 60 frames a second, 0.1 s has 5 steps
    // behind it and 0.1167 s still has 5, so that frame has none; from 0.0833 s (4) to 0.1 s (5)
    // there is one. The small addition keeps a time that lands a hair under a multiple of the step
    // from being counted one short.
    auto stepsBy = [](double time) { return std::floor((time + 1e-5) / Clock::kFixedDeltaTime); };
    const double next = t->clock().time() + TestEngine::kFrame;
    return stepsBy(next + TestEngine::kFrame) > stepsBy(next);
  }
  // Another body with its own controller, built in code; it logs that it is not the first.
  FP_Controller& otherBody(Vec3 at) {
    SceneObject& other = testing_support::capsuleBody(t->scene(), "Other player", at);
    auto& steps = other.addComponent<FootstepPlayer>();
    steps.landSound = engine().resources().load<AudioClip>("Sounds/Player/land");
    return other.addComponent<FP_Controller>();
  }
};

TEST_F(FP_ControllerTest, KeyboardSpeedsStraightAndDiagonal) {
  struct Case {
    std::vector<Key> keys;
    float vx, vz;
  };
  // Two keys together must not be faster than one: 6 * 0.7071 is about 4.24 on each axis, which
  // makes 6 along the diagonal.
  const float diagonal = 6 * 0.7071f;
  for (const Case& k : {Case{{Key::W}, 0, 6}, Case{{Key::W, Key::D}, diagonal, diagonal}, Case{{Key::S, Key::A}, -diagonal, -diagonal}}) {
    for (Key key : k.keys) hold(key);
    t.stepSeconds(0.6f);  // past the axis easing
    EXPECT_NEAR(capsule.velocity().x, k.vx, 0.05f);
    EXPECT_NEAR(capsule.velocity().z, k.vz, 0.05f);
    for (Key key : k.keys) release(key);
    // Lets the axes ease back to zero, or the next case would start with leftover movement.
    t.stepSeconds(0.6f);
  }
}

TEST_F(FP_ControllerTest, TouchRunningAddsAFullUnitOfForwardInputButNotWhileCrouched) {
  fp.playerInput->setTouchInUse(true);
  fingerDown(0, {200, 300});     // the stick pushed fully forward
  fingerDown(1, {1700, 200});    // run held
  t.stepSeconds(0.3f);
  // The stick gives 1 and the run button adds another 1. The speed checked next also carries a
  // factor of 1.35 on top of that doubled input.
  EXPECT_FLOAT_EQ(fp.inputZ, 2.0f);
  EXPECT_NEAR(capsule.velocity().z, 2 * 1.35f * fp.walkSpeed, 0.05f);

  // A third finger, while the first two keep the stick and the run button held. Crouching alone
  // has to cancel the run and bring the speed down to the crouch speed.
  fingerDown(2, {1700, 500});  // crouch toggle on
  fingerUp(2, {1700, 500});
  t.stepSeconds(1.0f);
  EXPECT_TRUE(fp.isCrouching);
  EXPECT_EQ(fp.runState, 0);
  EXPECT_NEAR(capsule.velocity().z, fp.crouchSpeed, 0.05f);
}

TEST_F(FP_ControllerTest, HeldJumpDoesNotJumpAgainUntilReleasedOnTheGround) {
  // Counts the times the body goes from below 0.3 to above it; standing on the floor it is well
  // under that. It assumes the body starts on the ground, because wasUp begins as false.
  auto airborneStarts = [&](float seconds) {
    int starts = 0;
    bool wasUp = false;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      t.step();
      bool up = position().y > 0.3f;
      if (up && !wasUp) ++starts;
      wasUp = up;
    }
    return starts;
  };
  hold(Key::Space);
  EXPECT_EQ(airborneStarts(3.0f), 1);  // one jump, then held on the ground
  release(Key::Space);
  t.stepSeconds(0.1f);
  hold(Key::Space);
  EXPECT_EQ(airborneStarts(1.0f), 1);
}

TEST_F(FP_ControllerTest, AJumpTappedForOneFrameJumpsWithItsSoundOnlyWhenItCan) {
  struct Case {
    const char* name;
    bool stepAfterTheTap;  // the frame after the tap has a physics step
    bool inTheAir;
    bool canJump;
    bool jumps;
  };
  // The tap lasts a single frame, and a jump must come of it whether or not physics runs in the
  // frame that follows. In the last two rows neither the rise nor the sound may appear.
  for (Case k : {Case{"no step in the frame after the tap", false, false, true, true},
                 Case{"a step in the frame after the tap", true, false, true, true},
                 Case{"tapped while falling", false, true, true, false},
                 Case{"jumping switched off", false, false, false, false}}) {
    SCOPED_TRACE(k.name);
    fp.canJump = k.canJump;
    if (k.inTheAir) {
      player.transform().setPosition({0, 3, 0});
      // Three frames are enough for the controller to notice that it has left the ground.
      t.step(3);
    }
    while (frameAfterNextSteps() != k.stepAfterTheTap) t.step();
    hold(Key::Space);
    t.step();
    release(Key::Space);
    bool rose = false, sounded = false;
    float y = position().y;
    for (int i = 0; i < 30; ++i) {
      t.step();
      // Height is compared with the frame before, not with the start, so an upward kick would show
      // even in a body that has already fallen some way.
      rose = rose || position().y > y + 0.01f;
      sounded = sounded || jumpSoundPlaying();
      y = position().y;
    }
    EXPECT_EQ(rose, k.jumps);
    EXPECT_EQ(sounded, k.jumps);
    t.stepSeconds(1.5f);  // back on the floor
    // The next case needs a grounded start and a silent source; a jump sound still playing would
    // be counted as its own.
    ASSERT_TRUE(fp.grounded);
    fp.JumpLandSource->stop();
  }
}

TEST_F(FP_ControllerTest, AHeadHitUnderACeilingEndsTheRise) {
  box("Ceiling", {0, 2.7f, 0}, {10, 0.2f, 10});  // its underside half a metre above the head
  hold(Key::Space);
  t.step();
  release(Key::Space);
  std::vector<float> heights;
  for (int i = 0; i < 60; ++i) {
    t.step();
    heights.push_back(position().y);
  }
  const float top = *std::max_element(heights.begin(), heights.end());
  ASSERT_GT(top, 0.5f);  // it jumped and met the ceiling
  // Counts the frames spent within a centimetre of the highest point. A body that kept its upward
  // speed would stay pressed to the ceiling for many more than 5 frames.
  const auto atTheTop = std::count_if(heights.begin(), heights.end(), [&](float y) { return y > top - 0.01f; });
  EXPECT_LE(atTheTop, 5);  // it falls back at once instead of hanging under the ceiling
  EXPECT_TRUE(fp.grounded);
}

TEST_F(FP_ControllerTest, WalkingViewMovesEveryFrame) {
  SceneObject& eye = t->scene().createObject("Camera", &player);
  eye.transform().setLocalPosition({0, 1.6f, 0});
  hold(Key::W);
  t.stepSeconds(0.6f);  // past the axis easing
  // Physics positions change 50 times a second, so at 60 frames some frames would show no
  // movement. The offset from the stepped poses gives the place where the eye is drawn, and that
  // has to advance by walkSpeed / 60 in every frame.
  auto drawnZ = [&] { return t->steppedPoses().offset(eye.transform()).point(eye.transform().position()).z; };
  float before = drawnZ();
  for (int i = 0; i < 30; ++i) {
    t.step();
    EXPECT_NEAR(drawnZ() - before, fp.walkSpeed * TestEngine::kFrame, 0.01f) << "frame " << i;
    before = drawnZ();
  }
}

TEST_F(FP_ControllerTest, FirstContactAfterSpawningFarFromTheOriginIsNoLanding) {
  FP_Controller& other = otherBody({10, 0.5f, 10});  // a few frames above the floor
  for (int i = 0; i < 60; ++i) {
    t.step();
    ASSERT_FALSE(other.JumpLandSource->isPlaying()) << "frame " << i;
  }
  // Proves that the contact did take place within those 60 frames, so the silence checked above
  // means something.
  EXPECT_TRUE(other.grounded);
}

TEST_F(FP_ControllerTest, SlidesDownSlopesSteeperThanTheLimitOnlyWhenSlow) {
  struct Case {
    float slope;
    bool slides;
  };
  // One slope on each side of the limit. The body is dropped from above the ramp's middle and has
  // a second to land before its movement is measured.
  for (Case k : {Case{60, true}, Case{30, false}}) {
    SCOPED_TRACE(k.slope);
    SceneObject& ramp = box("Ramp", {0, 3, 20}, {8, 0.4f, 12}, {-k.slope, 0, 0});
    player.transform().setPosition({0, 7.5f, 20});
    t.stepSeconds(1.0f);
    float z = position().z;
    t.stepSeconds(0.5f);
    // The flag and the actual movement must agree: more than 0.3 m downhill in half a second on
    // the steep ramp, less than that on the gentle one.
    EXPECT_EQ(fp.sliding, k.slides);
    EXPECT_EQ(position().z < z - 0.3f, k.slides);  // slid downhill (towards -z)
    // Each case builds its own ramp in the same place, so the old one has to go and the player has
    // to be back on the floor first.
    t->scene().destroy(ramp);
    player.transform().setPosition({0, 0.15f, 0});
    t.stepSeconds(0.5f);
  }
  hold(Key::W);
  t.stepSeconds(0.6f);
  EXPECT_FALSE(fp.CanSlide());  // walking at full speed
  release(Key::W);
  t.stepSeconds(0.6f);
  EXPECT_TRUE(fp.CanSlide());
}

TEST_F(FP_ControllerTest, LandingSoundAfterAFallButNotAfterAStep) {
  // The top is at 0.25 and the near edge at z = 2. At about 6 m/s, 60 frames of walking carry the
  // player onto it.
  box("Step", {0, 0.125f, 11}, {4, 0.25f, 18});
  hold(Key::W);
  for (int i = 0; i < 60; ++i) {
    t.step();
    EXPECT_FALSE(landSoundPlaying()) << "frame " << i;
  }
  release(Key::W);
  EXPECT_GT(position().y, 0.3f);  // up on the step

  // Behind the step, where there is only the floor below. After 0.2 s in the air landTimer must
  // have reached 1.
  player.transform().setPosition({0, 3.5f, -6});
  t.stepSeconds(0.2f);
  EXPECT_EQ(fp.landTimer, 1);
  // Stops at the first grounded frame, so the sound is checked as it starts and not after it may
  // have ended. The limit of 120 frames keeps a body that never lands from hanging the test.
  for (int i = 0; i < 120 && !fp.grounded; ++i) t.step();
  EXPECT_TRUE(fp.grounded);
  EXPECT_TRUE(landSoundPlaying());
}

TEST_F(FP_ControllerTest, CrouchKeyIsIgnoredWhileChangingHeightOrWhenStandingIsForbidden) {
  in.feedKey(Key::LeftControl, true);
  t.step();
  in.feedKey(Key::LeftControl, false);
  t.step();
  EXPECT_TRUE(fp.crouch);
  // While the height is changing, ChangedState is false and the touch button is closed to presses
  // too, so keyboard and touch obey the same rule.
  EXPECT_FALSE(fp.ChangedState);
  EXPECT_FALSE(crouchButton.hitTestable);
  in.feedKey(Key::LeftControl, true);  // pressed again halfway down: ignored
  t.step();
  in.feedKey(Key::LeftControl, false);
  t.step();
  EXPECT_TRUE(fp.crouch);
  t.stepSeconds(1.0f);
  EXPECT_TRUE(fp.ChangedState);
  EXPECT_TRUE(crouchButton.hitTestable);
  EXPECT_NEAR(capsule.height, 1.0f, 0.01f);

  // Forbidding to stand hides the button altogether, while a change of height only makes it ignore
  // touches. The key must do nothing either, and the player stays crouched.
  fp.SetCantStand(true);
  EXPECT_FALSE(crouchButton.object().activeSelf());
  in.feedKey(Key::LeftControl, true);
  t.step();
  in.feedKey(Key::LeftControl, false);
  t.step();
  EXPECT_TRUE(fp.crouch);
  fp.SetCantStand(false);
  EXPECT_TRUE(crouchButton.object().activeSelf());
}

TEST_F(FP_ControllerTest, TrappedBodyAccumulatesGravityWithoutMoving) {
  player.transform().setPosition({0, 5, 0});
  t.stepSeconds(0.1f);
  ASSERT_FALSE(fp.grounded);
  fp.trapped = true;
  Vec3 before = position();
  float fallSpeed = fp.moveDirection.y;
  t.stepSeconds(0.5f);
  // Compared exactly: a trapped body must not drift even slightly. The fall speed still grows by
  // gravity * 0.5 over the half second, with some room for how many physics steps fit in it.
  EXPECT_EQ(position(), before);
  EXPECT_NEAR(fp.moveDirection.y, fallSpeed - fp.gravity * 0.5f, 0.5f);
}

TEST_F(FP_ControllerTest, SayPicksTheLanguageAndDoesNotRestartTheSameLine) {
  auto& subtitles = t->scene().createObject("Subtitles").addComponent<Subtitles>();
  subtitles.SubtitlesText = &subtitles.object().addComponent<RichTextLabel>();
  auto line = engine().resources().load<AudioClip>("Voice acting/Alan/Rus/P_A_WakeUp");
  ASSERT_NE(line, nullptr);
  struct Case {
    int languageNum;
    const char* folder;
  };
  // The clip passed in is the Russian one each time, and Say has to swap the folder by the stored
  // language number. 7 stands for no known language and falls back to the Russian folder.
  for (Case k : {Case{0, "/Rus/"}, Case{1, "/Eng/"}, Case{7, "/Rus/"}}) {
    t->preferences().setInt("LanguageNum", k.languageNum);
    // Silences the previous case, so that playing afterwards can only come from the Say below.
    fp.Mouth->stop();
    fp.Say(line);
    ASSERT_TRUE(fp.Mouth->isPlaying());
    EXPECT_NE(fp.Mouth->clip->assetPath().find(k.folder), std::string::npos) << fp.Mouth->clip->assetPath();
    EXPECT_EQ(subtitles.SubtitlesText->text, "#P_A_WakeUp");  // shown, though the level has no table entry
  }
  t.stepSeconds(0.5f);
  float playedFor = fp.Mouth->time();
  EXPECT_GT(playedFor, 0.4f);
  fp.Say(line);  // the same line is already playing: not restarted
  // A restart would have set the time back to zero.
  EXPECT_FLOAT_EQ(fp.Mouth->time(), playedFor);
}

TEST_F(FP_ControllerTest, DelayedLineIsNotSaidAfterDeath) {
  auto& manager = t->scene().createObject("PlayerManager").addComponent<PlayerManager>();
  auto line = engine().resources().load<AudioClip>("Voice acting/Alan/Eng/P_A_WakeUp");
  fp.SayWithDelay(line, 0.5f);
  // Set after the line was requested, so death has to be checked when the delay runs out and not
  // just when it begins.
  manager.IsDead = true;
  t.stepSeconds(1.0f);
  EXPECT_FALSE(fp.Mouth->isPlaying());
  manager.IsDead = false;
  fp.SayWithDelay(line, 0.2f);
  t.stepSeconds(0.3f);
  EXPECT_TRUE(fp.Mouth->isPlaying());
}

TEST_F(FP_ControllerTest, CrouchedStartKeepsTheFeetOnTheFloor) {
  FP_Controller& second = otherBody({5, 0.15f, 5});
  SceneObject& other = second.object();
  CharacterCapsule& cap = *second.controller;
  EXPECT_TRUE(t->log().contains("More than one FP_Controller"));
  // A later controller works on its own body but must not take over the shared instance.
  EXPECT_EQ(FP_Controller::instance, &fp);
  // Has to be set before the first frame is stepped, as it describes how the body starts.
  second.CrouchAtStart = true;
  t.stepSeconds(1.0f);
  EXPECT_NEAR(cap.height, 1.0f, 0.01f);
  // With a height of 1.0, a centre at 0.4 puts the capsule's bottom 0.1 below the object's origin.
  // A centre that did not match the new height would lift the feet or push them into the floor.
  EXPECT_NEAR(cap.center.y, 0.4f, 0.01f);
  EXPECT_NEAR(other.transform().position().y, 0.15f, 0.1f);  // did not sink or fall
  EXPECT_TRUE(second.crouch);
}

}  // namespace
