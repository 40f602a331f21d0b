/*
 * Moves a chained dog along a line towards and away from a player who stands still, and checks how
 * distance and the noise alert together decide its state, its sound and its facing. A bite raises
 * the alert, makes the player cry out and slows him. The alert outlives the bite and changes what
 * the same distance means afterwards. If the maniac is already searching, the bite sends him after
 * the player instead of raising the alert.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CompanionsFixture.h"
#include "classic/maniac/Dog.h"
#include "classic/maniac/ManiacLogic.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

// A chained dog facing +z, moved towards and away from the player, who stands at the origin.
class DogTest : public companions_test::CompanionsFixture {
 protected:
  void SetUp() override {
    dog.RawrClip = t->resources().load<AudioClip>("Sounds/Dog/Growl");
    dog.EatClip = t->resources().load<AudioClip>("Sounds/Dog/Bite");
    dog.AlarmClip = t->resources().load<AudioClip>("Sounds/Dog/Bark");
    dog.SoundForSayPlayerDog = companions_test::clip("P_Dog", 1);
    dog.Audio = &dog.object().addComponent<AudioSource>();
    t.step(2);
    // Taken before any bite, so they are the full speeds that later values are measured against.
    walk = player.walkSpeed;
    crouch = player.crouchSpeed;
  }

  void placeDogAt(float distance) {
    // The player is at x = 0 and z = 0 with the same height, so the x position is the distance
    // itself. One step lets the dog react to it.
    dog.transform().setPosition({distance, 0.15f, 0});
    t.step();
  }
  std::string barks() const { return dog.Audio->isPlaying() && dog.Audio->clip ? dog.Audio->clip->name() : ""; }
  bool slowed() const { return player.walkSpeed < walk; }

  // Starts at 30, beyond growling distance, so that SetUp's frames do not rouse it.
  Dog& dog = object("Dog", {30, 0.15f, 0}).addComponent<Dog>();
  ManiacLogic& maniac = object("Maniac", {0, 0, 40}).addComponent<ManiacLogic>();
  float walk = 0;
  float crouch = 0;
};

TEST_F(DogTest, ItGrowlsBitesAndBarksAsThePlayerComesAndGoes) {
  struct Row {
    const char* what;
    float distance;
    bool endAlert;
    int state;
    const char* sound;
    bool slowed;
  };
  // One journey, not separate cases: each row starts from the state the row before left. Distance
  // 7 gives a growl on the way in, but a bark on the way back, because the bite at 3 has raised
  // the alert. At 12 it likewise barks until that alert is ended.
  const std::vector<Row> journey = {
      {"far away it is calm", 12, false, Dog::Calm, "", false},
      {"within growling distance it growls", 7, false, Dog::Growling, "Growl", false},
      {"within eating distance it bites", 3, false, Dog::Biting, "Bite", true},
      {"still within reach: nothing more", 2, false, Dog::Biting, "Bite", true},
      {"backing off during the alert it barks, and the player is no longer slowed", 7, false, Dog::Barking, "Bark", false},
      {"far away during the alert it still barks", 12, false, Dog::Barking, "Bark", false},
      {"the alert over, far away, it calms down", 12, true, Dog::Calm, "", false},
  };
  for (const Row& r : journey) {
    SCOPED_TRACE(r.what);
    // Ended before the dog is placed, so that the step inside placeDogAt already sees the quiet.
    if (r.endAlert) noise.makedNoise = false;
    placeDogAt(r.distance);
    EXPECT_EQ(dog.state(), r.state);
    EXPECT_EQ(barks(), r.sound);
    EXPECT_EQ(slowed(), r.slowed);
  }
}

TEST_F(DogTest, ABiteMakesANoiseTheCryOfThePlayerAndSlowsHimToThreeTenths) {
  placeDogAt(3);
  EXPECT_TRUE(noise.makedNoise);
  ASSERT_NE(player.Mouth->clip, nullptr);
  // The dog was given a short clip made in code, but what the mouth plays is the recording of the
  // same name from the folder of the fixture's PlayerName.
  EXPECT_EQ(player.Mouth->clip->assetPath(), "Voice acting/Eugene/Rus/P_Dog");
  EXPECT_FLOAT_EQ(player.walkSpeed, walk * 0.3f);
  EXPECT_FLOAT_EQ(player.crouchSpeed, crouch * 0.3f);
  EXPECT_FALSE(maniac.IsChasing);
  // Once per approach: staying in reach does not bite, cry or slow again.
  const float biteTime = dog.Audio->time();
  t.stepSeconds(0.3f);
  EXPECT_GT(dog.Audio->time(), biteTime);
  EXPECT_FLOAT_EQ(player.walkSpeed, walk * 0.3f);
}

TEST_F(DogTest, ReachedDuringTheSearchItSetsTheManiacOnThePlayerAtOnce) {
  auto& search = object("Search").addComponent<TimelinePlayer>();
  search.timeline = t->resources().load<TimelineAsset>("Timelines/Short");
  maniac.TimelineSearching = &search;
  // The search is running before the dog is reached, which is what separates this case from an
  // ordinary bite.
  maniac.playSearch(&search);  // the hiding-place search under way
  t.step();
  ASSERT_TRUE(maniac.IsManiacSearch());
  placeDogAt(3);
  EXPECT_FALSE(noise.makedNoise) << "no noise: he is on his way already";
  EXPECT_FLOAT_EQ(player.walkSpeed, walk * 0.3f);
  t.stepSeconds(1.5f);
  EXPECT_TRUE(maniac.IsChasing);
}

TEST_F(DogTest, ASlowingThatIsNoNumberOrOutOfRangeDoesNotStopThePlayer) {
  for (float bad : {std::nanf(""), -1.0f, 5.0f, INFINITY}) {
    dog.SlowMultiplier = bad;
    // Going back to 30 and ending the alert makes the next approach a new bite, so each bad value
    // is put to use. None lies within 0..1: NaN fails every comparison, and 5 would speed the
    // player up. The walking speed has to stay at its full value.
    placeDogAt(30);
    noise.makedNoise = false;
    placeDogAt(3);
    EXPECT_FLOAT_EQ(player.walkSpeed, walk) << bad;
    EXPECT_TRUE(std::isfinite(player.crouchSpeed)) << bad;
  }
  EXPECT_TRUE(t->log().contains("SlowMultiplier must be within 0..1"));
}

TEST_F(DogTest, CalmItFacesItsOwnWayRousedItTurnsToThePlayer) {
  placeDogAt(30);  // where it stood at the start, beyond growling distance
  EXPECT_NEAR(dog.transform().forward().z, 1, 1e-3f);
  placeDogAt(7);
  const Vec3 f = dog.transform().forward();
  // The dog stands at x = 7 and the player at 0, so the way to him is straight along -x.
  EXPECT_NEAR(f.x, -1, 1e-3f) << "towards the player at the origin";
  EXPECT_NEAR(f.y, 0, 1e-3f) << "horizontally";
}

TEST_F(DogTest, WithoutAPlayerOrAControllerItStaysCalm) {
  t->scene().destroy(player.object());
  t.step();
  // At this distance it would bite if there were a player to reach.
  placeDogAt(3);
  EXPECT_EQ(dog.state(), Dog::Calm);
  EXPECT_FALSE(noise.makedNoise);
}

}  // namespace
