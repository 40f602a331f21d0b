/*
 * Keeps typed preferences in memory and saves them to a JSON file by replacing it whole. Reading
 * keeps the exact text of each member beside its decoded value, so entries the store cannot
 * interpret survive a rewrite. Setters touch memory only and record what changed; flush reads the
 * file again, applies those changes and swaps in a new file through a temporary one. A file that
 * must not be replaced yields a refusal, and the changes then last for the session only.
 */
#include "platform/data/PreferenceStore.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Damaged copies are named FILE.bad, FILE.bad.1, ...; past this many the file stays in place.
constexpr int kMaxDamagedCopies = 1000;
constexpr std::size_t kReadChunk = 4096;
// Write permission for anyone counts; only a file with none of these bits is taken as read-only by
// its mode.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = 0777;

// Must run before any other system call can overwrite errno.
std::string systemError() { return std::strerror(errno); }

// Text the game gave is written even when it is not UTF-8 (bytes become U+FFFD).
std::string jsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Why a file of this type is neither read nor replaced, or nullopt for a regular file.
std::optional<std::string> notRegular(mode_t mode) {
  // The link case can match only after lstat; readText examines an opened descriptor, where a link
  // has already been followed.
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  return "is not a regular file";
}

// Why the file must not be replaced, or nullopt when it may (or does not exist yet). Root may
// write anything, so the permission bits count as well as what the system allows.
std::optional<std::string> replaceRefusal(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0)
    return errno == ENOENT ? std::nullopt : std::optional<std::string>("cannot be examined (" + systemError() + ")");
  if (auto kind = notRegular(st.st_mode)) return kind;
  if ((st.st_mode & kWriteBits) == 0 || ::access(file.c_str(), W_OK) != 0) return "is read-only";
  return std::nullopt;
}

// Three outcomes: missing, present but unreadable with the reason in `problem`, or present with
// its text, which may be empty.
struct FileText {
  bool exists = false;
  std::optional<std::string> text;  // nullopt: it exists but cannot be read (`problem`)
  std::string problem;
};

// Reads a regular file (through a link); a folder, device or pipe is not read at all.
FileText readText(const fs::path& file) {
  FileText out;
  // Without O_NONBLOCK, opening a pipe that has no writer would hang here before its type could be
  // checked. The check uses the descriptor, so it concerns the very file that is then read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Any error but a missing file counts as existing, so a file without read permission is
    // refused rather than treated as new and overwritten.
    out.exists = errno != ENOENT;
    out.problem = "cannot be read (" + systemError() + ")";
    return out;
  }
  out.exists = true;
  struct stat st {};
  if (::fstat(fd, &st) != 0) out.problem = "cannot be read (" + systemError() + ")";
  else if (auto kind = notRegular(st.st_mode)) out.problem = *kind;
  else out.text.emplace();
  char chunk[kReadChunk];
  while (out.text) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.problem = "cannot be read (" + systemError() + ")";
      // Dropping the partial text ends the loop and keeps a half-read file from being taken for a
      // damaged one.
      out.text.reset();
    } else {
      out.text->append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return out;
}

// ---- the members of a top-level object exactly as written (the text already parsed) ----

std::size_t skipSpace(const std::string& t, std::size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  return i;
}

// Takes the index of the opening quote and returns the one past the closing quote. A backslash
// skips the next character: in "a\"b" the quote at 3 is passed over, the one at 5 ends the string,
// and the result is 6.
std::size_t endOfString(const std::string& t, std::size_t i) {
  for (++i; i < t.size() && t[i] != '"'; ++i)
    if (t[i] == '\\') ++i;
  return i + 1;
}

