/*
 * Switches the engine's scene from one level to another and validates the data folder. Both the
 * direct and the background path parse a level file into a tree and end in the same switch, which
 * builds the new objects first and tears the old level down only once that succeeded. Requests
 * made inside a frame wait in m_deferred, and background loads wait in m_background, until
 * endOfFrame runs them. Subsystems hear of each unload and load before the matching event is
 * raised.
 */
#include "platform/data/LevelManager.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/data/DataCheck.h"
#include "platform/data/KeyCheck.h"
#include "platform/data/Resources.h"

namespace platform {

namespace fs = std::filesystem;

static constexpr float kReadyProgress = 0.9f;
// Parsing reports no finer steps, so a waiting caller sees 0.45, then 0.9 once the tree is ready,
// then 1.
static constexpr float kParsingProgress = 0.45f;

float LevelLoadOperation::progress() const {
  if (m_done) return 1.0f;
  return m_parsed ? kReadyProgress : kParsingProgress;
}

LevelManager::LevelManager(Engine& engine) : m_engine(engine), m_loader(engine.scene(), engine.options().dataRoot) {}

// A worker writes its errors through a plain pointer into the operation, so each running parse
// must end before the list that owns the operations goes.
LevelManager::~LevelManager() {
  for (auto& op : m_background)
    if (op->m_parse.valid()) op->m_parse.wait();
}

fs::path LevelManager::levelFile(std::string_view name) const {
  return m_engine.options().dataRoot / "levels" / (std::string(name) + ".json");
}

// The list is replaced by whatever could be read, even when errors make the result false.
bool LevelManager::readBuildList() {
  std::vector<LoadError> errors;
  m_buildList = LevelLoader::readLevelList(m_engine.options().dataRoot / "build.json", errors);
  for (auto& e : errors) m_engine.log().error(e.text());
  return errors.empty();
}

int LevelManager::buildIndexOf(std::string_view name) const {
  auto it = std::find(m_buildList.begin(), m_buildList.end(), name);
  return it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
}

bool LevelManager::refuse(std::string_view name) const {
  if (isInBuildList(name)) return false;
  m_engine.log().error("Level \"" + std::string(name) + "\" is not in the level list");
  return true;
}

bool LevelManager::load(std::string_view name) {
  if (refuse(name)) return false;
  if (m_engine.inFrame()) {
    // True here means accepted, not loaded: a broken file shows up only in the log at the frame's
    // end. A second request in the same frame replaces the first.
    m_deferred = std::string(name);
    return true;
  }
  return switchTo(std::string(name));
}

bool LevelManager::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
    m_engine.log().error("Level number " + std::to_string(buildIndex) + " is not in the level list");
    return false;
  }
  return load(m_buildList[static_cast<std::size_t>(buildIndex)]);
}

bool LevelManager::switchTo(const std::string& name) {
  std::vector<LoadError> errors;
  auto doc = LevelLoader::parseFile(levelFile(name), errors);
  if (!doc) return refuseBroken(name, errors);
  return switchTo(name, *doc);
}

bool LevelManager::refuseBroken(const std::string& name, const std::vector<LoadError>& errors) {
  for (auto& e : errors) m_engine.log().error(e.text());
  m_engine.log().error("Level \"" + name + "\" was not loaded");
  return false;
}

