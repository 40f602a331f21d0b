/*
 * Gives each test an engine over a temporary folder of its own. The constructor makes the folder
 * and points the engine's files into it, the write functions put fixtures under the engine's data
 * root, and the destructor takes both down.
 */
#include "support/TestEngine.h"

#include <cmath>
#include <fstream>
#include <random>

#include "platform/compose/EngineComposition.h"

namespace testing_support {

namespace fs = std::filesystem;

static fs::path makeTempFolder() {
  std::random_device rd;
  fs::path p = fs::temp_directory_path() / ("grimhold-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(p / "data");
  return p;
}

// m_folder is declared before m_engine, so the folder exists by the time the engine is created.
TestEngine::TestEngine(bool useRepoData) : m_folder(makeTempFolder()) {
  platform::EngineOptions o;
  o.headless = true;
  // A fixed seed makes random draws repeat from run to run.
  o.seed = 1234;
  o.dataRoot = useRepoData ? fs::path(GRIMHOLD_SOURCE_DIR) / "data" : m_folder / "data";
  o.preferencesFile = m_folder / "prefs.json";
  o.persistentDataPath = m_folder / "persistent";
  m_engine = platform::EngineComposition::create(o);
}

TestEngine::~TestEngine() {
  // The engine goes first, so nothing it does while shutting down can touch a folder already
  // removed.
  m_engine.reset();
  std::error_code ec;
  fs::remove_all(m_folder, ec);
}

void TestEngine::writeData(const std::string& relativePath, const std::string& text) const {
  fs::path file = m_engine->options().dataRoot / relativePath;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void TestEngine::writeLevelList(std::initializer_list<std::string> levels) const {
  // For A and B this writes {"levels": ["A", "B"]}. Names go in unescaped, so they must not
  // contain quotes or backslashes.
  std::string list = "{\"levels\": [";
  bool first = true;
  for (auto& l : levels) {
    list += (first ? "\"" : ", \"") + l + "\"";
    first = false;
  }
  writeData("build.json", list + "]}");
}

void TestEngine::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) m_engine->step(dt);
}

// Rounds to whole frames: half a second at 1/60 is 30 steps.
void TestEngine::stepSeconds(float seconds, float dt) { step(static_cast<int>(std::lround(seconds / dt)), dt); }

}  // namespace testing_support
