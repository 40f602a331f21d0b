/*
 * Follows a picture from a PNG on disk to a sprite used by level components. Each test starts with
 * a small known picture written under its engine's data root, then loads it through the resources
 * or through a level file. Failures are checked twice over: the load yields null or false, and for
 * pictures the log must name what went wrong.
 */
#include <gtest/gtest.h>

#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A 2x3 picture: red top-left, half-transparent blue bottom-right, the rest white.
void writeTestPng(const std::filesystem::path& file) {
  // 24 bytes, all 255, make six opaque white pixels; the lines below change only the first and the
  // last.
  std::vector<unsigned char> rgba(2 * 3 * 4, 255);
  rgba[1] = rgba[2] = 0;
  // Pixel index 5, so byte 20: the right end of the bottom row.
  unsigned char* last = &rgba[(2 * 3 - 1) * 4];
  last[0] = last[1] = 0;
  last[3] = 128;
  std::filesystem::create_directories(file.parent_path());
  // The last argument is the row stride, 8 bytes. The writer returns 0 on failure, and a fatal
  // assertion like this one needs a function returning void.
  ASSERT_NE(stbi_write_png(file.c_str(), 2, 3, 4, rgba.data(), 2 * 4), 0);
}

class SpriteTest : public ::testing::Test {
 protected:
  TestEngine t;
  void SetUp() override { writeTestPng(t.dataRoot() / "resources/Icons/Key.png"); }
};

TEST_F(SpriteTest, PngLoadsOnceWithItsPixels) {
  auto sprite = engine().resources().load<Sprite>("Icons/Key");
  ASSERT_NE(sprite, nullptr);
  // Compares pointers, so a second load that decoded the file again would fail here.
  EXPECT_EQ(sprite, engine().resources().load<Sprite>("Icons/Key"));
  EXPECT_EQ(sprite->width(), 2);
  EXPECT_EQ(sprite->height(), 3);
  EXPECT_EQ(sprite->assetPath(), "Icons/Key");
  EXPECT_EQ(sprite->pixel(0, 0), (Color{1, 0, 0, 1}));
  // Row 2 is the bottom one: y counts down from the top of the picture.
  EXPECT_EQ(sprite->pixel(1, 2), Color::bytes(0, 0, 255, 128));
  // x = 2 lies just outside a width of 2 and reads as transparent black.
  EXPECT_EQ(sprite->pixel(2, 0), (Color{0, 0, 0, 0}));
}

TEST_F(SpriteTest, MissingOrBrokenPicturesAreRefusedWithTheirPath) {
  EXPECT_EQ(engine().resources().load<Sprite>("Icons/Lock"), nullptr);
  EXPECT_TRUE(t->log().contains("Sprite \"Icons/Lock\": no .png, .jpg or .jpeg file under " + (t.dataRoot() / "resources").string()));
  t.writeData("resources/Icons/Broken.png", "not a picture");
  EXPECT_EQ(engine().resources().load<Sprite>("Icons/Broken"), nullptr);
  bool named = false;
  // rfind with position 0 matches only at the start of the line, so the path must lead the message
  // while the reason after it stays open.
  for (auto& line : t->log().lines()) named = named || line.text.rfind((t.dataRoot() / "resources/Icons/Broken.png: ").string(), 0) == 0;
  EXPECT_TRUE(named);
}

TEST_F(SpriteTest, PicturesLargerThanTheBoundAreRefusedFromTheirHeader) {
  // The header of a small file claims 12000x12000, which would decode to more than 500 MB.
  const auto file = t.dataRoot() / "resources/Icons/Huge.png";
  writeTestPng(file);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // 0x2ee0 is 46 * 256 + 224 = 12000.
  const unsigned char side[4] = {0, 0, 0x2e, 0xe0};  // 12000, big-endian, in the IHDR chunk
  // The 8-byte PNG signature, the chunk's 4-byte length and its 4-byte type come before the width;
  // the height follows the width.
  constexpr std::size_t kWidthAt = 16, kHeightAt = 20;
  bytes.replace(kWidthAt, 4, reinterpret_cast<const char*>(side), 4);
  bytes.replace(kHeightAt, 4, reinterpret_cast<const char*>(side), 4);
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // load below.
  std::ofstream(file, std::ios::binary) << bytes;

  EXPECT_EQ(engine().resources().load<Sprite>("Icons/Huge"), nullptr);
  EXPECT_TRUE(t->log().contains(file.string() + ": 12000x12000 pixels, more than the 16777216 a sprite may have"));
  std::vector<LoadError> errors;
  t->resources().checkAll(errors);
  // The intact Key.png from SetUp is in the same folder, so exactly one error also shows that it
  // passes the check.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, file.string());
}

TEST_F(SpriteTest, ImagesAndSpriteRenderersNameSpritesInLevelData) {
  t.writeData("levels/Wall.json", R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Icon", "components": [ { "type": "Image", "sprite": "Icons/Key", "fillMethod": "Radial", "fillAmount": 0.25 } ] } ] },
      { "name": "Digit", "components": [ { "type": "SpriteRenderer", "sprite": "Icons/Key", "pixelsPerUnit": 10 } ] } ] })");
  t.writeLevelList({"Wall"});
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Wall"));
  auto* icon = t->scene().find("Canvas/Icon")->getComponent<Image>();
  auto* digit = t->scene().find("Digit")->getComponent<SpriteRenderer>();
  EXPECT_EQ(icon->sprite, digit->sprite);
  EXPECT_EQ(icon->fillMethod, FillMethod::Radial);
  // Past the full amount, the setter clamps to 1.
  icon->setFillAmount(2);
  EXPECT_FLOAT_EQ(icon->fillAmount, 1);
  // 2x3 pixels at 10 pixels per unit.
  EXPECT_EQ(digit->worldSize(), (Vec2{0.2f, 0.3f}));
}

TEST_F(SpriteTest, LevelNamingAMissingSpriteFailsToLoad) {
  t.writeData("levels/Bad.json", R"({ "objects": [
      { "name": "Digit", "components": [ { "type": "SpriteRenderer", "sprite": "Icons/Nothing" } ] } ] })");
  t.writeLevelList({"Bad"});
  ASSERT_TRUE(t->levels().readBuildList());
  // A missing sprite fails the whole level rather than leaving the component without a picture.
  EXPECT_FALSE(t->levels().load("Bad"));
}

}  // namespace
