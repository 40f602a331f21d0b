/*
 * Keeps a table of check functions by asset kind and runs the one that matches an asset's "kind",
 * or adds an error when none is registered.
 */
#include "platform/data/AssetChecks.h"

#include <map>

namespace platform {

static std::map<std::string, AssetCheck>& checks() {
  static std::map<std::string, AssetCheck> table;
  return table;
}

// A second check for the same kind replaces the first.
void registerAssetCheck(const std::string& kind, AssetCheck check) { checks()[kind] = std::move(check); }

void checkAsset(const nlohmann::json& asset, const std::string& file, std::vector<LoadError>& errors) {
  if (!asset.is_object() || !asset.contains("kind") || !asset["kind"].is_string()) return;
  auto it = checks().find(asset["kind"].get<std::string>());
  if (it == checks().end()) {
    errors.push_back({file, "", "kind", "unknown asset kind \"" + asset["kind"].get<std::string>() + "\""});
    return;
  }
  it->second(asset, file, errors);
}

}  // namespace platform
