#include "platform/data/PreferenceStore.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace platform {

namespace fs = std::filesystem;

PreferenceStore::PreferenceStore(fs::path file, Log& log) : m_file(std::move(file)), m_log(log) { reload(); }

PreferenceStore::~PreferenceStore() {
  if (m_dirty) flush();
}

void PreferenceStore::keepDamagedFile(const std::string& reason) {
  fs::path bad = m_file;
  bad += ".bad";
  std::error_code ec;
  fs::rename(m_file, bad, ec);
  m_log.error("Preference file " + m_file.string() + " is damaged (" + reason + "); kept as " + bad.string() +
              ", defaults are used");
}

static bool fitsInt(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const auto v = value.get<std::int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

void PreferenceStore::reload() {
  m_values.clear();
  m_dirty = false;
  std::error_code ec;
  if (!fs::exists(m_file, ec)) return;
  auto text = readFile(m_file);
  if (!text) {
    m_log.error("Preference file " + m_file.string() + " cannot be read; defaults are used");
    return;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    keepDamagedFile(e.what());
    return;
  }
  if (!doc.is_object()) {
    keepDamagedFile("the top level is not an object");
    return;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_number_integer() && !fitsInt(value)) {
      m_log.error("Preference file " + m_file.string() + ", key \"" + key + "\": " + value.dump() +
                  " is too large for an int; ignored");
    } else if (value.is_number_integer()) {
      m_values[key] = value.get<int>();
    } else if (value.is_number_float()) {
      m_values[key] = value.get<float>();
    } else if (value.is_string()) {
      m_values[key] = value.get<std::string>();
    } else {
      m_log.error("Preference file " + m_file.string() + ", key \"" + key + "\": not an int, float or string; ignored");
    }
  }
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void PreferenceStore::set(std::string_view key, Value value) {
  if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
    m_log.error("Preference \"" + std::string(key) + "\": a non-finite float is not stored");
    return;
  }
  auto it = m_values.find(key);
  if (it == m_values.end())
    m_values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  m_dirty = true;
}

void PreferenceStore::deleteKey(std::string_view key) {
  auto it = m_values.find(key);
  if (it == m_values.end()) return;
  m_values.erase(it);
  m_dirty = true;
}

void PreferenceStore::deleteAll() {
  m_values.clear();
  m_dirty = true;
}

bool PreferenceStore::flush() {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : m_values) std::visit([&, &k = key](auto& v) { doc[k] = v; }, value);
  std::string text = doc.dump(2) + "\n";

  std::error_code ec;
  if (m_file.has_parent_path()) fs::create_directories(m_file.parent_path(), ec);
  fs::path tmp = m_file;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (std::size_t written = 0; ok && written < text.size();) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) ok = false;
    else written += static_cast<std::size_t>(n);
  }
  if (ok) ok = ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (ok) {
    fs::rename(tmp, m_file, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    m_log.error("Preference file " + m_file.string() + " could not be written");
    return false;
  }
  m_dirty = false;
  return true;
}

}  // namespace platform
