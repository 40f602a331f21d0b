/*
 * Reads key-framed tracks from asset nodes and turns them into poses. readKeys fills the two key
 * lists and insists on rising times; positionAt and rotationAt rely on that order to find a
 * segment by binary search, once times at or beyond the end keys are dealt with. apply() writes
 * the channels that have keys to a transform, and applyTracks does so for a whole list, pairing
 * each track by index with the targets from findTrackTargets.
 */
#include "platform/animation/PoseTrack.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/AssetReader.h"

namespace platform {

namespace {

float smoothStep(float u) { return u * u * (3 - 2 * u); }

// The segment [keys[i], keys[i + 1]] holding `time` and the fraction within it; keys has two or more entries
// and `time` lies strictly between the first and the last key.
template <class Key>
std::pair<std::size_t, float> segmentAt(const std::vector<Key>& keys, float time) {
  // Finds the first key later than `time`, so the key before it starts the segment. With keys at
  // 0, 2 and 5 and a time of 2 this is the key at 5, which gives i = 1 and a fraction of 0.
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0 ? (time - keys[i].time) / span : 1.0f};
}

// Slope of the path through key i, zero at the ends so a smooth path starts and stops at rest.
Vec3 tangentAt(const std::vector<PositionKey>& keys, std::size_t i) {
  if (i == 0 || i + 1 >= keys.size()) return Vec3::zero();
  // The slope is taken across both neighbours: keys at 0, 1 and 4 s with x at 0, 2 and 8 give the
  // middle key 8 / 4 = 2 units per second.
  float span = keys[i + 1].time - keys[i - 1].time;
  return span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : Vec3::zero();
}

// Cubic Hermite blend of the segment's end values and end slopes. The slopes are per second while
// u runs from 0 to 1, so they are scaled by the segment's length h; without that the speed would
// jump at a key between segments of unequal length.
Vec3 hermite(const std::vector<PositionKey>& keys, std::size_t i, float u) {
  const float h = keys[i + 1].time - keys[i].time;
  const float u2 = u * u, u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  return keys[i].value * h00 + tangentAt(keys, i) * (h10 * h) + keys[i + 1].value * h01 + tangentAt(keys, i + 1) * (h11 * h);
}

}  // namespace

std::optional<Vec3> PoseTrack::positionAt(float time) const {
  if (positions.empty()) return std::nullopt;
  // These two returns also serve a track with a single key, and leave segmentAt only times
  // strictly inside the track, where keys[i + 1] exists.
  if (time <= positions.front().time) return positions.front().value;
  if (time >= positions.back().time) return positions.back().value;
  auto [i, u] = segmentAt(positions, time);
  if (interpolation == Interpolation::Smooth) return hermite(positions, i, u);
  return lerp(positions[i].value, positions[i + 1].value, u);
}

std::optional<Quat> PoseTrack::rotationAt(float time) const {
  if (rotations.empty()) return std::nullopt;
  if (time <= rotations.front().time) return rotations.front().value;
  if (time >= rotations.back().time) return rotations.back().value;
  auto [i, u] = segmentAt(rotations, time);
  // Smooth eases within each segment, so a rotation comes to rest at every key, whereas a smooth
  // position may pass its inner keys at speed.
  return Quat::slerp(rotations[i].value, rotations[i + 1].value, interpolation == Interpolation::Smooth ? smoothStep(u) : u);
}

float PoseTrack::endTime() const {
  float end = 0;
  if (!positions.empty()) end = std::max(end, positions.back().time);
  if (!rotations.empty()) end = std::max(end, rotations.back().time);
  return end;
}

void PoseTrack::apply(Transform& target, float time, bool world) const {
  if (auto p = positionAt(time)) world ? target.setPosition(*p) : target.setLocalPosition(*p);
  if (auto q = rotationAt(time)) world ? target.setRotation(*q) : target.setLocalRotation(*q);
}

