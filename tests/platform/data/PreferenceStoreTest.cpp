/*
 * Checks a preference store against real files on disk. The fixture gives each test a folder of
 * its own, the test puts a good, damaged or forbidden file there, changes values through the
 * store, calls flush and then looks at both the disk and the log. Reopening the file with another
 * store shows what was really written, while equal snapshots from before and after show that a
 * refused flush touched nothing. One Log serves the stores of a test, so error counts add up until
 * it is cleared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Serves as both the group id and the user id that the forked child in asUnprivileged switches to.
constexpr uid_t kUnprivilegedId = 65534;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path folder = testing_support::TestEngine().folder();  // a fresh name; the engine is gone
  // Built from folder, so folder has to stay declared above it.
  fs::path file = folder / "config" / "preferences.json";
  Log log;
  // Makes the config folder but not the file, so a test that writes nothing starts with missing
  // preferences.
  void SetUp() override { fs::create_directories(file.parent_path()); }
  // Also called by hand between cases, so it must cope with whatever stands at the path: a link to
  // nothing, a pipe, a folder or no file. The error code swallows those failures instead of
  // throwing.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder, ec);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line of a test runs. An existing file is truncated.
  void writeFile(const std::string& text, const fs::path& where) { std::ofstream(where) << text; }
  void writeFile(const std::string& text) { writeFile(text, file); }
  // The placeholder makes a comparison fail with readable text when the file gives no content.
  std::string fileText(const fs::path& where) { return readFile(where).value_or("<missing>"); }
  // Keeps the order of logging, so a test may index the result: errors()[1] is the second error
  // logged.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (auto& line : log.lines())
      if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
  }

  // Every name in the config folder with its type, permissions and content or link target.
  std::map<std::string, std::string> snapshot() {
    // The map sorts by name, so two snapshots compare equal whatever order the directory iterator
    // delivers.
    std::map<std::string, std::string> out;
    for (auto& entry : fs::recursive_directory_iterator(file.parent_path())) {
      // lstat describes a link itself. stat would follow it and fail on one that leads nowhere.
      struct stat st {};
      ::lstat(entry.path().c_str(), &st);
      std::string& what = out[fs::relative(entry.path(), file.parent_path()).string()];
      // st_mode holds type and permission bits together: a regular file with mode 0644 is octal
      // 100644, written here as 33188.
      what = std::to_string(st.st_mode);
      // Pipes and devices get the mode alone, because opening a pipe to read would block until a
      // writer came.
      if (S_ISLNK(st.st_mode)) what.append(" -> ").append(fs::read_symlink(entry.path()).string());
      else if (S_ISREG(st.st_mode)) what.append(" ").append(fileText(entry.path()));
    }
    return out;
  }
};

TEST_F(PreferenceStoreTest, ValuesSurviveAFlushWithTheirTypes) {
  {
    // The scope ends this store before the next one opens the file, so the values below come from
    // disk.
    PreferenceStore store(file, log);
    store.setInt("LanguageNum", 1);
    store.setFloat("Sensitivity", 1.0f);
    store.setFloat("Volume", 0.3f);
    store.setString("LoadLevel", "Level_B");
    store.setString("Name", "Ann\xff");  // text that is not UTF-8 must not throw out of the flush
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(snapshot().size(), 1u) << "no temporary file is left beside it";
  PreferenceStore again(file, log);
  EXPECT_EQ(again.getInt("LanguageNum"), 1);
  EXPECT_FLOAT_EQ(again.getFloat("Sensitivity", 5), 1.0f);  // 1.0 stays a float
  // Exact equality on purpose: the written decimal must read back as the very same float.
  EXPECT_EQ(again.getFloat("Volume"), 0.3f);
  EXPECT_EQ(again.getInt("Sensitivity", 7), 7);               // read as another type: the default
  EXPECT_EQ(again.getString("LoadLevel"), "Level_B");
  // The stray byte 0xFF comes back as U+FFFD, which is the three bytes EF BF BD in UTF-8.
  EXPECT_EQ(again.getString("Name"), "Ann\xEF\xBF\xBD");
  EXPECT_TRUE(again.hasKey("LoadLevel"));
  again.deleteKey("LoadLevel");
  EXPECT_FALSE(again.hasKey("LoadLevel"));
  again.deleteAll();
  EXPECT_FALSE(again.hasKey("LanguageNum"));
  // Neither the replaced byte nor the read as another type counts as something to log.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferenceStoreTest, FlushReplacesTheFileWhole) {
  writeFile(R"({"Old": 1, "Other": "x"})");
  PreferenceStore store(file, log);
  store.deleteKey("Old");
  ASSERT_TRUE(store.flush());
  auto text = fileText(file);
  EXPECT_EQ(text.find("Old"), std::string::npos);
  EXPECT_NE(text.find("\"Other\": \"x\""), std::string::npos);
}

TEST_F(PreferenceStoreTest, ValuesTheGameDoesNotReadStayInTheFileAsWritten) {
  // Starts with a UTF-8 byte order mark. The "]" inside List and the escaped quote and brace
  // inside Escaped would mislead a reader that matched brackets without regard to strings.
  writeFile("\xEF\xBB\xBF{\"Good\": 3, \"List\": [1, [2, \"]\"]], \"Flag\": true, \"Huge\": 99999999999,\n"
            " \"Far\": 1e300, \"Tiny\": -1e-300, \"Nested\": {\"a\": {\"b\": null}}, \"Escaped\": \"\\u00e9\\\"}\",\n"
            " \"Volume\": 0.5000, \"Nothing\": null}");
  PreferenceStore store(file, log);
  EXPECT_EQ(store.getInt("Good"), 3);
  // 99999999999 is above 2147483647, the largest 32-bit int, so the default comes back although
  // the key stays in the file.
  EXPECT_EQ(store.getInt("Huge", -1), -1);
  EXPECT_EQ(store.getFloat("Far", -1), -1);
  EXPECT_TRUE(store.hasKey("List"));
  EXPECT_EQ(store.getString("Escaped"), "\xC3\xA9\"}");
  // The whole list is compared, so the list, flag, null and nested object must log nothing. No
  // getter asks for Tiny, yet it is reported too.
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "Preference file " + file.string() + ", key \"Huge\": 99999999999 is too large for an int; kept in the file, not read",
                          "Preference file " + file.string() + ", key \"Far\": 1e300 is out of range for a float; kept in the file, not read",
                          "Preference file " + file.string() + ", key \"Tiny\": -1e-300 is out of range for a float; kept in the file, not read"}));
  store.setInt("Good", 4);
  ASSERT_TRUE(store.flush());
  const std::string text = fileText(file);
  for (const char* member : {"\"Good\": 4", "\"List\": [1, [2, \"]\"]]", "\"Flag\": true", "\"Huge\": 99999999999",
                             "\"Far\": 1e300", "\"Tiny\": -1e-300", "\"Nested\": {\"a\": {\"b\": null}}",
                             "\"Escaped\": \"\\u00e9\\\"}\"", "\"Volume\": 0.5000", "\"Nothing\": null"})
    EXPECT_NE(text.find(member), std::string::npos) << member << " in\n" << text;
}

TEST_F(PreferenceStoreTest, EveryDamagedFileIsKeptUnderItsOwnName) {
  // An object cut off early, text that is not JSON, and valid JSON whose root is an array instead
  // of an object.
  const std::string damage[] = {"{\"LanguageNum\": 1, ", "plain text", "[1, 2]"};
  for (const std::string& text : damage) {
    // Overwrites the good file that the previous round flushed, so each round meets fresh damage.
    writeFile(text);
    PreferenceStore store(file, log);
    EXPECT_EQ(store.getInt("LanguageNum", 0), 0);
    store.setInt("Fresh", 1);
    ASSERT_TRUE(store.flush());
  }
  // += works on a temporary copy of the path and appends without a separator, giving
  // preferences.json.bad.
  EXPECT_EQ(fileText(fs::path(file) += ".bad"), damage[0]);
  EXPECT_EQ(fileText(fs::path(file) += ".bad.1"), damage[1]);
  EXPECT_EQ(fileText(fs::path(file) += ".bad.2"), damage[2]);
  EXPECT_EQ(PreferenceStore(file, log).getInt("Fresh"), 1);
  // One error for each damaged file; the store opened on the line above found a good file and
  // added none.
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_NE(errors()[1].find("is damaged"), std::string::npos);
  EXPECT_NE(errors()[1].find("kept as " + file.string() + ".bad.1"), std::string::npos);
}

// One row of the table below: make sets up the obstacle at file, and reason is text the logged
// error must contain.
struct Untouchable {
  const char* what;
  std::function<bool(const fs::path& file, const fs::path& elsewhere)> make;  // false: cannot be made here
  const char* reason;
};

TEST_F(PreferenceStoreTest, AFileItMayNotReplaceIsLeftAloneAndTheSessionGoesOn) {
  const std::string good = R"({"LanguageNum": 2})";
  // Where two obstacles meet, as with a link to a damaged file or a read-only damaged file, the
  // damage is the reason expected in the log.
  const Untouchable cases[] = {
      {"a link to a file", [&](auto& f, auto& target) { writeFile(good, target); fs::create_symlink(target, f); return true; },
       "is a symbolic link"},
      {"a link to nothing", [&](auto& f, auto& target) { fs::create_symlink(target, f); return true; }, "is a symbolic link"},
      {"a link to a damaged file", [&](auto& f, auto& target) { writeFile("{", target); fs::create_symlink(target, f); return true; },
       "is damaged"},
      {"a folder", [&](auto& f, auto&) { fs::create_directories(f); writeFile(good, f / "inside.json"); return true; },
       "is a folder"},
      {"a pipe", [&](auto& f, auto&) { return ::mkfifo(f.c_str(), 0644) == 0; }, "is not a regular file"},
      {"a device", [&](auto& f, auto&) { return ::mknod(f.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, "is a device"},
      {"a read-only file", [&](auto& f, auto&) { writeFile(good, f); fs::permissions(f, fs::perms::owner_read); return true; },
       "is read-only"},
      {"a read-only damaged file", [&](auto& f, auto&) { writeFile("nonsense", f); fs::permissions(f, fs::perms::owner_read); return true; },
       "is damaged"},
  };
  for (const Untouchable& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty config folder and an empty log, so the snapshot and the error
    // count belong to this case alone.
    TearDown();
    SetUp();
    log.clear();
    // The link target lies inside the config folder, so the snapshots also catch a write that went
    // through the link. Making a device needs privileges, so that case is passed over for an
    // ordinary user.
    if (!c.make(file, file.parent_path() / "elsewhere.json")) {
      std::cout << "[ note ] " << c.what << " cannot be made here; not tried\n";
      continue;
    }
    const auto before = snapshot();
    {
      PreferenceStore store(file, log);
      store.setInt("Progress", 7);
      EXPECT_FALSE(store.flush());
      // The second refusal must not log again; the count of one error below depends on it.
      EXPECT_FALSE(store.flush());
      EXPECT_EQ(store.getInt("Progress"), 7) << "kept for the session";
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(errors().size(), 1u);
    // EXPECT lets the test run on, so this keeps errors()[0] from indexing an empty vector.
    if (errors().empty()) continue;
    EXPECT_NE(errors()[0].find("Preference file " + file.string() + " "), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find(c.reason), std::string::npos) << errors()[0];
  }
}

// The counterpart to the link cases above: a link stops the flush, not the reading.
TEST_F(PreferenceStoreTest, ALinkedFileIsStillRead) {
  writeFile(R"({"LanguageNum": 2})", folder / "real.json");
  fs::create_symlink(folder / "real.json", file);
  EXPECT_EQ(PreferenceStore(file, log).getInt("LanguageNum"), 2);
}

// Runs `body` as a user who is not root, where permissions are what they say.
void asUnprivileged(const std::function<void()>& body) {
  // Without root the body runs in this process and its failures are recorded directly.
  if (::geteuid() != 0) return body();
  std::fflush(nullptr);  // or the child prints what is buffered a second time
  const pid_t child = ::fork();
  // The child's test results stay in its own memory, so the exit code carries the verdict: 0 if
  // the ids were dropped and nothing failed, otherwise 1. _exit skips destructors and exit
  // handlers, so the child does not run the fixture's TearDown on the shared folder.
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it.
    const bool dropped = ::setgid(kUnprivilegedId) == 0 && ::setuid(kUnprivilegedId) == 0;
    if (dropped) body();
    ::_exit(!dropped || ::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal has no exit code, so WIFEXITED is asked first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged part failed (output above)";
}

TEST_F(PreferenceStoreTest, AFileItCouldNotReadIsNeverWritten) {
  writeFile(R"({"LanguageNum": 2})");
  // Anyone may replace it (the folder is open to all), nobody may read it.
  fs::permissions(file.parent_path(), fs::perms::all);
  // Replaces the whole mode, leaving write bits for everybody and read bits for nobody.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  const auto before = snapshot();
  asUnprivileged([&] {
    // The log is checked inside the body, since lines a forked child logs do not reach the
    // parent's copy.
    Log childLog;
    PreferenceStore store(file, childLog);
    store.setInt("LanguageNum", 3);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(childLog.lines().size(), 1u);
    EXPECT_NE(childLog.lines()[0].text.find("cannot be read"), std::string::npos) << childLog.lines()[0].text;
  });
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PreferenceStoreTest, TwoGamesKeepEachOthersChanges) {
  // A link planted where a fixed temporary name would be must lead nowhere.
  const fs::path victim = folder / "victim.txt";
  writeFile("untouched", victim);
  fs::create_symlink(victim, fs::path(file) += ".tmp");
  writeFile(R"({"Shared": 1, "Gone": 1})");
  PreferenceStore first(file, log);
  // Both stores exist before either flushes, so the second flush meets a file that has changed
  // under it.
  PreferenceStore second(file, log);
  first.setInt("First", 1);
  first.deleteKey("Gone");
  second.setInt("Second", 2);
  second.setInt("Shared", 2);
  ASSERT_TRUE(first.flush());
  // Must apply its own two changes to what the first wrote: Shared becomes 2, First stays 1, and
  // Gone must not come back.
  ASSERT_TRUE(second.flush());
  PreferenceStore later(file, log);
  EXPECT_EQ(later.getInt("First"), 1);
  EXPECT_EQ(later.getInt("Second"), 2);
  EXPECT_EQ(later.getInt("Shared"), 2);
  EXPECT_FALSE(later.hasKey("Gone"));
  EXPECT_EQ(second.getInt("First"), 1) << "a flush brings in what the other game wrote";
  EXPECT_EQ(fileText(victim), "untouched");
  EXPECT_EQ(snapshot().size(), 2u) << "the file and the planted link, nothing else";
}

// With no change pending, flush succeeds without creating the file.
TEST_F(PreferenceStoreTest, NothingChangedNothingWritten) {
  PreferenceStore store(file, log);
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(PreferenceStoreTest, NonFiniteFloatIsNotStored) {
  PreferenceStore store(file, log);
  // JSON has no way to write NaN, so the setter has to drop the value.
  store.setFloat("Sensitivity", std::nanf(""));
  EXPECT_FALSE(store.hasKey("Sensitivity"));
}

TEST_F(PreferenceStoreTest, UnwritableFolderReportsFailure) {
  writeFile("{}");
  // The parent of this path is a regular file, so no folder can be made there. Unlike a permission
  // bit, this stops root as well.
  PreferenceStore store(folder / "config" / "preferences.json" / "nested.json", log);
  store.setInt("A", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(log.lines().empty());
}

}  // namespace