std::size_t endOfValue(const std::string& t, std::size_t i) {
  if (t[i] == '"') return endOfString(t, i);
  if (t[i] == '{' || t[i] == '[') {
    for (int depth = 0; i < t.size(); ++i) {
      // Strings are jumped over so that brackets inside them do not count; the minus one makes up
      // for the loop's own step.
      if (t[i] == '"') i = endOfString(t, i) - 1;
      else if (t[i] == '{' || t[i] == '[') ++depth;
      else if ((t[i] == '}' || t[i] == ']') && --depth == 0) return i + 1;
    }
    return i;
  }
  while (i < t.size() && !std::strchr(",}] \t\r\n", t[i])) ++i;
  return i;
}

// Relies on the text having parsed as an object, so it looks only for boundaries. For {"a": 1.50}
// the key spans 1 to 4 and the value 6 to 10, giving a with "1.50", where a parsed number would
// lose the trailing zero. Repeated keys come out in file order.
std::vector<std::pair<std::string, std::string>> memberTexts(const std::string& t) {
  static const std::string kByteOrderMark = "\xEF\xBB\xBF";
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t i = skipSpace(t, t.rfind(kByteOrderMark, 0) == 0 ? kByteOrderMark.size() : 0) + 1;  // past '{'
  for (i = skipSpace(t, i); i < t.size() && t[i] != '}'; i = skipSpace(t, i)) {
    const std::size_t keyStart = i;
    i = endOfString(t, i);
    // Parsed as JSON to resolve escapes, so two spellings of one key compare equal.
    std::string key = json::parse(t.substr(keyStart, i - keyStart)).get<std::string>();
    i = skipSpace(t, skipSpace(t, i) + 1);  // past ':'
    const std::size_t valueStart = i;
    i = endOfValue(t, i);
    out.emplace_back(std::move(key), t.substr(valueStart, i - valueStart));
    i = skipSpace(t, i);
    if (i < t.size() && t[i] == ',') ++i;
  }
  return out;
}

// ---- values ----

bool fitsInt(const json& value) {
  // Unsigned values are compared as unsigned, since one beyond the signed 64-bit range would turn
  // negative in the branch below.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const auto v = value.get<std::int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// A float the file holds that a float cannot (1e300, or so small it would read as 0).
bool fitsFloat(double value) {
  const auto f = static_cast<float>(value);
  return std::isfinite(f) && (f != 0.0f || value == 0.0);
}

// The shortest text that reads back as the same float, and still as a float ("1.0", not "1").
std::string floatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  // The file's number form decides the type on reading: 2 written as "2" would come back as an
  // int, and getFloat would return its fallback. "0.1" and "1e+20" already read as floats.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

std::string valueText(const PreferenceStore::Value& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return floatText(*f);
  return jsonText(std::get<std::string>(value));
}

// A size of 1 means only the brace is there, so the first member gets no comma. Keys come out
// sorted by the map, and values go in as the text they were kept in.
std::string documentText(const std::map<std::string, std::string>& members) {
  std::string out = "{";
  for (auto& [key, text] : members) out += (out.size() == 1 ? "\n  " : ",\n  ") + jsonText(key) + ": " + text;
  return out + (members.empty() ? "}\n" : "\n}\n");
}

// Writes `text` to a new file of a unique name in `folder`; its name, or nullopt (`problem` set).
std::optional<fs::path> writeTemporary(const fs::path& target, const std::string& text, mode_t mode, std::string& problem) {
  // Made beside the target because a rename replaces a file in one step only within one file
  // system. The call fills in the X characters of `name` in place.
  std::string name = target.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    problem = "no temporary file can be made beside it (" + systemError() + ")";
    return std::nullopt;
  }
  bool ok = ::fchmod(fd, mode) == 0;
  // A write may take only part of the text, so the loop goes on from what was written.
  for (std::size_t written = 0; ok && written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else written += static_cast<std::size_t>(n);
  }
  // The contents must reach the disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  if (!ok) problem = "the temporary file cannot be written (" + systemError() + ")";
  ::close(fd);
  if (ok) return fs::path(name);
  ::unlink(name.c_str());
  return std::nullopt;
}

