/*
 * Builds a manager with two variations of three steps and a mark in a test engine, then calls them
 * directly and reads back the markers, the done flags and the log. The fixture's constructor ends
 * with one engine step, during which the mark finds the manager, so the test bodies can call
 * either one straight away. The last test leaves the manager out and therefore builds its own
 * engine instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/HintManager.h"
#include "scene/HintMark.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A hint manager with two variations of three steps, each step's marker hidden at first, and
// a mark that completes step 2 in variation 0 and step 1 in variation 1.
class HintsTest : public ::testing::Test {
 public:
  HintsTest() {
    for (int v = 0; v < 2; ++v) {
      HintManagerData variation;
      variation.name = "V" + std::to_string(v);
      for (int s = 0; s < 3; ++s) {
        SceneObject& marker = t->scene().createObject("Marker " + std::to_string(v) + "." + std::to_string(s));
        // Hidden from the start, so a marker seen later was switched on by ShowHint.
        marker.setActive(false);
        variation.steps.push_back({false, &marker, nullptr});
      }
      manager.Variations.push_back(variation);
    }
    mark.variations = {{"V0", 2}, {"V1", 1}};
    t.step();
  }
  bool shown(int variation, int step) const {
    return manager.Variations[variation].steps[step].hintMarker->activeSelf();
  }

  // The engine must stay declared first: the two references below are initialised from its scene,
  // in declaration order.
  TestEngine t;
  HintManager& manager = t->scene().createObject("Hints").addComponent<HintManager>();
  HintMark& mark = t->scene().createObject("Lever").addComponent<HintMark>();
};

TEST_F(HintsTest, ShowHintShowsTheFirstStepNotDoneUntilItIsDone) {
  manager.ShowHint();
  // A repeated call with step 0 still open must stay on step 0 and not move on to step 1.
  manager.ShowHint();
  EXPECT_TRUE(shown(0, 0));
  EXPECT_FALSE(shown(0, 1));
  manager.MarkStepAsDone(0);
  EXPECT_FALSE(shown(0, 0));
  manager.ShowHint();
  EXPECT_EQ(manager.currentHint, 1);
  EXPECT_TRUE(shown(0, 1));
  manager.MarkStepAsDone(2);  // out of order: step 1's marker stays until step 1 is done
  manager.MarkStepAsDone(1);
  manager.ShowHint();  // all done: nothing
  EXPECT_EQ(manager.currentHint, 1);
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(shown(0, s));
}

TEST_F(HintsTest, AMarkCompletesItsStepOfTheVariationInPlay) {
  EXPECT_EQ(mark.scriptHintManager.get(), &manager);  // found when the level started
  // In variation 1 the mark's second entry applies, which names step 1; step 2 of variation 0 must
  // stay open until the variation is switched back.
  manager.SetVariation(1);
  mark.MarkHint();
  EXPECT_EQ(mark.currentVariation, 1);
  EXPECT_TRUE(manager.Variations[1].steps[1].isDone);
  EXPECT_FALSE(manager.Variations[0].steps[2].isDone);
  manager.SetVariation(0);
  mark.MarkHint();
  EXPECT_TRUE(manager.Variations[0].steps[2].isDone);
}

TEST_F(HintsTest, IndicesOutsideTheListsAreReportedAndChangeNothing) {
  struct Case {
    const char* name;
    int variation;
    std::function<void(HintsTest&)> call;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"step past the end", 0, [](auto& f) { f.manager.MarkStepAsDone(3); }, "[HintManager:MarkStepAsDone] HintManager on Hints: no step 3 (it has 3)"},
      {"negative step", 0, [](auto& f) { f.manager.MarkStepAsDone(-1); }, "no step -1"},
      {"variation past the end, showing", 2, [](auto& f) { f.manager.ShowHint(); }, "[HintManager:ShowHint] HintManager on Hints: no variation 2 (it has 2)"},
      {"variation past the end, marking", 5, [](auto& f) { f.manager.MarkStepAsDone(0); }, "no variation 5"},
      {"mark without an entry for the variation", 2, [](auto& f) { f.mark.MarkHint(); },
       "[HintMark:MarkHint] HintMark on Lever: no entry for variation 2 (it has 2)"},
      {"mark with a negative variation", -1, [](auto& f) { f.mark.MarkHint(); }, "no entry for variation -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t->log().clear();
    manager.SetVariation(c.variation);
    c.call(*this);
    EXPECT_TRUE(t->log().contains(c.error));
    // Nothing resets the steps between cases, so all six are checked after each call and a stray
    // change shows up under the case that caused it.
    for (const HintManagerData& v : manager.Variations)
      for (const StepsData& s : v.steps) {
        EXPECT_FALSE(s.isDone);
        EXPECT_FALSE(s.hintMarker->activeSelf());
      }
  }
}

TEST(HintMarkTest, WithoutAHintManagerInTheLevelTheMarkIsReported) {
  TestEngine t;
  HintMark& mark = t->scene().createObject("Lever").addComponent<HintMark>();
  // The entry for variation 0 is there, so the missing manager is what remains to be reported.
  mark.variations = {{"V0", 0}};
  t.step();
  mark.MarkHint();
  EXPECT_TRUE(t->log().contains("[HintMark:MarkHint] HintMark on Lever: the level has no HintManager"));
}

}  // namespace
