#include "platform/render/gl/SceneRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SteppedPoses.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshShape.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace platform::gl {

namespace {

// Material property that switches a material's glow (a heater's coils, a lit bulb).
constexpr const char* kGlowSwitch = "_On";
constexpr const char* kSmoothness = "_Smoothness";

// Bodies moved by physics steps, and what they carry, are drawn between their last two steps.
DrawOffset drawOffset(const Component& c) { return engine().steppedPoses().offset(c.transform()); }

template <class T>
std::vector<T*> enabledComponents() {
  std::vector<T*> out;
  for (T* c : engine().scene().findComponents<T>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

SurfaceMaterial surfaceOf(const Material& m) {
  SurfaceMaterial s;
  s.color = m.color;
  s.emission = m.emission;
  s.emissionStrength = m.getFloat(kGlowSwitch, 1.0f);
  s.smoothness = m.getFloat(kSmoothness, s.smoothness);
  return s;
}

CameraView cameraView(const Camera& camera) {
  CameraView view;
  const DrawOffset drawn = drawOffset(camera);
  view.position = drawn.point(camera.transform().position());
  view.view = Mat4::trs(view.position, drawn.rotation(camera.transform().rotation()), Vec3::one()).inverse();
  view.projection = camera.projectionMatrix();
  view.clearColor = camera.background;
  return view;
}

void addMeshes(SceneFrame& frame) {
  for (Renderer* r : enabledComponents<Renderer>()) {
    const MeshShape* shape = r->object().getComponent<MeshShape>();
    if (!shape) continue;
    const Mat4 world = drawOffset(*r).matrix(r->worldMatrix());
    for (const std::shared_ptr<Material>& m : r->materials)
      if (m) frame.items.push_back({{shape->shape, shape->size}, world, surfaceOf(*m)});
  }
}

void addLights(SceneFrame& frame) {
  for (Light* l : enabledComponents<Light>()) {
    if (l->kind == platform::LightKind::Directional) {
      if (!frame.sun.enabled) frame.sun = {true, l->direction(), l->color, l->intensity};
      continue;
    }
    const DrawOffset drawn = drawOffset(*l);
    LocalLight local;
    local.kind = l->kind == platform::LightKind::Spot ? LightKind::Spot : LightKind::Point;
    local.position = drawn.point(l->transform().position());
    local.direction = drawn.turn * l->direction();
    local.color = l->color;
    local.intensity = l->intensity;
    local.range = l->range;
    local.spotAngle = l->spotAngle;
    local.innerSpotAngle = l->spotAngle * SceneRenderer::kSpotInnerShare;
    frame.lights.push_back(local);
  }
}

void addFog(SceneFrame& frame) {
  const Fog* fog = Fog::find();
  if (!fog || !fog->on) return;
  frame.fog.mode = FogMode::Linear;
  frame.fog.color = fog->color;
  frame.fog.start = fog->start;
  frame.fog.end = fog->end;
}

void addLines(SceneFrame& frame) {
  for (LineRenderer* l : enabledComponents<LineRenderer>())
    frame.lines.push_back({l->worldPoints(), l->color, l->width, false});
}

void addSprites(SceneFrame& frame, SpriteTextures& textures) {
  for (SpriteRenderer* s : enabledComponents<SpriteRenderer>()) {
    const Vec2 size = s->worldSize();
    if (!s->sprite || size.x <= 0 || size.y <= 0) continue;
    SpriteItem item;
    item.world = drawOffset(*s).matrix(s->transform().localToWorldMatrix());
    item.size = size;
    item.color = s->color;
    item.texture = textures.get(s->sprite);
    frame.sprites.push_back(item);
  }
}

}  // namespace

SceneRenderer::SceneRenderer(SpriteTextures& sprites) : m_sprites(sprites) {}

SceneFrame SceneRenderer::collect() {
  SceneFrame frame;
  const Camera* camera = Camera::main();
  if (!camera) return frame;
  frame.camera = cameraView(*camera);
  addMeshes(frame);
  addLights(frame);
  addFog(frame);
  addLines(frame);
  addSprites(frame, m_sprites);
  return frame;
}

RenderStats SceneRenderer::draw(int width, int height) {
  Screen::current().setSize(width, height);
  return m_renderer.render(collect(), width, height);
}

}  // namespace platform::gl
