// The noisy props and small voices around the maniac: crows, the bell, the stairs line and the
// footstep relay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CompanionsFixture.h"
#include "classic/interactions/Interactive.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/inventory/Inventory.h"
#include "classic/maniac/Bell.h"
#include "classic/maniac/Crows.h"
#include "classic/maniac/EugeneUnderStairs.h"
#include "classic/maniac/FootStepAudio.h"
#include "classic/maniac/ManiacLogic.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/data/LevelLoader.h"
#include "platform/data/Resources.h"

using namespace platform;
using companions_test::clip;

namespace {

// The fixture's noise component stands in every test, and its makedNoise flag tells whether a prop
// raised the alarm. Nothing here waits for the flag to clear; tests reset it by hand before the
// next try.
class PropsTest : public companions_test::CompanionsFixture {
 protected:
  void SetUp() override { t.step(); }
};

TEST_F(PropsTest, CrowsFlyUpCawingAndRaiseTheAlarmUnlessOneRuns) {
  SceneObject& flock = object("Crows");
  auto& crows = flock.addComponent<Crows>();
  crows.Anim = &flock.addComponent<ClipPlayer>();
  crows.AnimClip = t->resources().load<AnimationClip>("Animations/Crows/FlyUp");
  crows.Audio = &flock.addComponent<AudioSource>();
  crows.AudioClip = clip("Caw", 2);
  t.step();
  // The maniac joins before the first trigger, so his rage can show whether the second one counted
  // as another noise.
  auto& maniac = object("Maniac").addComponent<ManiacLogic>();
  t.step();
  crows.Trigger();
  EXPECT_TRUE(crows.Anim->isPlaying("FlyUp"));
  EXPECT_TRUE(crows.Audio->isPlaying());
  EXPECT_TRUE(noise.makedNoise) << "a quiet period's first noise";
  // During an alert they add none: a second noise would enrage the maniac.
  crows.Trigger();
  EXPECT_FALSE(maniac.Rage);
  // Unset parts: only the noise.
  auto& bare = object("Bare").addComponent<Crows>();
  // With no animation, clip or source set, the call must get through without breaking.
  bare.Trigger();
}

TEST_F(PropsTest, TheBellRingsOncePerCooldownAndNotAtAllOnceMuffled) {
  SceneObject& o = object("Bell");
  auto& bell = o.addComponent<Bell>();
  bell.Audio = &o.addComponent<AudioSource>();
  bell.Audio->clip = clip("Bell", 0.5f);
  bell.Cooldown = 10;
  auto& rag = object("Bell_Muted").addComponent<Interactive>();
  bell.MustBeUnused = &rag;
  t.step();
  struct Row {
    const char* what;
    float after;  // seconds since the row before
    bool muffled;
    bool rings;
  };
  // The rows share one bell and one clock. It rings at 0, is silent at 4 and rings at 10.2, so the
  // silent try did not restart the cooldown of 10. At 21.2 the rag mutes it; the last row follows
  // with no time between and still rings, so a muffled try starts no cooldown either.
  const Row rows[] = {
      {"the first pass rings", 0, false, true},
      {"within the cooldown it is silent", 4, false, false},
      {"after the cooldown it rings again", 6.2f, false, true},
      {"muffled it never rings", 11, true, false},
      {"unmuffled it rings", 0, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    t.stepSeconds(r.after);
    // The sound and the flag are cleared before each try, so that a row sees only its own ring.
    bell.Audio->stop();
    noise.makedNoise = false;
    rag.Used = r.muffled;
    bell.MakeNoise();
    EXPECT_EQ(bell.Audio->isPlaying(), r.rings);
    EXPECT_EQ(noise.makedNoise, r.rings);
  }
}

TEST_F(PropsTest, ABellCooldownThatIsNoNumberDoesNotSilenceTheBellForGood) {
  SceneObject& o = object("Bell");
  auto& bell = o.addComponent<Bell>();
  bell.Cooldown = std::nanf("");
  t.step();
  // One ring is not enough: the cooldown is put into the wait by the first, and only the second
  // would meet a wait that is no number. Such a wait compares false with everything, so it would
  // never count as over.
  for (int ring = 0; ring < 2; ++ring) {
    noise.makedNoise = false;
    bell.MakeNoise();
    EXPECT_TRUE(noise.makedNoise) << ring;
    EXPECT_TRUE(std::isfinite(bell.Waiting));
    t.step();
  }
  bell.Waiting = std::nanf("");  // level data may set the wait too
  noise.makedNoise = false;
  bell.MakeNoise();
  EXPECT_TRUE(noise.makedNoise);
}

TEST_F(PropsTest, UnderTheStairsWithTheRopeWhileTheManiacVisitsTheLineIsSaidOnce) {
  Inventory& inventory = *spawnTemplate("UI/Inventory")->getComponent<Inventory>();
  SceneObject& stairs = object("Vol_UnderStairs");
  auto& volume = stairs.addComponent<TriggerSpace>();
  auto& eugene = stairs.addComponent<EugeneUnderStairs>();
  eugene.RopeID = 40;
  eugene.Clip = clip("P_C_RopeUnderStairs", 1);
  t.step();
  // The clip is checked by name as well, because other lines may use the same mouth; it may also
  // be unset before the first line.
  auto says = [&] { return player.Mouth->isPlaying() && player.Mouth->clip && player.Mouth->clip->name() == "P_C_RopeUnderStairs"; };
  struct Row {
    const char* what;
    bool hidden, rope, maniacVisits;
    bool said;
  };
  // The first three rows each lack one condition: the rope, the visit, the hiding place. The
  // fourth meets all of them, and the fifth repeats it to show that the line is spent.
  const Row rows[] = {
      {"hidden without the rope", true, false, true, false},
      {"hidden with the rope, noise still heard", true, true, false, false},
      {"not hidden", false, true, true, false},
      {"hidden with the rope while he visits", true, true, true, true},
      {"and never again", true, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    player.Mouth->stop();
    volume.Used = r.hidden;
    if (r.rope && !inventory.HaveItem(40)) inventory.TakeItem(40);
    // In the first row nothing has been taken yet, so dropping an item that isn't there must be
    // harmless.
    if (!r.rope) inventory.DropItem(40);
    // The visit is seen only through the noise component: while he is in the house, CanNoise is
    // false.
    noise.CanNoise = !r.maniacVisits;
    t.step();
    EXPECT_EQ(says(), r.said);
  }
  EXPECT_TRUE(eugene.Said);
}

TEST_F(PropsTest, FootstepsOfAnAnimatedFigureOverlap) {
  SceneObject& o = object("Figure");
  auto& source = o.addComponent<AudioSource>();
  auto& steps = o.addComponent<FootStepAudio>();
  steps.leftStep = clip("left", 0.5f);
  steps.rightStep = clip("right", 0.5f);
  t.step();
  EXPECT_EQ(steps.footSource.get(), &source);
  // The left step sounds from 0 to 0.5 and the right from 0.2 to 0.7, so both are heard at 0.4 and
  // none at 0.9.
  steps.PlayLeftStep();
  t.stepSeconds(0.2f);
  steps.PlayRightStep();
  t.stepSeconds(0.2f);
  EXPECT_TRUE(source.isPlaying());
  t.stepSeconds(0.5f);
  EXPECT_FALSE(source.isPlaying());
  // A step without a clip stays silent, and the figure below, which has no source at all, must not
  // break the call.
  steps.rightStep = nullptr;
  steps.PlayRightStep();
  EXPECT_FALSE(source.isPlaying());
  auto& bare = object("Bare").addComponent<FootStepAudio>();
  t.step();
  bare.PlayLeftStep();
}

}  // namespace