std::optional<PoseTrack> PoseTrack::read(const AssetNode& track, AssetReader& reader, const std::string& place,
                                         bool withPath) {
  if (!reader.expectObject(track, place)) return std::nullopt;
  if (withPath) reader.rejectUnknownKeys(track, place, {"path", "interpolation", "keys"});
  else reader.rejectUnknownKeys(track, place, {"interpolation", "keys"});
  PoseTrack out;
  bool ok = true;
  if (withPath && track.contains("path")) ok = reader.readString(track, place, "path", out.path);
  // readKeys stands before `&& ok` so that it runs, and reports its errors, even when the path was
  // wrong.
  ok = out.readKeys(track, reader, place) && ok;
  if (!ok) return std::nullopt;
  return out;
}

bool PoseTrack::readInterpolation(const AssetNode& track, AssetReader& reader, const std::string& place) {
  std::string mode = "linear";
  // When nothing was read, an absent member is fine and keeps the current mode, but a member that
  // is present and unreadable fails the track.
  if (!reader.readString(track, place, "interpolation", mode)) return !track.contains("interpolation");
  if (mode == "linear") interpolation = Interpolation::Linear;
  else if (mode == "smooth") interpolation = Interpolation::Smooth;
  else {
    reader.fail(AssetReader::member(place, "interpolation"), "expected \"linear\" or \"smooth\", got \"" + mode + "\"");
    return false;
  }
  return true;
}

bool PoseTrack::readKeys(const AssetNode& track, AssetReader& reader, const std::string& place) {
  bool ok = readInterpolation(track, reader, place);
  std::optional<AssetNode> keys = reader.readArray(track, place, "keys", true);
  if (!keys) return false;
  if (keys->empty()) {
    reader.fail(AssetReader::member(place, "keys"), "a track needs at least one key");
    return false;
  }
  // Lies below zero so that a first key at time 0 passes the order check.
  float previous = -1;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const AssetNode& key = (*keys)[i];
    const std::string at = AssetReader::element(AssetReader::member(place, "keys"), i);
    if (!reader.expectObject(key, at)) {
      ok = false;
      // The loop goes on after a bad key, so one load reports the faults of the other keys too.
      continue;
    }
    reader.rejectUnknownKeys(key, at, {"time", "position", "rotation"});
    float time = 0;
    if (!reader.readTime(key, at, "time", time, true)) {
      ok = false;
      continue;
    }
    // Equal times are refused as well, so each segment of an accepted track has a length above
    // zero.
    if (time <= previous) {
      reader.fail(AssetReader::member(at, "time"), "keys must be in increasing time order");
      ok = false;
    }
    previous = time;
    Vec3 position;
    Quat rotation;
    // The channels are filled separately: a key with only a rotation adds no position, and the
    // position then runs between the nearest keys that do have one.
    if (reader.readVec3(key, at, "position", position)) positions.push_back({time, position});
    else if (key.contains("position")) ok = false;
    if (reader.readRotation(key, at, "rotation", rotation)) rotations.push_back({time, rotation});
    else if (key.contains("rotation")) ok = false;
    if (!key.contains("position") && !key.contains("rotation")) {
      reader.fail(at, "a key needs a position, a rotation or both");
      ok = false;
    }
  }
  return ok;
}

std::vector<Ref<SceneObject>> findTrackTargets(SceneObject& root, const std::vector<PoseTrack>& tracks,
                                               const std::string& owner) {
  std::vector<Ref<SceneObject>> targets;
  targets.reserve(tracks.size());
  for (const PoseTrack& track : tracks) {
    Transform* t = root.transform().find(track.path);
    if (!t) engine().log().error(owner + ": no child \"" + track.path + "\" under " + root.path() + " to animate");
    // A missing child still gets an empty entry, which keeps targets[i] matched to tracks[i];
    // applyTracks skips it.
    targets.emplace_back(t ? &t->object() : nullptr);
  }
  return targets;
}

void applyTracks(const std::vector<PoseTrack>& tracks, const std::vector<Ref<SceneObject>>& targets, float time) {
  const std::size_t count = std::min(tracks.size(), targets.size());
  for (std::size_t i = 0; i < count; ++i)
    if (SceneObject* target = targets[i].get()) tracks[i].apply(target->transform(), time);
}

float tracksEndTime(const std::vector<PoseTrack>& tracks) {
  float end = 0;
  for (const PoseTrack& t : tracks) end = std::max(end, t.endTime());
  return end;
}

}  // namespace platform
