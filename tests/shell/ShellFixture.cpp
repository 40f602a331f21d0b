/*
 * Works the menu levels by object path. Every path lookup goes through at(), the checks record a
 * missing object as a test failure rather than crash on it, and the waits run the engine in paced
 * frames until a condition holds or the game time is used up.
 */
#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "support/ScenePath.h"

namespace shell_test {

namespace {
constexpr auto kPace = std::chrono::milliseconds(4);
}

void pacedStep(testing_support::TestEngine& t) {
  t.step();
  std::this_thread::sleep_for(kPace);
}

void ShellFixture::stepSeconds(float seconds) {
  // Rounds rather than truncates, so a quotient just under a whole number loses no frame: 0.1
  // seconds at 1/60 is 6 frames.
  const long frames = std::lround(seconds / testing_support::TestEngine::kFrame);
  for (long i = 0; i < frames; ++i) pacedStep(t);
}

SceneObject* ShellFixture::at(const std::string& path) { return testing_support::objectAt(t.engine().scene(), path); }

bool ShellFixture::shown(const std::string& path) {
  SceneObject* o = at(path);
  EXPECT_NE(o, nullptr) << path;
  // EXPECT_NE lets the test carry on, so the null check is still needed here.
  return o && o->activeInHierarchy();
}

std::string ShellFixture::text(const std::string& path) {
  SceneObject* o = at(path);
  auto* label = o ? o->getComponent<Label>() : nullptr;
  EXPECT_NE(label, nullptr) << path;
  return label ? label->text : std::string();
}

Button* ShellFixture::button(const std::string& path) {
  SceneObject* o = at(path);
  auto* b = o ? o->getComponent<Button>() : nullptr;
  EXPECT_NE(b, nullptr) << path;
  return b;
}

void ShellFixture::press(const std::string& path) {
  SceneObject* o = at(path);
  ASSERT_NE(o, nullptr) << path;
  tap(o->getComponent<RectTransform>()->screenBounds().center());
}

void ShellFixture::open(const std::string& level) {
  ASSERT_TRUE(t->levels().load(level)) << level;
  t.step();
}

bool ShellFixture::stepUntilShown(const std::string& path, float seconds) {
  // Looks the object up afresh each frame, since it may not exist yet. shown() would not do, as it
  // records a failure for each frame the object is missing.
  const auto isShown = [&] {
    SceneObject* o = at(path);
    return o && o->activeInHierarchy();
  };
  for (float left = seconds; left > 0 && !isShown(); left -= testing_support::TestEngine::kFrame) pacedStep(t);
  // Asks once more, so an object that appears in the very last frame counts.
  return isShown();
}

bool ShellFixture::stepUntilLevel(const std::string& level, float seconds) {
  // The parameter hides the method of the same name, hence this->.
  for (float left = seconds; left > 0 && this->level() != level; left -= testing_support::TestEngine::kFrame) pacedStep(t);
  return this->level() == level;
}

}  // namespace shell_test
