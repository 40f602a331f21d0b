/*
 * Checks that a sprite gets one texture, that asking again returns the same one, and that
 * forgetUnused() drops it only after the sprite's last owner has let go.
 */
#include "platform/render/gl/OffscreenGl.h"
#include "platform/render/gl/SpriteTextures.h"

using namespace platform;

namespace {

class SpriteTexturesTest : public testing_support::OffscreenGl {
 protected:
  gl::SpriteTextures textures;

  static std::shared_ptr<Sprite> sprite(int w, int h) {
    return std::make_shared<Sprite>("Test", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200));
  }
};

TEST_F(SpriteTexturesTest, OneCopyPerSpriteWhileItLives) {
  auto key = sprite(4, 2);
  const gl::Texture* first = textures.get(key);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(textures.get(key), first);
  EXPECT_EQ(first->width(), 4);
  EXPECT_EQ(first->height(), 2);
  textures.forgetUnused();
  EXPECT_EQ(textures.size(), 1u);
  // The test holds no other pointer to this sprite, so the entry can go only if the cache does not
  // keep the sprite alive itself.
  key.reset();
  textures.forgetUnused();
  EXPECT_EQ(textures.size(), 0u);
}

TEST_F(SpriteTexturesTest, NoCopyOfNothing) {
  EXPECT_EQ(textures.get(nullptr), nullptr);
  EXPECT_EQ(textures.get(sprite(0, 0)), nullptr);
}

}  // namespace
