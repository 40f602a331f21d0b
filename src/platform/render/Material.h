// How a surface looks: colour, emission, named float properties ("_On" of a heater) and the
// pictures of its surface (colour, relief, roughness) tiled over boxes by their world size.
// Shared materials come from a material library; a renderer's own copy is named after its
// source with " (Instance)" appended, which game code compares against.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace platform {

class Material {
 public:
  static constexpr std::string_view kInstanceSuffix = " (Instance)";

  std::string name;
  Color color;
  Color emission{0, 0, 0, 1};
  // Surface pictures, each optional: colour (sRGB, times `color`), tangent-space normals and
  // roughness (grey, 0 glossy .. 1 rough, scaling the "_Smoothness" highlight).
  std::shared_ptr<Sprite> albedoMap;
  std::shared_ptr<Sprite> normalMap;
  std::shared_ptr<Sprite> roughnessMap;
  // Metres of a box's face one picture covers; other shapes stretch it over their own coordinates.
  float tileSize = 1;

  // Shared materials are assets "Library/Path/Material Name" of a MaterialLibrary. The library
  // path this material (or the material it was copied from) was found under.
  const std::string& assetPath() const { return m_assetPath; }
  void setAssetPath(std::string path) { m_assetPath = std::move(path); }

  bool hasFloat(std::string_view property) const { return m_floats.find(property) != m_floats.end(); }
  // `fallback` when the property was never set.
  float getFloat(std::string_view property, float fallback = 0) const;
  // Non-finite values are refused (the property keeps its value).
  void setFloat(const std::string& property, float value);
  const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }

  // A copy for one renderer, named "<name> (Instance)".
  std::shared_ptr<Material> instantiate() const;

 private:
  std::string m_assetPath;
  std::map<std::string, float, std::less<>> m_floats;
};

}  // namespace platform
