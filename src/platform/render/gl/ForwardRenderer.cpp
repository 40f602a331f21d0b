#include "platform/render/gl/ForwardRenderer.h"

#include "platform/render/gl/VertexLayout.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/ShadowMaps.h"
#include "platform/render/gl/Texture.h"

namespace platform::gl {

namespace {

// The sRGB transfer curve: a straight segment near black, then a power curve.
constexpr float kSrgbLinearLimit = 0.04045f;
constexpr float kSrgbLinearSlope = 12.92f;
constexpr float kSrgbOffset = 0.055f;
constexpr float kSrgbExponent = 2.4f;
// A highlight's exponent, 2^(kHighlightLog2Exponent + kHighlightLog2Range * smoothness), and
// its strength, kHighlightStrength * smoothness.
constexpr float kHighlightLog2Exponent = 1.0f;
constexpr float kHighlightLog2Range = 10.0f;
constexpr float kHighlightStrength = 0.5f;
// Smallest gap between the cosines of a spot light's inner and outer cones.
constexpr float kMinConeWidth = 1e-3f;
// Where the image's tone curve starts to bend highlights down (linear light).
constexpr float kShoulder = 0.6f;
// Texture units of a material's pictures.
constexpr int kColourUnit = 0;
constexpr int kNormalUnit = 1;
constexpr int kRoughnessUnit = 2;
// Shortest linear fog band, so fog that starts where it ends stays a step, not a division by zero.
constexpr float kMinFogBand = 1e-4f;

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
uniform vec2 u_boxUv;  // x: 1 when a box's faces take pictures by their size in metres; y: pictures per metre
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_tangent;    // world directions of the picture's width and height; zero when unknown
out vec3 v_bitangent;
invariant gl_Position;
void main() {
  mat4 model = mat4(a_world0, a_world1, a_world2, a_world3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
  v_uv = a_uv;
  v_tangent = vec3(0.0);
  v_bitangent = vec3(0.0);
  if (u_boxUv.x > 0.5) {
    // Each face takes the two axes it spans, in metres, so a long wall repeats its planks.
    vec3 p = a_position * vec3(length(a_world0.xyz), length(a_world1.xyz), length(a_world2.xyz));
    vec3 a = abs(a_normal);
    vec3 t, b;
    if (a.x > 0.5) {
      t = vec3(0.0, 0.0, -sign(a_normal.x));
      b = vec3(0.0, 1.0, 0.0);
    } else if (a.y > 0.5) {
      t = vec3(1.0, 0.0, 0.0);
      b = vec3(0.0, 0.0, -sign(a_normal.y));
    } else {
      t = vec3(sign(a_normal.z), 0.0, 0.0);
      b = vec3(0.0, 1.0, 0.0);
    }
    v_uv = vec2(dot(p, t), dot(p, b)) * u_boxUv.y;
    v_tangent = normalize(mat3(model) * t);
    v_bitangent = normalize(mat3(model) * b);
  }
  gl_Position = u_viewProjection * world;
}
)";

// Shared by the lit and the unlit fragment shaders: fog and the output for the screen.
const char* kFragmentCommon = R"(
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;  // density; linear fog: keep = d * y + z
uniform float u_exposure;
uniform vec4 u_look;       // vignette, grain, grain seed, 1 / half the screen's diagonal
uniform vec2 u_screenCentre;
vec3 applyFog(vec3 colour, vec3 world) {
#if FOG_MODE == 0
  return colour;
#else
  float d = length(u_cameraPosition - world);
#if FOG_MODE == 1
  float keep = clamp(d * u_fogParams.y + u_fogParams.z, 0.0, 1.0);
#elif FOG_MODE == 2
  float keep = exp(-u_fogParams.x * d);
#else
  float keep = exp(-(u_fogParams.x * d) * (u_fogParams.x * d));
#endif
  return mix(u_fogColor, colour, keep);
#endif
}
vec3 toScreen(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }
// Linear light out: an sRGB screen encodes it as it stores it; any other screen gets the
// same curve from here.
vec4 encode(vec3 linear, float alpha) {
  vec3 c = max(linear * u_exposure, vec3(0.0));
#if LOOK
  // A shoulder above SHOULDER: darks and mid-tones stay as lit, a lamp's glare rolls off
  // towards white instead of clipping.
  vec3 over = max(c - SHOULDER, vec3(0.0));
  c = min(c, vec3(SHOULDER)) + over / (1.0 + over / (1.0 - SHOULDER));
  vec2 fromCentre = (gl_FragCoord.xy - u_screenCentre) * u_look.w;  // 1 at the corners
  c *= 1.0 - u_look.x * smoothstep(0.2, 1.0, dot(fromCentre, fromCentre));
  // Grain in proportion to the light, as on film, with a trace of it in the black.
  vec2 cell = floor(gl_FragCoord.xy) + u_look.z * vec2(97.0, 131.0);
  float noise = fract(52.9829189 * fract(dot(cell, vec2(0.06711056, 0.00583715)))) - 0.5;
  c = clamp(c * (1.0 + noise * u_look.y * 4.0) + noise * u_look.y * 0.01, 0.0, 1.0);
#if SHADER_ENCODES
  c = toScreen(c);
#endif
  return vec4(c, alpha);
#else
  c = clamp(c, 0.0, 1.0);
#if SHADER_ENCODES
  c = toScreen(c);
#endif
  return vec4(c, alpha);
#endif
}
)";

// Colours arrive linear: uniforms converted once a frame, textures decoded by the sampler.
const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_tangent;
in vec3 v_bitangent;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec2 u_highlight;  // exponent, strength
uniform sampler2D u_texture;
uniform sampler2D u_normalMap;
uniform sampler2D u_roughnessMap;
uniform vec3 u_ambient;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
// Point lights first, then spot lights; the counts are compiled in (see Variant). The one
// shadowed light, when there is one, comes first of its kind.
uniform vec4 u_lightPosition[MAX_LIGHTS];  // xyz, 1 / range
uniform vec4 u_lightColor[MAX_LIGHTS];     // rgb * intensity, 1 / (cos inner - cos outer)
uniform vec4 u_lightSpot[MAX_LIGHTS];      // direction, cos of the outer half angle
// Shadow maps: the sun's and the spots' project the world with their matrices; a point
// light's cube compares the depth of the major axis, 0.5 * (x + y / axis) + 0.5.
uniform sampler2DShadow u_sunShadow;
uniform mat4 u_sunShadowMatrix;
uniform sampler2DShadow u_spotShadow;
uniform mat4 u_spotShadowMatrix;
uniform samplerCubeShadow u_pointShadow;
uniform vec2 u_pointShadowDepth;
uniform vec4 u_shadowTexel;  // sun, spot and cube texel sizes; how far a lookup moves off its surface
out vec4 o_color;

float g_gloss = 1.0;

// Lambert, plus a highlight on glossy materials only.
vec3 shade(vec3 n, vec3 v, vec3 l, vec3 radiance) {
  float ndl = max(dot(n, l), 0.0);
#if SPECULAR
  ndl *= 1.0 + pow(max(dot(n, normalize(l + v)), 0.0), u_highlight.x) * u_highlight.y * g_gloss;
#endif
  return radiance * ndl;
}

// The way to local light i and the light model's fall-off: quadratic, zero from the range on.
float reach(int i, out vec3 l) {
  vec3 toLight = u_lightPosition[i].xyz - v_world;
  float squared = dot(toLight, toLight);
  float inverse = inversesqrt(max(squared, 1e-8));
  l = toLight * inverse;
  float left = max(1.0 - squared * inverse * u_lightPosition[i].w, 0.0);
  return left * left;
}

float cone(int i, vec3 l) {
  return smoothstep(0.0, 1.0, (dot(-l, u_lightSpot[i].xyz) - u_lightSpot[i].w) * u_lightColor[i].w);
}

// Two filtered taps a texel and a half apart, each blending four texels: soft edges about two
// texels wide for the price of two lookups.
float softShadow(sampler2DShadow map, mat4 project, vec3 world, float texel) {
  vec4 c = project * vec4(world, 1.0);
  vec3 p = c.xyz / c.w * 0.5 + 0.5;
  float lit = texture(map, vec3(p.xy + vec2(-0.75, -0.35) * texel, p.z));
  lit += texture(map, vec3(p.xy + vec2(0.75, 0.35) * texel, p.z));
  return lit * 0.5;
}

float cubeShadow(samplerCubeShadow map, vec3 fromLight, vec2 depth) {
  vec3 a = abs(fromLight);
  float axis = max(a.x, max(a.y, a.z));
  float ref = 0.5 * (depth.x + depth.y / axis) + 0.5;
  float spread = axis * u_shadowTexel.z;
  float lit = texture(map, vec4(fromLight + vec3(spread, spread, -spread), ref));
  lit += texture(map, vec4(fromLight - vec3(spread, spread, -spread), ref));
  return lit * 0.5;
}


void main() {
#if TEXTURED
  vec4 texel = texture(u_texture, v_uv);
#else
  vec4 texel = vec4(1.0);
#endif
  vec3 albedo = u_color.rgb * texel.rgb;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  // Shadow lookups start a little off the surface, so it does not shadow itself.
  vec3 lifted = v_world + n * u_shadowTexel.w;
#if NORMAL_MAPPED
  vec3 relief = texture(u_normalMap, v_uv).xyz * 2.0 - 1.0;
  n = normalize(v_tangent * relief.x + v_bitangent * relief.y + n * relief.z);
#endif
#if SPECULAR && ROUGHNESS_MAPPED
  g_gloss = 1.0 - texture(u_roughnessMap, v_uv).r;
#endif
  vec3 v = normalize(u_cameraPosition - v_world);
  vec3 sun = shade(n, v, -u_sunDirection, u_sunColor);
#if SUN_SHADOW
  sun *= softShadow(u_sunShadow, u_sunShadowMatrix, lifted, u_shadowTexel.x);
#endif
  vec3 light = u_ambient + sun;
  vec3 l;
#if SHADOW_POINTS
  {
    float fall = reach(0, l) * cubeShadow(u_pointShadow, lifted - u_lightPosition[0].xyz, u_pointShadowDepth);
    light += shade(n, v, l, u_lightColor[0].rgb * fall);
  }
#endif
  for (int i = SHADOW_POINTS; i < POINT_LIGHTS; ++i) {
    float fall = reach(i, l);
    light += shade(n, v, l, u_lightColor[i].rgb * fall);
  }
#if SHADOW_SPOTS
  {
    float fall = reach(POINT_LIGHTS, l) * cone(POINT_LIGHTS, l);
    fall *= softShadow(u_spotShadow, u_spotShadowMatrix, lifted, u_shadowTexel.y);
    light += shade(n, v, l, u_lightColor[POINT_LIGHTS].rgb * fall);
  }
#endif
  for (int i = POINT_LIGHTS + SHADOW_SPOTS; i < POINT_LIGHTS + SPOT_LIGHTS; ++i) {
    float fall = reach(i, l) * cone(i, l);
    light += shade(n, v, l, u_lightColor[i].rgb * fall);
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

// Vertex colours are linear already; the texture is decoded by the sampler.
const char* kUnlitFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv) * v_color;
  o_color = encode(applyFog(texel.rgb, v_world), texel.a);
}
)";

