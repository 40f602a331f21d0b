// The persistent key-value store for options and progress: int, float and string values in
// one JSON file, written atomically. A damaged file is kept aside and defaults are used.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Log;

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;

  PreferenceStore(std::filesystem::path file, Log& log);
  ~PreferenceStore();

  const std::filesystem::path& file() const { return m_file; }

  // A key stored with another type reads as the default.
  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string fallback = {}) const;
  void setInt(std::string_view key, int value) { set(key, value); }
  void setFloat(std::string_view key, float value) { set(key, value); }
  void setString(std::string_view key, std::string value) { set(key, std::move(value)); }
  bool hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes the file (temporary file, flush, rename); false with an error logged on failure.
  bool flush();

  // Reads the file again, as at start-up.
  void reload();

 private:
  void set(std::string_view key, Value value);
  void keepDamagedFile(const std::string& reason);

  std::filesystem::path m_file;
  Log& m_log;
  std::map<std::string, Value, std::less<>> m_values;
  bool m_dirty = false;
};

}  // namespace platform
