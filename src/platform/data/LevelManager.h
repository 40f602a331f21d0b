// Level management: the build's ordered level list (data/build.json), loading a level by name
// or list position at once or in the background with held activation, the active level's
// name, and the loaded and unloaded notifications. A level that fails to load leaves the
// current one in place.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/data/LevelLoader.h"

namespace platform {

class Engine;

// A background load: progress climbs to 0.9 and holds there until activation is allowed.
struct LevelLoadOperation {
  std::string level;
  bool allowActivation = true;
  float progress() const;
  bool isDone() const { return m_done; }
  bool failed() const { return m_failed; }

 private:
  friend class LevelManager;
  std::future<std::shared_ptr<const DataTree>> m_parse;
  std::vector<LoadError> m_parseErrors;
  bool m_parsed = false;
  bool m_done = false;
  bool m_failed = false;
};

class LevelManager {
 public:
  explicit LevelManager(Engine& engine);
  ~LevelManager();

  // Reads data/build.json; false (with the error logged) when it is missing or broken.
  bool readBuildList();
  const std::vector<std::string>& buildList() const { return m_buildList; }
  int buildIndexOf(std::string_view name) const;
  bool isInBuildList(std::string_view name) const { return buildIndexOf(name) >= 0; }

  // Loads at once; inside a frame the switch happens at the frame's end. Refuses names not in
  // the level list (false, error logged) and broken level files (false, current level kept).
  bool load(std::string_view name);
  bool load(int buildIndex);
  // Starts a background load; null when the name is refused.
  std::shared_ptr<LevelLoadOperation> loadInBackground(std::string_view name);

  const std::string& activeLevel() const { return m_active; }
  Event<const std::string&> levelLoaded;
  Event<const std::string&> levelUnloaded;

  // End of the frame: a deferred load or a ready, allowed background load is activated.
  void endOfFrame();

  // Validates every level, template and JSON resource under data/, then runs the registered
  // DataChecks; returns every mistake.
  std::vector<LoadError> checkAll() const;

  std::filesystem::path levelFile(std::string_view name) const;
  // The loader of the engine's scene: levels and spawned templates share its parsed templates.
  LevelLoader& loader() { return m_loader; }

 private:
  bool refuse(std::string_view name) const;
  // Logs why a level cannot load; the current one stays.
  bool refuseBroken(const std::string& name, const std::vector<LoadError>& errors);
  bool switchTo(const std::string& name, const DataTree& document);
  bool switchTo(const std::string& name);
  void pollBackground(LevelLoadOperation& op);

  Engine& m_engine;
  LevelLoader m_loader;
  std::vector<std::string> m_buildList;
  std::string m_active;
  std::optional<std::string> m_deferred;
  std::vector<std::shared_ptr<LevelLoadOperation>> m_background;
};

}  // namespace platform
