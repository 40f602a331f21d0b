// Builds scene objects from level and template JSON: objects, components, fields set by name
// with type checks, and references to objects and components by path. Every mistake is
// reported with the file, the object path and the field, and nothing of a broken file stays.
// Data files are parsed within a nesting bound; what a level or template copy would build is
// measured against the bounds below before any object is made.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Scene;
class SceneObject;

struct LoadError {
  std::string file;
  std::string object;  // path of the object in the file, empty for the whole file
  std::string field;   // "Type.field[2].name", empty when the mistake is not in a field
  std::string message;
  std::string text() const;
};

// A parsed data file. Its tree is the loader's business, so callers need no JSON library.
struct DataTree;

class LevelLoader {
 public:
  // Objects one level, or one template copy spawned in play, may build (template copies included).
  static constexpr std::size_t kMaxObjects = 100000;
  // Levels of objects inside objects, counted through template copies.
  static constexpr int kMaxObjectDepth = 64;
  // Templates inside templates.
  static constexpr int kMaxTemplateDepth = 16;
  // Arrays and objects inside each other in one data file; an object in a list of children takes two.
  static constexpr int kMaxJsonDepth = 256;

  LevelLoader(Scene& scene, std::filesystem::path dataRoot);
  ~LevelLoader();
  LevelLoader(const LevelLoader&) = delete;
  LevelLoader& operator=(const LevelLoader&) = delete;

  // Reads and parses a JSON file; any failure (syntax, a number out of range, nesting deeper
  // than kMaxJsonDepth) names the file, line and column. Null on failure.
  static std::shared_ptr<const DataTree> parseFile(const std::filesystem::path& file, std::vector<LoadError>& errors);
  // The level names of data/build.json ({"levels": [NAME, ...]}); each broken entry is an error.
  static std::vector<std::string> readLevelList(const std::filesystem::path& file, std::vector<LoadError>& errors);

  // Builds every object of a level document; the objects are not live yet (Scene::activate).
  // On any error nothing is left in the scene and `errors` lists every mistake found.
  bool buildLevel(const DataTree& document, const std::string& file, std::vector<SceneObject*>& roots,
                  std::vector<LoadError>& errors);
  // Builds one copy of data/templates/NAME.json under `parent`; null on error.
  SceneObject* buildTemplate(const std::string& name, SceneObject* parent, std::vector<LoadError>& errors);
  // Builds one copy of a template kept in another file (a packaged template resource).
  SceneObject* buildTemplateFile(const std::filesystem::path& file, SceneObject* parent, std::vector<LoadError>& errors);

 private:
  struct Build;
  struct TemplateCache;
  Scene& m_scene;
  std::filesystem::path m_dataRoot;
  // Parsed template files by resolved path, kept while they are unchanged on disk.
  std::unique_ptr<TemplateCache> m_templates;
  friend struct Build;
};

// A live copy of data/templates/NAME.json in the running game, created and enabled at once;
// null (with the errors logged) when the template is missing or broken.
SceneObject* spawnTemplate(const std::string& name, SceneObject* parent = nullptr);
SceneObject* spawnTemplate(const std::string& name, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
// A live copy of a packaged template resource ("Database/Key").
SceneObject* spawnResourceTemplate(const std::string& resourcePath, SceneObject* parent = nullptr);

}  // namespace platform