enum class Pass { Lit, Unlit };

// What a fragment shader is compiled for: the frame's fog mode, screen and light counts, and
// for lit surfaces whether the material has a texture and a highlight. A software rasteriser
// runs every side of a branch on every pixel and pays dearly for a loop of unknown length,
// so choices made once a frame or once a material belong in the source.
struct Variant {
  FogMode fog = FogMode::Off;
  bool shaderEncodes = false;
  bool look = false;
  int pointLights = 0;
  int spotLights = 0;
  bool sunShadow = false;
  int shadowPoints = 0;
  int shadowSpots = 0;
  bool textured = false;
  bool normalMapped = false;
  bool roughnessMapped = false;
  bool specular = false;

  auto key() const {
    return std::make_tuple(fog, shaderEncodes, look, pointLights, spotLights, sunShadow, shadowPoints, shadowSpots,
                           textured, normalMapped, roughnessMapped, specular);
  }
};

std::string fragmentSource(Pass pass, const Variant& v) {
  std::string s = "#version 330 core\n";
  s += "#define FOG_MODE " + std::to_string(static_cast<int>(v.fog)) + "\n";
  s += "#define SHADER_ENCODES " + std::to_string(v.shaderEncodes ? 1 : 0) + "\n";
  s += "#define LOOK " + std::to_string(v.look ? 1 : 0) + "\n";
  s += "#define SHOULDER " + std::to_string(kShoulder) + "\n";
  s += "#define TEXTURED " + std::to_string(v.textured ? 1 : 0) + "\n";
  s += "#define NORMAL_MAPPED " + std::to_string(v.normalMapped ? 1 : 0) + "\n";
  s += "#define ROUGHNESS_MAPPED " + std::to_string(v.roughnessMapped ? 1 : 0) + "\n";
  s += "#define SPECULAR " + std::to_string(v.specular ? 1 : 0) + "\n";
  s += "#define POINT_LIGHTS " + std::to_string(v.pointLights) + "\n";
  s += "#define SPOT_LIGHTS " + std::to_string(v.spotLights) + "\n";
  s += "#define SUN_SHADOW " + std::to_string(v.sunShadow ? 1 : 0) + "\n";
  s += "#define SHADOW_POINTS " + std::to_string(v.shadowPoints) + "\n";
  s += "#define SHADOW_SPOTS " + std::to_string(v.shadowSpots) + "\n";
  s += "const int MAX_LIGHTS = " + std::to_string(ForwardRenderer::kMaxLights) + ";\n";
  s += kFragmentCommon;
  s += pass == Pass::Lit ? kLitFragment : kUnlitFragment;
  return s;
}

