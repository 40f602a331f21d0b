#include "platform/render/gl/ForwardRenderer.h"

#include "platform/render/gl/VertexLayout.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Texture.h"

namespace platform::gl {

namespace {

constexpr float kGamma = 2.2f;
// Smallest gap between the cosines of a spot light's inner and outer cones.
constexpr float kMinConeWidth = 1e-3f;

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_world0;
layout(location = 4) in vec4 a_world1;
layout(location = 5) in vec4 a_world2;
layout(location = 6) in vec4 a_world3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  vec4 world = mat4(a_world0, a_world1, a_world2, a_world3) * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
  v_uv = a_uv;
  gl_Position = u_viewProjection * world;
}
)";

// Shared by the lit and the unlit fragment shaders: fog and the encoding for the screen.
const char* kFragmentCommon = R"(#version 330 core
uniform vec3 u_cameraPosition;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;  // density, start, end
uniform float u_exposure;
vec3 applyFog(vec3 colour, vec3 world) {
  if (u_fogMode == 0) return colour;
  float d = length(u_cameraPosition - world);
  float keep;
  if (u_fogMode == 1) keep = clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 1e-4), 0.0, 1.0);
  else if (u_fogMode == 2) keep = exp(-u_fogParams.x * d);
  else keep = exp(-(u_fogParams.x * d) * (u_fogParams.x * d));
  return mix(u_fogColor, colour, keep);
}
vec4 encode(vec3 linear, float alpha) {
  return vec4(pow(clamp(linear * u_exposure, 0.0, 1.0), vec3(1.0 / 2.2)), alpha);
}
)";

const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_smoothness;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform int u_lightCount;
uniform vec4 u_lightPosition[MAX_LIGHTS];  // xyz, 1 / range
uniform vec4 u_lightColor[MAX_LIGHTS];     // rgb * intensity, 1 for a spot light
uniform vec4 u_lightSpot[MAX_LIGHTS];      // direction, cos of the outer half angle
uniform vec4 u_lightCone[MAX_LIGHTS];      // 1 / (cos inner - cos outer)
out vec4 o_color;

// The light model's fall-off: quadratic, reaching zero exactly at the range.
float attenuation(float x) {
  float left = 1.0 - x;
  return left * left;
}

vec3 shade(vec3 n, vec3 v, vec3 l, vec3 radiance, float shininess, float specular) {
  float ndl = max(dot(n, l), 0.0);
  float highlight = pow(max(dot(n, normalize(l + v)), 0.0), shininess) * specular;
  return radiance * ndl * (1.0 + highlight);
}

void main() {
  vec4 texel = texture(u_texture, v_uv);
  vec3 albedo = u_color.rgb * pow(texel.rgb, vec3(2.2));
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_cameraPosition - v_world);
  float shininess = exp2(1.0 + 10.0 * u_smoothness);
  float specular = 0.5 * u_smoothness;
  vec3 light = u_ambient + shade(n, v, -u_sunDirection, u_sunColor, shininess, specular);
  for (int i = 0; i < u_lightCount; ++i) {
    vec3 toLight = u_lightPosition[i].xyz - v_world;
    float d = length(toLight);
    float x = d * u_lightPosition[i].w;
    if (x >= 1.0) continue;
    vec3 l = toLight / max(d, 1e-4);
    float fall = attenuation(x);
    if (u_lightColor[i].w > 0.5) fall *= smoothstep(0.0, 1.0, (dot(-l, u_lightSpot[i].xyz) - u_lightSpot[i].w) * u_lightCone[i].x);
    light += shade(n, v, l, u_lightColor[i].rgb * fall, shininess, specular);
  }
  vec3 colour = albedo * light + u_emission;
  o_color = encode(applyFog(colour, v_world), u_color.a * texel.a);
}
)";

const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_world = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* kUnlitFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv) * v_color;
  o_color = encode(applyFog(pow(texel.rgb, vec3(2.2)), v_world), texel.a);
}
)";

float toLinear(float c) { return std::pow(std::max(c, 0.0f), kGamma); }
Vec3 toLinear(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }
Color toLinearColor(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a}; }

template <std::size_t N>
void putVec4(std::array<float, N>& out, int slot, float x, float y, float z, float w) {
  const auto i = static_cast<std::size_t>(slot) * 4;
  out[i] = x;
  out[i + 1] = y;
  out[i + 2] = z;
  out[i + 3] = w;
}