// The rename itself survives a crash only once the folder is on disk too.
void syncFolder(const fs::path& folder) {
  // An empty folder means the path is a bare file name, so the current directory is synced.
  // Failures are ignored, as the new file is already in place.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file, Log& log) : m_file(std::move(file)), m_log(log) { reload(); }

PreferenceStore::~PreferenceStore() {
  if (dirty()) flush();
}

std::optional<PreferenceStore::Entries> PreferenceStore::parseEntries(const std::string& text, std::string& damage,
                                                                      std::vector<std::string>& notes) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    damage = e.what();
    return std::nullopt;
  }
  if (!doc.is_object()) {
    damage = "the top level is not an object";
    return std::nullopt;
  }
  Entries entries;
  for (auto& [key, valueText] : memberTexts(text)) {
    const json value = json::parse(valueText);
    // Every member gets an entry, with a value only if it fits below. Booleans, null, arrays and
    // objects stay as text without a note; 3000000000 stays as text with one. For a repeated key
    // the last member wins.
    Entry& entry = entries[key] = Entry{std::nullopt, valueText};
    const std::string where = "key \"" + key + "\": " + valueText;
    if (value.is_number_integer() && fitsInt(value)) entry.value = value.get<int>();
    else if (value.is_number_float() && fitsFloat(value.get<double>())) entry.value = value.get<float>();
    else if (value.is_string()) entry.value = value.get<std::string>();
    else if (value.is_number_integer()) notes.push_back(where + " is too large for an int; kept in the file, not read");
    else if (value.is_number()) notes.push_back(where + " is out of range for a float; kept in the file, not read");
  }
  return entries;
}

