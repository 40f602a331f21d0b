// Checks of JSON data assets by their "kind" (animation controllers, timelines, ...), which
// the subsystems that read those assets register, so that `grimhold --check` covers them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/LevelLoader.h"

namespace platform {

using AssetCheck = std::function<void(const nlohmann::json& asset, const std::string& file, std::vector<LoadError>& errors)>;

void registerAssetCheck(const std::string& kind, AssetCheck check);
// Runs the check registered for the asset's "kind"; assets without a kind only need to parse.
void checkAsset(const nlohmann::json& asset, const std::string& file, std::vector<LoadError>& errors);

}  // namespace platform
