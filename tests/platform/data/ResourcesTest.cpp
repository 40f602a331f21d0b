#include <gtest/gtest.h>

#include "platform/data/AppServices.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

TEST(ResourcesTest, PathsWithoutExtensionAreFound) {
  testing_support::TestEngine t;
  t.writeData("resources/Localization/Localization.txt", "key|ключ|key");
  t.writeData("resources/Voice acting/Alan/Rus/line_01.ogg", "x");
  t.writeData("resources/Voice acting/Alan/Eng/line_01.wav", "x");
  t.writeData("resources/Database/Key.json", R"({"name": "Key"})");
  auto& r = t->resources();
  EXPECT_EQ(r.loadText("Localization/Localization"), "key|ключ|key");
  EXPECT_TRUE(r.locate("Voice acting/Alan/Rus/line_01", {".ogg", ".wav"}));
  EXPECT_FALSE(r.locate("Voice acting/Alan/Rus/line_02", {".ogg"}));
  ASSERT_NE(r.loadData("Database/Key"), nullptr);
  EXPECT_EQ((*r.loadData("Database/Key"))["name"], "Key");
  EXPECT_EQ(r.listAll("Voice acting"),
            (std::vector<std::string>{"Voice acting/Alan/Eng/line_01", "Voice acting/Alan/Rus/line_01"}));
}

TEST(ResourcesTest, PathsLeadingOutsideTheRootAreRefused) {
  struct Case {
    const char* path;
    bool safe;
  };
  for (Case c : {Case{"Localization/Localization", true}, Case{"Voice acting/Alan/Rus/a b", true},
                 Case{"../secret", false}, Case{"a/../../b", false}, Case{"/etc/passwd", false},
                 Case{"a\\..\\b", false}, Case{"", false}, Case{"..", false}})
    EXPECT_EQ(Resources::isSafePath(c.path), c.safe) << c.path;

  testing_support::TestEngine t;
  t.writeData("outside.txt", "secret");
  t.writeData("resources/keep.txt", "fine");
  fs::create_symlink(t.dataRoot() / "outside.txt", t.dataRoot() / "resources" / "link.txt");
  EXPECT_EQ(t->resources().loadText("keep"), "fine");
  EXPECT_FALSE(t->resources().loadText("link"));
  EXPECT_FALSE(t->resources().loadText("../outside"));
  EXPECT_TRUE(t->log().contains("leads outside the resource folder"));
}

TEST(AppServicesTest, OnlyWebLinksAreOpened) {
  testing_support::TestEngine t;
  std::vector<std::string> opened;
  t->app().setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const char* url : {"https://example.org/store", "HTTP://example.org"}) EXPECT_TRUE(t->app().openUrl(url)) << url;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "--help", "https://x\n-y", "http://"})
    EXPECT_FALSE(t->app().openUrl(url)) << url;
  EXPECT_EQ(opened.size(), 2u);
}

TEST(AppServicesTest, FoldersFollowEnvironmentOverrides) {
  setenv("GRIMHOLD_PREFS", "/tmp/somewhere/prefs.json", 1);
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  unsetenv("GRIMHOLD_DATA_HOME");
  EXPECT_EQ(AppServices::defaultPreferencesFile(), fs::path("/tmp/somewhere/prefs.json"));
  EXPECT_EQ(AppServices::defaultPersistentDataPath(), fs::path("/tmp/xdg-data/grimhold"));
  unsetenv("GRIMHOLD_PREFS");
  unsetenv("XDG_DATA_HOME");
  setenv("LANG", "ru_RU.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(AppServices::systemLanguage(), "Russian");
  setenv("LANG", "C", 1);
  EXPECT_EQ(AppServices::systemLanguage(), "Unknown");
}

}  // namespace
