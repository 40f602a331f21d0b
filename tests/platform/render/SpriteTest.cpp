#include <gtest/gtest.h>

#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A 2x3 picture: red top-left, half-transparent blue bottom-right, the rest white.
void writeTestPng(const std::filesystem::path& file) {
  std::vector<unsigned char> rgba(2 * 3 * 4, 255);
  rgba[1] = rgba[2] = 0;
  unsigned char* last = &rgba[(2 * 3 - 1) * 4];
  last[0] = last[1] = 0;
  last[3] = 128;
  std::filesystem::create_directories(file.parent_path());
  ASSERT_NE(stbi_write_png(file.c_str(), 2, 3, 4, rgba.data(), 2 * 4), 0);
}

class SpriteTest : public ::testing::Test {
 protected:
  TestEngine t;
  void SetUp() override { writeTestPng(t.dataRoot() / "resources/Icons/Key.png"); }
};

TEST_F(SpriteTest, PngLoadsOnceWithItsPixels) {
  auto sprite = Sprite::loadAsset("Icons/Key");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite, Sprite::loadAsset("Icons/Key"));
  EXPECT_EQ(sprite->width(), 2);
  EXPECT_EQ(sprite->height(), 3);
  EXPECT_EQ(sprite->assetPath(), "Icons/Key");
  EXPECT_EQ(sprite->pixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(sprite->pixel(1, 2), Color::bytes(0, 0, 255, 128));
  EXPECT_EQ(sprite->pixel(2, 0), (Color{0, 0, 0, 0}));
}

TEST_F(SpriteTest, MissingOrBrokenPicturesAreRefusedWithTheirPath) {
  EXPECT_EQ(Sprite::loadAsset("Icons/Lock"), nullptr);
  EXPECT_TRUE(t->log().contains("Sprite \"Icons/Lock\": no .png or .jpg file under " + (t.dataRoot() / "resources").string()));
  t.writeData("resources/Icons/Broken.png", "not a picture");
  EXPECT_EQ(Sprite::loadAsset("Icons/Broken"), nullptr);
  bool named = false;
  for (auto& line : t->log().lines()) named = named || line.text.rfind("Sprite \"Icons/Broken\" (", 0) == 0;
  EXPECT_TRUE(named);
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
  icon->setFillAmount(2);
  EXPECT_FLOAT_EQ(icon->fillAmount, 1);
  EXPECT_EQ(digit->worldSize(), (Vec2{0.2f, 0.3f}));
}

TEST_F(SpriteTest, LevelNamingAMissingSpriteFailsToLoad) {
  t.writeData("levels/Bad.json", R"({ "objects": [
      { "name": "Digit", "components": [ { "type": "SpriteRenderer", "sprite": "Icons/Nothing" } ] } ] })");
  t.writeLevelList({"Bad"});
  ASSERT_TRUE(t->levels().readBuildList());
  EXPECT_FALSE(t->levels().load("Bad"));
}

}  // namespace
