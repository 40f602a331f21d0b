// A headless engine for tests, made by EngineComposition as the game makes its own: stepped
// clock, seeded random source, its own temporary preference file, save folder and data folder
// (fixture files are written into it).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace testing_support {

class TestEngine {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // With `useRepoData`, the data folder is the project's own data/.
  explicit TestEngine(bool useRepoData = false);
  ~TestEngine();

  platform::Engine& engine() { return *m_engine; }
  platform::Engine* operator->() { return m_engine.get(); }
  const std::filesystem::path& folder() const { return m_folder; }
  std::filesystem::path dataRoot() const { return m_engine->options().dataRoot; }

  // Writes a file under the data folder ("levels/Test.json").
  void writeData(const std::string& relativePath, const std::string& text) const;
  void writeLevelList(std::initializer_list<std::string> levels) const;
  void step(int frames = 1, float dt = kFrame);
  void stepSeconds(float seconds, float dt = kFrame);

 private:
  std::filesystem::path m_folder;
  std::unique_ptr<platform::Engine> m_engine;
};

}  // namespace testing_support
