/*
 * Reads and writes whole files for the game. Both writing calls take the same path: make the
 * folder, put the bytes in a temporary file, then commit it over the target. The helpers report
 * failure by throwing, and the public calls that use them turn that into a log line and a false or
 * empty result, so a caller tests the result instead of catching.
 */
#include "saving/files/StandaloneFileManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "saving/nrbf/NrbfReader.h"
#include "saving/nrbf/NrbfWriter.h"

namespace fs = std::filesystem;

namespace Grimhold::FileSystem {

static const platform::Registration<IFileManager> fileManagerInterface("Grimhold.FileSystem.IFileManager", [](auto&) {});
static const platform::Registration<StandaloneFileManager> standaloneType("Grimhold.FileSystem.StandaloneFileManager", [](auto& t) {
  t.template implements<IFileManager>();
  t.template implements<Velmora::ServiceLocator::IService>();
});

namespace {

void log(const std::string& text) { platform::engine().log().error(text); }

std::runtime_error systemError(const std::string& what, const fs::path& path) {
  return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

void createFolderOf(const fs::path& path) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
}

// The system's write may take fewer bytes than asked: of 10000 it may take 4096, and the loop goes
// on with the other 5904. A result of 0 counts as a failure, as retrying it could spin for ever.
void writeAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw systemError("cannot write", path);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
  const std::uintmax_t size = fs::file_size(path);
  // The size is checked before the buffer is allocated; the limit of 64u << 20 is 67108864 bytes.
  if (size > StandaloneFileManager::kMaxSaveFileBytes)
    throw std::runtime_error("the file holds " + std::to_string(size) + " bytes, more than a save may (" +
                             std::to_string(StandaloneFileManager::kMaxSaveFileBytes) + ")");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw systemError("cannot open", path);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) throw std::runtime_error("the file could not be read whole");
  return bytes;
}

}  // namespace

// The error_code form makes a path that cannot be examined count as absent instead of throwing. No
// lock is taken here, because ReadAllText calls this while holding m_Locker, and a std::mutex
// cannot be locked twice by one thread.
bool StandaloneFileManager::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> StandaloneFileManager::ReadAllText(const std::string& path) {
  std::lock_guard lock(m_Locker);
  std::ifstream in(path, std::ios::binary);
  if (!Exists(path) || !in) {
    log("[StandaloneFileManager:ReadAllText] File " + path + " does not exist!");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool StandaloneFileManager::WriteAllText(const std::string& path, const std::string& content) {
  std::lock_guard lock(m_Locker);
  try {
    createFolderOf(path);
    commit(writeTemporary(path, std::vector<std::uint8_t>(content.begin(), content.end())), path);
    return true;
  } catch (const std::exception& e) {
    log("[StandaloneFileManager:WriteAllText] Error occured while writing file at path: '" + path + "'. Error: '" + e.what() + "'");
    return false;
  }
}

bool StandaloneFileManager::SaveFile(const std::string& path, const nrbf::Value& data) {
  try {
    createFolderOf(path);
    // The graph is turned into bytes before the temporary file is opened, so a graph that cannot
    // be written leaves the existing save alone.
    commit(writeTemporary(path, nrbf::writeGraph(data)), path);
    return true;
  } catch (const std::exception& e) {
    log("[StandaloneFileManager.SaveFile] Error occured while saving file at path: '" + path + "'. Error: '" + e.what() + "'");
    return false;
  }
}

std::optional<nrbf::Value> StandaloneFileManager::LoadFile(const std::string& path) {
  try {
    createFolderOf(path);
    // A file that is not there, as before a first save, is answered without a log line; a damaged
    // one goes through the catch below.
    if (!Exists(path)) return std::nullopt;
    return nrbf::readGraph(readBytes(path));
  } catch (const std::exception& e) {
    log("[StandaloneFileManager.LoadFile] Error occured while loading file at path: '" + path + "'. Error: '" + e.what() + "'");
    return std::nullopt;
  }
}

std::string StandaloneFileManager::Combine(const std::vector<std::string>& paths) {
  fs::path joined;
  // An absolute part replaces what came before it: "saves" then "d.snap" gives "saves/d.snap", but
  // "saves" then "/d.snap" gives "/d.snap".
  for (const std::string& p : paths) joined /= p;
  return joined.string();
}

fs::path StandaloneFileManager::writeTemporary(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
  // One name per target: the leftover of an interrupted save is overwritten by the next one.
  const std::string name = target.string() + kTemporarySuffix;
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  if (fd < 0) throw systemError("cannot create a temporary file beside", target);
  try {
    writeAll(fd, bytes.data(), bytes.size(), name);
    // The flush has to come before commit's rename, or the new name could reach the disk ahead of
    // the bytes it stands for.
    if (::fsync(fd) != 0) throw systemError("cannot flush", name);
  } catch (...) {
    ::close(fd);
    ::unlink(name.c_str());
    throw;
  }
  // Done outside the try block, so that the handler above does not close the descriptor a second
  // time.
  if (::close(fd) != 0) {
    ::unlink(name.c_str());
    throw systemError("cannot close", name);
  }
  return name;
}

void StandaloneFileManager::commit(const fs::path& temporary, const fs::path& target) {
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    // Built before unlink, which may overwrite the errno that the message is made from.
    const auto error = systemError("cannot rename the temporary file over", target);
    ::unlink(temporary.c_str());
    throw error;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);  // the rename itself reaches the disk; a folder that cannot be flushed still holds the file
    ::close(dir);
  }
}

}  // namespace Grimhold::FileSystem
