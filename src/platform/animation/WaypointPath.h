// The compact form of a timeline's transform track: a walk through way-points at given speeds
// with waits and an optional facing at each, turned into position and rotation keys when the
// timeline loads, so a designer writes where a character goes instead of when it is where.
// {"name": "Maniac", "type": "transform", "speed": 1.5,
//  "waypoints": [{"position": [0, 0, -12], "wait": 1},
//                {"position": [0, 0, -6], "wait": 2, "facing": 90},
//                {"position": [3, 0, 2], "speed": 3.5}]}
// The walk leaves the first point at once (after its wait, if it has one). Each leg runs in a
// straight line at the speed of the point it leads to (the track's "speed" when the point has
// none). The walker turns to face along each leg within its first quarter second (half the leg
// when shorter); a leg straight up or down keeps the facing. "facing" (degrees about y, 0 looks
// along +z) is turned to during the point's wait, so it needs one; on the first point it is the
// facing at the start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/animation/PoseTrack.h"
#include "platform/core/Math.h"

namespace platform {

class AssetNode;
class AssetReader;

struct Waypoint {
  Vec3 position;
  float speed = 0;  // metres per second along the leg that ends here; unused on the first point
  float wait = 0;   // seconds spent here before going on
  std::optional<float> facing;  // degrees about y, turned to during the wait
};

class WaypointPath {
 public:
  static constexpr float kTurnSeconds = 0.25f;

  // Key frames of a walk through valid way-points (two distinct neighbours, positive speeds,
  // a wait under every facing but the first point's) into `track`.
  static void toKeys(const std::vector<Waypoint>& points, PoseTrack& track);
  // Reads "waypoints" (and the track's "speed") of `track` and fills `out`'s keys; false, with
  // each mistake added at its place, when the walk is wrong.
  static bool read(const AssetNode& track, AssetReader& reader, const std::string& place, PoseTrack& out);

 private:
  static std::optional<Waypoint> readPoint(const AssetNode& point, AssetReader& reader, const std::string& at,
                                           std::optional<float> trackSpeed, bool first, const Waypoint* previous);
};

}  // namespace platform
