// Loading of the JSON data assets of animation (controllers, clips, timelines) from
// data/resources, parsed once per engine, and their checks for `grimhold --check`.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/AssetReader.h"
#include "platform/data/AssetChecks.h"

namespace platform {

using AssetParser = std::function<std::shared_ptr<void>(const nlohmann::json& asset, AssetReader& reader)>;

// The parsed asset at a resource path, or null with every mistake logged (file and place).
std::shared_ptr<void> loadAnimationAsset(std::type_index type, const std::string& resourcePath, const AssetParser& parse);

// T offers `static constexpr const char* kKind` and
// `static std::shared_ptr<T> read(const nlohmann::json&, AssetReader&, const std::string& assetPath)`.
template <class T>
std::shared_ptr<T> loadAnimationAsset(const std::string& resourcePath) {
  return std::static_pointer_cast<T>(loadAnimationAsset(typeid(T), resourcePath, [&](const nlohmann::json& a, AssetReader& r) {
    return std::static_pointer_cast<void>(T::read(a, r, resourcePath));
  }));
}

template <class T>
bool registerAnimationAssetCheck() {
  registerAssetCheck(T::kKind, [](const nlohmann::json& asset, const std::string& file, std::vector<LoadError>& errors) {
    AssetReader reader(file, errors);
    T::read(asset, reader, std::filesystem::path(file).stem().string());
  });
  return true;
}

}  // namespace platform
