/*
 * Finds packaged files by a path without extension, turns them into shared assets and keeps each
 * result, good or failed, in a cache. Requests run from fetch or load through entry to make, which
 * takes the extensions and the parser from the type registry and gets the file from find. Errors
 * stay in the cache entry, so fetch can log them once while load hands them to its caller. trim
 * later removes failures and assets without outside holders. Decoding jobs go to one worker thread
 * that starts with the first job.
 */
#include "platform/data/Resources.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/FieldType.h"
#include "platform/core/Log.h"
#include "platform/data/AssetReader.h"
#include "platform/data/AssetType.h"
#include "platform/data/LevelLoader.h"

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty string, not nullopt: copying nothing sets the fail bit of ss, but
  // str() still returns its content.
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One thread that runs the given work in order; at its end it finishes what it was given.
class Resources::Worker {
 public:
  Worker() : m_thread([this] { run(); }) {}
  ~Worker() {
    {
      // Set under the lock; otherwise a worker that has just found the wait condition false, but
      // does not sleep yet, could miss the notify, and join would never return.
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }

  void add(std::function<void()> job) {
    {
      std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
        // Tests the queue and not m_stopping, so a stop with three jobs left still runs all three
        // first.
        if (m_jobs.empty()) return;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
      }
      // Runs outside the lock, so that add does not have to wait for a long job.
      job();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_stopping = false;
  std::thread m_thread;  // last, so that it starts once the rest is built
};

Resources::Resources(fs::path dataRoot, Log& log) : m_dataRoot(std::move(dataRoot)), m_log(log) {}

// Defined here because unique_ptr needs the complete Worker to delete it. m_worker is the last
// member and is destroyed first, so its thread is joined while the other members still exist.
Resources::~Resources() = default;

// Judges the text alone and touches no file. Only a whole ".." segment is refused: "a/../b" fails,
// "a..b" passes. The empty path fails too, which is why listAll handles it separately.
bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    std::string_view segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// Catches what the text of a path cannot show, such as a link that points elsewhere, because
// weakly_canonical resolves links. Comparing component by component keeps "resources2" from
// counting as inside "resources".
static bool insideRoot(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  fs::path a = fs::weakly_canonical(file, ec);
  fs::path b = fs::weakly_canonical(root, ec);
  auto [rootEnd, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return rootEnd == b.end();
}

static std::string outsideMessage(std::string_view path) {
  return "Resource path \"" + std::string(path) + "\" leads outside the resource folder";
}

// An empty result has two meanings: with refusal still empty no file was found, with refusal set
// the path leads outside. Callers must therefore pass refusal in empty.
std::optional<fs::path> Resources::find(std::string_view path, const std::vector<std::string>& extensions,
                                        std::string& refusal) const {
  if (!isSafePath(path)) {
    refusal = outsideMessage(path);
    return std::nullopt;
  }
  const fs::path wanted = root() / fs::path(std::string(path));
  std::error_code ec;
  std::optional<fs::path> found;
  // The extensions in the order given; a folder is listed only when any extension will do.
  for (const std::string& extension : extensions) {
    fs::path candidate = wanted;
    // Appended, because replace_extension would cut a name at its dot: "v1.2" must become
    // "v1.2.ogg", not "v1.ogg".
    candidate += extension;
    if (fs::is_regular_file(candidate, ec)) {
      found = std::move(candidate);
      break;
    }
  }
  if (extensions.empty() && fs::is_directory(wanted.parent_path(), ec)) {
    std::vector<fs::path> matches;
    for (auto& entry : fs::directory_iterator(wanted.parent_path(), ec))
      if (entry.is_regular_file(ec) && entry.path().stem() == wanted.filename()) matches.push_back(entry.path());
    // By name, so that a lookup never depends on directory order.
    if (!matches.empty()) found = *std::min_element(matches.begin(), matches.end());
  }
  if (found && !insideRoot(*found, root())) {
    refusal = outsideMessage(path);
    return std::nullopt;
  }
  return found;
}

std::optional<fs::path> Resources::locate(std::string_view path, std::initializer_list<std::string_view> extensions) const {
  std::string refusal;
  auto file = find(path, std::vector<std::string>(extensions.begin(), extensions.end()), refusal);
  if (!refusal.empty()) m_log.error(refusal);
  return file;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
  auto file = locate(path, {".txt"});
  if (!file) file = locate(path);
  if (!file) return std::nullopt;
  return readFile(*file);
}

std::vector<std::string> Resources::listAll(std::string_view folder) const {
  std::vector<std::string> out;
  if (!folder.empty() && !isSafePath(folder)) {
    m_log.error(outsideMessage(folder));
    return out;
  }
  fs::path base = root() / fs::path(std::string(folder));
  std::error_code ec;
  if (!fs::is_directory(base, ec)) return out;
  for (auto& entry : fs::recursive_directory_iterator(base, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    fs::path rel = fs::relative(entry.path(), root(), ec);
    out.push_back((rel.parent_path() / rel.stem()).generic_string());
  }
  std::sort(out.begin(), out.end());
  // Files that differ only in extension share one resource path: a.ogg and a.wav both give "a".
  // unique removes only neighbours, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

static std::string listOf(const std::vector<std::string>& extensions) {
  std::string out;
  // Two extensions read ".a or .b", three read ".a, .b or .c".
  for (std::size_t i = 0; i < extensions.size(); ++i)
    out += (i == 0 ? "" : i + 1 == extensions.size() ? " or " : ", ") + extensions[i];
  return out;
}

// Keeps one rule for the entries it builds: asset is set exactly when errors is empty, so each
// early return adds an error.
Resources::Entry Resources::make(std::type_index type, std::string_view path) const {
  Entry made;
  const std::string name(path);
  const AssetTypeInfo* info = AssetTypes::find(type);
  if (!info) {
    made.errors.push_back({name, "", "", "no asset type is registered for " + registeredName(type)});
    return made;
  }
  if (!isSafePath(path)) {
    made.errors.push_back({info->name + " \"" + name + "\"", "", "", "the path leads outside the resource folder"});
    return made;
  }
  AssetFile file{name, {}};
  // A type without registered extensions skips the search, and its parser gets the name with an
  // empty file path.
  if (!info->extensions.empty()) {
    std::string refusal;
    auto found = find(path, info->extensions, refusal);
    if (!found) {
      // A refused path does not count as missing, so loadIfPresent keeps quiet about an absent
      // file but still reports a path that leads outside.
      made.missing = refusal.empty();
      made.errors.push_back({info->name + " \"" + name + "\"", "", "",
                             made.missing ? "no " + listOf(info->extensions) + " file under " + root().string() : refusal});
      return made;
    }
    file.file = *found;
  }
  made.asset = info->parse(file, made.errors);
  // A single error discards the asset, even when the parser returned one.
  if (!made.errors.empty()) made.asset = nullptr;
  else if (!made.asset) made.errors.push_back({file.where(), "", "", "cannot be read as " + info->name});
  return made;
}

Resources::Entry& Resources::entry(std::type_index type, std::string_view path) {
  // Failed entries are found here as well, so a broken or absent file is not tried again until
  // trim drops its entry.
  if (auto it = m_cache.find(std::pair{type, path}); it != m_cache.end()) return it->second;
  // Made before it is inserted: a parser may load the assets it is made of.
  Entry made = make(type, path);
  return m_cache.insert_or_assign({type, std::string(path)}, std::move(made)).first->second;
}

std::shared_ptr<void> Resources::fetch(std::type_index type, std::string_view path, Missing missing) {
  Entry& e = entry(type, path);
  // Returns before logged is set, so a later load that does require the file still logs the error.
  if (e.missing && missing == Missing::Allow) return nullptr;
  if (!e.logged)
    for (const LoadError& error : e.errors) m_log.error(error.text());
  e.logged = true;
  return e.asset;
}

std::shared_ptr<void> Resources::load(std::type_index type, std::string_view path, std::vector<LoadError>& errors) {
  Entry& e = entry(type, path);
  errors.insert(errors.end(), e.errors.begin(), e.errors.end());
  // The caller has the errors now, so a later fetch of this entry will not log them a second time.
  e.logged = true;
  return e.asset;
}

std::size_t Resources::preload(std::type_index type, std::string_view folder) {
  const AssetTypeInfo* info = AssetTypes::find(type);
  if (!info) return 0;
  std::size_t loaded = 0;
  for (const std::string& path : listAll(folder)) {
    std::string refusal;
    // Asking find first keeps files of other types from leaving failed entries in the cache.
    // Assets that were cached before count too; broken ones are logged and do not.
    if (find(path, info->extensions, refusal)) loaded += fetch(type, path, Missing::Allow) != nullptr;
  }
  return loaded;
}

// Replaces what the cache had under this key, a stored failure included. Holders of the former
// asset keep it alive.
void Resources::put(std::type_index type, std::string_view path, std::shared_ptr<void> asset) {
  Entry stored;
  stored.asset = std::move(asset);
  m_cache.insert_or_assign({type, std::string(path)}, std::move(stored));
}

std::size_t Resources::trim() {
  std::size_t dropped = 0;
  // Again until nothing goes: a dropped timeline may have been the last holder of its clips.
  for (std::size_t before = m_cache.size() + 1; m_cache.size() < before;) {
    // With a timeline that holds a clip, the first pass may see the clip at a count of 2 and drop
    // only the timeline. The second pass drops the clip, and the third drops nothing and ends the
    // loop.
    before = m_cache.size();
    dropped += std::erase_if(m_cache, [](const auto& item) { return !item.second.asset || item.second.asset.use_count() == 1; });
  }
  return dropped;
}

// No lock guards m_worker itself, so calls must come from one thread.
void Resources::enqueue(std::function<void()> job) {
  if (!m_worker) m_worker = std::make_unique<Worker>();
  m_worker->add(std::move(job));
}

void Resources::checkAll(std::vector<LoadError>& errors) const {
  std::vector<fs::path> files;
  std::error_code ec;
  if (fs::is_directory(root(), ec))
    for (auto& entry : fs::recursive_directory_iterator(root(), ec))
      if (entry.is_regular_file(ec)) files.push_back(entry.path());
  // Sorted so that errors come in the same order whatever the directory order is.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    fs::path relative = fs::relative(file, root(), ec);
    AssetFile asset{(relative.parent_path() / relative.stem()).generic_string(), file};
    if (!insideRoot(file, root())) {
      errors.push_back({file.string(), "", "", "leads outside the resource folder"});
      continue;
    }
    const std::string extension = file.extension().string();
    if (extension != ".json") {
      for (const AssetTypeInfo* type : AssetTypes::reading(extension)) type->check(asset, errors);
      continue;
    }
    // Without a "kind" (a packaged template such as "Database/Key") parsing is the check.
    auto tree = LevelLoader::parseFile(file, errors);
    // A file that could not be parsed has no tree and therefore no kind; parseFile was given the
    // error list to report into.
    auto kind = tree ? AssetNode::root(*tree).find("kind") : std::nullopt;
    if (!kind) continue;
    if (const AssetTypeInfo* type = AssetTypes::findKind(kind->string())) type->check(asset, errors);
    else if (kind->isString()) errors.push_back({file.string(), "", "kind", "unknown asset kind \"" + kind->string() + "\""});
    else errors.push_back({file.string(), "", "kind", "expected the name of an asset kind"});
  }
}

std::shared_ptr<void> loadAssetField(std::type_index type, const std::string& path, std::string& problem) {
  std::vector<LoadError> errors;
  auto asset = engine().resources().load(type, path, errors);
  // Added after what problem already holds; two errors read "first; second".
  for (const LoadError& e : errors) problem += (problem.empty() ? "" : "; ") + e.text();
  return asset;
}

}  // namespace platform
