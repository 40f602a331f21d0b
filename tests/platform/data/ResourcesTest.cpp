/*
 * Exercises asset loading on small data trees that each test writes into a TestEngine: finding
 * files without their extension, sharing and trimming loaded assets, reporting broken ones,
 * decoding ahead and refusing paths that leave the root. A toy asset type and a component holding
 * it are registered by namespace-scope constants before the tests run, so levels written as JSON
 * can refer to them. Weak pointers and pointer equality tell a shared asset from one read again.
 * The last tests cover opening links and the folders and language taken from the environment.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <sstream>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AppServices.h"
#include "platform/data/AssetType.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

// An asset type the engine does not have, registered here the way a new kind registers next
// to its definition: a toy phrase table, one "key|phrase" a line, under an extension of its
// own so that it and the game's phrase table (.txt) never read each other's files.
struct PhraseTable {
  std::string path;
  std::map<std::string, std::string, std::less<>> phrases;
  const std::string& assetPath() const { return path; }
};

// Gives null, with no error added, when the file cannot be read. A bad line adds an error but the
// table is still returned, so the caller has to look at errors as well; the tests below expect
// load to give null for such a file.
std::shared_ptr<PhraseTable> readPhrases(const AssetFile& file, std::vector<LoadError>& errors) {
  auto text = readFile(file.file);
  if (!text) return nullptr;
  auto table = std::make_shared<PhraseTable>();
  table->path = file.path;
  std::istringstream lines(*text);
  std::string line;
  // Counts from 1 as an editor does. A final newline yields no extra line, but a blank line in the
  // middle has no bar and is an error.
  for (int number = 1; std::getline(lines, line); ++number) {
    // The first bar splits the line, so "key|a|b" gives the key "key" and the phrase "a|b". A bar
    // at 0 means an empty key. For a repeated key emplace keeps the earlier phrase.
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos || bar == 0) errors.push_back({file.where(), "", "line " + std::to_string(number), "expected key|phrase"});
    else table->phrases.emplace(line.substr(0, bar), line.substr(bar + 1));
  }
  return table;
}

// Constructing this constant is what ties the extension to readPhrases.
const AssetType<PhraseTable> phraseTableAsset({.name = "PhraseTable", .extensions = {".lines"}, .parse = readPhrases});

class Greeter : public Component {
 public:
  std::shared_ptr<PhraseTable> phrases;
};
// "Test.Greeter" and "phrases" are the names that the level JSON below uses, so they must change
// together.
const Registration<Greeter> greeterType("Test.Greeter", [](auto& t) { t.field("phrases", &Greeter::phrases); });

TEST(ResourcesTest, PathsWithoutExtensionAreFound) {
  TestEngine t;
  t.writeData("resources/Localization/Localization.txt", "key|ключ|key");
  t.writeData("resources/Voice acting/Alan/Rus/line_01.ogg", "x");
  t.writeData("resources/Voice acting/Alan/Eng/line_01.wav", "x");
  auto& r = t->resources();
  EXPECT_EQ(r.loadText("Localization/Localization"), "key|ключ|key");
  EXPECT_TRUE(r.locate("Voice acting/Alan/Rus/line_01", {".ogg", ".wav"}));
  EXPECT_FALSE(r.locate("Voice acting/Alan/Rus/line_02", {".ogg"}));
  // The listing goes into subfolders, drops the extensions and is sorted: Eng comes before Rus
  // although it was written later.
  EXPECT_EQ(r.listAll("Voice acting"),
            (std::vector<std::string>{"Voice acting/Alan/Eng/line_01", "Voice acting/Alan/Rus/line_01"}));
}

TEST(ResourcesTest, OneLoadOfATypeAndPathIsSharedUntilATrimFindsItUnused) {
  TestEngine t;
  t.writeData("resources/Phrases/Greetings.lines", "hello|Hello there\nbye|Farewell");
  t.writeData("resources/Phrases/Curses.lines", "drat|Drat");
  auto& r = t->resources();
  auto greetings = r.load<PhraseTable>("Phrases/Greetings");
  ASSERT_NE(greetings, nullptr);
  EXPECT_EQ(greetings->phrases.at("bye"), "Farewell");
  // Compares pointers, not contents: the second load must hand out the same table.
  EXPECT_EQ(r.load<PhraseTable>("Phrases/Greetings"), greetings);
  auto curses = r.load<PhraseTable>("Phrases/Curses");
  ASSERT_NE(curses, nullptr);

  // Watches the table without owning it; a shared_ptr here would keep it from being trimmed.
  std::weak_ptr<PhraseTable> unused = curses;
  curses.reset();
  // Just Curses is counted, because greetings still holds the other table.
  EXPECT_EQ(r.trim(), 1u);
  EXPECT_TRUE(unused.expired());
  EXPECT_EQ(r.load<PhraseTable>("Phrases/Greetings"), greetings);  // still held, so kept
  EXPECT_TRUE(t->log().lines().empty());
}

TEST(ResourcesTest, ABrokenAssetNamesItsFileAndPlaceOnceAndIsReadAgainAfterATrim) {
  TestEngine t;
  t.writeData("resources/Phrases/Bad.lines", "hello|Hello\nno bar here");
  auto& r = t->resources();
  EXPECT_EQ(r.load<PhraseTable>("Phrases/Bad"), nullptr);
  // The failure is remembered: the second load gives null again without a second log line.
  EXPECT_EQ(r.load<PhraseTable>("Phrases/Bad"), nullptr);
  ASSERT_EQ(t->log().lines().size(), 1u);
  EXPECT_EQ(t->log().lines()[0].text, (t.dataRoot() / "resources/Phrases/Bad.lines").string() + ", field \"line 2\": expected key|phrase");

  t.writeData("resources/Phrases/Bad.lines", "hello|Hello");
  // Drops the remembered failure. Without it the corrected file would not be read.
  r.trim();
  EXPECT_NE(r.load<PhraseTable>("Phrases/Bad"), nullptr);
}

TEST(ResourcesTest, MissingFilesAreReportedUnlessAllowed) {
  TestEngine t;
  auto& r = t->resources();
  EXPECT_EQ(r.loadIfPresent<PhraseTable>("Phrases/None"), nullptr);
  EXPECT_TRUE(t->log().lines().empty());
  // The quiet miss above must not silence this one, which asks for the same path and has to be
  // reported.
  EXPECT_EQ(r.load<PhraseTable>("Phrases/None"), nullptr);
  EXPECT_TRUE(t->log().contains("PhraseTable \"Phrases/None\": no .lines file under " + r.root().string()));
}

TEST(ResourcesTest, AssetFieldsOfLevelDataLoadThroughTheLoader) {
  TestEngine t;
  t.writeLevelList({"Hall", "Broken"});
  t.writeData("resources/Phrases/Greetings.lines", "hello|Hello there");
  t.writeData("levels/Hall.json", R"({"objects": [{"name": "Host", "components": [{"type": "Test.Greeter", "phrases": "Phrases/Greetings"}]}]})");
  t.writeData("levels/Broken.json", R"({"objects": [{"name": "Host", "components": [{"type": "Test.Greeter", "phrases": "Phrases/Gone"}]}]})");
  t->levels().readBuildList();
  ASSERT_TRUE(t->levels().load("Hall"));
  auto* greeter = t->scene().find("Host")->getComponent<Greeter>();
  ASSERT_NE(greeter, nullptr);
  // The same pointer shows that the level's field was filled through the shared loader, not with a
  // private copy.
  EXPECT_EQ(greeter->phrases, t->resources().load<PhraseTable>("Phrases/Greetings"));

  // One missing asset fails the whole level. The message puts level file, object and field in
  // front of the loader's own text.
  EXPECT_FALSE(t->levels().load("Broken"));
  EXPECT_TRUE(t->log().contains((t.dataRoot() / "levels/Broken.json").string() +
                                ": object \"Host\", field \"Test.Greeter.phrases\": PhraseTable \"Phrases/Gone\": no .lines file under " +
                                t->resources().root().string()));
}

TEST(ResourcesTest, ALevelChangeDropsTheAssetsOnlyTheOldLevelHeld) {
  TestEngine t;
  t.writeLevelList({"First", "Second"});
  t.writeData("resources/Phrases/A.lines", "a|A");
  t.writeData("resources/Phrases/B.lines", "b|B");
  // Host holds A and goes away with the level; Keeper is persistent and holds B across the change.
  t.writeData("levels/First.json", R"({"objects": [{"name": "Host", "components": [{"type": "Test.Greeter", "phrases": "Phrases/A"}]},
    {"name": "Keeper", "persistent": true, "components": [{"type": "Test.Greeter", "phrases": "Phrases/B"}]}]})");
  t.writeData("levels/Second.json", R"({"objects": [{"name": "Host", "components": [{"type": "Test.Greeter", "phrases": "Phrases/B"}]}]})");
  t->levels().readBuildList();
  ASSERT_TRUE(t->levels().load("First"));
  // The shared_ptr that load returns dies at the end of the statement, so the test itself keeps
  // neither table alive.
  std::weak_ptr<PhraseTable> first = t->resources().load<PhraseTable>("Phrases/A");
  std::weak_ptr<PhraseTable> kept = t->resources().load<PhraseTable>("Phrases/B");
  ASSERT_TRUE(t->levels().load("Second"));
  // No trim is called here, so the level change itself must have dropped A.
  EXPECT_TRUE(first.expired());
  // Had B been dropped and read again, kept.lock() would be null and the comparison would fail.
  EXPECT_EQ(t->resources().load<PhraseTable>("Phrases/B"), kept.lock());  // the persistent object held it across
}

TEST(ResourcesTest, WorkAskedForBeforeTheWorkerReachesItIsMadeAtOnce) {
  TestEngine t;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> firstDone{false};
  // Occupies the worker until release is set. The shared future is captured by copy, firstDone by
  // reference.
  auto first = t->resources().decodeAhead<int>([released, &firstDone] {
    released.wait_for(std::chrono::seconds(10));  // a failing run ends instead of hanging
    firstDone = true;
    return 1;
  });
  auto second = t->resources().decodeAhead<int>([] { return 2; });
  // Must come back while the first job is still blocked, which can only happen if the second does
  // not queue behind it.
  EXPECT_EQ(second.get(), 2);
  EXPECT_FALSE(firstDone);  // it did not wait behind the first
  release.set_value();
  // Also makes sure the first job has finished with firstDone before that variable goes out of
  // scope.
  EXPECT_EQ(first.get(), 1);
  EXPECT_TRUE(second.isReady());
}

TEST(ResourcesTest, CheckRunsTheCheckOfEachFilesType) {
  TestEngine t;
  t.writeData("resources/Phrases/Good.lines", "hello|Hello");
  t.writeData("resources/Phrases/Bad.lines", "|Nameless");
  t.writeData("resources/Database/Key.json", R"({"name": "Key"})");
  // The kind names no known asset type, which is an error, while Key.json above has no kind at all
  // and must pass.
  t.writeData("resources/Odd/Thing.json", R"({"kind": "Spaceship"})");
  std::vector<LoadError> errors;
  t->resources().checkAll(errors);
  std::vector<std::string> texts;
  for (auto& e : errors) texts.push_back(e.text());
  const fs::path root = t->resources().root();
  // The exact list also fixes the order: Odd comes before Phrases although its file was written
  // last.
  EXPECT_EQ(texts, (std::vector<std::string>{(root / "Odd/Thing.json").string() + ", field \"kind\": unknown asset kind \"Spaceship\"",
                                             (root / "Phrases/Bad.lines").string() + ", field \"line 1\": expected key|phrase"}));
}

TEST(ResourcesTest, PathsLeadingOutsideTheRootAreRefused) {
  struct Case {
    const char* path;
    bool safe;
  };
  // "a/../../b" goes down one folder and up two, ending above the root. Backslashes are refused
  // too, though Linux treats them as ordinary characters in a name.
  for (Case c : {Case{"Localization/Localization", true}, Case{"Voice acting/Alan/Rus/a b", true},
                 Case{"../secret", false}, Case{"a/../../b", false}, Case{"/etc/passwd", false},
                 Case{"a\\..\\b", false}, Case{"", false}, Case{"..", false}})
    EXPECT_EQ(Resources::isSafePath(c.path), c.safe) << c.path;

  TestEngine t;
  t.writeData("outside.lines", "secret|Secret");
  t.writeData("resources/keep.lines", "fine|Fine");
  // The name "link" looks harmless as text, so the refusal has to come from where the link leads.
  fs::create_symlink(t.dataRoot() / "outside.lines", t.dataRoot() / "resources" / "link.lines");
  EXPECT_EQ(t->resources().loadText("keep"), "fine|Fine");
  EXPECT_FALSE(t->resources().loadText("link"));
  EXPECT_FALSE(t->resources().loadText("../outside"));
  EXPECT_NE(t->resources().load<PhraseTable>("keep"), nullptr);
  for (const char* path : {"link", "../outside", "/etc/passwd"}) {
    // Cleared for each path, so the message found below was logged for this one.
    t->log().clear();
    // loadIfPresent keeps quiet about a missing file, but a path leading outside must be logged
    // even here.
    EXPECT_EQ(t->resources().loadIfPresent<PhraseTable>(path), nullptr) << path;
    EXPECT_TRUE(t->log().contains("leads outside the resource folder")) << path;
  }
}

TEST(AppServicesTest, OnlyWebLinksAreOpened) {
  testing_support::TestEngine t;
  std::vector<std::string> opened;
  // Stands in for the real opener and records each address, so the test can see what would have
  // been opened.
  t->app().setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // The upper-case scheme shows that case does not matter.
  for (const char* url : {"https://example.org/store", "HTTP://example.org"}) EXPECT_TRUE(t->app().openUrl(url)) << url;
  // Covers other schemes, a space or line break inside the address, text that a command could take
  // for an option, and a scheme with no host.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "--help", "https://x\n-y", "http://"})
    EXPECT_FALSE(t->app().openUrl(url)) << url;
  // Just the two accepted links arrived, so the refused ones were stopped before the opener.
  EXPECT_EQ(opened.size(), 2u);
}

TEST(AppServicesTest, FoldersFollowEnvironmentOverrides) {
  setenv("GRIMHOLD_PREFS", "/tmp/somewhere/prefs.json", 1);
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  // A value inherited from the surrounding environment could otherwise change the expected data
  // folder.
  unsetenv("GRIMHOLD_DATA_HOME");
  // GRIMHOLD_PREFS names the file itself, while XDG_DATA_HOME is a base to which "grimhold" is
  // added.
  EXPECT_EQ(AppServices::defaultPreferencesFile(), fs::path("/tmp/somewhere/prefs.json"));
  EXPECT_EQ(AppServices::defaultPersistentDataPath(), fs::path("/tmp/xdg-data/grimhold"));
  unsetenv("GRIMHOLD_PREFS");
  unsetenv("XDG_DATA_HOME");
  setenv("LANG", "ru_RU.UTF-8", 1);
  // By POSIX rules LC_ALL and LC_MESSAGES outrank LANG, so both are cleared to let LANG decide.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(AppServices::systemLanguage(), "Russian");
  // The "C" locale names no language, hence "Unknown".
  setenv("LANG", "C", 1);
  EXPECT_EQ(AppServices::systemLanguage(), "Unknown");
}

}  // namespace
