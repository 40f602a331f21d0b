// A room of the house from a few numbers: floor, ceiling and four walls with doorways, windows
// and passages left open, built as fixed solid boxes when the room comes to life, so the
// navigation mesh of its level is cut from them and the body bumps into them.
//
// The room's own place is the middle of its floor's top. Its inner size is [x, height, z];
// walls stand outside it, `wallThickness` thick. North is +z, East +x (the room's own axes).
// An opening's `offset` runs along its wall from the wall's inner corner at -x (North, South)
// or -z (East, West) to the opening's near edge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

enum class RoomWall { North, South, East, West };

struct RoomOpening {
  RoomWall wall = RoomWall::North;
  float offset = 0;
  float width = 1.2f;
  float height = 2.4f;  // a door's opening
  float sill = 0;       // above the floor: 0 for doors and passages
};

class RoomShell : public platform::Component {
 public:
  static constexpr const char* kPartsName = "Shell";

  platform::Vec3 size{4, 3, 4};
  float wallThickness = 0.15f;
  std::shared_ptr<platform::Material> floorMaterial;
  std::shared_ptr<platform::Material> ceilingMaterial;
  std::shared_ptr<platform::Material> wallMaterial;
  std::string floorTag = "Untagged";  // the footstep surface
  bool floor = true;
  bool ceiling = true;
  std::vector<RoomOpening> openings;

  // Builds the parts under a child "Shell" (a copy of a built room keeps the copied parts).
  // A size that cannot make a room builds nothing; an opening off its wall, overlapping an
  // earlier one or not a number is left out. Each mistake is logged with its field.
  void onCreate() override;

 private:
  struct Part;
  std::vector<Part> parts();
  void wallParts(RoomWall wall, const std::vector<RoomOpening>& kept, std::vector<Part>& out);
  bool validSize();
  bool acceptOpening(std::size_t index, const std::vector<std::size_t>& accepted);
  void report(const std::string& field, const std::string& message) const;
};