// Whether the bound draw framebuffer stores sRGB, so that GL_FRAMEBUFFER_SRGB encodes for us.
bool screenStoresSrgb() {
  GLint drawBuffer = GL_NONE;
  glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
  // The window's own framebuffer names its buffers by side; GL_BACK means the left one.
  if (drawBuffer == GL_BACK) drawBuffer = GL_BACK_LEFT;
  if (drawBuffer == GL_FRONT) drawBuffer = GL_FRONT_LEFT;
  if (drawBuffer == GL_NONE) return false;
  GLint encoding = GL_LINEAR;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, static_cast<GLenum>(drawBuffer),
                                        GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
  return glGetError() == GL_NO_ERROR && encoding == GL_SRGB;
}

// The sRGB curve, as the texture sampler and an sRGB screen apply it.
float toLinear(float c) {
  c = std::max(c, 0.0f);
  return c <= kSrgbLinearLimit ? c / kSrgbLinearSlope : std::pow((c + kSrgbOffset) / (1.0f + kSrgbOffset), kSrgbExponent);
}
Vec3 toLinear(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }
Color toLinearColor(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a}; }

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

bool textured(const SurfaceMaterial& m) { return m.texture != nullptr; }
bool glossy(const SurfaceMaterial& m) { return clamp01(m.smoothness) > 0.0f; }
bool glows(const SurfaceMaterial& m) { return m.emission.r > 0 || m.emission.g > 0 || m.emission.b > 0; }

