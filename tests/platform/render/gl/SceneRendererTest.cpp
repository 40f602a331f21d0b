/*
 * Tests how scene components become a frame to draw. Most cases build objects, call collect() and
 * inspect the returned SceneFrame, which needs no reading of pixels; the last one calls draw() and
 * looks at the picture. A collected frame is a snapshot: after a component, material or setting is
 * changed, the tests collect again to see the effect. The fixture supplies the tagged camera,
 * without which nothing is collected.
 */
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshShape.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/OffscreenGl.h"
#include "platform/render/gl/SceneRenderer.h"
#include "support/TestEngine.h"

using namespace platform;
using platform::gl::SceneFrame;
using platform::gl::SceneRenderer;
using platform::gl::SpriteTextures;

namespace {

// A level built in code: a main camera at the origin looking along +z and whatever the test adds.
class SceneRendererTest : public testing_support::OffscreenGl {
 protected:
  // Comes first because eye is created in this engine's scene while the members are being built.
  testing_support::TestEngine t;
  SpriteTextures sprites;
  // Takes sprites, so it has to be declared after it.
  SceneRenderer renderer{sprites};
  SceneObject& eye = t->scene().createObject("Eye");

  SceneRendererTest() {
    // The tag is what makes this the main camera; a Camera component without it is passed over.
    eye.tag = Camera::kMainCameraTag;
    // A colour with three different channels, so that background pixels are easy to tell from
    // black or from a drawn shape.
    eye.addComponent<Camera>().background = Color::bytes(10, 20, 30);
    Screen::current().setSize(kWidth, kHeight);
  }

  // The material is stored under "Test/" plus its name, so two materials in one test need
  // different names. The returned pointer is shared with the renderers that use it, and a change
  // made through it shows in the next collect().
  std::shared_ptr<Material> material(const std::string& name, Color color, Color emission = {0, 0, 0, 1}) {
    Material m;
    m.name = name;
    m.color = color;
    m.emission = emission;
    return t->resources().store("Test/" + name, std::make_shared<Material>(m));
  }

  // Adds both components that a drawable object needs, a MeshShape and a Renderer. The Renderer is
  // returned so the caller can switch it off or reach its transform.
  Renderer& shape(const std::string& name, Vec3 at, std::vector<std::shared_ptr<Material>> materials,
                  PrimitiveKind kind = PrimitiveKind::Box) {
    SceneObject& o = t->scene().createObject(name);
    o.transform().setPosition(at);
    o.addComponent<MeshShape>().shape = kind;
    Renderer& r = o.addComponent<Renderer>();
    r.materials = std::move(materials);
    return r;
  }

