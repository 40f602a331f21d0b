/*
 * Drives the hint button of the classic levels through a fixture with one door, one key and a
 * marker for each. A test builds a helper over these records, sets the state of the objects and
 * asks for help, then reads the subtitle line and which markers are active. Both list layouts are
 * covered, along with the handover to the newer hint manager and the explanation that a stored
 * preference keeps from showing twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InteractionsFixture.h"
#include "classic/interactions/Helper.h"
#include "classic/inventory/Item.h"
#include "classic/maniac/Noise.h"
#include "localization/Subtitles.h"
#include "platform/data/PreferenceStore.h"
#include "platform/ui/RichTextLabel.h"
#include "scene/Generator_V2.h"
#include "scene/HintManager.h"

using namespace platform;
using namespace interactions_test;

namespace {

// Members are initialised in the order they are declared, so the door, the key and the markers
// must stay above the records that take their addresses.
class HelperTest : public InteractionsFixture {
 public:
  Subtitles& subtitles = game.addComponent<Subtitles>();
  RichTextLabel& line = [&]() -> RichTextLabel& {
    auto& l = t->scene().createObject("Subtitle line").addComponent<RichTextLabel>();
    subtitles.SubtitlesText = &l;
    return l;
  }();
  const std::string& shown() const { return line.text; }

  // A variation whose objects are a door to open and a key to take, each with its marker.
  Interactive& door = object(MethodUseEnum::PlayAnim, "Door");
  // The key carries an item but no Interactive, so its being active is what marks it as still
  // pending.
  SceneObject& key = [&]() -> SceneObject& {
    SceneObject& k = linkedObject("Key");
    k.addComponent<Item>().ID = 1;
    return k;
  }();
  SceneObject& doorMarker = linkedObject("Door marker", false);
  SceneObject& keyMarker = linkedObject("Key marker", false);
  std::vector<ObjAndMarker> records{{&door.object(), &doorMarker}, {&key, &keyMarker}};

  // Both layouts put the real records second. In the older one the first variation's object is
  // inactive and pairs the key with the wrong marker, so choosing it would show. In the newer one
  // the first entry is empty and the generator's index chooses.
  Helper& helper(bool v2 = false) {
    SceneObject& o = t->scene().createObject("Helper");
    auto& h = o.addComponent<Helper>();
    h.Activate_V2 = v2;
    if (v2) h.ListOfVar_V2 = {{0, {}}, {1, records}};
    else
      h.ListOfVar = {{&linkedObject("Other variation", false), {{&key, &doorMarker}}},
                     {&linkedObject("This variation"), records}};
    return h;
  }
};

struct HintCase {
  const char* name;
  std::function<void(HelperTest&)> setup;
  const char* phrase;
  bool doorMarked;
  bool keyMarked;
};

TEST_F(HelperTest, TheHintPointsAtTheFirstPendingObjectOrSaysThereIsNone) {
  const HintCase cases[] = {
      {"the door first", nullptr, "H1", true, false},
      {"the door opened: the key", [](HelperTest& f) { f.door.Use(false); }, "H1", false, true},
      {"everything dealt with",
       [](HelperTest& f) {
         f.door.Use(false);
         f.key.setActive(false);
       },
       "H2", false, false},
      {"an alert runs", [](HelperTest& f) { f.game.addComponent<Noise>().makedNoise = true; }, "H2", false, false},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Helper& h = helper();
    if (c.setup) c.setup(*this);
    keyMarker.setActive(true);  // a marker left from an earlier hint goes
    h.ContinueActiveHelp();
    EXPECT_EQ(shown(), c.phrase);
    EXPECT_EQ(doorMarker.activeSelf(), c.doorMarked);
    EXPECT_EQ(keyMarker.activeSelf(), c.keyMarked);
    // The next case starts afresh.
    t->scene().destroy(h.object());
    for (auto* n : game.getComponents<Noise>()) t->scene().destroy(*n);
    // The door is shared by all cases, so what a use changed on it is put back by hand, including
    // the clip that may still run.
    door.Used = false;
    door.WasUsedOneTime = false;
    anim(door).stop();
    key.setActive(true);
    t.step(2);
  }
}

TEST_F(HelperTest, TheGeneratorsChoicePicksTheListAndAChoiceOutsideItShowsNothing) {
  Generator_V2& generator = game.addComponent<Generator_V2>();
  Helper& h = helper(true);
  generator.ChoosedIndex = 1;
  h.ContinueActiveHelp();
  EXPECT_TRUE(doorMarker.activeSelf());
  door.Use(false);
  EXPECT_FALSE(doorMarker.activeSelf());  // using it hides its marker at once
  h.ContinueActiveHelp();
  EXPECT_EQ(shown(), "H2");  // a key without an Interactive is no step of these lists

  // Valid choices are 0 and 1. These lie below the list, just past its end and far beyond it. Text
  // and log are cleared first, so each choice has to log its own error.
  for (int chosen : {-1, 2, 99}) {
    SCOPED_TRACE(chosen);
    line.setText("");
    t->log().clear();
    generator.ChoosedIndex = chosen;
    h.ContinueActiveHelp();
    h.CheckUsedHelp(&door.object());
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(t->log().contains("[Helper] Helper on Helper: no entry of ListOfVar_V2 for the generator's choice " +
                                  std::to_string(chosen) + " (it has 2)"));
  }
}

TEST_F(HelperTest, TheNewerHintManagerTakesTheButtonOver) {
  Helper& h = helper();
  SceneObject& newerMarker = linkedObject("Newer marker", false);
  auto& newer = game.addComponent<HintManager>();
  StepsData step;
  step.hintMarker = &newerMarker;
  newer.Variations = {{"Only", {step}}};
  h.scriptHintManager = &newer;
  h.ContinueActiveHelp();
  EXPECT_TRUE(newerMarker.activeSelf());
  EXPECT_FALSE(doorMarker.activeSelf());
  EXPECT_EQ(shown(), "");
}

TEST_F(HelperTest, TheExplanationOfHintsShowsOncePerInstallation) {
  SceneObject& explanation = linkedObject("Explanation", false);
  auto make = [&] {
    // The object is created inactive so that the explanation can be linked before activation
    // starts the component.
    SceneObject& o = t->scene().createObject("Helper", nullptr, false);
    auto& h = o.addComponent<Helper>();
    h.HelpHint = &explanation;
    t->scene().activate(o);
    return &o;
  };
  SceneObject* first = make();
  EXPECT_TRUE(explanation.activeSelf());
  EXPECT_EQ(t->preferences().getInt(Helper::kHelpHintKey), 1);
  t->scene().destroy(*first);
  t.step(1);
  explanation.setActive(false);
  // A second helper in the same engine finds the stored preference and leaves the explanation
  // hidden.
  make();
  EXPECT_FALSE(explanation.activeSelf());
}

}  // namespace
