#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/gl/ForwardRenderer.h"
#include "platform/render/gl/OffscreenGl.h"
#include "platform/render/gl/Texture.h"

using namespace platform;
using namespace platform::gl;

namespace {

class ForwardRendererTest : public testing_support::OffscreenGl {
 protected:
  ForwardRenderer renderer;

  std::array<std::uint8_t, 4> pixelAt(const Picture& shot, const SceneFrame& f, Vec3 world) {
    const Vec2 p = project(f.camera, world);
    return shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  static int brightness(const std::array<std::uint8_t, 4>& p) { return p[0] + p[1] + p[2]; }

  static int largestDifference(const Picture& a, const Picture& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    return most;
  }

  // A camera high above the origin looking straight down.
  static CameraView overhead(float height) {
    CameraView c = lookAt({0, height, 0}, {0, 0, 0});
    c.view = Mat4::trs({0, height, 0}, Quat::lookRotation({0, -1, 0}, {0, 0, 1}), Vec3::one()).inverse();
    return c;
  }
};

TEST_F(ForwardRendererTest, BatchesItemsByMaterialAndShape) {
  SceneFrame f;
  f.camera = lookAt({0, 5, -10}, {0, 0, 0});
  for (int i = 0; i < 20; ++i) {
    f.items.push_back(box({static_cast<float>(i % 5) - 2, 0, static_cast<float>(i / 5)}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 1}));
    f.items.push_back(box({static_cast<float>(i % 5) - 2, 1, static_cast<float>(i / 5)}, {0.5f, 0.5f, 0.5f}, {0, 1, 0, 1}));
  }
  // Shaded by material and shape; their depth, drawn first, by shape alone.
  RenderStats stats = renderer.render(f, kWidth, kHeight);
  EXPECT_EQ(stats.depthDrawCalls, 1);
  EXPECT_EQ(stats.drawCalls - stats.depthDrawCalls, 2);
  EXPECT_EQ(stats.itemsDrawn, 40);

  // Another shape of the same material needs its own call; so does a blended copy.
  DrawItem sphere = f.items[0];
  sphere.mesh.kind = PrimitiveKind::Sphere;
  DrawItem glass = f.items[0];
  glass.material.color.a = 0.5f;
  f.items.push_back(sphere);
  f.items.push_back(glass);
  stats = renderer.render(f, kWidth, kHeight);
  EXPECT_EQ(stats.depthDrawCalls, 2);
  EXPECT_EQ(stats.drawCalls - stats.depthDrawCalls, 4);
  EXPECT_EQ(stats.itemsDrawn, 42);
}

TEST_F(ForwardRendererTest, SkipsItemsThatCannotBeDrawn) {
  SceneFrame f;
  f.camera = lookAt({0, 0, -5}, {0, 0, 0});
  f.items = {box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}), box({0, 0, 0}, {0, 0, 0}, {1, 1, 1, 1}),
             box({NAN, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}), box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 0})};
  EXPECT_EQ(renderer.render(f, kWidth, kHeight).itemsDrawn, 1);
}

// Faces turned away from the camera are culled: a box hidden inside another stays hidden.
// Culling the wrong side would show the far inner walls and the box inside.
TEST_F(ForwardRendererTest, CullsTheFacesTurnedAway) {
  SceneFrame f;
  f.camera = lookAt({0, 1, -5}, {0, 0, 0});
  f.ambient = {1, 1, 1, 1};
  f.items = {box({0, 0, 0}, {2, 2, 2}, {0, 0, 1, 1}), box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, {0, 1, 0, 1})};
  renderer.render(f, kWidth, kHeight);
  auto p = pixelAt(capture(), f, {0, 0, 0});
  EXPECT_GT(p[2], 200);
  EXPECT_LT(p[1], 20);
}

