#include "platform/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Resources::Resources(fs::path dataRoot, Log& log) : m_dataRoot(std::move(dataRoot)), m_log(log) {}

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

static bool insideRoot(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  fs::path a = fs::weakly_canonical(file, ec);
  fs::path b = fs::weakly_canonical(root, ec);
  auto [rootEnd, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return rootEnd == b.end();
}

std::optional<fs::path> Resources::locate(std::string_view path, std::initializer_list<std::string_view> extensions) const {
  if (!isSafePath(path)) {
    m_log.error("Resource path \"" + std::string(path) + "\" leads outside the resource folder");
    return std::nullopt;
  }
  fs::path wanted = root() / fs::path(std::string(path));
  fs::path folder = wanted.parent_path();
  std::string stem = wanted.filename().string();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  std::vector<fs::path> matches;
  for (auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().stem().string() != stem) continue;
    std::string ext = entry.path().extension().string();
    if (extensions.size() == 0 || std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      matches.push_back(entry.path());
  }
  if (matches.empty()) return std::nullopt;
  // Prefer the order the caller gave, then the name, so a lookup never depends on directory order.
  auto rank = [&](const fs::path& p) {
    auto it = std::find(extensions.begin(), extensions.end(), p.extension().string());
    return static_cast<std::size_t>(it - extensions.begin());
  };
  std::sort(matches.begin(), matches.end(), [&](auto& a, auto& b) { return rank(a) != rank(b) ? rank(a) < rank(b) : a < b; });
  if (!insideRoot(matches.front(), root())) {
    m_log.error("Resource path \"" + std::string(path) + "\" leads outside the resource folder");
    return std::nullopt;
  }
  return matches.front();
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
  auto file = locate(path, {".txt"});
  if (!file) file = locate(path);
  if (!file) return std::nullopt;
  return readFile(*file);
}

std::shared_ptr<const nlohmann::json> Resources::loadData(std::string_view path) const {
  if (auto it = m_dataCache.find(path); it != m_dataCache.end()) return it->second;
  auto file = locate(path, {".json"});
  if (!file) {
    m_log.error("Data asset \"" + std::string(path) + "\" not found");
    return nullptr;
  }
  auto text = readFile(*file);
  try {
    auto data = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text.value_or("")));
    m_dataCache.emplace(std::string(path), data);
    return data;
  } catch (const nlohmann::json::exception& e) {
    m_log.error(file->string() + ": " + e.what());
    return nullptr;
  }
}

std::vector<std::string> Resources::listAll(std::string_view folder) const {
  std::vector<std::string> out;
  if (!folder.empty() && !isSafePath(folder)) {
    m_log.error("Resource path \"" + std::string(folder) + "\" leads outside the resource folder");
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
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace platform
