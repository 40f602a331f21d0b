/*
 * Gathers what the running scene shows into a SceneFrame and hands it to the forward renderer. In
 * collect() the main camera comes first, then meshes, lights, fog, look, lines and sprites each
 * fill their own part of the frame. Camera, meshes, local lights and sprites are all shifted by
 * drawOffset(), so things moved by physics steps stay in line with each other. Textures come from
 * the shared SpriteTextures.
 */
#include "platform/render/gl/SceneRenderer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SteppedPoses.h"
#include "platform/render/MeshShape.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"

namespace platform::gl {

namespace {

// Material property that switches a material's glow (a heater's coils, a lit bulb).
constexpr const char* kGlowSwitch = "_On";
constexpr const char* kSmoothness = "_Smoothness";

// Each shown component of a kind the render world lists, in creation order.
template <class T, class F>
void eachShown(RenderWorld& world, F&& fn) {
  world.list<T>().forEach([&](T& c) {
    if (isShown(c)) fn(&c);
  });
}

// Bodies moved by physics steps, and what they carry, are drawn between their last two steps.
DrawOffset drawOffset(const Component& c) { return engine().steppedPoses().offset(c.transform()); }

// The golden ratio's fraction: successive frames' grain seeds spread evenly over 0..1.
constexpr double kSeedStep = 0.6180339887498949;

// A material without the glow switch glows at full strength, and one without a smoothness value
// stays matte.
SurfaceMaterial surfaceOf(const Material& m, SpriteTextures& textures) {
  SurfaceMaterial s;
  s.color = m.color;
  s.emission = m.emission;
  s.emissionStrength = m.getFloat(kGlowSwitch, 1.0f);
  s.smoothness = m.getFloat(kSmoothness, s.smoothness);
  s.texture = textures.get(m.albedoMap, TextureFormat::SurfaceColour);
  // Relief and roughness are measurements and not colours, so they are requested as data and only
  // the albedo as colour.
  s.normalMap = textures.get(m.normalMap, TextureFormat::SurfaceData);
  s.roughnessMap = textures.get(m.roughnessMap, TextureFormat::SurfaceData);
  // Without any map the tile size stays 0, so plain materials that differ only in it compare
  // equal.
  if (s.texture || s.normalMap || s.roughnessMap) s.tileSize = m.tileSize;
  return s;
}

// The view matrix is the inverse of the camera's drawn pose. Its scale is fixed at one, so a
// scaled camera object does not stretch the picture, and the shifted position serves both the
// matrix and the frame.
CameraView cameraView(const Camera& camera) {
  CameraView view;
  const DrawOffset drawn = drawOffset(camera);
  view.position = drawn.point(camera.transform().position());
  view.view = Mat4::trs(view.position, drawn.rotation(camera.transform().rotation()), Vec3::one()).inverse();
  view.projection = camera.projectionMatrix();
  view.clearColor = camera.background;
  return view;
}

void addMeshes(SceneFrame& frame, RenderWorld& renderWorld, SpriteTextures& textures) {
  eachShown<Renderer>(renderWorld, [&](const Renderer* r) {
    const MeshShape* shape = r->object().getComponent<MeshShape>();
    if (!shape) return;
    const Mat4 world = drawOffset(*r).matrix(r->worldMatrix());
    // Each non-null material adds an item with the same mesh and pose, so two materials draw the
    // shape twice and a renderer with none draws nothing.
    for (const std::shared_ptr<Material>& m : r->materials)
      if (m) frame.items.push_back({{shape->shape, shape->size}, world, surfaceOf(*m, textures)});
  });
}

void addLights(SceneFrame& frame, RenderWorld& world) {
  eachShown<Light>(world, [&](const Light* l) {
    if (l->kind == platform::LightKind::Directional) {
      // The first shown directional light in creation order becomes the sun, and later ones are
      // ignored. The braces follow the field order of DirectionalLight.
      if (!frame.sun.enabled) frame.sun = {true, l->direction(), l->color, l->intensity, l->shadows};
      return;
    }
    const DrawOffset drawn = drawOffset(*l);
    LocalLight local;
    local.kind = l->kind == platform::LightKind::Spot ? LightKind::Spot : LightKind::Point;
    local.position = drawn.point(l->transform().position());
    // The direction takes the same turn as the pose, so a carried spot light's cone follows its
    // drawn body.
    local.direction = drawn.turn * l->direction();
    local.color = l->color;
    local.intensity = l->intensity;
    local.range = l->range;
    local.spotAngle = l->spotAngle;
    // The inner cone is a fixed share of the full one, so the soft edge widens with the angle.
    local.innerSpotAngle = l->spotAngle * SceneRenderer::kSpotInnerShare;
    local.castsShadow = l->shadows;
    frame.lights.push_back(local);
  });
}

void addFog(SceneFrame& frame) {
  const Fog* fog = Fog::find();
  // Leaving early keeps the frame's default mode, Off.
  if (!fog || !fog->on) return;
  frame.fog.mode = FogMode::Linear;
  frame.fog.color = fog->color;
  frame.fog.start = fog->start;
  frame.fog.end = fog->end;
}

void addLook(SceneFrame& frame) {
  const RenderSettings& settings = RenderSettings::current();
  frame.shadows = settings.shadows;
  frame.look.toneMap = settings.toneMap;
  frame.look.vignette = settings.vignette;
  frame.look.grain = settings.grain;
  // Worked out in double, because a float would lose the fraction as the frame count grows. Frames
  // 1, 2 and 3 give about 0.618, 0.236 and 0.854.
  const double seed = static_cast<double>(engine().clock().frameCount()) * kSeedStep;
  frame.look.grainSeed = static_cast<float>(seed - std::floor(seed));
}

void addLines(SceneFrame& frame, RenderWorld& world) {
  // Points are passed on as worldPoints() gives them, without a step offset, and the strip is left
  // open.
  eachShown<LineRenderer>(world, [&](const LineRenderer* l) { frame.lines.push_back({l->worldPoints(), l->color, l->width, false}); });
}

void addSprites(SceneFrame& frame, RenderWorld& world, SpriteTextures& textures) {
  eachShown<SpriteRenderer>(world, [&](const SpriteRenderer* s) {
    const Vec2 size = s->worldSize();
    // A sprite with no picture or no area is left out. Pivot and texture coordinates keep their
    // defaults, so the whole picture is centred on the object.
    if (!s->sprite || size.x <= 0 || size.y <= 0) return;
    SpriteItem item;
    item.world = drawOffset(*s).matrix(s->transform().localToWorldMatrix());
    item.size = size;
    item.color = s->color;
    item.texture = textures.get(s->sprite);
    frame.sprites.push_back(item);
  });
}

}  // namespace

SceneRenderer::SceneRenderer(SpriteTextures& sprites) : m_sprites(sprites) {}

SceneFrame SceneRenderer::collect() {
  SceneFrame frame;
  const Camera* camera = Camera::main();
  // Without a main camera the frame keeps its defaults and empty lists, and draw() still renders
  // it.
  if (!camera) return frame;
  // A main camera is listed in the render world, so it exists.
  RenderWorld& world = *RenderWorld::find();
  frame.camera = cameraView(*camera);
  addMeshes(frame, world, m_sprites);
  addLights(frame, world);
  addFog(frame);
  addLook(frame);
  addLines(frame, world);
  addSprites(frame, world, m_sprites);
  return frame;
}

RenderStats SceneRenderer::draw(int width, int height) {
  // Set before collect(), so code that reads the screen size while the frame is gathered sees this
  // frame's size.
  Screen::current().setSize(width, height);
  return m_renderer.render(collect(), width, height);
}

}  // namespace platform::gl
