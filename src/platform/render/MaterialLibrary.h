// A material library: a JSON resource of kind "MaterialLibrary" ("Materials/House") holding
// named materials, each of which loads as the Material asset "Materials/House/Wall". Every
// renderer that names the same path shares one material, so a change to its "_On" shows on
// all of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"

namespace platform {

class MaterialLibrary {
 public:
  static constexpr const char* kKind = "MaterialLibrary";

  MaterialLibrary(std::string assetPath, std::vector<std::shared_ptr<Material>> materials);

  // Null when the library has no material of that name.
  std::shared_ptr<Material> find(std::string_view name) const;
  const std::vector<std::shared_ptr<Material>>& materials() const { return m_materials; }
  const std::string& assetPath() const { return m_assetPath; }

 private:
  std::string m_assetPath;
  std::vector<std::shared_ptr<Material>> m_materials;
};

}  // namespace platform
