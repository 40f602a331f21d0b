#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/Math.h"
#include "platform/render/gl/Picture.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

using namespace platform;
using testing_support::ProgramResult;
using testing_support::quoted;
using testing_support::runGrimhold;
using testing_support::ScratchFolder;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Runs `grimhold --screenshot` on the Sandbox level, as a person would from the shell.
class SandboxPictureTest : public ::testing::Test {
 protected:
  ScratchFolder folder{"sandbox"};

  // The exit code; the program's output goes to `output`. The leak check is left to the
  // drawing tests: at exit the GL driver unloads before its own allocations can be named.
  int run(const std::string& arguments, std::string& output) {
    const ProgramResult result =
        runGrimhold("--data " + quoted(fs::path(GRIMHOLD_SOURCE_DIR) / "data") + " --prefs " +
                        quoted(folder / "prefs.json") + " " + arguments,
                    folder, "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"");
    output = result.output;
    return result.exitCode;
  }

  // Where a world point shows in the picture, for the Sandbox's camera (the player's eyes).
  static Vec2 project(Vec3 world) {
    const Mat4 view = Mat4::trs({0, 1.7f, -3}, Quat::euler(10, 0, 0), Vec3::one()).inverse();
    const Mat4 projection = Mat4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100);
    const Vec3 ndc = (projection * view).transformPoint(world);
    return {(ndc.x + 1) * 0.5f * kWidth, (1 - ndc.y) * 0.5f * kHeight};
  }
};

TEST_F(SandboxPictureTest, ScreenshotShowsTheLitRoomAndItsLabels) {
  const fs::path png = folder / "sandbox.png";
  std::string output;
  ASSERT_EQ(run("--level Sandbox --screenshot " + quoted(png) + " --frames 20 --width " + std::to_string(kWidth) +
                    " --height " + std::to_string(kHeight),
                output),
            0)
      << output;
  EXPECT_NE(output.find("level Sandbox: 20 frames"), std::string::npos) << output;
  std::string error;
  auto shot = gl::Picture::load(png, error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width, kWidth);
  ASSERT_EQ(shot->height, kHeight);

  // Not blank: lit floor and walls give many shades.
  std::set<int> shades;
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 3) {
      auto p = shot->pixel(x, y);
      shades.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GT(shades.size(), 200u);

  // The exit sign on the back wall glows green through the fog.
  const Vec2 sign = project({0, 2.4f, 6.3f});
  auto green = shot->pixel(static_cast<int>(sign.x), static_cast<int>(sign.y));
  EXPECT_GT(green[1], 120);
  EXPECT_GT(green[1], green[0] + 60);
  EXPECT_GT(green[1], green[2] + 40);

  // The floor under the left lamp is lit warm; far off to the side it is dark.
  auto underLamp = shot->pixel(static_cast<int>(project({-2, 0.1f, 2.6f}).x), static_cast<int>(project({-2, 0.1f, 2.6f}).y));
  EXPECT_GT(underLamp[0], 60);
  EXPECT_GT(underLamp[0], underLamp[2]);

  // The title label, top-left: pale letters inside its rectangle, nothing between it and the
  // frame-rate display on the right. At 640x360 a canvas unit is a third of a pixel.
  auto paleIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = shot->pixel(x, y);
        n += p[0] > 150 && p[1] > 150 && p[2] > 120;
      }
    return n;
  };
  EXPECT_GT(paleIn(13, 10, 200, 30), 80);
  EXPECT_EQ(paleIn(300, 0, 480, 40), 0);
}

TEST_F(SandboxPictureTest, UnknownLevelAndUnwritableFileFail) {
  std::string output;
  EXPECT_NE(run("--level Nowhere --screenshot " + quoted(folder / "x.png") + " --frames 1", output), 0);
  EXPECT_NE(output.find("Nowhere"), std::string::npos) << output;
  EXPECT_NE(run("--level Sandbox --screenshot " + quoted(folder / "missing" / "x.png") + " --frames 1 --width 64 --height 64",
                output),
            0);
  EXPECT_NE(output.find("cannot write"), std::string::npos) << output;
}

}  // namespace
