// Key-framed position and rotation of one object: what makes a door swing in a clip, a
// child sit in a controller state's pose, and the maniac walk along a timeline's path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class AssetNode;
class AssetReader;
class SceneObject;
class Transform;

enum class Interpolation {
  Linear,  // straight lines between keys, rotations turned at a constant rate
  Smooth   // a curve through the keys starting and ending at rest, rotations eased
};

struct PositionKey {
  float time = 0;
  Vec3 value;
};

struct RotationKey {
  float time = 0;
  Quat value;
};

class PoseTrack {
 public:
  std::string path;  // the animated child under the animated object ("" for the object itself)
  Interpolation interpolation = Interpolation::Linear;
  // Ordered by time; a channel without keys leaves that part of the pose alone.
  std::vector<PositionKey> positions;
  std::vector<RotationKey> rotations;

  // Before the first key the first value holds, after the last key the last one.
  std::optional<Vec3> positionAt(float time) const;
  std::optional<Quat> rotationAt(float time) const;
  float endTime() const;
  // Poses `target` at `time`: its local pose, or its world pose with `world`.
  void apply(Transform& target, float time, bool world = false) const;

  // {"path": "Hinge", "interpolation": "smooth", "keys": [{"time": 0, "position": [..], "rotation": [..]}]};
  // "path" only with `withPath`. Null (with errors added) when the track is wrong.
  static std::optional<PoseTrack> read(const AssetNode& track, AssetReader& reader, const std::string& place,
                                       bool withPath);
  // Reads the "keys" and "interpolation" members of `track` into this track.
  bool readInterpolation(const AssetNode& track, AssetReader& reader, const std::string& place);
  bool readKeys(const AssetNode& track, AssetReader& reader, const std::string& place);
};

// The objects a list of tracks animates under `root`, found once by path. A missing child is
// logged once, naming `owner`, and left out.
std::vector<Ref<SceneObject>> findTrackTargets(SceneObject& root, const std::vector<PoseTrack>& tracks,
                                               const std::string& owner);
void applyTracks(const std::vector<PoseTrack>& tracks, const std::vector<Ref<SceneObject>>& targets, float time);
float tracksEndTime(const std::vector<PoseTrack>& tracks);

}  // namespace platform