// Materials of one shader variant sort together, so the program changes as little as it can.
auto materialKey(const SurfaceMaterial& m) {
  auto address = [](const Texture* t) { return reinterpret_cast<std::uintptr_t>(t); };
  return std::make_tuple(textured(m), m.normalMap != nullptr, m.roughnessMap != nullptr, glossy(m), address(m.texture),
                         address(m.normalMap), address(m.roughnessMap), m.tileSize, m.color.r, m.color.g, m.color.b,
                         m.color.a, m.emission.r, m.emission.g, m.emission.b, m.emissionStrength, m.smoothness);
}

// Which of the frame's chosen lights reach an item, one bit each (kMaxLights fit).
using LightMask = std::uint32_t;

// An item to draw, how far it is from the eye and the lights that reach it.
struct Placed {
  const DrawItem* item;
  float distance;
  LightMask lights = 0;
};

struct Batch {
  const DrawItem* first;  // material and mesh of the whole run
  std::size_t firstInstance;
  int count;
  float distance;         // of its first item
  LightMask lights = 0;   // the lights its shading loops over
};

// A plane a x + b y + c z + d = 0 with (a, b, c) towards its inside.
struct Plane {
  Vec3 normal;
  float offset;
};

// The six planes of a projection's view (left, right, bottom, top, near, far), from its rows.
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
  auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  const auto w = row(3);
  std::array<Plane, 6> out;
  for (int axis = 0; axis < 3; ++axis) {
    const auto a = row(axis);
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      out[static_cast<std::size_t>(axis * 2 + side)] = {
          {w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]}, w[3] + sign * a[3]};
    }
  }
  return out;
}

bool insideAll(const std::array<Plane, 6>& planes, Vec3 centre, float radius) {
  return std::all_of(planes.begin(), planes.end(),
                     [&](const Plane& p) { return dot(p.normal, centre) + p.offset >= -radius * p.normal.length(); });
}

// The radius of a ball round an item's shape, scaled as it is placed.
float boundingRadius(const DrawItem& item) {
  const Vec3 half = item.mesh.size * 0.5f;
  const float scale = std::max({column(item.world, 0).length(), column(item.world, 1).length(), column(item.world, 2).length()});
  return half.length() * scale;
}

// The world box round an item's shape: its centre and half extents along the world axes.
struct WorldBox {
  std::array<float, 3> centre, half;
};

WorldBox boxOf(const DrawItem& item) {
  const float half = 0.5f * std::max({item.mesh.size.x, item.mesh.size.y, item.mesh.size.z});
  const float* m = item.world.m;
  WorldBox box;
  for (int axis = 0; axis < 3; ++axis) {
    // Half the extent, along this world axis, of the turned and scaled cube.
    box.half[axis] = half * (std::fabs(m[axis]) + std::fabs(m[4 + axis]) + std::fabs(m[8 + axis]));
    box.centre[axis] = m[12 + axis];
  }
  return box;
}

// How far the eye is from the box around an item's shape (0 inside it). Opaque surfaces are
// drawn nearest first, so the depth test spares the shading of the pixels they hide.
float gapTo(const DrawItem& item, Vec3 eye) {
  const WorldBox box = boxOf(item);
  const float seen[3] = {eye.x, eye.y, eye.z};
  float gapSquared = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const float outside = std::max(std::fabs(seen[axis] - box.centre[axis]) - box.half[axis], 0.0f);
    gapSquared += outside * outside;
  }
  return std::sqrt(gapSquared);
}

// Whether the straight way from `a` to `b` passes through an item's box (slab test).
bool crosses(const DrawItem& item, Vec3 a, Vec3 b) {
  const WorldBox box = boxOf(item);
  const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
  float enter = 0.0f, leave = 1.0f;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const float lo = box.centre[axis] - box.half[axis], hi = box.centre[axis] + box.half[axis];
    const float step = to[axis] - from[axis];
    if (std::fabs(step) < kEpsilon) {
      if (from[axis] < lo || from[axis] > hi) return false;
      continue;
    }
    float t0 = (lo - from[axis]) / step, t1 = (hi - from[axis]) / step;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Whether a solid surface stands between the camera and a lamp: a wall or a floor, not the
// lamp's own fitting or bulb (their boxes hold the light) nor anything the camera stands in.
bool hidden(const LocalLight& light, Vec3 camera, const std::vector<DrawItem>& items) {
  return std::any_of(items.begin(), items.end(), [&](const DrawItem& item) {
    if (item.material.transparent() || !finite(item.world)) return false;
    if (gapTo(item, light.position) <= 0.0f || gapTo(item, camera) <= 0.0f) return false;
    return crosses(item, camera, light.position);
  });
}

// The chosen lights whose range reaches the box round an item: a lamp two rooms away adds
// nothing to it, so its pixels need not loop over it.
LightMask lightsReaching(const DrawItem& item, const std::vector<const LocalLight*>& lights) {
  LightMask mask = 0;
  for (std::size_t i = 0; i < lights.size(); ++i)
    if (gapTo(item, lights[i]->position) < lights[i]->range) mask |= LightMask{1} << i;
  return mask;
}

// A quad of the unlit pass, kept apart until sorted by distance.
struct UnlitQuad {
  std::array<Vec3, 4> corners;
  std::array<Vec2, 4> uvs;
  Color color;
  const Texture* texture;
  float depth;
};

struct ChosenLights {
  // Point lights first, then spot lights; within each kind the shadowed ones first.
  std::vector<const LocalLight*> lights;
  int pointLights = 0;
  int shadowPoints = 0;
  int shadowSpots = 0;
  int dropped = 0;
};

// The software rasteriser affords one shadowed local light a frame: of the chosen casters the
// lamp of the player's room, one the camera sees with no wall between, nearest by its reach,
// moves to the front of its kind; only when every caster is behind a wall the nearest one.
void chooseShadowed(ChosenLights& out, Vec3 camera, const std::vector<DrawItem>& items) {
  std::vector<std::pair<const LocalLight*, bool>> seen;
  for (const LocalLight* l : out.lights)
    if (l->castsShadow) seen.emplace_back(l, !hidden(*l, camera, items));
  auto inSight = [&](const LocalLight* l) {
    return std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == l; })->second;
  };
  auto better = [&](const LocalLight* a, const LocalLight* b) {
    if (inSight(a) != inSight(b)) return inSight(a);
    return distance(a->position, camera) - a->range < distance(b->position, camera) - b->range;
  };
  auto caster = out.lights.end();
  for (auto it = out.lights.begin(); it != out.lights.end(); ++it)
    if ((*it)->castsShadow && (caster == out.lights.end() || better(*it, *caster))) caster = it;
  if (caster == out.lights.end()) return;
  const bool point = (*caster)->kind == LightKind::Point;
  auto front = point ? out.lights.begin() : out.lights.begin() + out.pointLights;
  std::rotate(front, caster, caster + 1);
  (point ? out.shadowPoints : out.shadowSpots) = 1;
}

