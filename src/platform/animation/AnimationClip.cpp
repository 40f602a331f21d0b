/*
 * Builds clips from their JSON assets and poses objects with them. Reading collects mistakes in
 * the reader and yields a clip only when there are none; sampling applies each track to the child
 * its path finds. A clip keeps no playback position, so the caller supplies the time.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AssetReader.h"
#include "platform/data/Resources.h"

namespace platform {

// Registered so that asset fields read "Asset<AnimationClip>" in type descriptions.
static const Registration<AnimationClip> clipType("AnimationClip", [](auto&) {});
static const AssetType<AnimationClip> clipAsset(jsonAssetFormat<AnimationClip>("AnimationClip", AnimationClip::kKind, AnimationClip::read));

// Keeps the clip's arithmetic (normalised time, looping) away from a zero length.
static constexpr float kShortestClip = 1e-3f;

// The finite test is needed besides the minimum: std::max would let infinity through, and also a
// NaN given as its first argument. A length of 0 becomes 0.001 seconds.
AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<PoseTrack> tracks)
    : m_name(std::move(name)),
      m_length(std::isfinite(length) ? std::max(length, kShortestClip) : kShortestClip),
      m_loop(loop),
      m_tracks(std::move(tracks)) {}

void AnimationClip::sample(SceneObject& root, float time) const {
  time = clamp(time, 0.0f, m_length);
  for (const PoseTrack& track : m_tracks)
    if (Transform* target = root.transform().find(track.path)) track.apply(*target, time);
}

std::shared_ptr<AnimationClip> AnimationClip::read(const AssetNode& asset, AssetReader& reader, const std::string& assetPath) {
  if (!reader.expectKind(asset, kKind)) return nullptr;
  reader.rejectUnknownKeys(asset, "", {"kind", "name", "length", "loop", "tracks"});
  std::string name = std::filesystem::path(assetPath).filename().string();
  reader.readString(asset, "", "name", name);
  float length = 0;
  bool loop = false;
  bool ok = reader.readFloat(asset, "", "length", length, true);
  // Without the ok test a missing length, still 0 here, would be reported a second time as too
  // short.
  if (ok && length <= 0) {
    reader.fail("length", "a clip must be longer than 0 seconds");
    ok = false;
  }
  reader.readBool(asset, "", "loop", loop);
  std::vector<PoseTrack> tracks;
  if (std::optional<AssetNode> list = reader.readArray(asset, "", "tracks", true))
    for (std::size_t i = 0; i < list->size(); ++i)
      if (auto track = PoseTrack::read((*list)[i], reader, AssetReader::element("tracks", i), true))
        tracks.push_back(std::move(*track));
  // Compared only with a usable length. A key at 1.2 seconds in a clip of 1 second is refused,
  // since sample clamps the time and would never reach it.
  if (ok && tracksEndTime(tracks) > length) reader.fail("tracks", "a key lies beyond the clip's length");
  // Tested last, so one run reports the mistakes of all fields and tracks together.
  if (!reader.ok()) return nullptr;
  auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop, std::move(tracks));
  clip->m_assetPath = assetPath;
  return clip;
}

}  // namespace platform
