#include "platform/render/MaterialLibrary.h"

#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/AssetChecks.h"
#include "platform/data/LevelLoader.h"
#include "platform/data/Resources.h"

namespace platform {

using nlohmann::json;

static constexpr const char* kKind = "MaterialLibrary";

namespace {

// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
bool readColor(const json& v, Color& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int consumed = 0;
    bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &consumed) == 3) ||
              (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &consumed) == 4);
    if (!ok || consumed != static_cast<int>(s.size())) return false;
    out = Color::bytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                       static_cast<std::uint8_t>(a));
    return true;
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    c[i] = v[i].get<float>();
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

void readMaterial(Material& m, const json& entry, const std::string& file, std::vector<LoadError>& errors) {
  const std::string where = "materials." + m.name;
  auto fail = [&](const std::string& key, const std::string& message) { errors.push_back({file, "", where + "." + key, message}); };
  if (!entry.is_object()) return errors.push_back({file, "", where, "expected an object"});
  for (auto& [key, value] : entry.items()) {
    if (key == "color" || key == "emission") {
      if (!readColor(value, key == "color" ? m.color : m.emission)) fail(key, "expected [r, g, b, a] or \"#RRGGBB\"");
    } else if (key == "floats") {
      if (!value.is_object()) {
        fail(key, "expected {\"_Property\": number}");
        continue;
      }
      for (auto& [property, number] : value.items()) {
        if (number.is_number()) m.setFloat(property, number.get<float>());
        else fail(key + "." + property, "expected a number");
      }
    } else {
      fail(key, "unknown key of a material (color, emission, floats)");
    }
  }
}

// The materials of a library document; every mistake goes to `errors` with the file and entry.
std::vector<Material> parseLibrary(const json& document, const std::string& file, std::vector<LoadError>& errors) {
  std::vector<Material> out;
  if (!document.is_object() || !document.contains("materials") || !document["materials"].is_object()) {
    errors.push_back({file, "", "materials", "a material library has an object \"materials\" of name: material"});
    return out;
  }
  for (auto& [key, value] : document.items())
    if (key != "kind" && key != "materials" && key != "description") errors.push_back({file, "", key, "unknown key"});
  for (auto& [name, entry] : document["materials"].items()) {
    Material m;
    m.name = name;
    readMaterial(m, entry, file, errors);
    out.push_back(std::move(m));
  }
  return out;
}

const bool checkRegistered = [] {
  registerAssetCheck(kKind, [](const json& asset, const std::string& file, std::vector<LoadError>& errors) {
    parseLibrary(asset, file, errors);
  });
  return true;
}();

}  // namespace

void MaterialLibrary::loadLibrary(const std::string& libraryPath) {
  if (!m_loadedLibraries.insert(libraryPath).second) return;
  Engine& e = engine();
  auto document = e.resources().loadData(libraryPath);
  if (!document) return;
  std::vector<LoadError> errors;
  const std::string file = "resources/" + libraryPath;
  std::vector<Material> materials = parseLibrary(*document, file, errors);
  for (auto& error : errors) e.log().error(error.text());
  for (Material& m : materials) {
    std::string path = libraryPath + "/" + m.name;
    m.setAssetPath(path);
    m_materials.emplace(std::move(path), std::make_shared<Material>(std::move(m)));
  }
}

std::shared_ptr<Material> MaterialLibrary::find(const std::string& path) {
  if (auto it = m_materials.find(path); it != m_materials.end()) return it->second;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
    engine().log().error("Material \"" + path + "\": write it as \"Library/Material name\"");
    return nullptr;
  }
  const std::string library = path.substr(0, slash);
  loadLibrary(library);
  if (auto it = m_materials.find(path); it != m_materials.end()) return it->second;
  engine().log().error("Material \"" + path.substr(slash + 1) + "\" is not in the material library \"" + library + "\"");
  return nullptr;
}

std::shared_ptr<Material> MaterialLibrary::define(const std::string& path, Material material) {
  material.setAssetPath(path);
  auto shared = std::make_shared<Material>(std::move(material));
  m_materials[path] = shared;
  return shared;
}

}  // namespace platform
