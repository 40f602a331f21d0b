/*
 * Checks the components that pick one of several prepared layouts at random. The tests build small
 * objects in a TestEngine scene, let the components run by stepping the engine or by calling them
 * directly, then read back which objects are active and where they hang. Where chance is involved,
 * a loop over fixed seeds checks each outcome and gathers them in a set, which must end up holding
 * every option. Seeds and lists have to be in place before the step or call that makes the choice.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scene/Generator.h"
#include "scene/Generator_V2.h"
#include "scene/HintManager.h"
#include "scene/RandomSpawnItems.h"
#include "scene/Variation.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A level with a generator of three variants of two objects each, all active as authored.
struct ThreeVariants {
  // Seeds the random source and fills Variants before the single step at the end, because the
  // generator makes its choice during that step.
  explicit ThreeVariants(std::uint64_t seed) {
    t->random().seed(seed);
    for (int v = 0; v < 3; ++v) {
      ListItems variant;
      for (int i = 0; i < 2; ++i)
        variant.Items.push_back(&t->scene().createObject("Item " + std::to_string(v) + "." + std::to_string(i)));
      generator.Variants.push_back(variant);
    }
    t.step();
  }
  // Collects the indices of variants whose first object is active, after checking that both
  // objects of a variant agree. With variant 1 chosen the result is {1}; a variant left on by
  // mistake would add its index.
  std::vector<int> activeVariants() const {
    std::vector<int> active;
    for (int v = 0; v < 3; ++v) {
      const auto& items = generator.Variants[v].Items;
      EXPECT_EQ(items[0]->activeSelf(), items[1]->activeSelf()) << "variant " << v << " is split";
      if (items[0]->activeSelf()) active.push_back(v);
    }
    return active;
  }

  // Must stay above generator: members are initialised in declaration order, and generator's
  // initialiser already creates an object in this engine's scene.
  TestEngine t;
  Generator_V2& generator = t->scene().createObject("Generator").addComponent<Generator_V2>();
};

TEST(Generator_V2Test, ExactlyTheChosenVariantIsActiveAndTheSeedDecidesWhichOne) {
  std::set<int> chosen;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // Kept outside the block so that the first run's choice outlives its level and can be compared
    // with the second run.
    int first = -1;
    {
      // The inner block destroys this level before the second is built, so two generators with the
      // same seed never compete for the static instance pointer.
      ThreeVariants level(seed);
      ASSERT_GE(level.generator.ChoosedIndex, 0);
      ASSERT_LT(level.generator.ChoosedIndex, 3);
      EXPECT_EQ(level.activeVariants(), std::vector<int>{level.generator.ChoosedIndex});
      EXPECT_EQ(Generator_V2::instance, &level.generator);
      first = level.generator.ChoosedIndex;
    }
    ThreeVariants again(seed);
    EXPECT_EQ(again.generator.ChoosedIndex, first);
    chosen.insert(first);
  }
  // The twelve seeds together must reach all three indices. A change in how many random numbers
  // are drawn before the choice can alter this set even if the choice stays even.
  EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
}

TEST(Generator_V2Test, ASecondGeneratorIsReportedAndTheFirstStaysInCharge) {
  ThreeVariants level(7);
  // Added after the first generator has had its step, so the first one already holds instance. The
  // next step lets the second one run and report itself.
  Generator_V2& second = level.t->scene().createObject("Second").addComponent<Generator_V2>();
  level.t.step();
  EXPECT_TRUE(level.t->log().contains("More than one Generator_V2"));
  EXPECT_EQ(Generator_V2::instance, &level.generator);
  EXPECT_EQ(second.ChoosedIndex, -1);  // it has no variants: nothing chosen
}

TEST(Generator_V2Test, AMissingObjectInAVariantIsPassedOver) {
  TestEngine t;
  SceneObject& kept = t->scene().createObject("Kept");
  SceneObject& gone = t->scene().createObject("Gone");
  auto& generator = t->scene().createObject("Generator").addComponent<Generator_V2>();
  // The object to be destroyed stands first, so the generator has to get past the dead entry
  // before it reaches Kept. With a single variant, index 0 is the only possible choice.
  generator.Variants = {ListItems{{&gone, &kept}}};
  t->scene().destroy(gone);
  t.step();
  EXPECT_EQ(generator.ChoosedIndex, 0);
  EXPECT_TRUE(kept.activeSelf());
}

TEST(GeneratorTest, ActivatesOneChildAndLeavesTheOthersAsTheyWere) {
  std::set<std::string> picked;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    TestEngine t;
    t->random().seed(seed);
    SceneObject& root = t->scene().createObject("Generator");
    std::vector<SceneObject*> children;
    for (const char* name : {"V_A", "V_B"}) {
      children.push_back(&t->scene().createObject(name, &root));
      // Both children start switched off, so a count of 1 shows that the generator turned one on
      // and did not touch the other.
      children.back()->setActive(false);
    }
    root.addComponent<Generator>();
    t.step();
    int active = 0;
    for (SceneObject* c : children)
      if (c->activeSelf()) {
        ++active;
        picked.insert(c->name);
      }
    EXPECT_EQ(active, 1);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"V_A", "V_B"}));
}

TEST(VariationTest, MovesItsItemsUnderThePreparedParentsKeepingTheirPlace) {
  TestEngine t;
  SceneObject& spot = t->scene().createObject("Spot");
  spot.transform().setPosition({5, 0, 0});
  SceneObject& beam = t->scene().createObject("Beam");
  beam.transform().setPosition({1, 2, 3});
  SceneObject& layout = t->scene().createObject("V_A");
  layout.setActive(false);
  // Only the first pair is complete. The last has an item but no parent and comes after the valid
  // pair: if it were taken as a move to the root, Beam would lose Spot and the parent check below
  // would fail.
  layout.addComponent<Variation>().ForSetParent = {{&beam, &spot}, {nullptr, &spot}, {&beam, nullptr}};
  t.step();
  EXPECT_EQ(beam.parentObject(), nullptr);  // an inactive layout does nothing
  layout.setActive(true);
  t.step();
  EXPECT_EQ(beam.parentObject(), &spot);
  // The world position survives the change of parent: under Spot at (5, 0, 0), Beam's offset
  // becomes (-4, 2, 3), which still adds up to (1, 2, 3).
  EXPECT_NEAR(distance(beam.transform().position(), {1, 2, 3}), 0, 1e-5f);
}

// Two variations of two items, each with two candidate places and a hint marker.
class RandomSpawnItemsTest : public ::testing::Test {
 protected:
  // Places sit at (variation, item, candidate), so no two share a position: candidate 1 of item 0
  // in variation 1 is at (1, 0, 1). A marker moved to the wrong place therefore shows up.
  RandomSpawnItemsTest() {
    spawner.scriptHintManager = &hints;
    for (int v = 0; v < 2; ++v) {
      RandomSpawnItemsData variation{"V" + std::to_string(v), {}};
      for (int i = 0; i < 2; ++i) {
        ItemsData item;
        item.marker = &t->scene().createObject("Marker");
        for (int c = 0; c < 2; ++c) {
          SceneObject& place = t->scene().createObject("Place");
          place.transform().setPosition({float(v), float(i), float(c)});
          item.Item.push_back(&place);
        }
        variation.Items.push_back(item);
      }
      spawner.Variations.push_back(variation);
    }
    t.step();
  }

  TestEngine t;
  HintManager& hints = t->scene().createObject("Hints").addComponent<HintManager>();
  RandomSpawnItems& spawner = t->scene().createObject("Spawner").addComponent<RandomSpawnItems>();
};

TEST_F(RandomSpawnItemsTest, OneCandidatePerItemIsActiveAndItsMarkerFollowsIt) {
  std::set<int> variations;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    t->random().seed(seed);
    // Called repeatedly on the same scene, so each call also has to undo the previous one. A
    // candidate left on from an earlier seed would make the count below 2.
    spawner.RandomVariation();
    variations.insert(hints.variationIndex);
    for (const ItemsData& item : spawner.Variations[hints.variationIndex].Items) {
      int active = 0;
      for (const Ref<SceneObject>& place : item.Item) {
        if (!place->activeSelf()) continue;
        ++active;
        EXPECT_EQ(item.marker->parentObject(), place.get());
        EXPECT_NEAR(distance(item.marker->transform().position(), place->transform().position()), 0, 1e-5f);
      }
      EXPECT_EQ(active, 1);
    }
  }
  EXPECT_EQ(variations, (std::set<int>{0, 1}));
}

TEST_F(RandomSpawnItemsTest, AnItemWithoutCandidatesIsPassedOver) {
  // Empties the first item of both variations, so whichever is chosen meets an item without
  // candidates before a normal one. Markers are created without a parent, so a parent on the last
  // marker proves the loop went on.
  for (RandomSpawnItemsData& v : spawner.Variations) v.Items.front().Item.clear();
  spawner.RandomVariation();
  const ItemsData& kept = spawner.Variations[hints.variationIndex].Items.back();
  EXPECT_NE(kept.marker->parentObject(), nullptr);
}

TEST(RandomSpawnItemsEmptyTest, WithoutVariationsNothingChanges) {
  TestEngine t;
  auto& hints = t->scene().createObject("Hints").addComponent<HintManager>();
  // A value set beforehand, so that an unwanted write to the index would be seen.
  hints.variationIndex = 3;
  auto& spawner = t->scene().createObject("Spawner").addComponent<RandomSpawnItems>();
  spawner.scriptHintManager = &hints;
  t.step();
  spawner.RandomVariation();
  EXPECT_EQ(hints.variationIndex, 3);
}

}  // namespace