TEST_F(ForwardRendererTest, FogHidesFarSurfaces) {
  struct Case {
    FogMode mode;
    float density, start, end;
    bool hidden;
  };
  const Case cases[] = {{FogMode::Off, 0, 0, 0, false},
                        {FogMode::Linear, 0, 1, 10, true},
                        {FogMode::Linear, 0, 30, 60, false},
                        {FogMode::Exponential, 1.0f, 0, 0, true},
                        {FogMode::ExponentialSquared, 0.5f, 0, 0, true},
                        {FogMode::ExponentialSquared, 0.001f, 0, 0, false}};
  const Color fogColour = Color::bytes(40, 60, 80);
  for (const Case& c : cases) {
    SceneFrame f;
    f.camera = lookAt({0, 0, -20}, {0, 0, 0});
    f.fog = {c.mode, fogColour, c.density, c.start, c.end};
    f.items = {box({0, 0, 0}, {3, 3, 1}, {0, 0, 0, 1}, {1, 1, 1, 1})};
    renderer.render(f, kWidth, kHeight);
    auto p = pixelAt(capture(), f, {0, 0, -0.5f});
    if (c.hidden) {
      EXPECT_NEAR(p[0], 40, 2) << static_cast<int>(c.mode);
      EXPECT_NEAR(p[2], 80, 2) << static_cast<int>(c.mode);
    } else {
      EXPECT_GT(p[0], 200) << static_cast<int>(c.mode);
    }
  }
}

// Ten lamps over ten patches of floor: each patch is lit by its own lamp.
TEST_F(ForwardRendererTest, LightsManyPointLightsAtOnce) {
  SceneFrame f;
  f.camera = overhead(14);
  f.ambient = {0, 0, 0, 1};
  f.items = {box({0, -0.1f, 0}, {20, 0.2f, 20}, {1, 1, 1, 1})};
  std::vector<Vec3> spots;
  for (int i = 0; i < 10; ++i) {
    const Vec3 at{static_cast<float>(i % 5) * 2.4f - 4.8f, 0, i < 5 ? -2.4f : 2.4f};
    spots.push_back(at);
    LocalLight l;
    l.position = at + Vec3{0, 0.6f, 0};
    l.range = 1.2f;
    l.intensity = 2;
    f.lights.push_back(l);
  }
  RenderStats stats = renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  EXPECT_EQ(stats.lightsUsed, 10);
  for (Vec3 s : spots) EXPECT_GT(brightness(pixelAt(shot, f, s)), 150) << s.x << "," << s.z;
  // Between the lamps, beyond their range, the floor stays black.
  EXPECT_EQ(brightness(pixelAt(shot, f, {-3.6f, 0, 0})), 0);
}

TEST_F(ForwardRendererTest, KeepsTheLightsNearestTheCamera) {
  SceneFrame f;
  f.camera = lookAt({0, 3, -5}, {0, 0, 0});
  f.ambient = {0, 0, 0, 1};
  // Listed farthest first: only the last one reaches the box.
  for (int i = ForwardRenderer::kMaxLights + 4; i > 0; --i) {
    LocalLight l;
    l.position = {0, 1, static_cast<float>(i - 1) * 10.0f};
    l.range = 3;
    f.lights.push_back(l);
  }
  f.items = {box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1})};
  RenderStats stats = renderer.render(f, kWidth, kHeight);
  EXPECT_EQ(stats.lightsUsed, ForwardRenderer::kMaxLights);
  EXPECT_EQ(stats.lightsDropped, 4);
  EXPECT_GT(brightness(pixelAt(capture(), f, {0, 0.5f, 0})), 100);
}

// A picture drawn into a framebuffer of its own, stored as sRGB (the screen encodes) or as
// plain bytes (the shaders encode); the window's framebuffer stays bound around it.
class OwnFramebuffer {
 public:
  OwnFramebuffer(int width, int height, GLenum colourFormat) {
    glGenFramebuffers(1, &m_framebuffer);
    glGenTextures(1, &m_colour);
    glGenRenderbuffers(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colourFormat), width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~OwnFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteTextures(1, &m_colour);
    glDeleteFramebuffers(1, &m_framebuffer);
  }
  OwnFramebuffer(const OwnFramebuffer&) = delete;
  OwnFramebuffer& operator=(const OwnFramebuffer&) = delete;

  bool complete = false;

