/*
 * Turns a room's numbers into box objects. onCreate() checks the size, then parts() filters the
 * openings through acceptOpening() and lists floor, ceiling and the pieces that wallParts() cuts
 * around the openings of each wall. Only then are scene objects made, under one inactive holder
 * that is activated last. Mistakes go through report() and cost either the whole room or a single
 * opening.
 */
#include "scene/RoomShell.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshShape.h"
#include "platform/render/Renderer.h"

using namespace platform;

static const EnumRegistration<RoomWall> roomWallNames("RoomWall", {{"North", RoomWall::North},
                                                                   {"South", RoomWall::South},
                                                                   {"East", RoomWall::East},
                                                                   {"West", RoomWall::West}});

static const Registration<RoomOpening> roomOpeningType("RoomOpening", [](auto& t) {
  t.field("wall", &RoomOpening::wall);
  t.field("offset", &RoomOpening::offset);
  t.field("width", &RoomOpening::width);
  t.field("height", &RoomOpening::height);
  t.field("sill", &RoomOpening::sill);
});

static const Registration<RoomShell> roomShellType("RoomShell", [](auto& t) {
  t.field("size", &RoomShell::size);
  t.field("wallThickness", &RoomShell::wallThickness);
  t.field("floorMaterial", &RoomShell::floorMaterial);
  t.field("ceilingMaterial", &RoomShell::ceilingMaterial);
  t.field("wallMaterial", &RoomShell::wallMaterial);
  t.field("floorTag", &RoomShell::floorTag);
  t.field("floor", &RoomShell::floor);
  t.field("ceiling", &RoomShell::ceiling);
  t.field("openings", &RoomShell::openings);
});

