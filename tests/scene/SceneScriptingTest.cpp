/*
 * Loads one level that holds the scene scripting components, sets them off and compares the labels
 * their hooks leave behind. The level is put together as JSON text in which each hook calls the
 * Recorder object, and every label lands in the static list HookRecorder::calls in the order of
 * firing. Tests reach the components by name through callByName, or from outside through key
 * presses, moved objects and passing time. Because the list is static and the level's start fires
 * hooks too, it has to be cleared before the part under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"
#include "scene/SceneHooksFixture.h"
#include "support/TestEngine.h"

using namespace platform;
using scene_test::callByName;
using scene_test::HookRecorder;
using scene_test::recordHook;
using testing_support::TestEngine;

namespace {

using Calls = std::vector<std::string>;

// One object of each scene scripting component, every hook recording a label, and movers for
// the trigger volumes: a doll, a cat and an object tagged "Player", kinematic balls far away.
std::string fixtureLevel() {
  // The extra text is placed directly before "components", so it has to bring its own trailing
  // comma, as the two volumes' positions do.
  auto object = [](const std::string& name, const std::string& component, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", )" + extra + R"("components": [)" + component + "]}";
  };
  // Movers wait at z 30, well away from the volumes at z 0, and are kinematic so that they stay
  // where a test puts them instead of falling.
  auto mover = [](const std::string& name, const std::string& tag, float x) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
           R"(, 1, 30], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "kinematic": true}]})";
  };
  // The labels are unique, so a recorded list shows exactly which hook fired. "Timer" is set to 2
  // s; "Unscaled" gives no time and so runs on its default, which the cases below take to be 5 s.
  std::vector<std::string> objects = {
      object("Recorder", R"({"type": "Test.HookRecorder"})"),
      object("Start", R"({"type": "EventStart", "onStartEvent": )" + recordHook("start") + "}"),
      object("Platforms", R"({"type": "StartEventPlatforms", "desktopEvents": )" + recordHook("desktop") +
                              R"(, "adnroidEvents": )" + recordHook("android") + R"(, "iosEvents": )" + recordHook("ios") + "}"),
      object("Timer", R"({"type": "EventTimer", "Timer": 2, "onTimerEnd": )" + recordHook("timer") + "}"),
      object("Unscaled", R"({"type": "EventTimerUnscaled", "onTimerEnd": )" + recordHook("unscaled") + "}"),
      object("Once", R"({"type": "EventOnes", "StartEventOnes": )" + recordHook("once") + "}"),
      object("List", R"({"type": "EventList", "selectEvent": 1, "EventsArray": [{"events": )" + recordHook("list0") +
                         R"(}, {"events": )" + recordHook("list1") + "}]}"),
      object("Manager", R"({"type": "EventMaganger", "EventsArray": [{"nameList": "A", "events": )" + recordHook("a1") +
                            R"(}, {"nameList": "B", "events": )" + recordHook("b") + R"(}, {"nameList": "A", "events": )" +
                            recordHook("a2") + "}]}"),
      object("Random", R"({"type": "EventRandom", "EventsArray": [{"events": )" + recordHook("r0") + R"(}, {"events": )" +
                           recordHook("r1") + R"(}, {"events": )" + recordHook("r2") + "}]}"),
      object("Pref", R"({"type": "EventPlayerPref", "playerPrefKey": "Test_Seen", "onSaved": )" + recordHook("saved") + "}"),
      object("Ending", R"({"type": "EndingManager", "goodEnding": )" + recordHook("good") + R"(, "badEnding": )" +
                           recordHook("bad") + "}"),
      object("Keys", R"({"type": "Event_Input", "eventArray": [{"nameMapping": "Jump", "onceEventButtonDown": true,
                         "eventButtonDown": )" + recordHook("jumpDown") + R"(, "eventButtonUp": )" + recordHook("jumpUp") +
                         R"(}, {"nameMapping": "Submit", "onceEventButtonUp": true, "eventButtonUp": )" + recordHook("submitUp") + "}]}"),
      object("Doll volume", R"({"type": "BoxCollider", "size": [2, 2, 2], "trigger": true}, {"type": "EventTriggerObject",
                                "onEnterEvent": )" + recordHook("dollIn") + R"(, "onExitEvent": )" + recordHook("dollOut") + "}",
             R"("position": [0, 1, 0], )"),
      object("Tool volume", R"({"type": "BoxCollider", "size": [2, 2, 2], "trigger": true}, {"type": "EventTriggerTool",
                                "targetTag": "Player", "onEnterEvent": )" + recordHook("playerIn") + R"(, "onExitEvent": )" +
                                recordHook("playerOut") + "}",
             R"("position": [10, 1, 0], )"),
      mover("Doll", "Untagged", 0),
      mover("Cat", "Untagged", 3),
      mover("Visitor", "Player", 6),
  };
  std::string level = R"({"objects": [)";
  for (std::size_t i = 0; i < objects.size(); ++i) level += (i ? ",\n" : "") + objects[i];
  return level + "]}";
}

// Each run loads the fixture level into an engine of its own, so no case sees another's state.
class SceneScriptingTest : public ::testing::Test {
 public:
  // The static call list outlives the engine, so it is cleared here by hand. That happens before
  // the first step, which leaves the labels fired by the level's start in the list for tests that
  // want them.
  void startLevel() {
    t.reset();
    t.emplace();
    t->writeLevelList({"Fixture"});
    t->writeData("levels/Fixture.json", fixtureLevel());
    ASSERT_TRUE((*t)->levels().readBuildList());
    ASSERT_TRUE((*t)->levels().load("Fixture"));
    HookRecorder::calls.clear();
    t->step();
  }
  void stepSeconds(float seconds) { t->stepSeconds(seconds); }
  // A time scale of 0 stops game time while real time goes on, which is what separates the two
  // kinds of timer.
  void pause() { (*t)->clock().setTimeScale(0); }
  void moveTo(const std::string& name, Vec3 p) {
    (*t)->scene().find(name)->transform().setPosition(p);
    // Steps after each move, so that entering or leaving a volume is noticed before the object
    // moves again.
    t->step(2);
  }
  // One step per key change: a press and a release fed before the same step would not be seen as
  // two separate frames.
  void press(Key k, bool down) {
    Input::current().feedKey(k, down);
    t->step();
  }

  // Optional so that startLevel can replace the engine in the middle of a test.
  std::optional<TestEngine> t;
};

TEST_F(SceneScriptingTest, LevelStartFiresTheStartHookAndTheDesktopHook) {
  startLevel();
  // The exact list also shows that the Android and iOS hooks stay silent and that nothing else in
  // the level fires by itself.
  EXPECT_EQ(HookRecorder::calls, (Calls{"start", "desktop"}));
}

TEST_F(SceneScriptingTest, APreferenceEventStoredInAnEarlierRunFiresAgainAtLevelStart) {
  startLevel();
  callByName("Pref", "EventPlayerPref", "StartEvent");
  // Written out at once, not only when the game quits.
  std::ifstream file(t->folder() / "prefs.json");
  // The file is read while the engine is still running, so the value cannot have been written by a
  // shutdown.
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("\"Test_Seen\": 1"), std::string::npos) << text.str();
  t->step();
  // Drops the "saved" recorded by the direct call above; the one expected below can then only come
  // from the level's start.
  HookRecorder::calls.clear();
  // Loads again into the same engine, not through startLevel, because a new engine would not carry
  // the stored preference over.
  ASSERT_TRUE((*t)->levels().load("Fixture"));
  t->step();
  EXPECT_EQ(HookRecorder::calls, (Calls{"start", "desktop", "saved"}));
}

TEST_F(SceneScriptingTest, TheRandomEventDrawsEveryEntryAndOnlyOneAtATime) {
  startLevel();
  (*t)->random().seed(42);
  std::set<std::string> drawn;
  // With three equally likely entries, the chance that 30 draws miss a given one is (2/3)^30,
  // about 5 in a million, and the fixed seed makes the outcome the same on each run.
  for (int i = 0; i < 30; ++i) {
    HookRecorder::calls.clear();
    callByName("Random", "EventRandom", "StartRandomEvent");
    // An ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(HookRecorder::calls.size(), 1u);
    drawn.insert(HookRecorder::calls.front());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"r0", "r1", "r2"}));
}

TEST_F(SceneScriptingTest, EachTriggerFiresItsHooks) {
  struct Case {
    const char* name;
    std::function<void(SceneScriptingTest&)> trigger;
    Calls expected;
  };
  // An empty expected list means that no hook may fire. The waiting times sit just around a
  // timer's limit, such as 1.9 and 2.1 s for the 2 s timer, so that firing too early or too late
  // is caught.
  const std::vector<Case> cases = {
      {"timer before its time", [](auto& f) { callByName("Timer", "EventTimer", "StartTimer"); f.stepSeconds(1.9f); }, {}},
      {"timer after its time", [](auto& f) { callByName("Timer", "EventTimer", "StartTimer"); f.stepSeconds(2.1f); }, {"timer"}},
      {"timer started twice fires twice",
       [](auto& f) {
         // The starts at 0 s and 1 s run side by side and are due at 2 s and 3 s; the steps reach
         // 3.5 s, so both are included.
         callByName("Timer", "EventTimer", "StartTimer");
         f.stepSeconds(1);
         callByName("Timer", "EventTimer", "StartTimer");
         f.stepSeconds(2.5f);
       },
       {"timer", "timer"}},
      {"timer's own Event", [](auto&) { callByName("Timer", "EventTimer", "Event"); }, {"timer"}},
      {"game timer stands still while the game is paused",
       [](auto& f) {
         // 3 s of stepping would be enough for the 2 s timer if game time were moving.
         f.pause();
         callByName("Timer", "EventTimer", "StartTimer");
         f.stepSeconds(3);
       },
       {}},
      {"real-time timer restarted after 3 of 5 s: not at 5 s from the first start",
       [](auto& f) {
         // The restart at 3 s moves the end to 8 s. The steps stop at 7.9 s, past the 5 s at which
         // the first start would have fired.
         callByName("Unscaled", "EventTimerUnscaled", "StartTimer");
         f.stepSeconds(3);
         callByName("Unscaled", "EventTimerUnscaled", "StartTimer");
         f.stepSeconds(4.9f);
       },
       {}},
      {"real-time timer restarted after 3 of 5 s: once, 5 s after the second start",
       [](auto& f) {
         // The steps reach 13 s, well past the new end at 8 s, so if the first start were still
         // pending, a second label would appear.
         callByName("Unscaled", "EventTimerUnscaled", "StartTimer");
         f.stepSeconds(3);
         callByName("Unscaled", "EventTimerUnscaled", "StartTimer");
         f.stepSeconds(10);
       },
       {"unscaled"}},
      {"real-time timer runs while the game is paused",
       [](auto& f) {
         f.pause();
         callByName("Unscaled", "EventTimerUnscaled", "StartTimer");
         f.stepSeconds(5.1f);
       },
       {"unscaled"}},
      {"once, called three times",
       [](auto&) {
         for (int i = 0; i < 3; ++i) callByName("Once", "EventOnes", "StartEvent");
       },
       {"once"}},
      {"list at its level-data selection", [](auto&) { callByName("List", "EventList", "StartEvent"); }, {"list1"}},
      {"list after a change of selection",
       [](auto&) {
         // Entry 0 differs from the level data's selection of 1, so "list0" proves that the change
         // took effect.
         callByName("List", "EventList", "ChangeSelectEvent", Value(0));
         callByName("List", "EventList", "StartEvent");
       },
       {"list0"}},
      {"list selection past the end and below zero",
       [](auto&) {
         // With two entries, 2 is the first index past the end. Choosing it and then starting the
         // event must be harmless and fire nothing, and the same holds for -1.
         for (int selection : {2, -1}) {
           callByName("List", "EventList", "ChangeSelectEvent", Value(selection));
           callByName("List", "EventList", "StartEvent");
         }
       },
       {}},
      {"manager fires every entry of a name, in order",
       [](auto&) { callByName("Manager", "EventMaganger", "StartEvents", Value(std::string("A"))); },
       {"a1", "a2"}},
      {"manager with an unknown name",
       [](auto&) { callByName("Manager", "EventMaganger", "StartEvents", Value(std::string("C"))); },
       {}},
      {"random switched off",
       [](auto&) {
         callByName("Random", "EventRandom", "EventRandomActive", Value(false));
         callByName("Random", "EventRandom", "StartRandomEvent");
       },
       {}},
      {"preference event", [](auto&) { callByName("Pref", "EventPlayerPref", "StartEvent"); }, {"saved"}},
      {"ending without Adele's escape", [](auto&) { callByName("Ending", "EndingManager", "ShowEnding"); }, {"bad"}},
      {"ending after Adele's escape",
       [](auto&) {
         // The escape has to be reported first: ShowEnding picks the hook by what has happened up
         // to that moment.
         callByName("Ending", "EndingManager", "AdeleRunAway");
         callByName("Ending", "EndingManager", "ShowEnding");
       },
       {"good"}},
      {"button pressed and released twice: the once-only press fires once, the release each time",
       [](auto& f) {
         // Space acts as the "Jump" button here. Its level data sets only onceEventButtonDown, so
         // the second press is silent while both releases are recorded.
         for (int i = 0; i < 2; ++i) {
           f.press(Key::Space, true);
           f.press(Key::Space, false);
         }
       },
       {"jumpDown", "jumpUp", "jumpUp"}},
      {"once-only release",
       [](auto& f) {
         // Enter acts as "Submit", which has the once-only flag on the release; its press has no
         // hook and leaves no label.
         for (int i = 0; i < 2; ++i) {
           f.press(Key::Enter, true);
           f.press(Key::Enter, false);
         }
       },
       {"submitUp"}},
      {"the doll enters and leaves its volume",
       [](auto& f) {
         // The volume reaches 1 unit to each side of (0, 1, 0), so the first move lands in its
         // centre and the second is far outside.
         f.moveTo("Doll", {0, 1, 0});
         f.moveTo("Doll", {0, 1, 30});
       },
       {"dollIn", "dollOut"}},
      {"another object in the doll's volume", [](auto& f) { f.moveTo("Cat", {0, 1, 0}); }, {}},
      {"an object tagged Player enters and leaves the tool volume",
       [](auto& f) {
         // The name is "Visitor"; it is the tag "Player", given as targetTag in the level data,
         // that lets this object set the volume off.
         f.moveTo("Visitor", {10, 1, 0});
         f.moveTo("Visitor", {10, 1, 30});
       },
       {"playerIn", "playerOut"}},
      {"an untagged object in the tool volume", [](auto& f) { f.moveTo("Cat", {10, 1, 0}); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startLevel();
    // Removes "start" and "desktop", which startLevel's step has just recorded, so the cases list
    // only what their own trigger fires.
    HookRecorder::calls.clear();
    c.trigger(*this);
    EXPECT_EQ(HookRecorder::calls, c.expected);
  }
}

}  // namespace