// Moves the file aside by linking it under the first free name and then removing the old name.
// Only a name already taken leads to the next try; any other error gives up with the file in
// place.
std::optional<fs::path> PreferenceStore::keepDamagedFile() const {
  for (int n = 0; n < kMaxDamagedCopies; ++n) {
    fs::path copy = m_file;
    copy += n == 0 ? ".bad" : ".bad." + std::to_string(n);
    // A hard link never replaces an existing name, so an earlier damaged copy stays.
    if (::link(m_file.c_str(), copy.c_str()) == 0) {
      ::unlink(m_file.c_str());
      return copy;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Entries and refusal are independent: a read-only file or a link to a regular file still supplies
// its values but blocks writing. A damaged file that could be moved aside leaves no entries and no
// refusal, so the next flush may create a fresh one.
PreferenceStore::Contents PreferenceStore::readContents() {
  Contents out;
  out.refusal = replaceRefusal(m_file);
  const FileText file = readText(m_file);
  if (!file.exists) return out;
  if (!file.text) {
    out.refusal = file.problem;
    return out;
  }
  std::string damage;
  if (auto entries = parseEntries(*file.text, damage, out.notes)) {
    out.entries = std::move(*entries);
  } else if (out.refusal) {
    out.refusal = "is damaged (" + damage + ") and " + *out.refusal;
  } else if (auto copy = keepDamagedFile()) {
    m_log.error("Preference file " + m_file.string() + " is damaged (" + damage + "); kept as " + copy->string() +
                ", defaults are used");
  } else {
    out.refusal = "is damaged (" + damage + ") and cannot be kept aside";
  }
  return out;
}

void PreferenceStore::reportSessionOnly(const std::string& reason) {
  // Repeated flushes against the same obstacle log it once; a reload or a successful flush clears
  // the memory of it.
  if (reason == m_reportedRefusal) return;
  m_reportedRefusal = reason;
  m_log.error("Preference file " + m_file.string() + " " + reason +
              "; it is left as it is, and changes are kept for this session only");
}

// Changes not yet flushed are dropped, and memory again matches what the file holds.
void PreferenceStore::reload() {
  m_changes.clear();
  m_clearedAll = false;
  m_reportedRefusal.clear();
  Contents contents = readContents();
  m_entries = std::move(contents.entries);
  for (auto& note : contents.notes) m_log.error("Preference file " + m_file.string() + ", " + note);
  if (contents.refusal) reportSessionOnly(*contents.refusal);
}

// Types are not converted: a key stored as 3.0 gives the fallback here, as a missing key or one
// kept only as text does.
int PreferenceStore::getInt(std::string_view key, int fallback) const {
  auto it = m_entries.find(key);
  if (it == m_entries.end() || !it->second.value) return fallback;
  auto* v = std::get_if<int>(&*it->second.value);
  return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  auto it = m_entries.find(key);
  if (it == m_entries.end() || !it->second.value) return fallback;
  auto* v = std::get_if<float>(&*it->second.value);
  return v ? *v : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string fallback) const {
  auto it = m_entries.find(key);
  if (it == m_entries.end() || !it->second.value) return fallback;
  auto* v = std::get_if<std::string>(&*it->second.value);
  return v ? *v : fallback;
}

void PreferenceStore::set(std::string_view key, Value value) {
  // JSON has no form for infinity or NaN, so the old value stays and nothing is recorded.
  if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
    m_log.error("Preference \"" + std::string(key) + "\": a non-finite float is not stored");
    return;
  }
  Entry entry{value, valueText(value)};
  m_entries.insert_or_assign(std::string(key), entry);
  m_changes.insert_or_assign(std::string(key), std::move(entry));
}

void PreferenceStore::deleteKey(std::string_view key) {
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return;
  m_entries.erase(it);
  // An empty change marks a deletion, so that flush removes the key from the file as well as from
  // memory.
  m_changes.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::deleteAll() {
  m_entries.clear();
  // Earlier changes no longer matter, since the next flush starts from nothing; keys set after
  // this are recorded again and written.
  m_changes.clear();
  m_clearedAll = true;
}

bool PreferenceStore::writeEntries(const Entries& entries, std::string& problem) const {
  std::map<std::string, std::string> members;
  for (auto& [key, entry] : entries) members.emplace(key, entry.text);
  std::error_code ec;
  const fs::path folder = m_file.parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  struct stat st {};
  // The replacement is a new file, so it takes over the old one's permission bits; a first file is
  // readable and writable by its owner only.
  const mode_t mode = ::stat(m_file.c_str(), &st) == 0 ? (st.st_mode & kPermissionBits) : S_IRUSR | S_IWUSR;
  auto temporary = writeTemporary(m_file, documentText(members), mode, problem);
  if (!temporary) return false;
  // Until this succeeds the old file is untouched, and other readers see either the old contents
  // or the new, not a mixture.
  if (::rename(temporary->c_str(), m_file.c_str()) != 0) {
    problem = "cannot be replaced (" + systemError() + ")";
    ::unlink(temporary->c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

bool PreferenceStore::flush() {
  if (!dirty()) return true;
  Contents current = readContents();
  if (current.refusal) {
    reportSessionOnly(*current.refusal);
    return false;
  }
  // Merging with the file as it is now keeps what others wrote since the last read. If it holds a
  // = 1, b = 2 and a newly added c = 3, setting a to 5 and deleting b here writes a = 5 and c = 3.
  // After deleteAll only later changes are written.
  Entries merged = m_clearedAll ? Entries{} : std::move(current.entries);
  for (auto& [key, change] : m_changes) {
    if (change) merged.insert_or_assign(key, *change);
    else merged.erase(key);
  }
  std::string problem;
  if (!writeEntries(merged, problem)) {
    m_log.error("Preference file " + m_file.string() + " could not be written: " + problem);
    // The changes stay recorded on failure, so a later flush can try again.
    return false;
  }
  m_entries = std::move(merged);
  m_changes.clear();
  m_clearedAll = false;
  m_reportedRefusal.clear();
  return true;
}

}  // namespace platform