namespace {

// Slivers thinner than this are left out; openings may touch within it.
constexpr float kTolerance = 1e-3f;

enum class PartKind { Floor, Ceiling, Wall };

const char* wallName(RoomWall wall) {
  switch (wall) {
    case RoomWall::North: return "North";
    case RoomWall::South: return "South";
    case RoomWall::East: return "East";
    case RoomWall::West: return "West";
  }
  return "?";
}

bool runsAlongX(RoomWall wall) { return wall == RoomWall::North || wall == RoomWall::South; }

std::string number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

// One box to build, in the room's own axes: `centre` is its middle and `size` its full extent, not
// half.
struct RoomShell::Part {
  std::string name;
  Vec3 centre;
  Vec3 size;
  PartKind kind;
};

// Without an active level there is no level file to name, so the component's name stands in its
// place.
void RoomShell::report(const std::string& field, const std::string& message) const {
  const std::string& level = engine().levels().activeLevel();
  LoadError error{level.empty() ? std::string("RoomShell") : engine().levels().levelFile(level).string(),
                  object().path(), "RoomShell." + field, message};
  engine().log().error(error.text());
}

// Both checks run before the result is returned, so a room with a bad size and a bad thickness
// reports both at once.
bool RoomShell::validSize() {
  const bool sizeOk = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && size.x > 0 &&
                      size.y > 0 && size.z > 0;
  if (!sizeOk) report("size", "every side must be a number above 0; the room is not built");
  const bool thicknessOk = std::isfinite(wallThickness) && wallThickness > 0;
  if (!thicknessOk) report("wallThickness", "must be a number above 0; the room is not built");
  return sizeOk && thicknessOk;
}

static float wallLength(RoomWall wall, Vec3 size) { return runsAlongX(wall) ? size.x : size.z; }

// Compares the opening with the accepted ones alone, so an opening that was left out does not
// block a later one in the same spot. Of two that overlap, the earlier in the list wins.
bool RoomShell::acceptOpening(std::size_t index, const std::vector<std::size_t>& accepted) {
  const RoomOpening& o = openings[index];
  const std::string field = "openings[" + std::to_string(index) + "]";
  // Must come first: the tests below reject when a comparison is true, and comparisons with NaN
  // are false, so a NaN would pass them all.
  for (float v : {o.offset, o.width, o.height, o.sill})
    if (!std::isfinite(v)) {
      report(field, "offset, width, height and sill must be numbers; the opening is left out");
      return false;
    }
  const float length = wallLength(o.wall, size);
  if (o.width <= 0 || o.height <= 0) {
    report(field, "width and height must be above 0; the opening is left out");
    return false;
  }
  if (o.offset < 0 || o.offset + o.width > length + kTolerance) {
    report(field, "runs off the " + std::string(wallName(o.wall)) + " wall (0.." + number(length) +
                      " along it); the opening is left out");
    return false;
  }
  if (o.sill < 0 || o.sill + o.height > size.y + kTolerance) {
    report(field, "sill and height must stay within the room's height " + number(size.y) +
                      "; the opening is left out");
    return false;
  }
  for (std::size_t j : accepted) {
    const RoomOpening& other = openings[j];
    // Two spans overlap when each starts before the other ends. Openings at 0..1.2 and 1.2..2.4 on
    // one wall only touch, and both stay; moving the second to 1.1 gets it left out.
    if (other.wall == o.wall && o.offset < other.offset + other.width - kTolerance &&
        other.offset < o.offset + o.width - kTolerance) {
      report(field, "overlaps openings[" + std::to_string(j) + "]; the opening is left out");
      return false;
    }
  }
  return true;
}

// Cuts one wall into boxes from its start to its end: a full-height piece before each opening, one
// below its sill, one above its top, and a last piece after the final opening. Positions along the
// wall count from its inner corner, as `offset` does.
void RoomShell::wallParts(RoomWall wall, const std::vector<RoomOpening>& kept, std::vector<Part>& out) {
  const float t = wallThickness;
  const float height = size.y;
  const bool alongX = runsAlongX(wall);
  // North and South walls reach over the corners; East and West fit between them.
  const float reach = alongX ? t : 0;
  // Turns wall positions into room coordinates: in a room 4 wide, position 0 lies at -2.
  const float start = -(alongX ? size.x : size.z) / 2;
  // The wall's middle plane, half a thickness outside the room. With size 4 and thickness 0.15 it
  // is 4.15 / 2 = 2.075, so the inner face lies at 2.0; South and West take the negative side.
  const float across = ((alongX ? size.z : size.x) + t) / 2 * (wall == RoomWall::North || wall == RoomWall::East ? 1 : -1);

  std::vector<const RoomOpening*> holes;
  for (const RoomOpening& o : kept)
    if (o.wall == wall) holes.push_back(&o);
  // The cursor below moves one way only, so openings must come in order along the wall, whatever
  // their order in the level data.
  std::sort(holes.begin(), holes.end(), [](auto* a, auto* b) { return a->offset < b->offset; });

  auto add = [&](float u0, float u1, float y0, float y1) {
    // Drops empty pieces, such as the one below a door with sill 0 or between two touching
    // openings.
    if (u1 - u0 < kTolerance || y1 - y0 < kTolerance) return;
    const float along = start + (u0 + u1) / 2;
    // The number is the count of parts so far, floor and ceiling included: with both present, the
    // first wall piece is "Wall_North_2".
    Part p{std::string("Wall_") + wallName(wall) + "_" + std::to_string(out.size()), {}, {}, PartKind::Wall};
    p.centre = alongX ? Vec3{along, (y0 + y1) / 2, across} : Vec3{across, (y0 + y1) / 2, along};
    p.size = alongX ? Vec3{u1 - u0, y1 - y0, t} : Vec3{t, y1 - y0, u1 - u0};
    out.push_back(p);
  };
  // For a North wall of length 4, thickness 0.15 and height 3, with a default opening at offset 1,
  // the pieces run -0.15..1 at full height, 1..2.2 from 2.4 up to 3, and 2.2..4.15 at full height.
  float cursor = -reach;
  for (const RoomOpening* o : holes) {
    add(cursor, o->offset, 0, height);
    add(o->offset, o->offset + o->width, 0, o->sill);
    add(o->offset, o->offset + o->width, o->sill + o->height, height);
    cursor = o->offset + o->width;
  }
  add(cursor, wallLength(wall, size) + reach, 0, height);
}

// Filters the openings once for the whole room, so each mistake is reported a single time and not
// once per wall.
std::vector<RoomShell::Part> RoomShell::parts() {
  std::vector<std::size_t> accepted;
  for (std::size_t i = 0; i < openings.size(); ++i)
    if (acceptOpening(i, accepted)) accepted.push_back(i);
  std::vector<RoomOpening> kept;
  for (std::size_t i : accepted) kept.push_back(openings[i]);

  const float t = wallThickness;
  // Floor and ceiling reach out under and over the walls: a 4 by 4 room with 0.15 walls gets slabs
  // of 4.3 by 4.3.
  const Vec3 slab{size.x + 2 * t, t, size.z + 2 * t};
  std::vector<Part> out;
  // Lowered by half its thickness so that its top is at height 0, where the walls start.
  if (floor) out.push_back({"Floor", {0, -t / 2, 0}, slab, PartKind::Floor});
  if (ceiling) out.push_back({"Ceiling", {0, size.y + t / 2, 0}, slab, PartKind::Ceiling});
  for (RoomWall wall : {RoomWall::North, RoomWall::South, RoomWall::East, RoomWall::West}) wallParts(wall, kept, out);
  return out;
}

void RoomShell::onCreate() {
  // Any direct child with this name stops the build, before the size is even checked.
  for (Transform* child : object().transform().children())
    if (child->object().name == kPartsName) return;
  if (!validSize()) return;
  Scene& scene = object().scene();
  // Built before going live, so each part registers with its final size, tag and role.
  SceneObject& holder = scene.createObject(kPartsName, &object(), false);
  for (const Part& part : parts()) {
    SceneObject& o = scene.createObject(part.name, &holder, false);
    // Local values, so the parts follow the room's own position and rotation. The scale alone
    // carries the size; neither the mesh nor the collider is given dimensions.
    o.transform().setLocalPosition(part.centre);
    o.transform().setLocalScale(part.size);
    o.layer = object().layer;
    if (part.kind == PartKind::Floor) o.tag = floorTag;
    o.addComponent<MeshShape>();
    const auto& material =
        part.kind == PartKind::Floor ? floorMaterial : part.kind == PartKind::Ceiling ? ceilingMaterial : wallMaterial;
    // A part without a material gets no renderer but still gets its collider, so it stays solid.
    if (material) o.addComponent<Renderer>().materials = {material};
    o.addComponent<BoxCollider>().navigation =
        part.kind == PartKind::Floor ? NavigationRole::Walkable : NavigationRole::Obstacle;
  }
  // Has to stay after the loop: an earlier call would bring parts to life before their size, layer
  // and tag are set.
  scene.activate(holder);
}
