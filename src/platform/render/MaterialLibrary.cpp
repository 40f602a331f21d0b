/*
 * Reads material libraries from JSON and finds single materials in them by path. readLibrary()
 * checks the document and has readMaterial() fill each entry, reporting mistakes to the reader
 * with their place. findMaterial() splits a material path, loads the library through the engine's
 * resources and picks the entry by name. It returns the library's own object, not a copy.
 */
#include "platform/render/MaterialLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/data/AssetReader.h"
#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"

namespace platform {

namespace {

// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
bool readColor(const AssetNode& v, Color& out) {
  if (v.isString()) {
    const std::string s = v.string();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int consumed = 0;
    // The length picks the format, and a missing alpha stays 255. %n stores the characters read
    // and does not add to the count sscanf returns.
    bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &consumed) == 3) ||
              (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &consumed) == 4);
    // Catches a bad last digit: "#12345G" still yields three numbers, but only 6 of its 7
    // characters are consumed.
    if (!ok || consumed != static_cast<int>(s.size())) return false;
    out = Color::bytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                       static_cast<std::uint8_t>(a));
    return true;
  }
  if (!v.isArray() || v.size() < 3 || v.size() > 4) return false;
  // The fourth value stays 1 when the array gives no alpha.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].isNumber()) return false;
    c[i] = v[i].number();
  }
  // Written only after every element proved to be a number, so a refused array leaves the colour
  // as it was.
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// A surface picture by resource path ("Textures/House/Planks_albedo").
void readMap(std::shared_ptr<Sprite>& out, const AssetNode& value, const std::string& place, AssetReader& reader) {
  if (!value.isString()) return reader.fail(place, "expected the resource path of a picture");
  std::vector<LoadError> errors;
  // The cast is unchecked and relies on the load being asked for the same type.
  out = std::static_pointer_cast<Sprite>(engine().resources().load(typeid(Sprite), value.string(), errors));
  // Reports the picture's load errors at the material key that named it.
  for (const LoadError& e : errors) reader.fail(place, e.text());
}

void readMaterial(Material& m, const AssetNode& entry, AssetReader& reader) {
  // Error places are built from the name, so it must be set before this call.
  const std::string where = "materials." + m.name;
  if (!reader.expectObject(entry, where)) return;
  entry.forEachMember([&](const std::string& key, const AssetNode& value) {
    const std::string place = AssetReader::member(where, key);
    if (key == "color" || key == "emission") {
      if (!readColor(value, key == "color" ? m.color : m.emission)) reader.fail(place, "expected [r, g, b, a] or \"#RRGGBB\"");
    } else if (key == "floats") {
      // Leaves only this member's callback; the walk goes on with the next key.
      if (!value.isObject()) return reader.fail(place, "expected {\"_Property\": number}");
      value.forEachMember([&](const std::string& property, const AssetNode& number) {
        if (number.isNumber()) m.setFloat(property, number.number());
        else reader.fail(AssetReader::member(place, property), "expected a number");
      });
    } else if (key == "albedo" || key == "normal" || key == "roughness") {
      readMap(key == "albedo" ? m.albedoMap : key == "normal" ? m.normalMap : m.roughnessMap, value, place, reader);
    } else if (key == "tile") {
      // A refused value leaves the default of 1 metre.
      if (value.isNumber() && std::isfinite(value.number()) && value.number() > 0) m.tileSize = static_cast<float>(value.number());
      else reader.fail(place, "expected the metres one picture covers, above 0");
    } else {
      reader.fail(place, "unknown key of a material (color, emission, floats, albedo, normal, roughness, tile)");
    }
  });
}

std::shared_ptr<MaterialLibrary> readLibrary(const AssetNode& document, AssetReader& reader, const std::string& assetPath) {
  if (!reader.expectKind(document, MaterialLibrary::kKind)) return nullptr;
  reader.rejectUnknownKeys(document, "", {"kind", "materials", "description"});
  // An empty "materials" object is accepted and gives an empty library; a missing one is an error.
  auto entries = document.find("materials");
  if (!entries || !entries->isObject()) {
    reader.fail("materials", "a material library has an object \"materials\" of name: material");
    return nullptr;
  }
  std::vector<std::shared_ptr<Material>> materials;
  entries->forEachMember([&](const std::string& name, const AssetNode& entry) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->setAssetPath(assetPath + "/" + name);
    readMaterial(*m, entry, reader);
    // An entry with mistakes is still added, with defaults where its values were refused.
    materials.push_back(std::move(m));
  });
  return std::make_shared<MaterialLibrary>(assetPath, std::move(materials));
}

// "Materials/House/Wood floor": the material "Wood floor" of the library "Materials/House".
std::shared_ptr<Material> findMaterial(const AssetFile& file, std::vector<LoadError>& errors) {
  // Splits at the last slash, so the library path may contain slashes but the name cannot. "Wood
  // floor", "/Wood floor" and "House/" are all refused, as one half would be missing.
  const std::size_t slash = file.path.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == file.path.size()) {
    errors.push_back({"Material \"" + file.path + "\"", "", "", "write it as \"Library/Material name\""});
    return nullptr;
  }
  const std::string libraryPath = file.path.substr(0, slash);
  const std::string name = file.path.substr(slash + 1);
  auto library = std::static_pointer_cast<MaterialLibrary>(engine().resources().load(typeid(MaterialLibrary), libraryPath, errors));
  // The load was given the same error list, so no further message is added here.
  if (!library) return nullptr;
  auto material = library->find(name);
  if (!material) errors.push_back({"Material \"" + name + "\"", "", "", "is not in the material library \"" + libraryPath + "\""});
  return material;
}

}  // namespace

static const AssetType<MaterialLibrary> libraryAsset(jsonAssetFormat<MaterialLibrary>("MaterialLibrary", MaterialLibrary::kKind, readLibrary));
// Has its own parse function because the path names an entry inside a library, not a document of
// its own.
static const AssetType<Material> materialAsset({.name = "Material", .parse = findMaterial});

MaterialLibrary::MaterialLibrary(std::string assetPath, std::vector<std::shared_ptr<Material>> materials)
    : m_assetPath(std::move(assetPath)), m_materials(std::move(materials)) {}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
  // Names must match exactly, including case; if two entries share a name, the first one wins.
  auto it = std::find_if(m_materials.begin(), m_materials.end(), [&](const auto& m) { return m->name == name; });
  return it == m_materials.end() ? nullptr : *it;
}

}  // namespace platform