bool LevelManager::switchTo(const std::string& name, const DataTree& document) {
  Scene& scene = m_engine.scene();
  std::vector<SceneObject*> roots;
  std::vector<LoadError> errors;
  if (!m_loader.buildLevel(document, levelFile(name).string(), roots, errors)) return refuseBroken(name, errors);
  // The new objects are built but not live, so the old level's teardown cannot touch them.
  std::vector<Ref<SceneObject>> fresh(roots.begin(), roots.end());
  // The new roots already belong to the scene, so this set keeps the teardown loop from destroying
  // them with the old ones; persistent roots stay as well.
  const std::unordered_set<const SceneObject*> built(roots.begin(), roots.end());
  for (SceneObject* root : scene.rootObjects())
    if (!root->persistent() && !built.count(root)) scene.destroy(*root);
  scene.flushDestroyed();
  // The old level's assets that nothing kept go; the new level's are held by its objects.
  m_engine.resources().trim();
  if (!m_active.empty()) {
    // A copy, because a handler that switches levels would change m_active while the name is still
    // being passed around.
    std::string old = m_active;
    for (Subsystem* s : m_engine.systems()) s->levelUnloaded(old);
    levelUnloaded.raise(old);
  }
  m_active = name;
  // Tested again because the unload handlers have run since the build, and a root may be gone by
  // now.
  for (auto& root : fresh)
    if (root) scene.activate(*root);
  for (Subsystem* s : m_engine.systems()) s->levelLoaded(name);
  levelLoaded.raise(name);
  return true;
}

std::shared_ptr<LevelLoadOperation> LevelManager::loadInBackground(std::string_view name) {
  if (refuse(name)) return nullptr;
  auto op = std::make_shared<LevelLoadOperation>();
  op->level = std::string(name);
  // Reading and parsing run on a worker; building the objects happens on the main thread.
  op->m_parse = std::async(std::launch::async, [file = levelFile(name), op = op.get()] {
    return LevelLoader::parseFile(file, op->m_parseErrors);
  });
  m_background.push_back(op);
  return op;
}

void LevelManager::pollBackground(LevelLoadOperation& op) {
  if (!op.m_parsed && op.m_parse.valid() && op.m_parse.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    op.m_parsed = true;
  if (!op.m_parsed || !op.allowActivation) return;
  // Taking the result empties the future, so this must happen once per operation; m_done, set
  // next, makes endOfFrame drop it.
  auto doc = op.m_parse.get();
  op.m_done = true;
  if (!doc) {
    refuseBroken(op.level, op.m_parseErrors);
    op.m_failed = true;
    return;
  }
  op.m_failed = !switchTo(op.level, *doc);
}

void LevelManager::endOfFrame() {
  if (m_deferred) {
    std::string name = *m_deferred;
    // Cleared before the switch so that a request made by a handler during it is not wiped out.
    m_deferred.reset();
    switchTo(name);
  }
  // Handlers may start further loads and grow m_background, so the loop walks a copy. If two loads
  // are ready in one frame, both switch in turn and the later one stays active.
  auto pending = m_background;
  for (auto& op : pending) pollBackground(*op);
  std::erase_if(m_background, [](auto& op) { return op->m_done; });
}

std::vector<LoadError> LevelManager::checkAll() const {
  std::vector<LoadError> errors;
  // Everything is built in a scene of its own and discarded file by file, so the running level is
  // untouched.
  Scene scratch;
  LevelLoader loader(scratch, m_engine.options().dataRoot);
  const fs::path root = m_engine.options().dataRoot;
  std::error_code ec;
  for (const std::string& name : m_buildList)
    if (!fs::exists(levelFile(name), ec))
      errors.push_back({(root / "build.json").string(), "", "levels", "no level file for \"" + name + "\""});
  auto jsonFilesUnder = [&](const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder, ec))
      for (auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the error list in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
  };
  KeyCheck keys(m_engine.resources(), errors);
  for (const fs::path& file : jsonFilesUnder(root / "levels")) {
    auto doc = LevelLoader::parseFile(file, errors);
    std::vector<SceneObject*> roots;
    if (!doc || !loader.buildLevel(*doc, file.string(), roots, errors)) continue;
    for (SceneObject* r : roots) keys.check(*r, file.string());
    scratch.discard(roots);
  }
  for (const fs::path& file : jsonFilesUnder(root / "templates")) {
    // The name as written, not where a link leads: the loader refuses links out of the folder.
    std::string name = file.lexically_relative(root / "templates").replace_extension().generic_string();
    if (SceneObject* r = loader.buildTemplate(name, nullptr, errors)) {
      keys.check(*r, file.string());
      scratch.discard(*r);
    }
  }
  m_engine.resources().checkAll(errors);
  DataCheck::runAll(errors);
  return errors;
}

}  // namespace platform
