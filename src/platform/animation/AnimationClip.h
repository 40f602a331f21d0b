// A clip asset of the clip player: a length and key-framed local poses of an object and its
// children, so doors swing and drawers slide. One clip per JSON file under data/resources:
// {"kind": "AnimationClip", "name": "Door_Open", "length": 1, "loop": false,
//  "tracks": [{"path": "Hinge", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [0, -90, 0]}]}]}
// Tracks pose children by path from the player's object ("" is the object itself); rotations
// between two keys turn the short way, so keys of a wide swing sit less than 180 degrees apart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/PoseTrack.h"

namespace platform {

class AssetNode;
class AssetReader;
class SceneObject;

class AnimationClip {
 public:
  static constexpr const char* kKind = "AnimationClip";

  AnimationClip(std::string name, float length, bool loop, std::vector<PoseTrack> tracks);

  // "name" of the asset, or its file name when the asset gives none.
  const std::string& name() const { return m_name; }
  float length() const { return m_length; }
  bool loop() const { return m_loop; }
  const std::vector<PoseTrack>& tracks() const { return m_tracks; }

  // Poses the objects under `root` as they stand at `time` (clamped to the clip);
  // children that are missing are skipped.
  void sample(SceneObject& root, float time) const;

  const std::string& assetPath() const { return m_assetPath; }
  static std::shared_ptr<AnimationClip> read(const AssetNode& asset, AssetReader& reader, const std::string& assetPath);

 private:
  std::string m_name;
  float m_length;
  bool m_loop;
  std::vector<PoseTrack> m_tracks;
  std::string m_assetPath;
};

}  // namespace platform
