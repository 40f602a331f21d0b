#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path folder = testing_support::TestEngine().folder();  // a fresh name; the engine is gone
  fs::path file = folder / "config" / "preferences.json";
  Log log;
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void writeFile(const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

TEST_F(PreferenceStoreTest, ValuesSurviveAFlushWithTheirTypes) {
  {
    PreferenceStore store(file, log);
    store.setInt("LanguageNum", 1);
    store.setFloat("Sensitivity", 1.0f);
    store.setString("LoadLevel", "Level_B");
    ASSERT_TRUE(store.flush());
  }
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
  PreferenceStore again(file, log);
  EXPECT_EQ(again.getInt("LanguageNum"), 1);
  EXPECT_FLOAT_EQ(again.getFloat("Sensitivity", 5), 1.0f);  // 1.0 stays a float
  EXPECT_EQ(again.getInt("Sensitivity", 7), 7);               // read as another type: the default
  EXPECT_EQ(again.getString("LoadLevel"), "Level_B");
  EXPECT_TRUE(again.hasKey("LoadLevel"));
  again.deleteKey("LoadLevel");
  EXPECT_FALSE(again.hasKey("LoadLevel"));
  again.deleteAll();
  EXPECT_FALSE(again.hasKey("LanguageNum"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferenceStoreTest, FlushReplacesTheFileWhole) {
  writeFile(R"({"Old": 1, "Other": "x"})");
  PreferenceStore store(file, log);
  store.deleteKey("Old");
  ASSERT_TRUE(store.flush());
  auto text = readFile(file);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("Old"), std::string::npos);
  EXPECT_NE(text->find("\"Other\": \"x\""), std::string::npos);
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndDefaultsAreUsed) {
  writeFile("{\"LanguageNum\": 1, ");
  PreferenceStore store(file, log);
  EXPECT_EQ(store.getInt("LanguageNum", 0), 0);
  EXPECT_TRUE(fs::exists(fs::path(file) += ".bad"));
  EXPECT_FALSE(fs::exists(file));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.lines()[0].text.find("is damaged"), std::string::npos);
  EXPECT_EQ(*readFile(fs::path(file) += ".bad"), "{\"LanguageNum\": 1, ");
}

TEST_F(PreferenceStoreTest, EntriesOfUnknownShapeAreSkippedOthersKept) {
  writeFile(R"({"Good": 3, "List": [1, 2], "Flag": true, "Huge": 99999999999})");
  PreferenceStore store(file, log);
  EXPECT_EQ(store.getInt("Good"), 3);
  EXPECT_FALSE(store.hasKey("List"));
  EXPECT_FALSE(store.hasKey("Huge"));
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(PreferenceStoreTest, NonFiniteFloatIsNotStored) {
  PreferenceStore store(file, log);
  store.setFloat("Sensitivity", std::nanf(""));
  EXPECT_FALSE(store.hasKey("Sensitivity"));
}

TEST_F(PreferenceStoreTest, UnwritableFolderReportsFailure) {
  writeFile("{}");
  PreferenceStore store(folder / "config" / "preferences.json" / "nested.json", log);
  store.setInt("A", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(log.lines().empty());
}

}  // namespace