// The frame's lights in `mask`, in the frame's order, so a shadowed light stays first of its kind.
ChosenLights subset(const ChosenLights& all, LightMask mask) {
  ChosenLights out;
  for (std::size_t i = 0; i < all.lights.size(); ++i) {
    if (!(mask & (LightMask{1} << i))) continue;
    const bool point = static_cast<int>(i) < all.pointLights;
    const bool shadowed = point ? static_cast<int>(i) < all.shadowPoints
                                : static_cast<int>(i) - all.pointLights < all.shadowSpots;
    out.lights.push_back(all.lights[i]);
    if (point) ++out.pointLights;
    if (shadowed) ++(point ? out.shadowPoints : out.shadowSpots);
  }
  return out;
}

ChosenLights chooseLights(const std::vector<LocalLight>& lights, Vec3 camera, bool shadows,
                          const std::vector<DrawItem>& items) {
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
  // The shader runs the cone test in a loop of its own, for spot lights only.
  auto spotStart = std::stable_partition(out.lights.begin(), out.lights.end(),
                                         [](const LocalLight* l) { return l->kind == LightKind::Point; });
  out.pointLights = static_cast<int>(spotStart - out.lights.begin());
  if (shadows) chooseShadowed(out, camera, items);
  return out;
}

// The uniforms of one local light: position and 1 / range; colour times intensity and the
// cone's 1 / (cos inner - cos outer); direction and cos of the outer half angle.
struct LightUniforms {
  std::array<float, 4> position, colour, spot;
};

LightUniforms lightUniformsOf(const LocalLight& l) {
  const Vec3 c = toLinear(l.color) * l.intensity;
  const float outer = std::cos(clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad);
  const float inner = std::cos(clamp(std::min(l.innerSpotAngle, l.spotAngle), 0.0f, 179.0f) * 0.5f * kDegToRad);
  const Vec3 dir = l.direction.lengthSquared() > kEpsilon ? l.direction.normalized() : Vec3::forward();
  return {{l.position.x, l.position.y, l.position.z, 1.0f / l.range},
          {c.x, c.y, c.z, 1.0f / std::max(inner - outer, kMinConeWidth)},
          {dir.x, dir.y, dir.z, outer}};
}

// Where the frame's shadowed local light sits in the scene's list; -1 when none is.
int shadowedIndex(const ChosenLights& chosen, const std::vector<LocalLight>& lights) {
  if (chosen.shadowPoints + chosen.shadowSpots == 0) return -1;
  const LocalLight* shadowed = chosen.lights[static_cast<std::size_t>(chosen.shadowPoints ? 0 : chosen.pointLights)];
  return static_cast<int>(shadowed - lights.data());
}

}  // namespace

// One frame's scene with what every program of the frame shares.
struct Frame {
  const SceneFrame& scene;
  Mat4 viewProjection;
  ChosenLights lights;
  Variant variant;  // the fog, the screen, the image's finish and the shadows
  int width = 0;
  int height = 0;
};

bool finishes(const ImageLook& look) { return look.toneMap || look.vignette > 0 || look.grain > 0; }

struct ForwardRenderer::Impl {
  // Compiled on first use, one per pass and variant.
  std::map<std::pair<Pass, decltype(Variant{}.key())>, std::unique_ptr<ShaderProgram>> programs;
  MeshCache meshes;
  std::unique_ptr<Texture> white = Texture::white();
  GLuint instanceBuffer = 0;
  GLuint unlitVao = 0;
  GLuint unlitBuffer = 0;
  std::vector<float> instanceData;
  std::vector<float> unlitData;
  std::vector<Placed> opaque, blended, casters, depthOrder;
  ShadowMaps shadows;
  GLuint depthBuffer = 0;
  std::vector<float> depthData;
  std::vector<float> depthKey;
  std::vector<Batch> depthRuns;
  std::vector<Batch> batches;
  std::vector<UnlitQuad> quads;
  // The programs already given this frame's camera, fog and lights.
  std::vector<ShaderProgram*> prepared;

