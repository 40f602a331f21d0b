// Packaged resources under data/resources, found by a path written without extension
// ("Localization/Localization", "Voice acting/Alan/Rus/line"), and the one loader of assets:
// `load<T>(path)` finds the file through the type's registered extensions (AssetType.h),
// parses it once and hands out a shared handle. The cache is keyed by (type, path) and holds
// strong handles: two loads return the same object until `trim`, which a level change calls
// and which drops what nothing outside the cache holds any longer. Paths that would lead
// outside the resource folder are refused. The loader is used from the main thread; only the
// work given to `decodeAhead` runs on its worker.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/data/LevelLoader.h"
#include "platform/data/Pending.h"

namespace platform {

class Log;

class Resources {
 public:
  Resources(std::filesystem::path dataRoot, Log& log);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  const std::filesystem::path& dataRoot() const { return m_dataRoot; }
  std::filesystem::path root() const { return m_dataRoot / "resources"; }

  // The file behind a resource path; with `extensions` only those count (".ogg", ".wav").
  std::optional<std::filesystem::path> locate(std::string_view path,
                                              std::initializer_list<std::string_view> extensions = {}) const;
  // A text resource (".txt" first, then any file of that name).
  std::optional<std::string> loadText(std::string_view path) const;
  // Resource paths (without extension) of every file under a folder, sorted; "" lists everything.
  std::vector<std::string> listAll(std::string_view folder) const;

  // The asset of type T at a resource path, parsed once and shared. Null when the path is
  // refused, no file is there or the file is broken; each mistake is logged once.
  template <class T>
  std::shared_ptr<T> load(std::string_view path) {
    return std::static_pointer_cast<T>(fetch(typeid(T), path, Missing::Report));
  }
  // The same, except that a missing file is no mistake (a line not recorded in every language).
  template <class T>
  std::shared_ptr<T> loadIfPresent(std::string_view path) {
    return std::static_pointer_cast<T>(fetch(typeid(T), path, Missing::Allow));
  }
  // For callers that report mistakes themselves (asset fields of level data): they go to
  // `errors`, nothing is logged.
  std::shared_ptr<void> load(std::type_index type, std::string_view path, std::vector<LoadError>& errors);
  // Loads every asset of type T under a folder now (voice lines before they are spoken); they
  // stay until a trim finds them unused. Returns how many there are.
  template <class T>
  std::size_t preload(std::string_view folder) {
    return preload(typeid(T), folder);
  }
  // An asset made in code, found under `path` until a trim finds it unused.
  template <class T>
  std::shared_ptr<T> store(std::string_view path, std::shared_ptr<T> asset) {
    put(typeid(T), path, asset);
    return asset;
  }

  // Drops every cached asset that only the cache holds, and forgets failures so that a fixed
  // file is read again. Returns how many entries went.
  std::size_t trim();
  std::size_t cachedCount() const { return m_cache.size(); }

  // Has `work` made on the loader's worker thread, in the order given, so that decoding does
  // not stall a frame. `work` gets everything it needs by value and touches nothing of the
  // engine. The engine's end waits for work already given.
  template <class R>
  Pending<R> decodeAhead(std::function<R()> work) {
    Pending<R> result(std::move(work));
    enqueue([result] { result.run(); });
    return result;
  }

  // Runs the check of its asset type on every file under the resource folder.
  void checkAll(std::vector<LoadError>& errors) const;

  // Whether a written path stays inside the resource folder (no "..", not absolute).
  static bool isSafePath(std::string_view path);

 private:
  enum class Missing { Report, Allow };
  struct Entry {
    std::shared_ptr<void> asset;
    std::vector<LoadError> errors;
    bool missing = false;
    bool logged = false;
  };
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
    }
  };
  using Cache = std::map<std::pair<std::type_index, std::string>, Entry, KeyLess>;
  class Worker;

  std::shared_ptr<void> fetch(std::type_index type, std::string_view path, Missing missing);
  Entry& entry(std::type_index type, std::string_view path);
  Entry make(std::type_index type, std::string_view path) const;
  std::size_t preload(std::type_index type, std::string_view folder);
  void put(std::type_index type, std::string_view path, std::shared_ptr<void> asset);
  void enqueue(std::function<void()> job);
  std::optional<std::filesystem::path> find(std::string_view path, const std::vector<std::string>& extensions,
                                            std::string& refusal) const;

  std::filesystem::path m_dataRoot;
  Log& m_log;
  Cache m_cache;
  std::unique_ptr<Worker> m_worker;
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace platform