 private:
  GLuint m_framebuffer = 0, m_colour = 0, m_depth = 0;
};

// The same lamp-lit, fogged room whether the screen or the shader applies the sRGB curve,
// and colours picked in sRGB come back as picked.
TEST_F(ForwardRendererTest, LooksTheSameWhetherTheScreenOrTheShaderEncodes) {
  SceneFrame f;
  f.camera = lookAt({0, 2, -6}, {0, 0, 0});
  f.camera.clearColor = Color::bytes(10, 20, 30);
  f.fog = {FogMode::Linear, Color::bytes(40, 60, 80), 0, 4, 12};
  f.items = {box({0, -0.1f, 0}, {8, 0.2f, 8}, Color::bytes(150, 120, 90)),
             box({-1.5f, 1, -3}, {0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, Color::bytes(200, 100, 50))};
  LocalLight lamp;
  lamp.position = {1, 1.5f, 0};
  lamp.range = 5;
  lamp.color = Color::bytes(255, 200, 150);
  f.lights = {lamp};
  Picture pictures[2];
  const GLenum formats[2] = {GL_SRGB8_ALPHA8, GL_RGBA8};
  for (int i = 0; i < 2; ++i) {
    OwnFramebuffer target(kWidth, kHeight, formats[i]);
    ASSERT_TRUE(target.complete);
    renderer.render(f, kWidth, kHeight);
    pictures[i] = capture();
  }
  EXPECT_LE(largestDifference(pictures[0], pictures[1]), 2);
  for (const Picture& shot : pictures) {
    EXPECT_EQ(shot.pixel(2, 2), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
    auto glow = pixelAt(shot, f, {-1.5f, 1, -3.25f});  // nearer than the fog
    EXPECT_NEAR(glow[0], 200, 2);
    EXPECT_NEAR(glow[1], 100, 2);
    EXPECT_NEAR(glow[2], 50, 2);
    EXPECT_GT(brightness(pixelAt(shot, f, {1, 0, 0})), brightness(pixelAt(shot, f, {-3, 0, -2})) + 100);
  }
}

// A texture holds sRGB colours: lit at full white or drawn as a sprite, a texel shows as stored.
TEST_F(ForwardRendererTest, TexturesShowTheirColoursAsStored) {
  const std::uint8_t texel[] = {128, 64, 200, 255};
  Texture texture(1, 1, TextureFormat::Srgb, texel);
  SceneFrame f;
  f.camera = lookAt({0, 0, -5}, {0, 0, 0});
  f.ambient = {1, 1, 1, 1};
  f.items = {box({-1, 0, 0}, {1, 1, 1}, {1, 1, 1, 1})};
  f.items[0].material.texture = &texture;
  SpriteItem sprite;
  sprite.world = Mat4::trs({1, 0, 0}, Quat::identity(), Vec3::one());
  sprite.texture = &texture;
  sprite.faceCamera = true;
  f.sprites = {sprite};
  renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  for (Vec3 at : {Vec3{-1, 0, -0.5f}, Vec3{1, 0, 0}}) {
    auto p = pixelAt(shot, f, at);
    EXPECT_NEAR(p[0], 128, 2) << at.x;
    EXPECT_NEAR(p[1], 64, 2) << at.x;
    EXPECT_NEAR(p[2], 200, 2) << at.x;
  }
}

// A box's faces take their pictures by their size in metres: a 4 m wall repeats a 1 m picture
// four times instead of stretching it, on its front and on its top alike.
TEST_F(ForwardRendererTest, BoxesRepeatTheirPicturesByWorldSize) {
  const std::uint8_t halves[] = {20, 20, 20, 255, 220, 220, 220, 255};  // dark left, light right
  Texture texture(2, 1, TextureFormat::SurfaceColour, halves);
  SceneFrame f;
  f.camera = lookAt({0, 3, -6}, {0, 0, 0});
  f.ambient = {1, 1, 1, 1};
  f.items = {box({0, 0, 0}, {4, 1, 1}, {1, 1, 1, 1})};
  f.items[0].material.texture = &texture;
  f.items[0].material.tileSize = 1;
  renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  for (float y : {0.0f, 0.5f}) {        // the front face, then the top
    const float z = y > 0 ? 0 : -0.5f;
    for (float metre : {-2.0f, -1.0f, 0.0f, 1.0f}) {
      const int first = brightness(pixelAt(shot, f, {metre + 0.2f, y, z}));
      const int second = brightness(pixelAt(shot, f, {metre + 0.8f, y, z}));
      EXPECT_GT(std::abs(first - second), 200) << "metre " << metre << " at height " << y;
    }
  }
  // Without a tile size the picture spans the face once, as it always did.
  f.items[0].material.tileSize = 0;
  renderer.render(f, kWidth, kHeight);
  shot = capture();
  EXPECT_LT(std::abs(brightness(pixelAt(shot, f, {-1.8f, 0, -0.5f})) - brightness(pixelAt(shot, f, {-1.2f, 0, -0.5f}))), 30);
}

// A normal picture tilts the surface's light: a relief leaning towards the light is brighter
// than the flat face, one leaning away darker.
TEST_F(ForwardRendererTest, NormalPicturesTiltTheLight) {
  SceneFrame f;
  f.camera = lookAt({0, 0, -5}, {0, 0, 0});
  f.ambient = {0, 0, 0, 1};
  f.sun = {true, Vec3{-1, 0, 1}.normalized(), {1, 1, 1, 1}, 1};  // from the front right
  f.items = {box({0, 0, 0}, {2, 2, 1}, Color::bytes(150, 150, 150))};
  f.items[0].material.tileSize = 1;
  renderer.render(f, kWidth, kHeight);
  const int flat = brightness(pixelAt(capture(), f, {0.3f, 0.3f, -0.5f}));
  struct Case {
    std::uint8_t x;  // the relief's lean along the picture's width (the face's u runs to -x here)
    bool brighter;
  };
  for (const Case c : {Case{40, true}, Case{215, false}}) {
    const std::uint8_t relief[] = {c.x, 128, 230, 255};
    Texture normals(1, 1, TextureFormat::SurfaceData, relief);
    f.items[0].material.normalMap = &normals;
    renderer.render(f, kWidth, kHeight);
    const int tilted = brightness(pixelAt(capture(), f, {0.3f, 0.3f, -0.5f}));
    if (c.brighter) EXPECT_GT(tilted, flat + 30) << static_cast<int>(c.x);
    else EXPECT_LT(tilted, flat - 30) << static_cast<int>(c.x);
  }
}

// The finished image: a glaring lamp rolls off below white instead of clipping, the corners
// fall darker than the middle, and grain stirs a flat surface from pixel to pixel.
TEST_F(ForwardRendererTest, TheImageLookShouldersVignettesAndGrains) {
  SceneFrame f;
  f.camera = lookAt({0, 0, -3}, {0, 0, 0});
  f.items = {box({0, 0, 0}, {20, 20, 1}, {1, 1, 1, 1})};
  f.ambient = Color{0.5f, 0.5f, 0.5f, 1};
  renderer.render(f, kWidth, kHeight);
  const int plain = brightness(screenPixel(capture(), kWidth / 2, kHeight / 2));
  f.look = {true, 0.5f, 0.0f, 0.0f};
  renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  const int middle = brightness(screenPixel(shot, kWidth / 2, kHeight / 2));
  const int corner = brightness(screenPixel(shot, 2, 2));
  EXPECT_NEAR(middle, plain, 3);  // below the shoulder nothing changes
  EXPECT_LT(corner, middle - 100);
  f.ambient = Color{1, 1, 1, 1};
  f.exposure = 4;
  renderer.render(f, kWidth, kHeight);
  const int glare = brightness(screenPixel(capture(), kWidth / 2, kHeight / 2));
  EXPECT_LT(glare, 3 * 255 - 6);
  EXPECT_GT(glare, 3 * 235);
  f.exposure = 1;
  f.ambient = Color{0.5f, 0.5f, 0.5f, 1};
  f.look = {false, 0.0f, 0.3f, 0.25f};
  renderer.render(f, kWidth, kHeight);
  shot = capture();
  int most = 0, least = 3 * 255;
  for (int x = 100; x < 140; ++x) {
    const int b = brightness(screenPixel(shot, x, kHeight / 2));
    most = std::max(most, b);
    least = std::min(least, b);
  }
  EXPECT_GT(most - least, 30);
  EXPECT_LT(most - least, 3 * 120);
}

// Only a material with smoothness shows a highlight; a matte one is Lambert alone.
TEST_F(ForwardRendererTest, HighlightsOnlyGlossyMaterials) {
  SceneFrame f;
  f.camera = lookAt({0, 0, -6}, {0, 0, 0});
  f.ambient = {0, 0, 0, 1};
  // From behind the camera: the highlight sits in the middle of the sphere.
  f.sun = {true, {0, 0, 1}, {1, 1, 1, 1}, 1.6f};
  DrawItem sphere = box({0, 0, 0}, {2, 2, 2}, Color::bytes(120, 120, 120));
  sphere.mesh.kind = PrimitiveKind::Sphere;
  const Vec3 centre{0, 0, -1}, aside{0.6f, 0.4f, -0.69f};
  f.items = {sphere};
  renderer.render(f, kWidth, kHeight);
  Picture matte = capture();
  f.items[0].material.smoothness = 1.0f;
  renderer.render(f, kWidth, kHeight);
  Picture glossy = capture();
  EXPECT_NEAR(brightness(pixelAt(matte, f, centre)), 3 * 149, 6);  // 120 lit by 1.6
  EXPECT_GT(brightness(pixelAt(glossy, f, centre)), brightness(pixelAt(matte, f, centre)) + 60);
  // Off the highlight's narrow spot both are Lambert alone.
  EXPECT_NEAR(brightness(pixelAt(glossy, f, aside)), brightness(pixelAt(matte, f, aside)), 3);
}

// Point and spot lights listed in any order each light their own patch; when one goes away
// the next frame is lit without it.
TEST_F(ForwardRendererTest, LightsPointAndSpotLightsTogether) {
  SceneFrame f;
  f.camera = overhead(10);
  f.ambient = {0, 0, 0, 1};
  f.items = {box({0, -0.1f, 0}, {12, 0.2f, 12}, {1, 1, 1, 1})};
  LocalLight spot;
  spot.kind = LightKind::Spot;
  spot.position = {-2.5f, 3, 0};
  spot.direction = {0, -1, 0};
  spot.range = 8;
  spot.intensity = 3;
  spot.spotAngle = 40;
  spot.innerSpotAngle = 30;
  LocalLight point;
  point.position = {2.5f, 0.6f, 0};
  point.range = 1.5f;
  point.intensity = 2;
  f.lights = {spot, point, spot};
  f.lights[2].position = {0, 3, 3};
  RenderStats stats = renderer.render(f, kWidth, kHeight);
  EXPECT_EQ(stats.lightsUsed, 3);
  Picture shot = capture();
  for (Vec3 lit : {Vec3{-2.5f, 0, 0}, Vec3{2.5f, 0, 0}, Vec3{0, 0, 3}})
    EXPECT_GT(brightness(pixelAt(shot, f, lit)), 200) << lit.x << "," << lit.z;
  EXPECT_EQ(brightness(pixelAt(shot, f, {0, 0, -3})), 0);

  f.lights.erase(f.lights.begin());
  renderer.render(f, kWidth, kHeight);
  shot = capture();
  EXPECT_EQ(brightness(pixelAt(shot, f, {-2.5f, 0, 0})), 0);
  EXPECT_GT(brightness(pixelAt(shot, f, {2.5f, 0, 0})), 200);
  EXPECT_GT(brightness(pixelAt(shot, f, {0, 0, 3})), 200);
}

TEST_F(ForwardRendererTest, SpotLightLightsOnlyInsideItsCone) {
  SceneFrame f;
  f.camera = overhead(10);
  f.ambient = {0, 0, 0, 1};
  f.items = {box({0, -0.1f, 0}, {12, 0.2f, 12}, {1, 1, 1, 1})};
  LocalLight spot;
  spot.kind = LightKind::Spot;
  spot.position = {0, 3, 0};
  spot.direction = {0, -1, 0};
  spot.range = 8;
  spot.intensity = 3;
  spot.spotAngle = 40;  // reaches about 1.1 m from the centre on the floor
  spot.innerSpotAngle = 30;
  f.lights = {spot};
  renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  EXPECT_GT(brightness(pixelAt(shot, f, {0, 0, 0})), 200);
  EXPECT_EQ(brightness(pixelAt(shot, f, {2.0f, 0, 0})), 0);
}

TEST_F(ForwardRendererTest, DirectionalLightShadesBySlope) {
  SceneFrame f;
  f.camera = lookAt({-3, 3, -3}, {0, 0, 0});
  f.ambient = {0, 0, 0, 1};
  f.sun = {true, {0, -1, 0}, {1, 1, 1, 1}, 1.0f};
  f.items = {box({0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1})};
  renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  EXPECT_GT(brightness(pixelAt(shot, f, {0, 1, 0})), 600);   // top, facing the light
  EXPECT_EQ(brightness(pixelAt(shot, f, {-1, 0, 0})), 0);   // side, edge-on
}

TEST_F(ForwardRendererTest, DrawsLineStripsAndSprites) {
  SceneFrame f;
  f.camera = lookAt({0, 0, -5}, {0, 0, 0});
  LineStrip line;
  line.points = {{-2, -1, 0}, {0, -1, 0}, {2, -1, 0}};
  line.color = {1, 1, 0, 1};
  line.width = 0.2f;
  f.lines = {line};
  SpriteItem sprite;
  sprite.world = Mat4::trs({0, 1, 0}, Quat::identity(), Vec3::one());
  sprite.color = {1, 0, 1, 1};
  sprite.faceCamera = true;
  f.sprites = {sprite};
  RenderStats stats = renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  auto onLine = pixelAt(shot, f, {1, -1, 0});
  EXPECT_GT(onLine[0], 240);
  EXPECT_GT(onLine[1], 240);
  EXPECT_LT(onLine[2], 16);
  auto onSprite = pixelAt(shot, f, {0, 1, 0});
  EXPECT_GT(onSprite[0], 240);
  EXPECT_LT(onSprite[1], 16);
  EXPECT_EQ(brightness(pixelAt(shot, f, {0, 0, 0})), 0);
  EXPECT_EQ(stats.drawCalls, 1);  // both untextured: one run
}

TEST_F(ForwardRendererTest, BlendedSurfaceShowsWhatIsBehind) {
  SceneFrame f;
  f.camera = lookAt({0, 0, -5}, {0, 0, 0});
  f.items = {box({0, 0, 2}, {4, 4, 0.1f}, {0, 0, 0, 1}, {0, 0, 1, 1}),
             box({0, 0, 0}, {1, 1, 0.1f}, {0, 0, 0, 0.5f}, {1, 0, 0, 1})};
  renderer.render(f, kWidth, kHeight);
  auto p = pixelAt(capture(), f, {0, 0, -0.05f});
  EXPECT_GT(p[0], 100);
  EXPECT_GT(p[2], 100);
}

TEST_F(ForwardRendererTest, ScreenshotRoundTripsThroughPng) {
  SceneFrame f;
  f.camera.clearColor = Color::bytes(10, 20, 30);
  renderer.render(f, kWidth, kHeight);
  Picture shot = capture();
  EXPECT_EQ(shot.pixel(5, 5), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
  const auto file = std::filesystem::temp_directory_path() / "grimhold-screenshot-test.png";
  std::string error;
  ASSERT_TRUE(shot.writePng(file, error)) << error;
  auto loaded = Picture::load(file, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->rgba, shot.rgba);
  std::filesystem::remove(file);

  EXPECT_FALSE(Picture::load(file, error));
  EXPECT_NE(error.find("grimhold-screenshot-test.png"), std::string::npos) << error;
  EXPECT_FALSE(Picture{}.writePng(file, error));
}

}  // namespace
