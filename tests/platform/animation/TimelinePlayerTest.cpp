/*
 * Plays timelines on a test engine in fixed frames and checks cue order, time, poses and stop
 * notices. The fixture binds the player on one object to a second object that carries a probe
 * component. Signal tracks call the probe by its registered name, and the probe writes down the
 * frame of the call, so a test compares a list of strings with the frames it expects. Assets are
 * written as JSON into the engine's data folder before they are loaded, and a level test at the
 * end goes through level data instead of the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so cue times fall inside known frames

// The component the test timelines call back: it notes each call with the frame it came in.
class CueProbe : public Component {
 public:
  // Entries look like "b@3": the cue's argument, then the engine's frame count at the moment of
  // the call.
  std::vector<std::string> calls;
  // Not owned. It has to be set before a StopTimeline or ReplaceTimeline cue fires, because both
  // call through it.
  TimelinePlayer* player = nullptr;
  // What ReplaceTimeline hands to the player. It is loaded beforehand, so the call back itself
  // does no loading.
  std::shared_ptr<TimelineAsset> replacement;

  void Mark(std::string_view what) { calls.push_back(std::string(what) + "@" + std::to_string(engine().clock().frameCount())); }
  void StopTimeline() {
    Mark("stop");
    player->stop();
  }
  void ReplaceTimeline() {
    Mark("replace");
    player->play(replacement);
  }
};

// The names given here are the ones the JSON below uses for "component" and "call", so renaming
// one means changing both. As a namespace-scope constant it registers the type at program start,
// before any test asks for it.
const Registration<CueProbe> cueProbeType("Test.CueProbe", [](auto& t) {
  t.operation("Mark", &CueProbe::Mark);
  t.operation("StopTimeline", &CueProbe::StopTimeline);
  t.operation("ReplaceTimeline", &CueProbe::ReplaceTimeline);
});

// The walk covers 8 units in 1 s, so x is 8 times the timeline's time at any point. The signals
// are listed out of time order on purpose: c, a, b, d in the file must still fire as a, b, c, d.
const char* kSearch = R"({
  "kind": "Timeline", "duration": 1,
  "tracks": [
    {"name": "Walk", "type": "transform", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [8, 0, 0]}]},
    {"name": "Calls", "type": "signal", "component": "Test.CueProbe",
     "signals": [{"time": 0.55, "call": "Mark", "arg": "c"}, {"time": 0, "call": "Mark", "arg": "a"},
                 {"time": 0.3, "call": "Mark", "arg": "b"}, {"time": 1, "call": "Mark", "arg": "d"}]}]})";

// "%s" is the call that ends the timeline from inside. One cue lies before it, one at the same
// time but later in the list, and one after it, so the tests can tell exactly where the run is cut
// off.
const char* kSelfStopping = R"({
  "kind": "Timeline", "duration": 2,
  "tracks": [{"name": "Calls", "type": "signal", "component": "Test.CueProbe",
              "signals": [{"time": 0.2, "call": "Mark", "arg": "a"}, {"time": 0.3, "call": "%s"},
                          {"time": 0.3, "call": "Mark", "arg": "same time"}, {"time": 0.4, "call": "Mark", "arg": "later"}]}]})";

const char* kOther = R"({
  "kind": "Timeline", "duration": 1,
  "tracks": [{"name": "Calls", "type": "signal", "component": "Test.CueProbe",
              "signals": [{"time": 0, "call": "Mark", "arg": "other"}]}]})";

// Fills in the first "%s". The pattern must contain one: otherwise find gives npos and replace
// throws std::out_of_range.
std::string withCall(const char* pattern, const char* call) {
  std::string text = pattern;
  text.replace(text.find("%s"), 2, call);
  return text;
}

class TimelinePlayerTest : public ::testing::Test {
 protected:
  // The assets are written first because the load further down reads them. Both tracks of Search
  // are bound to the same object, so one object shows the movement as well as the calls.
  void SetUp() override {
    t.writeData("resources/Timelines/Search.json", kSearch);
    t.writeData("resources/Timelines/Other.json", kOther);
    maniac = &t->scene().createObject("Maniac");
    probe = &maniac->addComponent<CueProbe>();
    director = &t->scene().createObject("Director");
    player = &director->addComponent<TimelinePlayer>();
    probe->player = player;
    player->timeline = engine().resources().load<TimelineAsset>("Timelines/Search");
    ASSERT_NE(player->timeline, nullptr);
    player->bind("Walk", maniac);
    player->bind("Calls", maniac);
    // Counts the stop notices over the whole test, so a test with several runs sees their sum.
    player->stopped.subscribe([this](TimelinePlayer&) { ++stops; });
  }
  void frames(int n) { t.step(n, kFrame); }
  // Writes the text under the given name and loads it at once; the result is null if the load
  // failed.
  std::shared_ptr<TimelineAsset> load(const std::string& name, const std::string& text) {
    t.writeData("resources/Timelines/" + name + ".json", text);
    return engine().resources().load<TimelineAsset>("Timelines/" + name);
  }

  TestEngine t;
  SceneObject* maniac = nullptr;
  CueProbe* probe = nullptr;
  SceneObject* director = nullptr;
  TimelinePlayer* player = nullptr;
  int stops = 0;
};

// Runs the same timeline three times on one player, which also shows that a finished timeline can
// be started again from its beginning.
TEST_F(TimelinePlayerTest, CallBacksFireOnceInTimeOrderOnTheFramesThatReachThem) {
  struct Case {
    float rootSpeed;
    std::vector<std::string> calls;
  };
  // Frame n covers (n-1, n] x 0.125 s x speed of the timeline; the first frame also its start.
  const Case cases[] = {{1, {"a@1", "b@3", "c@5", "d@8"}},
                        {2, {"a@1", "b@2", "c@3", "d@4"}},
                        {8, {"a@1", "b@1", "c@1", "d@1"}}};
  for (const Case& c : cases) {
    probe->calls.clear();
    // The engine's frame count runs on from one case to the next, so it is subtracted from the
    // recorded frames. In the second case a call recorded at frame 12 becomes "b@2", since ten
    // frames went before.
    const std::uint64_t before = t->clock().frameCount();
    player->play();
    // Set after play(), because a timeline that is newly started begins at root speed 1 and an
    // earlier setting would not be relied on here.
    player->setSpeed(c.rootSpeed);
    // At speed 1 the end comes on frame 8. The two extra frames would show a cue that fired a
    // second time.
    frames(10);
    std::vector<std::string> relative;
    for (const std::string& call : probe->calls) {
      auto at = call.find('@');
      relative.push_back(call.substr(0, at + 1) + std::to_string(std::stoull(call.substr(at + 1)) - before));
    }
    EXPECT_EQ(relative, c.calls) << "root speed " << c.rootSpeed;
    EXPECT_EQ(player->state(), TimelineState::Stopped);
  }
  EXPECT_EQ(stops, 3);
}

// Four frames make 0.5 s and x = 4; eight reach the end at x = 8. The object keeps that last pose
// after the stop, and further frames raise no second notice.
TEST_F(TimelinePlayerTest, ReachingTheEndStopsWithThePoseAtTheEnd) {
  player->play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->duration(), 1.0);
  frames(4);
  EXPECT_DOUBLE_EQ(player->time(), 0.5);
  EXPECT_NEAR(maniac->transform().position().x, 4.0f, 1e-5f);
  frames(4);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(maniac->transform().position().x, 8.0f, 1e-5f);
  EXPECT_EQ(stops, 1);
  frames(2);
  EXPECT_EQ(stops, 1);
}

// Three frames make 0.375 s, which puts x at 3. Stopping takes the time back to 0 but not the
// object, and stopping a stopped player raises neither the event nor the hook again.
TEST_F(TimelinePlayerTest, StopLeavesBoundObjectsWhereTheyStandAndRaisesStoppedOnce) {
  int hooked = 0;
  player->onStopped.addListener([&](const HookArg&) { ++hooked; });
  player->play();
  frames(3);
  player->stop();
  EXPECT_EQ(player->state(), TimelineState::Stopped);
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  frames(3);
  EXPECT_NEAR(maniac->transform().position().x, 3.0f, 1e-5f);
  player->stop();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(hooked, 1);
}

// Two frames reach 0.25 s, where cue a has fired but b, at 0.3 s, has not. The four paused frames
// would carry the time well past b; after resuming, the next frame ends at 0.375 s and fires it.
TEST_F(TimelinePlayerTest, PauseHoldsTimeAndCuesUntilResumed) {
  player->play();
  frames(2);
  player->pause();
  EXPECT_EQ(player->state(), TimelineState::Paused);
  EXPECT_FALSE(player->isPlaying());
  frames(4);
  EXPECT_DOUBLE_EQ(player->time(), 0.25);
  EXPECT_EQ(probe->calls.size(), 1u);
  player->play();  // resumes
  frames(1);
  EXPECT_DOUBLE_EQ(player->time(), 0.375);
  EXPECT_EQ(probe->calls.size(), 2u);
  EXPECT_EQ(stops, 0);
}

// The stop at 0.3 s falls in the middle of a frame that reaches 0.5 s. The cues still due in that
// frame, even the one at the same time, must be dropped, and the player must not write the frame's
// end time over the 0 that stop() left.
TEST_F(TimelinePlayerTest, CallBackMayStopItsOwnTimeline) {
  player->timeline = load("SelfStop", withCall(kSelfStopping, "StopTimeline"));
  ASSERT_NE(player->timeline, nullptr);
  player->play();
  player->setSpeed(4);  // the first frame covers 0 to 0.5 s
  frames(3);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"a@1", "stop@1"}));
  EXPECT_EQ(player->state(), TimelineState::Stopped);
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  EXPECT_EQ(stops, 1);
}

// Replacing counts as one stop of the old timeline, while the player goes on playing. The rest of
// the old cues are dropped, although the frame would have reached them.
TEST_F(TimelinePlayerTest, CallBackMayReplaceItsOwnTimeline) {
  probe->replacement = engine().resources().load<TimelineAsset>("Timelines/Other");
  player->timeline = load("SelfReplace", withCall(kSelfStopping, "ReplaceTimeline"));
  player->play();
  player->setSpeed(4);
  frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"a@1", "replace@1"}));
  EXPECT_EQ(player->timeline, probe->replacement);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(stops, 1);
  // The new timeline's cue at time 0 waits for the next frame; it does not run inside the frame
  // that made the switch.
  frames(1);
  EXPECT_EQ(probe->calls.back(), "other@2");
  EXPECT_FLOAT_EQ(player->speed(), 1.0f);  // a new timeline starts at root speed 1
}

// Setting the time poses the object at once, even on a player that is not playing: 0.75 s gives x
// = 6. Playing goes on from there, so two frames reach 1 s and fire d alone, while a, b and c are
// passed over.
TEST_F(TimelinePlayerTest, SetTimeJumpsWithoutRunningTheCuesInBetween) {
  player->setTime(0.75);
  EXPECT_NEAR(maniac->transform().position().x, 6.0f, 1e-5f);
  player->play();
  frames(2);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"d@2"}));
}

TEST_F(TimelinePlayerTest, ActivationAndAnimationTracksActOnTheirObjects) {
  t.writeData("resources/Anim/Body.json", R"({"kind": "AnimatorController",
    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Walk", "length": 1, "loop": true}]})");
  SceneObject& lamp = t->scene().createObject("Lamp");
  Animator& body = maniac->addComponent<Animator>();
  body.setController(engine().resources().load<AnimatorController>("Anim/Body"));
  auto timeline = load("Scene", R"({"kind": "Timeline", "duration": 2, "tracks": [
    {"name": "Lamp", "type": "activation", "spans": [{"start": 0.25, "end": 0.5}]},
    {"name": "Body", "type": "animation", "states": [{"time": 0.25, "state": "Walk", "normalizedTime": 0.5}]}]})");
  ASSERT_NE(timeline, nullptr);
  // Drops the bindings made in SetUp, whose tracks this timeline does not have.
  player->bindings.clear();
  player->bind("Lamp", &lamp);
  player->bind("Body", maniac);
  player->play(timeline);
  // The lamp is switched off by play() itself, before a frame has run, because time 0 lies outside
  // its span.
  EXPECT_FALSE(lamp.activeSelf());
  frames(2);
  EXPECT_TRUE(lamp.activeSelf());
  EXPECT_TRUE(body.isInState("Walk"));
  // The state starts at 0.5 and, as animators advance after timelines, moves on in the same frame.
  EXPECT_FLOAT_EQ(body.currentStateInfo().normalizedTime, 0.625f);
  frames(2);
  EXPECT_TRUE(lamp.activeSelf());  // a span includes its end
  frames(1);
  EXPECT_FALSE(lamp.activeSelf());
}

// The sound is due at 0.25 s, the end of the second frame. Pause, resume and stop of the player
// are passed on to the source at once, with no frame in between.
TEST_F(TimelinePlayerTest, AudioTrackPlaysOnTheBoundSourceAndStopsWithTheTimeline) {
  std::filesystem::create_directories(t.dataRoot() / "resources/Sounds");
  std::filesystem::copy_file(std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "tests/data/tone_mono.wav",
                             t.dataRoot() / "resources/Sounds/Knock.wav");
  AudioSource& voice = maniac->addComponent<AudioSource>();
  auto timeline = load("Knock", R"({"kind": "Timeline", "duration": 2, "tracks": [
    {"name": "Voice", "type": "audio", "sounds": [{"time": 0.25, "clip": "Sounds/Knock", "volume": 0.5}]}]})");
  ASSERT_NE(timeline, nullptr);
  player->bind("Voice", maniac);
  player->play(timeline);
  frames(1);
  EXPECT_FALSE(voice.isPlaying());
  frames(1);
  ASSERT_TRUE(voice.isPlaying());
  EXPECT_EQ(voice.clip->name(), "Knock");
  EXPECT_FLOAT_EQ(voice.volume, 0.5f);
  player->pause();
  EXPECT_TRUE(voice.isPaused());
  player->resume();
  EXPECT_TRUE(voice.isPlaying());
  player->stop();
  EXPECT_FALSE(voice.isPlaying());
}

// A track without an object and a binding without a track are both logged, and neither keeps the
// rest from playing: x stays 0 without the walk, but the signal track still fires its first cue.
TEST_F(TimelinePlayerTest, UnboundTracksAreLoggedAndLeftOut) {
  player->bindings.clear();
  player->bind("Calls", maniac);
  player->bind("Ghost", maniac);
  player->play();
  frames(2);
  EXPECT_TRUE(t->log().contains("TimelinePlayer on Director: track \"Walk\" of Timelines/Search is not bound to an object"));
  EXPECT_TRUE(t->log().contains("TimelinePlayer on Director: binds \"Ghost\", which Timelines/Search has no track of"));
  EXPECT_EQ(maniac->transform().position().x, 0.0f);
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST(TimelineLevelData, BindingsAndTimelineComeFromLevelData) {
  TestEngine t;
  t.writeData("resources/Timelines/Search.json", kSearch);
  t.writeLevelList({"Test"});
  t.writeData("levels/Test.json", R"({"objects": [
    {"name": "Maniac", "components": [{"type": "Test.CueProbe"}]},
    {"name": "Director", "components": [{"type": "TimelinePlayer", "timeline": "Timelines/Search", "playOnStart": true,
      "bindings": [{"track": "Walk", "target": "Maniac"}, {"track": "Calls", "target": "Maniac"}]}]}]})");
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Test"));
  // Four frames make 0.5 s, so playOnStart must have begun in time for the first of them to count:
  // x is 4, and a and b have fired while c, at 0.55 s, is still to come.
  t.step(4, kFrame);
  EXPECT_NEAR(t->scene().find("Maniac")->transform().position().x, 4.0f, 1e-5f);
  EXPECT_EQ(t->scene().find("Maniac")->getComponent<CueProbe>()->calls.size(), 2u);
}

}  // namespace