  // The position has no meaning for a directional light; those callers pass {}.
  Light& light(LightKind kind, Vec3 at) {
    SceneObject& o = t->scene().createObject("Light");
    o.transform().setPosition(at);
    Light& l = o.addComponent<Light>();
    l.kind = kind;
    return l;
  }
};

TEST_F(SceneRendererTest, DrawsEveryMaterialOfEveryVisibleRenderer) {
  auto stone = material("Stone", {0.5f, 0.5f, 0.5f, 1});
  auto glow = material("Glow", {0, 0, 0, 0.5f}, {1, 0, 0, 1});
  // One renderer with two materials gives two items with the same mesh and place, in the order of
  // its materials.
  shape("Wall", {0, 0, 5}, {stone, glow}, PrimitiveKind::Cylinder);
  // Three cases that must add no item: a disabled renderer, a renderer without a shape, and an
  // empty material slot.
  shape("Hidden", {1, 0, 5}, {stone}).setEnabled(false);
  SceneObject& bare = t->scene().createObject("No shape");
  bare.addComponent<Renderer>().materials = {stone};
  shape("Empty", {2, 0, 5}, {nullptr});

  SceneFrame f = renderer.collect();
  // Stops the test here if the count is wrong, before the items are indexed.
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_EQ(f.items[0].mesh.kind, PrimitiveKind::Cylinder);
  EXPECT_EQ(f.items[0].material.color, stone->color);
  EXPECT_EQ(f.items[1].material.emission, glow->emission);
  // Elements 12, 13 and 14 of the matrix hold the x, y and z of the position.
  EXPECT_FLOAT_EQ(f.items[1].world.m[14], 5.0f);
  EXPECT_EQ(f.camera.clearColor, Color::bytes(10, 20, 30));
}

TEST_F(SceneRendererTest, BodiesMovedInPhysicsStepsAreDrawnBetweenStepsWithWhatTheyCarry) {
  // Moves its object along +x in physics steps, as a body does.
  struct Glider : Component {
    // Tracked transforms are the ones drawn between their stepped poses; neither the camera nor
    // the hand is tracked, so they must follow through their parent.
    void onEnable() override { engine().steppedPoses().track(transform()); }
    void onDisable() override { engine().steppedPoses().untrack(transform()); }
    void physicsTick(float dt) override { transform().translate({6 * dt, 0, 0}); }
  };
  SceneObject& body = t->scene().createObject("Body");
  body.addComponent<Glider>();
  // The camera and the hand both hang on the body, and their local positions are set after
  // parenting, so they count from it.
  eye.transform().setParent(&body.transform(), false);
  eye.transform().setLocalPosition({0, 1.5f, 0});
  Transform& hand = shape("Hand", {}, {material("Skin", {1, 1, 1, 1})}).transform();
  hand.setParent(&body.transform(), false);
  hand.setLocalPosition({0.3f, 1.2f, 0.5f});
  t.step(5);
  for (int frame = 0; frame < 12; ++frame) {
    t.step();
    // One step behind the clock: where the body was a fixed step of game time ago.
    const float x = 6 * (static_cast<float>(t->clock().time()) - Clock::kFixedDeltaTime);
    // At 6 units a second and with a step of 0.02 s, for instance, a clock at 1.00 s would put the
    // body at 6 * 0.98 = 5.88.
    SceneFrame f = renderer.collect();
    EXPECT_NEAR(f.camera.position.x, x, 1e-3f) << "frame " << frame;
    // The camera's own position must map to x = 0 in its view; otherwise position and view matrix
    // were taken from different poses.
    EXPECT_NEAR(f.camera.view.transformPoint(f.camera.position).x, 0, 1e-3f);
    ASSERT_EQ(f.items.size(), 1u);
    // The hand keeps its 0.3 offset in every frame, so it does not jitter against the camera.
    EXPECT_NEAR(f.items[0].world.m[12], x + 0.3f, 1e-3f);
    EXPECT_NEAR(f.items[0].world.m[13], 1.2f, 1e-4f);
  }
}

TEST_F(SceneRendererTest, GlowSwitchScalesEmission) {
  auto heater = material("Heater", {0.2f, 0.2f, 0.2f, 1}, {1, 0.4f, 0, 1});
  shape("Heater", {0, 0, 5}, {heater});
  // The switch has not been set on this material yet, and the glow then counts as fully on.
  EXPECT_EQ(renderer.collect().items[0].material.emissionStrength, 1.0f);
  heater->setFloat("_On", 0);
  EXPECT_EQ(renderer.collect().items[0].material.emissionStrength, 0.0f);
}

TEST_F(SceneRendererTest, WithoutAMainCameraNothingIsDrawn) {
  shape("Box", {0, 0, 5}, {material("Stone", {1, 1, 1, 1})});
  // The Camera component stays in place; losing the tag is enough to leave the scene without a
  // view.
  eye.tag = "Untagged";
  SceneFrame f = renderer.collect();
  EXPECT_TRUE(f.items.empty());
  EXPECT_EQ(renderer.draw(kWidth, kHeight).drawCalls, 0);
}

TEST_F(SceneRendererTest, LightsFogLinesAndSpritesComeFromTheirComponents) {
  // A directional light fills the frame's sun and does not appear among its lights.
  light(LightKind::Directional, {}).intensity = 0.3f;
  Light& bulb = light(LightKind::Point, {1, 2, 3});
  bulb.range = 4;
  bulb.shadows = true;
  Light& torch = light(LightKind::Spot, {0, 1, 0});
  torch.spotAngle = 40;
  // A quarter turn about x takes the forward axis from +z to -y, hence the direction checked
  // below.
  torch.transform().setRotation(Quat::euler(90, 0, 0));  // pointing down
  // Switched off, so two local lights are expected and not three.
  light(LightKind::Point, {9, 9, 9}).setEnabled(false);
  SceneObject& air = t->scene().createObject("Air");
  Fog& fog = air.addComponent<Fog>();
  fog.start = 2;
  fog.end = 12;
  SceneObject& path = t->scene().createObject("Path");
  path.transform().setPosition({0, 1, 0});
  LineRenderer& line = path.addComponent<LineRenderer>();
  // The points are now relative to the object at (0, 1, 0), so {0, 0, 2} is collected as (0, 1,
  // 2).
  line.worldSpace = false;
  line.points = {{0, 0, 0}, {0, 0, 2}};
  SceneObject& digit = t->scene().createObject("Digit");
  SpriteRenderer& sprite = digit.addComponent<SpriteRenderer>();
  // 20 by 40 pixels at 10 pixels per unit give a size of 2 by 4 units.
  sprite.sprite = std::make_shared<Sprite>("Digits/7", 20, 40, std::vector<std::uint8_t>(20 * 40 * 4, 255));
  sprite.pixelsPerUnit = 10;

  SceneFrame f = renderer.collect();
  EXPECT_TRUE(f.sun.enabled);
  EXPECT_FLOAT_EQ(f.sun.intensity, 0.3f);
  ASSERT_EQ(f.lights.size(), 2u);
  EXPECT_EQ(f.lights[0].kind, gl::LightKind::Point);
  EXPECT_EQ(f.lights[0].position, (Vec3{1, 2, 3}));
  EXPECT_EQ(f.lights[0].range, 4.0f);
  EXPECT_TRUE(f.lights[0].castsShadow);
  EXPECT_FALSE(f.lights[1].castsShadow);
  EXPECT_EQ(f.lights[1].kind, gl::LightKind::Spot);
  EXPECT_NEAR(f.lights[1].direction.y, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(f.lights[1].innerSpotAngle, 40 * SceneRenderer::kSpotInnerShare);
  EXPECT_EQ(f.fog.mode, gl::FogMode::Linear);
  EXPECT_EQ(f.fog.end, 12.0f);
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].points[1], (Vec3{0, 1, 2}));
  ASSERT_EQ(f.sprites.size(), 1u);
  EXPECT_EQ(f.sprites[0].size, (Vec2{2, 4}));
  EXPECT_NE(f.sprites[0].texture, nullptr);

