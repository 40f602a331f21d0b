// The persistent key-value store for options and progress: int, float and string values in
// one JSON file. It never loses what the file holds: values the game does not read stay in the
// file exactly as written, a damaged file is kept aside under a name of its own, and a file it
// may not replace (a link, a folder, a device, a read-only or unreadable file) is left alone
// while the session keeps its preferences in memory.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Log;

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;

  PreferenceStore(std::filesystem::path file, Log& log);
  ~PreferenceStore();

  const std::filesystem::path& file() const { return m_file; }

  // A key stored with another type, or with a value the game does not read, reads as the default.
  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string fallback = {}) const;
  void setInt(std::string_view key, int value) { set(key, value); }
  void setFloat(std::string_view key, float value) { set(key, value); }
  void setString(std::string_view key, std::string value) { set(key, std::move(value)); }
  bool hasKey(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes this session's changes over what the file holds now, so another running game's
  // changes to other keys stay: a temporary file of a unique name beside it, flushed, then
  // renamed over it. True when there was nothing to write; false, with an error logged once,
  // when the file may not be replaced or the write fails (the values stay in memory).
  bool flush();

  // Reads the file again, as at start-up; unsaved changes are dropped.
  void reload();

 private:
  struct Entry {
    std::optional<Value> value;  // empty: a value the game does not read, kept as written
    std::string text;            // the value's JSON as it stands in the file
  };
  using Entries = std::map<std::string, Entry, std::less<>>;
  // What the file holds now, and why it must not be replaced if it must not.
  struct Contents {
    Entries entries;
    std::vector<std::string> notes;  // values kept but not read
    std::optional<std::string> refusal;
  };

  void set(std::string_view key, Value value);
  Contents readContents();
  static std::optional<Entries> parseEntries(const std::string& text, std::string& damage,
                                             std::vector<std::string>& notes);
  std::optional<std::filesystem::path> keepDamagedFile() const;
  bool writeEntries(const Entries& entries, std::string& problem) const;
  void reportSessionOnly(const std::string& reason);
  bool dirty() const { return m_clearedAll || !m_changes.empty(); }

  std::filesystem::path m_file;
  Log& m_log;
  Entries m_entries;
  std::map<std::string, std::optional<Entry>, std::less<>> m_changes;  // nullopt: deleted
  bool m_clearedAll = false;
  std::string m_reportedRefusal;
};

}  // namespace platform