bool finite(const Mat4& m) {
  return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

Vec3 translation(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }
Vec3 column(const Mat4& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }

// Inverse transpose of the world matrix's 3x3 part, column-major; false when it is singular.
bool normalMatrix(const Mat4& w, float out[9]) {
  const Vec3 a = column(w, 0), b = column(w, 1), c = column(w, 2);
  const Vec3 bc = cross(b, c), ca = cross(c, a), ab = cross(a, b);
  const float det = dot(a, bc);
  if (std::fabs(det) < kEpsilon) return false;
  // The inverse's rows are bc, ca, ab over det; transposed, they become columns.
  const Vec3 cols[3] = {bc / det, ca / det, ab / det};
  for (int i = 0; i < 3; ++i) {
    out[i * 3] = cols[i].x;
    out[i * 3 + 1] = cols[i].y;
    out[i * 3 + 2] = cols[i].z;
  }
  return true;
}

auto materialKey(const SurfaceMaterial& m) {
  return std::make_tuple(reinterpret_cast<std::uintptr_t>(m.texture), m.color.r, m.color.g, m.color.b, m.color.a,
                         m.emission.r, m.emission.g, m.emission.b, m.emissionStrength, m.smoothness);
}

struct Batch {
  const DrawItem* first;  // material and mesh of the whole run
  std::size_t firstInstance;
  int count;
};

// A quad of the unlit pass, kept apart until sorted by distance.
struct UnlitQuad {
  std::array<Vec3, 4> corners;
  std::array<Vec2, 4> uvs;
  Color color;
  const Texture* texture;
  float depth;
};

struct ChosenLights {
  std::vector<const LocalLight*> lights;
  int dropped = 0;
};

ChosenLights chooseLights(const std::vector<LocalLight>& lights, Vec3 camera) {
  ChosenLights out;
  for (const LocalLight& l : lights)
    if (l.intensity > 0 && l.range > kEpsilon && std::isfinite(l.position.x + l.position.y + l.position.z))
      out.lights.push_back(&l);
  // Lights whose reach comes closest to the camera matter most.
  auto reachGap = [&](const LocalLight* l) { return distance(l->position, camera) - l->range; };
  if (out.lights.size() > static_cast<std::size_t>(ForwardRenderer::kMaxLights)) {
    std::stable_sort(out.lights.begin(), out.lights.end(),
                     [&](const LocalLight* a, const LocalLight* b) { return reachGap(a) < reachGap(b); });
    out.dropped = static_cast<int>(out.lights.size()) - ForwardRenderer::kMaxLights;
    out.lights.resize(ForwardRenderer::kMaxLights);
  }
  return out;
}

}  // namespace

struct ForwardRenderer::Impl {
  ShaderProgram lit{"lit", kLitVertex,
                    std::string(kFragmentCommon) + "const int MAX_LIGHTS = " + std::to_string(kMaxLights) + ";\n" +
                        kLitFragment};
  ShaderProgram unlit{"unlit", kUnlitVertex, std::string(kFragmentCommon) + kUnlitFragment};
  MeshCache meshes;
  std::unique_ptr<Texture> white = Texture::white();
  GLuint instanceBuffer = 0;
  GLuint unlitVao = 0;
  GLuint unlitBuffer = 0;
  std::vector<float> instanceData;
  std::vector<float> unlitData;