  // Start and end keep their values; the switch alone turns the mode to Off.
  fog.on = false;
  EXPECT_EQ(renderer.collect().fog.mode, gl::FogMode::Off);

  // The machine's settings: shadows, and the image's finish.
  EXPECT_TRUE(f.shadows);
  EXPECT_TRUE(f.look.toneMap);
  EXPECT_FLOAT_EQ(f.look.vignette, RenderSettings::kVignette);
  // These settings are shared by the whole program and read anew by each collect(), so f keeps the
  // values it was made with.
  RenderSettings::current().shadows = false;
  RenderSettings::current().grain = 0;
  const SceneFrame slow = renderer.collect();
  EXPECT_FALSE(slow.shadows);
  EXPECT_EQ(slow.look.grain, 0.0f);
}

TEST_F(SceneRendererTest, DrawsWhatTheMainCameraSees) {
  // Black with a green glow, so it shows its colour although the scene has no light. It stands on
  // the camera's axis and so covers the middle of the picture.
  shape("Sign", {0, 0, 4}, {material("Sign", {0, 0, 0, 1}, {0, 1, 0, 1})});
  renderer.draw(kWidth, kHeight);
  gl::Picture shot = capture();
  auto centre = screenPixel(shot, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre[1], 200);  // the tone curve rolls a full glow off a little below white
  EXPECT_LT(centre[0], 16);
  // Compared without tolerance: the finish applied to the image must leave the background colour
  // as it was set.
  EXPECT_EQ(screenPixel(shot, 5, 5), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
  // Turned away, the camera sees only its background.
  eye.transform().setRotation(Quat::euler(0, 180, 0));
  renderer.draw(kWidth, kHeight);
  EXPECT_EQ(screenPixel(capture(), kWidth / 2, kHeight / 2), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
}

}  // namespace
