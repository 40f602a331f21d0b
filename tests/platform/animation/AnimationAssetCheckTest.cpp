/*
 * Checks the validation of animation files: controllers, clips and timelines written as JSON into
 * a test engine's data folder. A table pairs broken files with the field and text of the error
 * expected, and the level manager's check of all data has to report it. Well-formed files must
 * pass that same check without an error. The last test goes through the resource loader instead,
 * where a broken file gives null and its mistakes go to the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Gives the timeline signals something to name. The checks look only at which operations exist and
// what argument they take, so the bodies can stay empty.
class CheckProbe : public Component {
 public:
  void Kill() {}
  void SetRage(bool) {}
};

// Registered while the program starts, before a test runs, so the JSON can refer to the component
// by this name. SetRage takes a bool, which is what makes the number 3 a wrong argument in the
// table and true a right one in the good timeline.
const Registration<CheckProbe> checkProbeType("Test.CheckProbe", [](auto& t) {
  t.operation("Kill", &CheckProbe::Kill);
  t.operation("SetRage", &CheckProbe::SetRage);
});

// One broken file and the error it must give.
struct BadAsset {
  const char* json;
  const char* place;    // the field of the error
  const char* message;  // part of its text
};

// Places count from 0, so states[1].name is the name of the second state. A mistake that concerns
// a whole entry is reported at the entry, as with transitions[0] when it has neither conditions
// nor an exit time. The first row is also used by the loading test at the end, which expects its
// states[0].length error; keep it first.
const BadAsset kBadAssets[] = {
    {R"({"kind": "AnimatorController", "states": [{"name": "Idle", "length": -1}]})", "states[0].length",
     "longer than 0"},
    {R"({"kind": "AnimatorController", "states": [{"name": "Idle", "lenght": 1}]})", "states[0].lenght", "unknown key"},
    {R"({"kind": "AnimatorController", "states": [{"name": "Idle", "length": 1}, {"name": "Idle", "length": 1}]})",
     "states[1].name", "a second state"},
    {R"({"kind": "AnimatorController", "states": [{"name": "Idle", "length": 1}],
         "transitions": [{"from": "Idle", "to": "Nope", "exitTime": 1}]})",
     "transitions[0].to", "no state \"Nope\""},
    {R"({"kind": "AnimatorController", "parameters": [{"name": "Speed", "type": "float"}],
         "states": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 1}],
         "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "true"}]}]})",
     "transitions[0].conditions[0].mode", "does not suit"},
    {R"({"kind": "AnimatorController", "states": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 1}],
         "transitions": [{"from": "Idle", "to": "Run"}]})",
     "transitions[0]", "needs conditions, an exit time or both"},
    {R"({"kind": "AnimatorController", "states": [{"name": "Idle", "length": 1,
         "events": [{"time": 2, "call": "Step"}]}]})",
     "states[0].events[0].time", "beyond the state's length"},
    {R"({"kind": "AnimationClip", "length": 1, "tracks": [{"path": "Hinge",
         "keys": [{"time": 0.5, "rotation": [0, 0, 0]}, {"time": 0.5, "rotation": [0, 90, 0]}]}]})",
     "tracks[0].keys[1].time", "increasing time order"},
    {R"({"kind": "AnimationClip", "length": 1, "tracks": [{"keys": [{"time": 0, "rotation": [0, 0]}]}]})",
     "tracks[0].keys[0].rotation", "Euler degrees"},
    {R"({"kind": "AnimationClip", "length": 1, "tracks": [{"keys": [{"time": 2, "position": [0, 0, 0]}]}]})", "tracks",
     "beyond the clip's length"},
    {R"({"kind": "Timeline", "tracks": [{"name": "M", "type": "signal", "component": "Nope", "signals": []}]})",
     "tracks[0].component", "unknown component type \"Nope\""},
    {R"({"kind": "Timeline", "tracks": [{"name": "M", "type": "signal", "component": "Test.CheckProbe",
         "signals": [{"time": 1, "call": "Dance"}]}]})",
     "tracks[0].signals[0].call", "Test.CheckProbe has no operation \"Dance\""},
    {R"({"kind": "Timeline", "tracks": [{"name": "M", "type": "signal", "component": "Test.CheckProbe",
         "signals": [{"time": 1, "call": "SetRage", "arg": 3}]}]})",
     "tracks[0].signals[0].arg", "takes bool"},
    {R"({"kind": "Timeline", "tracks": [{"name": "V", "type": "audio", "sounds": [{"time": 1, "clip": "Sounds/Nope"}]}]})",
     "tracks[0].sounds[0].clip", "AudioClip \"Sounds/Nope\": no .ogg or .wav file"},
    {R"({"kind": "Timeline", "duration": 1, "tracks": [{"name": "L", "type": "activation", "spans": [{"start": 0, "end": 3}]}]})",
     "duration", "beyond the duration"},
    {R"({"kind": "Timeline", "tracks": [{"name": "L", "type": "activation", "spans": [{"start": 2, "end": 1}]}]})",
     "tracks[0].spans[0].end", "cannot end before it starts"},
    {R"({"kind": "Timeline", "tracks": [{"name": "L", "type": "dance"}]})", "tracks[0].type", "expected \"transform\""},
    {R"({"kind": "AnimatorController", "states": [{"name": "Walk", "clip": "Anim/Nope"}]})", "states[0].clip",
     "AnimationClip \"Anim/Nope\""},
    {R"({"kind": "AnimatorController", "states": [{"name": "Walk", "length": 1}, {"name": "Run"}]})", "states[1].length",
     "missing"},
    // A value of the wrong type is quoted by its kind, never dumped whole.
    {R"({"kind": "AnimationClip", "length": [[[[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]]]]})", "length",
     "got an array"},
};

TEST(AnimationAssetCheck, EveryMistakeIsReportedWithItsFileAndPlace) {
  for (const BadAsset& bad : kBadAssets) {
    // A new engine for each row, because the rows all write the same file name and an earlier one
    // must not answer for a later one.
    TestEngine t;
    t.writeData("resources/Anim/Bad.json", bad.json);
    // Nothing loads or refers to the file: the check finds it in the resources folder by itself.
    std::vector<LoadError> errors = t->levels().checkAll();
    // One matching error is enough, as a mistake may bring others with it. The file is compared by
    // its ending because the data folder's own path stands before it, the field must be equal and
    // the message need only contain the text.
    bool found = false;
    for (const LoadError& e : errors)
      found |= e.file.ends_with("resources/Anim/Bad.json") && e.field == bad.place && e.message.find(bad.message) != std::string::npos;
    // Put together for the failure message, so that a changed wording can be told from an error
    // that is not reported at all.
    std::string all;
    for (const LoadError& e : errors) all += e.text() + "\n";
    EXPECT_TRUE(found) << bad.json << "\nreported:\n" << all;
  }
}

TEST(AnimationAssetCheck, GoodAssetsPass) {
  TestEngine t;
  // Uses the short forms a controller may have: a trigger condition without a mode, "any" as the
  // source of a transition, and a transition with an exit time but no conditions.
  t.writeData("resources/Anim/Controller.json", R"({"kind": "AnimatorController",
    "parameters": [{"name": "Hit", "type": "trigger"}],
    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Hit", "length": 0.5}],
    "transitions": [{"from": "any", "to": "Hit", "conditions": [{"parameter": "Hit"}]}, {"from": "Hit", "to": "Idle", "exitTime": 1}]})");
  // A timeline key may set the position or the rotation alone. Its rotation here has four numbers,
  // where the clips in the table above take three Euler degrees.
  t.writeData("resources/Anim/Timeline.json", R"({"kind": "Timeline", "tracks": [
    {"name": "M", "type": "signal", "component": "Test.CheckProbe", "signals": [{"time": 1, "call": "SetRage", "arg": true}]},
    {"name": "P", "type": "transform", "space": "local", "interpolation": "smooth",
     "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 2, "rotation": [0, 0, 0, 1]}]}]})");
  std::vector<LoadError> errors = t->levels().checkAll();
  // Adds one failure for each error instead of comparing a count, so the output names them all.
  for (const LoadError& e : errors) ADD_FAILURE() << e.text();
}

TEST(AnimationAssetCheck, BrokenAssetLoadsAsNullWithItsMistakesLogged) {
  TestEngine t;
  t.writeData("resources/Anim/Bad.json", kBadAssets[0].json);
  EXPECT_EQ(engine().resources().load<AnimatorController>("Anim/Bad"), nullptr);
  // The second request must give null again without reading the file anew; the count of log lines
  // below would otherwise be 2.
  EXPECT_EQ(engine().resources().load<AnimatorController>("Anim/Bad"), nullptr);
  int lines = 0;
  for (auto& line : t->log().lines())
    lines += line.level == LogLevel::Error && line.text.find("Bad.json, field \"states[0].length\"") != std::string::npos;
  EXPECT_EQ(lines, 1);  // parsed once
  // The earlier failure was for a controller. Asked for as a timeline, the same file is judged
  // again and fails on its kind, which gives a new line in the log.
  EXPECT_EQ(engine().resources().load<TimelineAsset>("Anim/Bad"), nullptr);
  EXPECT_TRUE(t->log().contains(t.dataRoot().string() + "/resources/Anim/Bad.json, field \"kind\": expected \"Timeline\", got \"AnimatorController\""));
}

}  // namespace