  Impl() {
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &unlitVao);
    glGenBuffers(1, &unlitBuffer);
    glBindVertexArray(unlitVao);
    glBindBuffer(GL_ARRAY_BUFFER, unlitBuffer);
    setFloatAttributes({3, 2, 4});  // position, texture coordinate, colour
    glBindVertexArray(0);
  }

  ~Impl() {
    glDeleteBuffers(1, &unlitBuffer);
    glDeleteVertexArrays(1, &unlitVao);
    glDeleteBuffers(1, &instanceBuffer);
  }

  void setCommonUniforms(ShaderProgram& p, const SceneFrame& f, const Mat4& viewProjection) {
    p.use();
    p.set("u_viewProjection", viewProjection);
    p.set("u_cameraPosition", f.camera.position);
    p.set("u_fogMode", static_cast<int>(f.fog.mode));
    p.set("u_fogColor", toLinear(f.fog.color));
    p.set("u_fogParams", Vec3{std::max(f.fog.density, 0.0f), f.fog.start, f.fog.end});
    p.set("u_exposure", std::isfinite(f.exposure) ? std::max(f.exposure, 0.0f) : 1.0f);
    p.set("u_texture", 0);
  }

  void setLightUniforms(const SceneFrame& f, const ChosenLights& chosen) {
    lit.set("u_ambient", toLinear(f.ambient));
    const bool sunOn = f.sun.enabled && f.sun.direction.lengthSquared() > kEpsilon;
    lit.set("u_sunDirection", sunOn ? f.sun.direction.normalized() : Vec3::up());
    lit.set("u_sunColor", sunOn ? toLinear(f.sun.color) * f.sun.intensity : Vec3{});
    std::array<float, kMaxLights * 4> position{}, colour{}, spot{}, cone{};
    int n = 0;
    for (const LocalLight* l : chosen.lights) {
      const Vec3 c = toLinear(l->color) * l->intensity;
      const bool isSpot = l->kind == LightKind::Spot;
      const float outer = std::cos(clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad);
      const float inner = std::cos(clamp(std::min(l->innerSpotAngle, l->spotAngle), 0.0f, 179.0f) * 0.5f * kDegToRad);
      const Vec3 dir = l->direction.lengthSquared() > kEpsilon ? l->direction.normalized() : Vec3::forward();
      putVec4(position, n, l->position.x, l->position.y, l->position.z, 1.0f / l->range);
      putVec4(colour, n, c.x, c.y, c.z, isSpot ? 1.0f : 0.0f);
      putVec4(spot, n, dir.x, dir.y, dir.z, outer);
      putVec4(cone, n, 1.0f / std::max(inner - outer, kMinConeWidth), 0, 0, 0);
      ++n;
    }
    lit.set("u_lightCount", n);
    lit.setArray("u_lightPosition", position.data(), n);
    lit.setArray("u_lightColor", colour.data(), n);
    lit.setArray("u_lightSpot", spot.data(), n);
    lit.setArray("u_lightCone", cone.data(), n);
  }

  // Appends the runs of equal material and shape in `order` as batches.
  void appendBatches(const std::vector<const DrawItem*>& order, std::vector<Batch>& batches) {
    for (const DrawItem* item : order) {
      float normal[9];
      if (!normalMatrix(item->world, normal)) continue;
      const std::size_t instance = instanceData.size() / GpuMesh::kInstanceFloats;
      instanceData.insert(instanceData.end(), std::begin(item->world.m), std::end(item->world.m));
      instanceData.insert(instanceData.end(), normal, normal + 9);
      Batch* last = batches.empty() ? nullptr : &batches.back();
      if (last && last->firstInstance + static_cast<std::size_t>(last->count) == instance &&
          last->first->mesh == item->mesh && last->first->material == item->material)
        ++last->count;
      else
        batches.push_back({item, instance, 1});
    }
  }

  void drawBatches(const std::vector<Batch>& batches, std::size_t from, std::size_t to, RenderStats& stats) {
    for (std::size_t i = from; i < to; ++i) {
      const Batch& b = batches[i];
      const SurfaceMaterial& m = b.first->material;
      lit.set("u_color", toLinearColor(m.color));
      lit.set("u_emission", toLinear(m.emission) * std::max(m.emissionStrength, 0.0f));
      lit.set("u_smoothness", clamp01(m.smoothness));
      (m.texture ? m.texture : white.get())->bind(0);
      meshes.get(b.first->mesh).drawInstances(instanceBuffer, b.firstInstance, b.count);
      ++stats.drawCalls;
      stats.itemsDrawn += b.count;
    }
  }

  void drawMeshes(const SceneFrame& f, const Mat4& viewProjection, RenderStats& stats) {
    std::vector<const DrawItem*> opaque, blended;
    for (const DrawItem& item : f.items) {
      if (!finite(item.world) || item.material.color.a <= 0.0f) continue;
      (item.material.transparent() ? blended : opaque).push_back(&item);
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
      auto ka = materialKey(a->material), kb = materialKey(b->material);
      return ka != kb ? ka < kb : a->mesh < b->mesh;
    });
    const Vec3 eye = f.camera.position;
    std::stable_sort(blended.begin(), blended.end(), [&](const DrawItem* a, const DrawItem* b) {
      return distance(translation(a->world), eye) > distance(translation(b->world), eye);
    });
    instanceData.clear();
    std::vector<Batch> batches;
    appendBatches(opaque, batches);
    const std::size_t opaqueBatches = batches.size();
    appendBatches(blended, batches);
    if (batches.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    setCommonUniforms(lit, f, viewProjection);
    const ChosenLights chosen = chooseLights(f.lights, eye);
    stats.lightsUsed = static_cast<int>(chosen.lights.size());
    stats.lightsDropped = chosen.dropped;
    setLightUniforms(f, chosen);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawBatches(batches, 0, opaqueBatches, stats);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    drawBatches(batches, opaqueBatches, batches.size(), stats);
    glDepthMask(GL_TRUE);
  }

  static void addLineQuads(const LineStrip& line, Vec3 eye, std::vector<UnlitQuad>& quads) {
    const std::size_t n = line.points.size();
    if (n < 2 || line.width <= 0.0f) return;
    const std::size_t segments = line.loop && n > 2 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const Vec3 a = line.points[i], b = line.points[(i + 1) % n];
      const Vec3 side = cross(b - a, eye - (a + b) * 0.5f).normalized() * (line.width * 0.5f);
      if (side.lengthSquared() <= 0.0f) continue;
      quads.push_back({{a - side, a + side, b + side, b - side},
                       {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}},
                       line.color,
                       nullptr,
                       distance((a + b) * 0.5f, eye)});
    }
  }

  static void addSpriteQuad(const SpriteItem& s, Vec3 eye, Vec3 cameraRight, Vec3 cameraUp,
                            std::vector<UnlitQuad>& quads) {
    if (!finite(s.world) || s.size.x <= 0.0f || s.size.y <= 0.0f) return;
    const Vec3 origin = translation(s.world);
    Vec3 right = column(s.world, 0), up = column(s.world, 1);
    if (s.faceCamera) {
      right = cameraRight * right.length();
      up = cameraUp * up.length();
    }
    const float x0 = -s.pivot.x * s.size.x, x1 = (1.0f - s.pivot.x) * s.size.x;
    const float y0 = -s.pivot.y * s.size.y, y1 = (1.0f - s.pivot.y) * s.size.y;
    auto at = [&](float x, float y) { return origin + right * x + up * y; };
    quads.push_back({{at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)},
                     {Vec2{s.uvMin.x, s.uvMin.y}, Vec2{s.uvMin.x, s.uvMax.y}, Vec2{s.uvMax.x, s.uvMax.y},
                      Vec2{s.uvMax.x, s.uvMin.y}},
                     s.color,
                     s.texture,
                     distance(origin, eye)});
  }

  void appendQuadVertices(const UnlitQuad& q) {
    static constexpr int kCornerOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int c : kCornerOrder) {
      const Vec3 p = q.corners[static_cast<std::size_t>(c)];
      const Vec2 uv = q.uvs[static_cast<std::size_t>(c)];
      unlitData.insert(unlitData.end(), {p.x, p.y, p.z, uv.x, uv.y, q.color.r, q.color.g, q.color.b, q.color.a});
    }
  }

  void drawUnlit(const SceneFrame& f, const Mat4& viewProjection, RenderStats& stats) {
    const Vec3 eye = f.camera.position;
    const Mat4 cameraWorld = f.camera.view.inverse();
    const Vec3 cameraRight = column(cameraWorld, 0).normalized(), cameraUp = column(cameraWorld, 1).normalized();
    std::vector<UnlitQuad> quads;
    for (const LineStrip& line : f.lines) addLineQuads(line, eye, quads);
    for (const SpriteItem& s : f.sprites) addSpriteQuad(s, eye, cameraRight, cameraUp, quads);
    if (quads.empty()) return;
    std::stable_sort(quads.begin(), quads.end(), [](const UnlitQuad& a, const UnlitQuad& b) { return a.depth > b.depth; });
    unlitData.clear();
    for (const UnlitQuad& q : quads) appendQuadVertices(q);

    setCommonUniforms(unlit, f, viewProjection);
    glBindVertexArray(unlitVao);
    glBindBuffer(GL_ARRAY_BUFFER, unlitBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unlitData.size() * sizeof(float)), unlitData.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // One draw call per run of quads that share a texture.
    std::size_t runStart = 0;
    for (std::size_t i = 1; i <= quads.size(); ++i) {
      if (i < quads.size() && quads[i].texture == quads[runStart].texture) continue;
      (quads[runStart].texture ? quads[runStart].texture : white.get())->bind(0);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart * 6), static_cast<GLsizei>((i - runStart) * 6));
      ++stats.drawCalls;
      runStart = i;
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
  }
};

ForwardRenderer::ForwardRenderer() : m_impl(std::make_unique<Impl>()) {}
ForwardRenderer::~ForwardRenderer() = default;

RenderStats ForwardRenderer::render(const SceneFrame& frame, int width, int height) {
  RenderStats stats;
  if (width <= 0 || height <= 0) return stats;
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Primitive faces turn by the right-hand rule about their outward normal; in the
  // left-handed camera space that reads clockwise on screen.
  glFrontFace(GL_CW);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (frame.camera.clear) {
    const Color& c = frame.camera.clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
  m_impl->drawMeshes(frame, viewProjection, stats);
  m_impl->drawUnlit(frame, viewProjection, stats);
  glDisable(GL_BLEND);
  return stats;
}

}  // namespace platform::gl
