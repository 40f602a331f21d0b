/*
 * Turns a designer's list of way-points into timed pose keys. read() checks the track's speed and
 * the list, readPoint() checks each point against the one before, and toKeys() runs only when no
 * mistake was found, adding up leg and wait times as it writes keys through KeyWriter. Checking
 * goes on after most mistakes, so one load can report several, and the output track stays
 * untouched unless the walk is right.
 */
#include "platform/animation/WaypointPath.h"

#include <algorithm>
#include <cmath>

#include "platform/data/AssetReader.h"

namespace platform {

namespace {

// Legs shorter than this are no legs: the walker would have no direction to face.
constexpr float kShortestLeg = 1e-3f;

// 0 degrees gives the direction (0, 0, 1) and 90 gives (1, 0, 0), so angles grow from +z towards
// +x.
Quat facingRotation(float degrees) {
  const float radians = degrees * 3.14159265358979f / 180.0f;
  return Quat::lookRotation({std::sin(radians), 0, std::cos(radians)});
}

// The facing along a leg, none for a leg (nearly) straight up or down.
std::optional<Quat> legHeading(Vec3 from, Vec3 to) {
  // Height is left out, so a walker on a slope stays upright. A leg from (0, 0, -6) to (3, 0, 2)
  // faces along (3, 0, 8).
  Vec3 flat{to.x - from.x, 0, to.z - from.z};
  if (flat.length() < kShortestLeg) return std::nullopt;
  return Quat::lookRotation(flat.normalized());
}

// The facing the walk starts with: the first point's, else that of the first leg or wait that has one.
std::optional<Quat> firstFacing(const std::vector<Waypoint>& points) {
  // Reads the front point, so the list must not be empty; toKeys() returns before calling this
  // with an empty one.
  if (points.front().facing) return facingRotation(*points.front().facing);
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (auto h = legHeading(points[i - 1].position, points[i].position)) return h;
    if (points[i].facing) return facingRotation(*points[i].facing);
  }
  return std::nullopt;
}

class KeyWriter {
 public:
  explicit KeyWriter(PoseTrack& track) : m_track(track) {}

  void position(float time, Vec3 p) { m_track.positions.push_back({time, p}); }
  // Turns from the facing held at `from` to `to`, arriving `turn` seconds later.
  void turn(float from, float turnSeconds, std::optional<Quat> to) {
    // Without a new heading the old facing simply goes on. m_facing is empty only when
    // firstFacing() found no heading in the whole walk.
    if (!to || !m_facing) return;
    // Repeats the held facing at the moment the turn begins; otherwise the rotation would blend
    // slowly all the way from the previous key. No second key is written when one already stands
    // at that time.
    if (m_track.rotations.empty() || m_track.rotations.back().time < from) m_track.rotations.push_back({from, *m_facing});
    m_track.rotations.push_back({from + turnSeconds, *to});
    m_facing = to;
  }
  void start(std::optional<Quat> facing) {
    m_facing = facing;
    if (facing) m_track.rotations.push_back({0, *facing});
  }

 private:
  PoseTrack& m_track;
  std::optional<Quat> m_facing;
};

}  // namespace

// In the header's example the 6 m leg at 1.5 m/s takes 4 s, so position keys fall at 0, 1, 5, 7
// and about 9.44 s. Rotation keys fall at 0, 1, 1.25, 5, 5.25, 7 and 7.25 s.
void WaypointPath::toKeys(const std::vector<Waypoint>& points, PoseTrack& track) {
  track.positions.clear();
  track.rotations.clear();
  if (points.empty()) return;
  KeyWriter keys(track);
  keys.start(firstFacing(points));
  float time = 0;
  keys.position(time, points.front().position);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Waypoint& p = points[i];
    if (i > 0) {
      const Waypoint& from = points[i - 1];
      // Divides by the speed, so every point but the first needs a positive one.
      const float legSeconds = (p.position - from.position).length() / p.speed;
      // Taking at most half the leg ends the turn before the next one can begin, which keeps the
      // rotation keys in time order.
      keys.turn(time, std::min(kTurnSeconds, legSeconds / 2), legHeading(from.position, p.position));
      time += legSeconds;
      keys.position(time, p.position);
    }
    if (p.wait > 0) {
      // The first point is left out because start() has already set its facing.
      if (i > 0 && p.facing) keys.turn(time, std::min(kTurnSeconds, p.wait / 2), facingRotation(*p.facing));
      time += p.wait;
      // The same position again at the end of the wait holds the walker still in between.
      keys.position(time, p.position);
    }
  }
}

