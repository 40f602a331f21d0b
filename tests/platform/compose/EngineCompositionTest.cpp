/*
 * Checks two promises of the engine's assembly: a bare Engine throws an error naming
 * EngineComposition when asked for a service, and a composed one has written its preferences by
 * the time it is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/compose/EngineComposition.h"
#include "platform/data/PreferenceStore.h"

using namespace platform;

namespace {

TEST(EngineCompositionTest, CoreEngineAloneSaysWhereItsServicesComeFrom) {
  Engine bare;
  try {
    bare.resources();
    FAIL() << "a bare engine handed out resources";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("EngineComposition"), std::string::npos) << e.what();
  }
}

TEST(EngineCompositionTest, PreferencesSetDuringPlayAreOnDiskOnceTheEngineGoes) {
  const std::filesystem::path folder = testing::TempDir() + "grimhold-composition";
  EngineOptions options;
  options.dataRoot = folder / "data";
  options.preferencesFile = folder / "prefs.json";
  options.persistentDataPath = folder / "persistent";
  // The returned owner is a temporary, so the engine is gone at this semicolon, before the file is
  // read.
  EngineComposition::create(options)->preferences().setInt("volume", 7);
  Log log;
  EXPECT_EQ(PreferenceStore(options.preferencesFile, log).getInt("volume"), 7);
  std::filesystem::remove_all(folder);
}

}  // namespace
