/*
 * Loads room shells from level data and probes the result from outside: rays measure where walls
 * stand and where openings let through, walking capsules and path queries test the doorway, and
 * log lines show how bad values are reported. The fixture copies the door's files into the
 * engine's data folder, and load() writes a level there, loads it and steps once before a test
 * probes it. The last test skips load() and sets up a shell in code, because it needs a value that
 * JSON numbers cannot express.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/data/LevelManager.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/RoomShell.h"
#include "support/PlayerBody.h"
#include "support/ScenePath.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// Two 4 x 4 rooms side by side, wall to wall (0.15 thick), joined by a doorway z -1..0.2 in
// the shared walls; the west room has a window (sill 1) in its north wall; a closed room
// stands apart to the south.
constexpr const char* kRooms = R"({"objects": [
  {"name": "Navigation", "components": [{"type": "NavMeshSettings", "agentRadius": 0.4}]},
  {"name": "West", "position": [0, 0, 0], "components": [{"type": "RoomShell", "size": [4, 3, 4],
   "floorTag": "Wood", "openings": [
     {"wall": "East", "offset": 1, "width": 1.2, "height": 2.4},
     {"wall": "North", "offset": 1.5, "width": 1, "height": 1, "sill": 1}]}]},
  {"name": "East", "position": [4.3, 0, 0], "components": [{"type": "RoomShell", "size": [4, 3, 4],
   "openings": [{"wall": "West", "offset": 1, "width": 1.2, "height": 2.4}]}]},
  {"name": "Closed", "position": [0, 0, -10], "components": [{"type": "RoomShell", "size": [3, 3, 3]}]}
]})";
// The game's door in that doorway, between the two walls.
constexpr const char* kDoor =
    R"({"template": "Objects/Door", "name": "Door", "position": [2.15, 0, -0.9], "rotation": [0, -90, 0]})";

// The last ']' in the text closes the "objects" array, so inserting in front of it makes the door
// the last object; the leading comma separates it from the closed room.
std::string withDoor() {
  std::string level = kRooms;
  return level.insert(level.rfind(']'), std::string(",\n  ") + kDoor + "\n");
}

class RoomShellTest : public ::testing::Test {
 protected:
  RoomShellTest() {
    // The game's own door, with what it loads.
    for (const char* file : {"templates/Objects/Door.json", "resources/Materials/Objects.json",
                             "resources/Animations/Objects/Door_Open.json", "resources/Sounds/Objects/door_open.ogg",
                             "resources/Sounds/Objects/door_close.ogg", "resources/Sounds/Objects/locked.ogg",
                             "resources/Sounds/Objects/unlock.ogg", "resources/Textures/House/Planks_albedo.png",
                             "resources/Textures/House/Planks_normal.png",
                             "resources/Textures/House/Planks_roughness.png"}) {
      // copy_file does not create missing folders, so the parent folder has to exist first.
      fs::create_directories((t.dataRoot() / file).parent_path());
      fs::copy_file(fs::path(GRIMHOLD_SOURCE_DIR) / "data" / file, t.dataRoot() / file);
    }
  }
  void load(const std::string& level) {
    t.writeLevelList({"Rooms"});
    t.writeData("levels/Rooms.json", level);
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Rooms"));
    t.step();
  }
  // A miss within 50 units comes back as INFINITY, which lets the tests tell an opening from a
  // wall by the distance alone.
  float hitDistance(Vec3 origin, Vec3 direction) {
    auto hit = t->system<PhysicsWorld>().raycast(origin, direction, 50);
    return hit ? hit->distance : INFINITY;
  }
  TestEngine t;
};

TEST_F(RoomShellTest, WallsStopRaysExceptThroughTheirOpenings) {
  load(kRooms);
  struct Case {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float distance;  // to the first wall hit
  };
  // Distances follow from the inner faces. The west room is 4 wide around 0, so its walls stand at
  // -2 and 2; the east room is centred on 4.3, so its far wall is at 6.3. Offsets count from the
  // wall's low end: the window's 1.5 gives x -0.5..0.5, and its sill and height give y 1..2, so a
  // ray at 1.5 leaves and one at 0.5 hits.
  const Case cases[] = {
      {"through the doorway to the far room's east wall", {0, 1, -0.4f}, {1, 0, 0}, 6.3f},
      {"beside the doorway", {0, 1, 0.5f}, {1, 0, 0}, 2},
      {"above the doorway", {0, 2.6f, -0.4f}, {1, 0, 0}, 2},
      {"out of the window", {0, 1.5f, 0}, {0, 0, 1}, INFINITY},
      {"under the window's sill", {0, 0.5f, 0}, {0, 0, 1}, 2},
      {"west wall, whole", {0, 1, 0}, {-1, 0, 0}, 2},
      {"south wall, whole", {0, 1, 0}, {0, 0, -1}, 2},
      {"up to the ceiling", {0, 1, 0}, {0, 1, 0}, 2},
      {"down to the floor", {0, 1, 0}, {0, -1, 0}, 1},
      {"corner, diagonally", {0, 1, 0}, {1, 0, 1}, 2 * std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    const float d = hitDistance(c.origin, c.direction);
    // An expected miss is checked with isinf, because infinity minus infinity is NaN and cannot be
    // held against a tolerance.
    if (std::isinf(c.distance)) EXPECT_TRUE(std::isinf(d)) << c.what << ": hit at " << d;
    else EXPECT_NEAR(d, c.distance, 0.02f) << c.what;
  }
  EXPECT_EQ(testing_support::requireObject(t->scene(), "West/Shell/Floor").tag, "Wood");
}

TEST_F(RoomShellTest, TheBodyWalksThroughTheDoorFrameButNotThroughAWall) {
  load(withDoor());
  // The frame stands in the doorway (z -1..0.2), between the two walls.
  for (const char* post : {"Door/Post_Left", "Door/Post_Right"}) {
    // The shared walls span x 2..2.3, 0.15 for each room, so a post in the middle of them stands
    // at 2.15.
    const Vec3 p = testing_support::requireObject(t->scene(), post).transform().position();
    EXPECT_GT(p.z, -1) << post;
    EXPECT_LT(p.z, 0.2f) << post;
    EXPECT_NEAR(p.x, 2.15f, 0.01f) << post;
  }
  testing_support::requireObject(t->scene(), "Door/Leaf").setActive(false);  // wide open
  SceneObject& body = testing_support::capsuleBody(t->scene(), "Walker", {0, 0.05f, -0.4f});
  SceneObject& blocked = testing_support::capsuleBody(t->scene(), "Blocked", {0, 0.05f, 1.2f});
  // 200 moves of 0.03 add up to 6 units, enough to carry an unhindered body past the east room's
  // centre at 4.3. The small downward part keeps both bodies on the floor. The second one walks at
  // z 1.2, outside the doorway, and has to stop a body radius before the wall face at 2.
  for (int i = 0; i < 200; ++i) {
    body.getComponent<CharacterCapsule>()->move({0.03f, -0.02f, 0});
    blocked.getComponent<CharacterCapsule>()->move({0.03f, -0.02f, 0});
  }
  EXPECT_GT(body.transform().position().x, 4.3f);
  EXPECT_LT(blocked.transform().position().x, 2 - testing_support::kBodyRadius + 0.05f);
  // Equal heights show that the walker is not left standing on some part of the frame.
  EXPECT_NEAR(body.transform().position().y, blocked.transform().position().y, 0.01f);
}

TEST_F(RoomShellTest, TheNavigationMeshJoinsRoomsThroughTheDoorOnly) {
  load(withDoor());
  NavigationWorld& navigation = t->system<NavigationWorld>();
  ASSERT_TRUE(navigation.hasMesh());
  // Both ends lie at z 1, so the straight line between them runs into the wall and the path has to
  // bend to the doorway.
  const NavPath through = navigation.findPath({-1, 0, 1}, {5.5f, 0, 1});
  EXPECT_EQ(through.status, PathStatus::Complete);
  bool crossedInTheDoorway = false;
  for (std::size_t i = 1; i < through.corners.size(); ++i) {
    const Vec3 a = through.corners[i - 1], b = through.corners[i];
    // A positive product means both corners lie on the same side of the plane x 2.15, so that
    // segment does not cross it. For a crossing one, z is interpolated: from (1.5, z 0) to (2.8, z
    // -0.2) the plane is halfway, which gives z -0.1.
    if ((a.x - 2.15f) * (b.x - 2.15f) > 0) continue;
    const float z = a.z + (b.z - a.z) * (2.15f - a.x) / (b.x - a.x);
    crossedInTheDoorway = z > -1 && z < 0.2f;
  }
  EXPECT_TRUE(crossedInTheDoorway);
  EXPECT_NE(navigation.findPath({0, 0, 0}, {0, 0, -10}).status, PathStatus::Complete);
}

TEST_F(RoomShellTest, BadValuesAreReportedAndLeftOut) {
  // Along the 4-wide south wall, openings[0] would end at 4.5, [1] starts below 0, [3] covers
  // 1.5..2.5 across [2]'s 1..2.2, [4] would reach 1 + 2.4 = 3.4 in a room 3 high, and [5] has no
  // width. Only [2] and the east wall's [6] are valid.
  load(R"({"objects": [
    {"name": "Bad", "components": [{"type": "RoomShell", "size": [4, 3, -1]}]},
    {"name": "Thin", "components": [{"type": "RoomShell", "wallThickness": 0}]},
    {"name": "Holes", "position": [0, 0, 20], "components": [{"type": "RoomShell", "size": [4, 3, 4], "openings": [
      {"wall": "South", "offset": 3.5, "width": 1},
      {"wall": "South", "offset": -0.5, "width": 1},
      {"wall": "South", "offset": 1, "width": 1.2},
      {"wall": "South", "offset": 1.5, "width": 1},
      {"wall": "South", "offset": 0, "width": 0.5, "height": 2.4, "sill": 1},
      {"wall": "South", "offset": 0, "width": 0},
      {"wall": "East", "offset": 1, "width": 1, "height": 1, "sill": 0}]}]}
  ]})");
  const std::string where = (t.dataRoot() / "levels/Rooms.json").string();
  for (const char* line :
       {"object \"Bad\", field \"RoomShell.size\": every side must be a number above 0",
        "object \"Thin\", field \"RoomShell.wallThickness\": must be a number above 0",
        "object \"Holes\", field \"RoomShell.openings[0]\": runs off the South wall (0..4 along it)",
        "object \"Holes\", field \"RoomShell.openings[1]\": runs off the South wall",
        "object \"Holes\", field \"RoomShell.openings[3]\": overlaps openings[2]",
        "object \"Holes\", field \"RoomShell.openings[4]\": sill and height must stay within the room's height 3",
        "object \"Holes\", field \"RoomShell.openings[5]\": width and height must be above 0"})
    EXPECT_TRUE(t->log().contains(where + ": " + line)) << line;
  EXPECT_EQ(testing_support::objectAt(t->scene(), "Bad/Shell"), nullptr);
  // The good openings are still cut: the doorway at 1..2.2 and the low hole in the east wall.
  EXPECT_TRUE(std::isinf(hitDistance({-2 + 1.6f, 1, 20}, {0, 0, -1})));
  // 2.6 along the wall lies beyond the doorway's end at 2.2, so the ray meets solid wall.
  EXPECT_NEAR(hitDistance({-2 + 2.6f, 1, 20}, {0, 0, -1}), 2, 0.02f);
  // The hole spans z 19..20 and y 0..1: the ray at height 0.5 passes, the next one at 1.5 hits the
  // wall above it.
  EXPECT_TRUE(std::isinf(hitDistance({0, 0.5f, 20 - 2 + 1.5f}, {1, 0, 0})));
  EXPECT_NEAR(hitDistance({0, 1.5f, 20 - 2 + 1.5f}, {1, 0, 0}), 2, 0.02f);
}

TEST_F(RoomShellTest, NaNIsReportedNotBuilt) {
  // Created inactive so that the size can be set before activation builds the shell. NaN compares
  // false with every number, so a test such as "size <= 0" would let it through; it has to be
  // refused like a side of 0.
  SceneObject& room = t->scene().createObject("Room", nullptr, false);
  RoomShell& shell = room.addComponent<RoomShell>();
  shell.size.y = NAN;
  t->scene().activate(room);
  EXPECT_TRUE(t->log().contains("object \"Room\", field \"RoomShell.size\": every side must be a number above 0"));
  EXPECT_EQ(testing_support::objectAt(t->scene(), "Room/Shell"), nullptr);
}

}  // namespace
