/*
 * Loads a JSON asset through the animation system's cache, keyed by type and path; on a miss it
 * parses the data with the caller's function and stores the result, even a null one.
 */
#include "platform/animation/AnimationAssets.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/data/Resources.h"

namespace platform {

std::shared_ptr<void> loadAnimationAsset(std::type_index type, const std::string& resourcePath, const AssetParser& parse) {
  AnimationSystem& system = engine().system<AnimationSystem>();
  // A remembered failure also counts as cached: the outer value is set and the pointer inside is
  // null.
  if (auto cached = system.cachedAsset(type, resourcePath)) return *cached;
  std::shared_ptr<void> asset;
  if (auto data = engine().resources().loadData(resourcePath)) {
    auto file = engine().resources().locate(resourcePath, {".json"});
    std::vector<LoadError> errors;
    AssetReader reader(file ? file->string() : resourcePath, errors);
    asset = parse(*data, reader);
    // One mistake discards the asset, even when the parser returned an object.
    if (!errors.empty()) asset = nullptr;
    for (const LoadError& e : errors) engine().log().error(e.text());
  }
  // A broken asset is remembered too, so its mistakes are logged once.
  system.cacheAsset(type, resourcePath, asset);
  return asset;
}

}  // namespace platform
