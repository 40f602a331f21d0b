#include "saving/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/AppServices.h"
#include "platform/data/LevelManager.h"
#include "saving/SaveEvent.h"
#include "saving/SaveTest.h"
#include "saving/SaveableObject.h"
#include "saving/files/SaveFileFormat.h"
#include "saving/files/StandaloneFileManager.h"
#include "saving/nrbf/NrbfReader.h"
#include "services/ServiceLocator.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace Grimhold::SavingSystem;
using Velmora::ServiceLocator::ServiceLocator;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

std::string repoFile(const std::string& relative) {
  std::ifstream in(fs::path(GRIMHOLD_SOURCE_DIR) / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The repository's fixture level with its bootstrapper template and configuration, and a
// second level to leave it for.
class SaveSystemTest : public ::testing::Test {
 protected:
  SaveSystemTest() {
    t.writeLevelList({"Save_Fixture", "Other"});
    t.writeData("levels/Save_Fixture.json", repoFile("data/levels/Save_Fixture.json"));
    t.writeData("templates/Services/ServicesBootstrapper.json", repoFile("data/templates/Services/ServicesBootstrapper.json"));
    t.writeData("resources/Settings/BootstrapperConfig.json", repoFile("data/resources/Settings/BootstrapperConfig.json"));
    t.writeData("levels/Other.json", R"({"objects": [{"template": "Services/ServicesBootstrapper"}, {"name": "Empty"}]})");
    t->levels().readBuildList();
    enter("Save_Fixture");
    saves = ServiceLocator::Get<ISaveSystem>();
  }

  void enter(const std::string& level) {
    EXPECT_TRUE(t->levels().load(level));
    t.step(2);
  }
  SaveTest& tester() { return *t->scene().findComponent<SaveTest>(true); }
  SceneObject& crate() { return *t->scene().find("Crate"); }
  bool logged(const std::string& text) const {
    for (const LogLine& l : const_cast<TestEngine&>(t)->log().lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  SaveStore fileContents() {
    std::ifstream in(SaveSystem::SaveFilePath(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SaveFileFormat::fromGraph(nrbf::readGraph(bytes));
  }

  TestEngine t;
  ISaveSystem* saves = nullptr;
};

TEST_F(SaveSystemTest, SaveChangeLoadRestoresTheSavedState) {
  ASSERT_NE(saves, nullptr);
  int savedEvents = 0;
  saves->OnDataSaved().subscribe([&] { ++savedEvents; });
  tester().intValue.Value = 41;
  tester().longValue.Value = -5;
  tester().boolValue.Value = true;
  crate().transform().setPosition({4, 0.5f, -3});
  ASSERT_TRUE(saves->Save());
  EXPECT_EQ(savedEvents, 1);

  tester().intValue.Value = 99;
  crate().transform().setPosition({0, 0, 0});
  int loadedEvents = 0;
  saves->Load();
  saves->OnDataLoaded().subscribe([&] { ++loadedEvents; });  // dropped by the reload
  t.step(2);

  SaveTest& fresh = tester();
  EXPECT_EQ(fresh.intValue.Value, 41);
  EXPECT_EQ(fresh.longValue.Value, -5);
  EXPECT_TRUE(fresh.boolValue.Value);
  EXPECT_TRUE(fresh.intValue.IsLoaded());
  EXPECT_NEAR((crate().transform().position() - Vec3{4, 0.5f, -3}).length(), 0, 1e-5f);
  EXPECT_EQ(loadedEvents, 0);
  // Kept out of saving: its level-data value, neither written nor loaded.
  EXPECT_EQ(fresh.vectorValue.Value, (Vec3{1, 2, 3}));
  EXPECT_EQ(fileContents().find("F-vector"), nullptr);
  // No GUID in the level data: stored under a fresh one, and reported when loading.
  EXPECT_TRUE(logged("[Grimhold.SavingSystem.SaveSystem.LoadObject] [Tester.charValue] has no Guid assigned. WTF?!"));
}

TEST_F(SaveSystemTest, ValuesNeverSavedAreReportedAndKeepTheirLevelData) {
  tester().intValue.Value = 12;
  saves->Load();  // no file yet: the active level again, with an empty store
  t.step(2);
  EXPECT_EQ(t->levels().activeLevel(), "Save_Fixture");
  EXPECT_EQ(tester().intValue.Value, -7);
  EXPECT_TRUE(logged("[Grimhold.SavingSystem.SaveSystem.LoadObject] Tried to load a [Tester.intValue] that wasn't "
                     "previously saved. Mark it saveable and re-save"));
  EXPECT_TRUE(logged("Tried to load a [Crate.saveableParameters.Position] that wasn't previously saved"));
}

TEST_F(SaveSystemTest, LoadReturnsToTheLevelThatSaved) {
  tester().uintValue.Value = 3;
  ASSERT_TRUE(saves->Save());
  const SaveStore file = fileContents();
  const SaveData* level = file.find(SaveSystem::kLevelGuid);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->FieldName, "SaveSystem.ActiveLevel");
  EXPECT_EQ(*level->Data.string(), "Save_Fixture");

  enter("Other");
  saves->Load();
  t.step(2);
  EXPECT_EQ(t->levels().activeLevel(), "Save_Fixture");
  EXPECT_EQ(tester().uintValue.Value, 3u);

  // A name that is no level of this build (a save of another build): the active level again.
  SaveStore renamed = fileContents();
  renamed.put(SaveSystem::kLevelGuid, {SaveSystem::kLevelFieldName, nrbf::Value(std::string("Nowhere"))});
  ASSERT_TRUE(Grimhold::FileSystem::StandaloneFileManager().SaveFile(SaveSystem::SaveFilePath(), SaveFileFormat::toGraph(renamed)));
  enter("Other");
  saves->Load();
  t.step(2);
  EXPECT_EQ(t->levels().activeLevel(), "Other");
  EXPECT_TRUE(logged("[SaveSystem.Load] The saved level is no level of the build; reloading Other"));
}

// The placement a crate was saved in comes back after the level reloads: off its shelf, at its
// place, and each of its hooks attached once more, as they were.
TEST_F(SaveSystemTest, ACrateTakenOffItsShelfComesBackOffIt) {
  crate().transform().setParent(nullptr);
  crate().transform().setPosition({3, 0.5f, 3});
  ASSERT_TRUE(saves->Save());
  EXPECT_FALSE(std::get<bool>(fileContents().find("F-crate-parented")->Data.primitive()->value));
  saves->Load();
  t.step(2);
  EXPECT_EQ(crate().parentObject(), nullptr);
  EXPECT_NEAR((crate().transform().position() - Vec3{3, 0.5f, 3}).length(), 0, 1e-5f);
  EXPECT_EQ(crate().getComponent<SaveableObject>()->saveableParameters.Position.OnBeforeDataSaved.subscriberCount(), 1u);
}

// A saveable object kept across levels keeps its load hook through a Load(), which drops the
// load hooks of everything else, and gains no second before-save hook.
TEST_F(SaveSystemTest, AnObjectKeptAcrossLevelsStaysSubscribedThroughALoad) {
  SceneObject& lamp = t->scene().createObject("Lamp");
  lamp.keepAcrossLevels();
  auto& saveable = lamp.addComponent<SaveableObject>();
  saveable.saveableParameters.Guid = "F-lamp";
  saveable.saveableParameters.Position.Guid = "F-lamp-position";
  enter("Other");
  ASSERT_TRUE(saves->Save());
  saves->Load();
  t.step(2);
  EXPECT_EQ(saves->OnDataLoaded().subscriberCount(), 1u);
  EXPECT_EQ(saveable.saveableParameters.Position.OnBeforeDataSaved.subscriberCount(), 1u);
  EXPECT_TRUE(saveable.saveableParameters.Position.IsLoaded());
}

// A level entered without Load() gets its components subscribed too, so a saved placement is
// the live one, not the level data's.
TEST_F(SaveSystemTest, ComponentsOfALevelEnteredByOtherMeansSaveLiveState) {
  enter("Other");
  enter("Save_Fixture");
  crate().transform().setPosition({-2, 1, 6});
  crate().setActive(false);
  ASSERT_TRUE(saves->Save());
  const SaveStore file = fileContents();
  const auto& position = *file.find("F-crate-position")->Data.array();
  EXPECT_EQ(std::get<float>(position.items[0].primitive()->value), -2.0f);
  EXPECT_EQ(std::get<float>(position.items[2].primitive()->value), 6.0f);
  EXPECT_FALSE(std::get<bool>(file.find("F-crate-active")->Data.primitive()->value));
}

TEST_F(SaveSystemTest, AFailedWriteRaisesNoSavedEventAndIsLogged) {
  int savedEvents = 0;
  saves->OnDataSaved().subscribe([&] { ++savedEvents; });
  // A file where the save folder should be: the folder cannot be made.
  fs::create_directories(t->app().persistentDataPath());
  std::ofstream(t->app().persistentDataPath() / "SomeData") << "in the way";
  EXPECT_FALSE(saves->Save());
  EXPECT_EQ(savedEvents, 0);
  EXPECT_TRUE(logged("[StandaloneFileManager.SaveFile] Error occured while saving file at path: '" + SaveSystem::SaveFilePath()));
}

TEST_F(SaveSystemTest, ACrashBeforeTheRenameLeavesTheOldSaveWhole) {
  tester().intValue.Value = 5;
  ASSERT_TRUE(saves->Save());
  // The next save dies after writing its temporary file, before renaming it over the save.
  const fs::path temporary = Grimhold::FileSystem::StandaloneFileManager::writeTemporary(SaveSystem::SaveFilePath(), {0x00, 0x01});
  EXPECT_TRUE(fs::exists(temporary));
  EXPECT_EQ(temporary.parent_path(), fs::path(SaveSystem::SaveFilePath()).parent_path());
  EXPECT_EQ(std::get<std::int32_t>(fileContents().find("F-int")->Data.primitive()->value), 5);
  saves->Load();
  t.step(2);
  EXPECT_EQ(tester().intValue.Value, 5);
  // The next save takes the leftover's place: one file in the folder, the new save.
  tester().intValue.Value = 6;
  ASSERT_TRUE(saves->Save());
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(std::distance(fs::directory_iterator(temporary.parent_path()), fs::directory_iterator()), 1);
  EXPECT_EQ(std::get<std::int32_t>(fileContents().find("F-int")->Data.primitive()->value), 6);
}

TEST_F(SaveSystemTest, AShorterSaveLeavesNoOldBytesBehind) {
  for (int i = 0; i < 40; ++i) tester().floatValue.Value = static_cast<float>(i);
  ASSERT_TRUE(saves->Save());
  const auto longer = fs::file_size(SaveSystem::SaveFilePath());
  auto fm = Grimhold::FileSystem::StandaloneFileManager();
  ASSERT_TRUE(fm.SaveFile(SaveSystem::SaveFilePath(), SaveFileFormat::toGraph(SaveStore{})));
  EXPECT_LT(fs::file_size(SaveSystem::SaveFilePath()), longer);
  EXPECT_TRUE(fileContents().empty());
}

TEST_F(SaveSystemTest, ADamagedFileIsReportedAndLoadsNothing) {
  ASSERT_TRUE(saves->Save());
  fs::resize_file(SaveSystem::SaveFilePath(), 40);
  tester().intValue.Value = 8;
  saves->Load();
  t.step(2);
  EXPECT_TRUE(logged("[StandaloneFileManager.LoadFile] Error occured while loading file at path: '" +
                     SaveSystem::SaveFilePath() + "'. Error: 'offset 24: truncated: a class name needs 231 bytes, 16 left'"));
  EXPECT_EQ(tester().intValue.Value, -7);
}

// A stored form of another type (a file written when the field had another type) is
// reported and skipped: the value keeps its level data, the others still load.
TEST_F(SaveSystemTest, AStoredFormOfTheWrongTypeIsSkipped) {
  ASSERT_TRUE(saves->Save());
  SaveStore store = fileContents();
  store.put("F-int", {"Tester.intValue", nrbf::Value(std::string("forty"))});
  store.put("F-uint", {"Tester.uintValue", nrbf::Primitive{nrbf::PrimitiveType::UInt32, std::uint32_t{9}}});
  ASSERT_TRUE(Grimhold::FileSystem::StandaloneFileManager().SaveFile(SaveSystem::SaveFilePath(), SaveFileFormat::toGraph(store)));
  saves->Load();
  t.step(2);
  EXPECT_EQ(tester().intValue.Value, -7);
  EXPECT_FALSE(tester().intValue.IsLoaded());
  EXPECT_EQ(tester().uintValue.Value, 9u);
  EXPECT_TRUE(logged("[Grimhold.SavingSystem.SaveSystem.LoadObject] [Tester.intValue] cannot take its saved form "
                     "(GUID F-int): expected Int32, found a string"));
}

TEST_F(SaveSystemTest, ASaveableObjectDestroyedKeepsItsLastStateInTheStore) {
  crate().transform().setPosition({7, 0, 7});
  t->scene().destroy(*crate().getComponent<SaveableObject>());
  t.step();
  ASSERT_TRUE(saves->Save());
  const SaveStore file = fileContents();
  EXPECT_TRUE(std::get<bool>(file.find("F-crate-destroyed")->Data.primitive()->value));
  saves->Load();
  t.step(2);
  EXPECT_EQ(crate().getComponent<SaveableObject>(), nullptr);  // the component goes, the object stays
}

}  // namespace

namespace {

// Each of the crate's hooks is attached once although its level also holds the bootstrapper,
// which starts the save service while the level is loading.
TEST_F(SaveSystemTest, ALevelHoldingTheBootstrapperIsSubscribedOnce) {
  EXPECT_EQ(crate().getComponent<SaveableObject>()->saveableParameters.Position.OnBeforeDataSaved.subscriberCount(), 1u);
  EXPECT_EQ(saves->OnDataLoaded().subscriberCount(), 1u);
}

TEST(SaveEventWithoutServices, ReportsTheMissingServiceAndGoesOn) {
  testing_support::TestEngine t;
  auto& hook = t->scene().createObject("Hooks").addComponent<SaveEvent>();
  hook.Save();
  hook.Load();
  EXPECT_TRUE(t->log().contains("[SaveEvent.Save] There is no save service"));
  EXPECT_TRUE(t->log().contains("[SaveEvent.Load] There is no save service"));
}

}  // namespace