bool WaypointPath::read(const AssetNode& track, AssetReader& reader, const std::string& place, PoseTrack& out) {
  std::optional<float> trackSpeed;
  float speed = 0;
  bool ok = true;
  if (reader.readFloat(track, place, "speed", speed)) {
    // Written as !(speed > 0) so that NaN is refused as well.
    if (!(speed > 0) || !std::isfinite(speed)) {
      reader.fail(AssetReader::member(place, "speed"), "a speed is a positive number of metres per second");
      ok = false;
    } else {
      trackSpeed = speed;
    }
  } else if (track.contains("speed")) {
    // The key is there but could not be read as a number, which is a mistake; a missing key is
    // fine, as points may carry their own speeds.
    ok = false;
  }
  std::optional<AssetNode> list = reader.readArray(track, place, "waypoints", true);
  if (!list) return false;
  const std::string listPlace = AssetReader::member(place, "waypoints");
  if (list->size() < 2) {
    reader.fail(listPlace, "a walk needs at least two way-points");
    return false;
  }
  std::vector<Waypoint> points;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = AssetReader::element(listPlace, i);
    // A point after a wrong one is read for its own mistakes but not measured against it.
    const Waypoint* previous = points.size() == i && i > 0 ? &points.back() : nullptr;
    // Once a point fails, none is added any more, so the sizes differ and later points get no
    // `previous`.
    if (auto p = readPoint((*list)[i], reader, at, trackSpeed, i == 0, previous); p && ok) points.push_back(*p);
    else ok = false;
  }
  if (!ok) return false;
  toKeys(points, out);
  return true;
}

std::optional<Waypoint> WaypointPath::readPoint(const AssetNode& point, AssetReader& reader, const std::string& at,
                                                std::optional<float> trackSpeed, bool first, const Waypoint* previous) {
  if (!reader.expectObject(point, at)) return std::nullopt;
  reader.rejectUnknownKeys(point, at, {"position", "speed", "wait", "facing"});
  Waypoint p;
  bool ok = reader.readVec3(point, at, "position", p.position, true);
  // The read stands before `ok` so that it runs, and reports, even after an earlier mistake.
  if (point.contains("wait")) ok = reader.readTime(point, at, "wait", p.wait) && ok;
  if (point.contains("facing")) {
    float degrees = 0;
    if (reader.readFloat(point, at, "facing", degrees) && std::isfinite(degrees)) p.facing = degrees;
    else ok = false;
    // toKeys() turns to a facing only within a wait, so without one it would be ignored.
    if (p.facing && !first && !(p.wait > 0)) {
      reader.fail(AssetReader::member(at, "facing"), "a facing is turned to during a wait: give this way-point a \"wait\"");
      ok = false;
    }
  }
  if (!first) {
    float speed = 0;
    if (reader.readFloat(point, at, "speed", speed)) {
      if (!(speed > 0) || !std::isfinite(speed)) {
        reader.fail(AssetReader::member(at, "speed"), "a speed is a positive number of metres per second");
        ok = false;
      }
      p.speed = speed;
    } else if (point.contains("speed")) {
      ok = false;
    } else if (trackSpeed) {
      p.speed = *trackSpeed;
    } else {
      reader.fail(at, "no \"speed\" here nor on the track");
      ok = false;
    }
    // Compared only when both positions were read well. Points 1 mm or more apart pass, which
    // rules out legs of no length.
    if (ok && previous && (p.position - previous->position).length() < kShortestLeg) {
      reader.fail(AssetReader::member(at, "position"),
                  "the same place as the way-point before (give that one a \"wait\" instead)");
      ok = false;
    }
  } else if (point.contains("speed")) {
    reader.fail(AssetReader::member(at, "speed"), "the first way-point starts the walk: its speed would be unused");
    ok = false;
  }
  if (!ok) return std::nullopt;
  return p;
}

}  // namespace platform