  Impl() {
    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &depthBuffer);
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
    glDeleteBuffers(1, &depthBuffer);
    glDeleteBuffers(1, &instanceBuffer);
  }

  ShaderProgram& program(Pass pass, const Variant& v) {
    std::unique_ptr<ShaderProgram>& p = programs[{pass, v.key()}];
    if (!p) {
      const char* name = pass == Pass::Lit ? "lit" : "unlit";
      p = std::make_unique<ShaderProgram>(name, pass == Pass::Lit ? kLitVertex : kUnlitVertex, fragmentSource(pass, v));
    }
    return *p;
  }

  // The lit program for a run of `m` lit by `lights`, with those lights' uniforms.
  ShaderProgram& useLit(const Frame& frame, const SurfaceMaterial& m, const ChosenLights& lights) {
    Variant v = frame.variant;
    v.pointLights = lights.pointLights;
    v.spotLights = static_cast<int>(lights.lights.size()) - lights.pointLights;
    v.shadowPoints = lights.shadowPoints;
    v.shadowSpots = lights.shadowSpots;
    v.textured = textured(m);
    v.normalMapped = m.normalMap != nullptr;
    v.roughnessMapped = m.roughnessMap != nullptr;
    v.specular = glossy(m);
    ShaderProgram& p = use(Pass::Lit, v, frame);
    setLocalLights(p, lights);
    return p;
  }

  // The program made current, with this frame's camera, fog and lights the first time in
  // the frame.
  ShaderProgram& use(Pass pass, const Variant& v, const Frame& frame) {
    ShaderProgram& p = program(pass, v);
    p.use();
    if (std::find(prepared.begin(), prepared.end(), &p) == prepared.end()) {
      setCommonUniforms(p, frame);
      if (pass == Pass::Lit) setLightUniforms(p, frame);
      prepared.push_back(&p);
    }
    return p;
  }

  static void setCommonUniforms(ShaderProgram& p, const Frame& frame) {
    const SceneFrame& f = frame.scene;
    p.set("u_viewProjection", frame.viewProjection);
    p.set("u_cameraPosition", f.camera.position);
    p.set("u_fogColor", toLinear(f.fog.color));
    const float band = std::max(f.fog.end - f.fog.start, kMinFogBand);
    p.set("u_fogParams", Vec3{std::max(f.fog.density, 0.0f), -1.0f / band, f.fog.end / band});
    p.set("u_exposure", std::isfinite(f.exposure) ? std::max(f.exposure, 0.0f) : 1.0f);
    p.set("u_texture", kColourUnit);
    p.set("u_normalMap", kNormalUnit);
    p.set("u_roughnessMap", kRoughnessUnit);
    const float halfDiagonal = 0.5f * std::hypot(static_cast<float>(frame.width), static_cast<float>(frame.height));
    p.set("u_look", Color{clamp01(f.look.vignette), clamp01(f.look.grain), f.look.grainSeed, 1.0f / halfDiagonal});
    p.set("u_screenCentre", Vec2{0.5f * static_cast<float>(frame.width), 0.5f * static_cast<float>(frame.height)});
  }

  void setLightUniforms(ShaderProgram& p, const Frame& frame) {
    const SceneFrame& f = frame.scene;
    shadows.bind(p);
    p.set("u_ambient", toLinear(f.ambient));
    const bool sunOn = f.sun.enabled && f.sun.direction.lengthSquared() > kEpsilon;
    p.set("u_sunDirection", sunOn ? f.sun.direction.normalized() : Vec3::up());
    p.set("u_sunColor", sunOn ? toLinear(f.sun.color) * f.sun.intensity : Vec3{});
  }

  static void setLocalLights(ShaderProgram& p, const ChosenLights& lights) {
    std::array<float, kMaxLights * 4> position{}, colour{}, spot{};
    int n = 0;
    for (const LocalLight* l : lights.lights) {
      const LightUniforms u = lightUniformsOf(*l);
      std::copy(u.position.begin(), u.position.end(), position.begin() + n * 4);
      std::copy(u.colour.begin(), u.colour.end(), colour.begin() + n * 4);
      std::copy(u.spot.begin(), u.spot.end(), spot.begin() + n * 4);
      ++n;
    }
    p.setArray("u_lightPosition", position.data(), n);
    p.setArray("u_lightColor", colour.data(), n);
    p.setArray("u_lightSpot", spot.data(), n);
  }

  // Appends the runs of equal material and shape in `order` as batches.
  void appendBatches(const std::vector<Placed>& order) {
    for (const auto& [item, itemDistance, lights] : order) {
      float normal[9];
      if (!normalMatrix(item->world, normal)) continue;
      const std::size_t instance = instanceData.size() / GpuMesh::kInstanceFloats;
      instanceData.insert(instanceData.end(), std::begin(item->world.m), std::end(item->world.m));
      instanceData.insert(instanceData.end(), normal, normal + 9);
      Batch* last = batches.empty() ? nullptr : &batches.back();
      if (last && last->firstInstance + static_cast<std::size_t>(last->count) == instance &&
          last->first->mesh == item->mesh && last->first->material == item->material && last->lights == lights)
        ++last->count;
      else
        batches.push_back({item, instance, 1, itemDistance, lights});
    }
  }

  void drawBatches(const Frame& frame, std::size_t from, std::size_t to, RenderStats& stats) {
    for (std::size_t i = from; i < to; ++i) {
      const Batch& b = batches[i];
      const SurfaceMaterial& m = b.first->material;
      ShaderProgram& p = useLit(frame, m, subset(frame.lights, b.lights));
      p.set("u_color", toLinearColor(m.color));
      p.set("u_emission", toLinear(m.emission) * std::max(m.emissionStrength, 0.0f));
      const float smoothness = clamp01(m.smoothness);
      p.set("u_highlight", Vec2{std::exp2(kHighlightLog2Exponent + kHighlightLog2Range * smoothness),
                                kHighlightStrength * smoothness});
      const bool boxUv = m.tileSize > 0 && b.first->mesh.kind == PrimitiveKind::Box;
      p.set("u_boxUv", Vec2{boxUv ? 1.0f : 0.0f, boxUv ? 1.0f / m.tileSize : 1.0f});
      if (textured(m)) m.texture->bind(kColourUnit);
      if (m.normalMap) m.normalMap->bind(kNormalUnit);
      if (m.roughnessMap) m.roughnessMap->bind(kRoughnessUnit);
      meshes.get(b.first->mesh).drawInstances(instanceBuffer, b.firstInstance, b.count);
      ++stats.drawCalls;
      stats.itemsDrawn += b.count;
    }
  }

  void drawMeshes(const Frame& frame, RenderStats& stats) {
    opaque.clear();
    blended.clear();
    const Vec3 eye = frame.scene.camera.position;
    for (const DrawItem& item : frame.scene.items) {
      if (!finite(item.world) || item.material.color.a <= 0.0f) continue;
      const LightMask lights = lightsReaching(item, frame.lights.lights);
      if (item.material.transparent()) blended.push_back({&item, distance(translation(item.world), eye), lights});
      else opaque.push_back({&item, gapTo(item, eye), lights});
    }
    // Runs of one material, shape and set of lights, nearest first within the run and among
    // the runs.
    std::sort(opaque.begin(), opaque.end(), [](const Placed& a, const Placed& b) {
      auto ka = materialKey(a.item->material), kb = materialKey(b.item->material);
      if (ka != kb) return ka < kb;
      if (!(a.item->mesh == b.item->mesh)) return a.item->mesh < b.item->mesh;
      if (a.lights != b.lights) return a.lights < b.lights;
      return a.distance < b.distance;
    });
    std::stable_sort(blended.begin(), blended.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
    instanceData.clear();
    batches.clear();
    appendBatches(opaque);
    const std::size_t opaqueBatches = batches.size();
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.distance < b.distance; });
    appendBatches(blended);
    const std::size_t drawnBatches = batches.size();
    if (frame.variant.sunShadow || frame.lights.shadowPoints + frame.lights.shadowSpots > 0) drawShadows(frame, stats);
    if (batches.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    drawDepthFirst(frame, stats);
    glDepthMask(GL_FALSE);
    drawBatches(frame, 0, opaqueBatches, stats);
    glEnable(GL_BLEND);
    drawBatches(frame, opaqueBatches, drawnBatches, stats);
    glDepthMask(GL_TRUE);
  }

  // Opaque surfaces cast shadows, except glowing ones: a bulb sits round its own light.
  void collectCasters() {
    casters.clear();
    for (const Placed& p : opaque)
      if (!glows(p.item->material)) casters.push_back(p);
    std::sort(casters.begin(), casters.end(), [](const Placed& a, const Placed& b) { return a.item->mesh < b.item->mesh; });
  }

  // Gathers the depth runs of `items` (sorted by shape) inside the view of `projection`: the
  // instances and, in `depthKey`, the projection, each run's shape and every instance, so a
  // shadow map whose key is unchanged is still right.
  void gatherDepth(const std::vector<Placed>& items, const Mat4& projection) {
    const std::array<Plane, 6> planes = frustumPlanes(projection);
    depthData.clear();
    depthRuns.clear();
    for (const Placed& p : items) {
      if (!insideAll(planes, translation(p.item->world), boundingRadius(*p.item))) continue;
      float normal[9];
      if (!normalMatrix(p.item->world, normal)) continue;
      const std::size_t instance = depthData.size() / GpuMesh::kInstanceFloats;
      depthData.insert(depthData.end(), std::begin(p.item->world.m), std::end(p.item->world.m));
      depthData.insert(depthData.end(), normal, normal + 9);
      if (!depthRuns.empty() && depthRuns.back().first->mesh == p.item->mesh) ++depthRuns.back().count;
      else depthRuns.push_back({p.item, instance, 1, 0});
    }
    depthKey.assign(std::begin(projection.m), std::end(projection.m));
    for (const Batch& run : depthRuns) {
      const MeshKey& mesh = run.first->mesh;
      depthKey.insert(depthKey.end(), {static_cast<float>(mesh.kind), mesh.size.x, mesh.size.y, mesh.size.z,
                                       static_cast<float>(run.count)});
    }
    depthKey.insert(depthKey.end(), depthData.begin(), depthData.end());
  }

  // Draws the runs gathered last, each run of one shape in one call; returns the calls.
  int drawGathered() {
    if (depthRuns.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, depthBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(depthData.size() * sizeof(float)), depthData.data(),
                 GL_STREAM_DRAW);
    for (const Batch& run : depthRuns) meshes.get(run.first->mesh).drawInstances(depthBuffer, run.firstInstance, run.count);
    return static_cast<int>(depthRuns.size());
  }

  // The opaque surfaces' depth first, nearest first, so that the costly shading below runs
  // once per pixel instead of once per surface drawn over it.
  void drawDepthFirst(const Frame& frame, RenderStats& stats) {
    depthOrder = opaque;
    std::sort(depthOrder.begin(), depthOrder.end(), [](const Placed& a, const Placed& b) {
      if (!(a.item->mesh == b.item->mesh)) return a.item->mesh < b.item->mesh;
      return a.distance < b.distance;
    });
    ShaderProgram& depth = shadows.depthProgram();
    depth.use();
    depth.set("u_projection", frame.viewProjection);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    gatherDepth(depthOrder, frame.viewProjection);
    const int calls = drawGathered();
    stats.drawCalls += calls;
    stats.depthDrawCalls += calls;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }

  void drawShadows(const Frame& frame, RenderStats& stats) {
    ShadowPlan plan;
    plan.camera = frame.scene.camera.position;
    if (frame.variant.sunShadow) plan.sun = &frame.scene.sun;
    const auto& lights = frame.lights.lights;
    if (frame.lights.shadowPoints) plan.local = lights.front();
    if (frame.lights.shadowSpots) plan.local = lights[static_cast<std::size_t>(frame.lights.pointLights)];
    collectCasters();
    ShadowCasters shadowCasters;
    shadowCasters.gather = [&](const Mat4& lightProjection) -> const std::vector<float>& {
      gatherDepth(casters, lightProjection);
      return depthKey;
    };
    shadowCasters.draw = [&] {
      const int calls = drawGathered();
      stats.drawCalls += calls;
      stats.shadowDrawCalls += calls;
    };
    shadows.render(plan, shadowCasters);
    glViewport(0, 0, frame.width, frame.height);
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
    const Color c = toLinearColor(q.color);
    for (int corner : kCornerOrder) {
      const Vec3 p = q.corners[static_cast<std::size_t>(corner)];
      const Vec2 uv = q.uvs[static_cast<std::size_t>(corner)];
      unlitData.insert(unlitData.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
  }

  void drawUnlit(const Frame& frame, RenderStats& stats) {
    const SceneFrame& f = frame.scene;
    quads.clear();
    if (f.lines.empty() && f.sprites.empty()) return;
    const Vec3 eye = f.camera.position;
    const Mat4 cameraWorld = f.camera.view.inverse();
    const Vec3 cameraRight = column(cameraWorld, 0).normalized(), cameraUp = column(cameraWorld, 1).normalized();
    for (const LineStrip& line : f.lines) addLineQuads(line, eye, quads);
    for (const SpriteItem& s : f.sprites) addSpriteQuad(s, eye, cameraRight, cameraUp, quads);
    if (quads.empty()) return;
    std::stable_sort(quads.begin(), quads.end(), [](const UnlitQuad& a, const UnlitQuad& b) { return a.depth > b.depth; });
    unlitData.clear();
    for (const UnlitQuad& q : quads) appendQuadVertices(q);

    use(Pass::Unlit, frame.variant, frame);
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

RenderStats ForwardRenderer::render(const SceneFrame& scene, int width, int height) {
  RenderStats stats;
  if (width <= 0 || height <= 0) return stats;
  Impl& r = *m_impl;
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Primitive faces turn by the right-hand rule about their outward normal; in the
  // left-handed camera space that reads clockwise on screen.
  glFrontFace(GL_CW);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Cleared before the screen encodes: the clear colour is an sRGB value as picked.
  glDisable(GL_FRAMEBUFFER_SRGB);
  if (scene.camera.clear) {
    const Color& c = scene.camera.clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const bool screenEncodes = screenStoresSrgb();
  Variant variant;
  variant.fog = scene.fog.mode;
  variant.shaderEncodes = !screenEncodes;
  variant.look = finishes(scene.look);
  variant.sunShadow = scene.shadows && scene.sun.enabled && scene.sun.castsShadow && scene.sun.intensity > 0;
  const Frame frame{scene, scene.camera.projection * scene.camera.view,
                    chooseLights(scene.lights, scene.camera.position, scene.shadows, scene.items), variant, width, height};
  stats.lightsUsed = static_cast<int>(frame.lights.lights.size());
  stats.lightsDropped = frame.lights.dropped;
  stats.shadowedLight = shadowedIndex(frame.lights, scene.lights);
  if (screenEncodes) glEnable(GL_FRAMEBUFFER_SRGB);
  r.prepared.clear();
  r.drawMeshes(frame, stats);
  r.drawUnlit(frame, stats);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_BLEND);
  return stats;
}

}  // namespace platform::gl
