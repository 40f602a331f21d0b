// Builds scene objects from level and template JSON: objects, components, fields set by name
// with type checks, and references to objects and components by path. Every mistake is
// reported with the file, the object path and the field, and nothing of a broken file stays.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform {

class Scene;
class SceneObject;
class Resources;

struct LoadError {
  std::string file;
  std::string object;  // path of the object in the file, empty for the whole file
  std::string field;   // "Type.field[2].name", empty when the mistake is not in a field
  std::string message;
  std::string text() const;
};

class LevelLoader {
 public:
  LevelLoader(Scene& scene, std::filesystem::path dataRoot);
  ~LevelLoader();

  // Builds every object of a level document; the objects are not live yet (Scene::activate).
  // On any error nothing is left in the scene and `errors` lists every mistake found.
  bool buildLevel(const nlohmann::json& document, const std::string& file, std::vector<SceneObject*>& roots,
                  std::vector<LoadError>& errors);
  // Builds one copy of data/templates/NAME.json under `parent`; null on error.
  SceneObject* buildTemplate(const std::string& name, SceneObject* parent, std::vector<LoadError>& errors);
  // Builds one copy of a template given as JSON (a packaged template resource).
  SceneObject* buildTemplate(const nlohmann::json& object, const std::string& file, SceneObject* parent,
                             std::vector<LoadError>& errors);

  // Parses a JSON file; a syntax mistake names the file, line and column.
  static std::optional<nlohmann::json> parseFile(const std::filesystem::path& file, std::vector<LoadError>& errors);

 private:
  struct Build;
  Scene& m_scene;
  std::filesystem::path m_dataRoot;
  std::map<std::string, std::optional<nlohmann::json>> m_templateCache;
  friend struct Build;
};

// A live copy of data/templates/NAME.json in the running game, created and enabled at once;
// null (with the errors logged) when the template is missing or broken.
SceneObject* spawnTemplate(const std::string& name, SceneObject* parent = nullptr);
SceneObject* spawnTemplate(const std::string& name, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
// A live copy of a packaged template resource ("Database/Key").
SceneObject* spawnResourceTemplate(const std::string& resourcePath, SceneObject* parent = nullptr);

}  // namespace platform
