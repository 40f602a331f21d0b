/*
 * Checks how a walk given as way-points turns into timed position and rotation keys, and how
 * mistakes in one are reported. Some tests load a timeline from JSON, others hand way-points
 * straight to the conversion, and both then sample the resulting track at chosen times. The last
 * test runs a table of faulty tracks through the check of all data and looks for the file, the
 * place and the message in the errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/TimelineAsset.h"
#include "platform/animation/WaypointPath.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// The track is given as a JSON object and becomes the timeline's first track. No duration is
// written, so the timeline has to take it from the track.
std::shared_ptr<TimelineAsset> loadWalk(TestEngine& t, const std::string& track) {
  t.writeData("resources/Timelines/Walk.json", R"({"kind": "Timeline", "tracks": [)" + track + "]}");
  return engine().resources().load<TimelineAsset>("Timelines/Walk");
}

// Heading in degrees, from -180 to 180: 0 looks along +z, 90 along +x and -90 along -x. Height
// plays no part in it.
float yawOf(Quat q) {
  Vec3 f = q * Vec3::forward();
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

// A way-point's own speed holds for the leg that leads to it, which is why the last leg runs at 3
// and not at the track's 2.
TEST(WaypointPath, LegsTakeDistanceOverSpeedAndWaitsHoldThePlace) {
  TestEngine t;
  auto walk = loadWalk(t, R"({"name": "M", "type": "transform", "speed": 2,
    "waypoints": [{"position": [0, 0, 0], "wait": 1}, {"position": [0, 0, 4], "wait": 3}, {"position": [6, 0, 4], "speed": 3}]})");
  ASSERT_NE(walk, nullptr);
  const PoseTrack& path = walk->tracks()[0].path;
  // 1 s wait, 4 m at 2 m/s, 3 s wait, 6 m at 3 m/s.
  EXPECT_FLOAT_EQ(walk->duration(), 1 + 2 + 3 + 2);
  struct At { float time; Vec3 position; };
  // The walker leaves at 1 s, arrives at 3 s, waits until 6 s and arrives again at 8 s. So 2 s and
  // 7 s are the middles of the two legs, and 9 s lies past the end, where the last place is held.
  for (const At& at : std::vector<At>{{0.5f, {0, 0, 0}}, {2, {0, 0, 2}}, {3, {0, 0, 4}}, {5.5f, {0, 0, 4}}, {7, {3, 0, 4}}, {9, {6, 0, 4}}}) {
    Vec3 p = *path.positionAt(at.time);
    EXPECT_NEAR(distance(p, at.position), 0, 1e-4f) << "at " << at.time << " s";
  }
}

// The legs end at 4 s, 9 s and 13 s, with a wait from 4 s to 6 s. The climb has no direction on
// the ground, so at 8 s the walker still has the -90 it turned to while waiting; the leg along +x
// then turns it to 90.
TEST(WaypointPath, WalkerFacesAlongEachLegAndTurnsToAFacingDuringItsWait) {
  std::vector<Waypoint> points{{.position = {0, 0, 0}},
                               {.position = {0, 0, 4}, .speed = 1, .wait = 2, .facing = -90},
                               {.position = {0, 3, 4}, .speed = 1},  // straight up: a ladder
                               {.position = {4, 3, 4}, .speed = 1}};
  PoseTrack path;
  WaypointPath::toKeys(points, path);
  struct At { float time; float yaw; };
  for (const At& at : std::vector<At>{{0, 0}, {3.9f, 0}, {4.0f + WaypointPath::kTurnSeconds, -90}, {5.9f, -90},
                                      {8, -90}, {9.0f + WaypointPath::kTurnSeconds, 90}, {12, 90}}) {
    EXPECT_NEAR(yawOf(*path.rotationAt(at.time)), at.yaw, 0.05f) << "at " << at.time << " s";
  }
  EXPECT_FLOAT_EQ(path.endTime(), 4 + 2 + 3 + 4);
}

// Each leg lasts 0.2 s, so the second runs from 0.2 s to 0.4 s and its turn must be done by 0.3 s.
TEST(WaypointPath, ShortLegsTurnWithinTheirFirstHalf) {
  std::vector<Waypoint> points{{.position = {0, 0, 0}}, {.position = {0, 0, 0.2f}, .speed = 1}, {.position = {0.2f, 0, 0.2f}, .speed = 1}};
  PoseTrack path;
  WaypointPath::toKeys(points, path);
  EXPECT_NEAR(yawOf(*path.rotationAt(0.3f)), 90, 0.05f);
  // Key times must strictly rise; a turn that ran into the next key would break that.
  for (std::size_t i = 1; i < path.rotations.size(); ++i) EXPECT_GT(path.rotations[i].time, path.rotations[i - 1].time);
}

// One faulty track: the JSON members that follow its name and type, the path inside the file that
// the error must name, and a piece of its message.
struct BadWalk {
  const char* track;
  const char* place;
  const char* message;
};

// Each row has one mistake in an otherwise usable track. A new rule for way-points gets its row
// here.
const BadWalk kBadWalks[] = {
    {R"("waypoints": [{"position": [0, 0, 0]}, {"position": [1, 0, 0]}])", "tracks[0].waypoints[1]", "no \"speed\" here nor on the track"},
    {R"("speed": 0, "waypoints": [{"position": [0, 0, 0]}, {"position": [1, 0, 0]}])", "tracks[0].speed", "a speed is a positive number"},
    {R"("waypoints": [{"position": [0, 0, 0]}, {"position": [1, 0, 0], "speed": -2}])", "tracks[0].waypoints[1].speed", "a speed is a positive number"},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0]}])", "tracks[0].waypoints", "at least two way-points"},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0]}, {"position": [0, 0, 0]}])", "tracks[0].waypoints[1].position", "the same place"},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0]}, {"position": [1, 0, 0], "facing": 30}])", "tracks[0].waypoints[1].facing", "give this way-point a \"wait\""},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0]}, {"position": [1, 0, 0], "wait": -1}])", "tracks[0].waypoints[1].wait", "cannot be negative"},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0], "speed": 2}, {"position": [1, 0, 0]}])", "tracks[0].waypoints[0].speed", "would be unused"},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0]}, {"place": [1, 0, 0]}])", "tracks[0].waypoints[1]", "position"},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0]}, {"position": [1, 0, 0]}], "keys": [{"time": 0, "position": [0, 0, 0]}])", "tracks[0]", "keys"},
    {R"("speed": 1, "waypoints": [{"position": [0, 0, 0]}, {"position": [1, 0, 0]}], "interpolation": "wobbly")", "tracks[0].interpolation", "expected \"linear\" or \"smooth\""},
    {R"("speed": 1, "waypoints": 3)", "tracks[0].waypoints", "expected"},
};

TEST(WaypointPath, EveryMistakeIsReportedWithItsFileAndPlace) {
  for (const BadWalk& bad : kBadWalks) {
    // A fresh engine for each row, so an error cannot be left over from the row before.
    TestEngine t;
    t.writeData("resources/Timelines/Bad.json",
                std::string(R"({"kind": "Timeline", "tracks": [{"name": "M", "type": "transform", )") + bad.track + "}]}");
    std::vector<LoadError> errors = t->levels().checkAll();
    bool found = false;
    for (const LoadError& e : errors) {
      const std::string text = e.text();
      // All three pieces must stand in the same error; pieces spread over two errors do not count.
      found = found || (text.find("Timelines/Bad.json") != std::string::npos && text.find(bad.place) != std::string::npos &&
                        text.find(bad.message) != std::string::npos);
    }
    // Collected for the failure message, so that a changed wording can be read off the test
    // output.
    std::string all;
    for (const LoadError& e : errors) all += e.text() + "\n";
    EXPECT_TRUE(found) << bad.track << "\nwanted " << bad.place << ": " << bad.message << "\ngot:\n" << all;
  }
}

}  // namespace
