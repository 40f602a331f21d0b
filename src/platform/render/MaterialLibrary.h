// The engine's shared materials by path. A library is a JSON resource of kind
// "MaterialLibrary" ("Materials/House"); its materials are found as "Materials/House/Wall".
// Every renderer that names the same path shares one material, so a change to its "_On"
// shows on all of them.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace platform {

class MaterialLibrary : public Subsystem {
 public:
  // Null, with an error naming the library and the material, when either is unknown.
  std::shared_ptr<Material> find(const std::string& path);
  // A material made in code, found under `path` from now on (replacing one of that path).
  std::shared_ptr<Material> define(const std::string& path, Material material);

 private:
  void loadLibrary(const std::string& libraryPath);

  std::map<std::string, std::shared_ptr<Material>, std::less<>> m_materials;
  std::set<std::string, std::less<>> m_loadedLibraries;
};

}  // namespace platform
