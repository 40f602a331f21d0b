/*
 * Draws the scene's depth as the sun and one local light see it, into two flat textures and a
 * cube, and hands these to a lit program with the matrices they were drawn with. render() builds
 * one projection per view; a pass then gathers the casters inside it and draws only when their key
 * differs from the last one for that map. The matrices stay in Impl until bind() reads them, so
 * render() comes before bind(). A light absent from the plan leaves its map and matrix as they
 * were.
 */
#include "platform/render/gl/ShadowMaps.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::gl {

namespace {

// The widest cone a spot light's map is drawn for, and the margin around its cone.
constexpr float kMaxSpotHalfAngle = 80.0f;
constexpr float kSpotMargin = 5.0f;
// Slope-scaled depth offset of the casters: lit faces do not shadow themselves.
constexpr float kOffsetFactor = 1.5f;
constexpr float kOffsetUnits = 3.0f;

// The world matrix arrives in vertex attributes 3 to 6, one column in each.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_world0;
layout(location = 4) in vec4 a_world1;
layout(location = 5) in vec4 a_world2;
layout(location = 6) in vec4 a_world3;
uniform mat4 u_projection;
// Computed as the lit shader computes it, so a depth pass before shading matches it exactly.
invariant gl_Position;
void main() {
  vec4 world = mat4(a_world0, a_world1, a_world2, a_world3) * vec4(a_position, 1.0);
  gl_Position = u_projection * world;
}
)";

// Nothing to output: the framebuffer has no colour attachment, and the depth is written without
// the shader's help.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A cube face as the GL lookup reads it: the major axis, then the directions of s and t.
struct CubeFace {
  Vec3 axis, s, t;
};
// Rows follow GL's face order +X, -X, +Y, -Y, +Z, -Z, because render() adds the row index to
// GL_TEXTURE_CUBE_MAP_POSITIVE_X. Another order would put pictures on the wrong faces.
constexpr CubeFace kCubeFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
};

void setRow(Mat4& m, int row, Vec3 v, float w) {
  m.at(row, 0) = v.x;
  m.at(row, 1) = v.y;
  m.at(row, 2) = v.z;
  m.at(row, 3) = w;
}

// Clip coordinates of p - origin: x along `right`, y along `up`, both over `tanHalf` of the
// distance along `forward`, which is w; depth runs -1 at `nearPlane` to 1 at `farPlane`.
Mat4 projectFrom(Vec3 origin, Vec3 forward, Vec3 right, Vec3 up, float tanHalf, float nearPlane, float farPlane) {
  // At distance d, clip depth is a * d + b and w is d. With near 0.05 and far 10, a is about 1.01
  // and b about -0.1005: d = 0.05 gives -0.05 / 0.05 = -1, and d = 10 gives 10 / 10 = 1.
  const float a = (farPlane + nearPlane) / (farPlane - nearPlane);
  const float b = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  Mat4 m;
  setRow(m, 0, right / tanHalf, -dot(right, origin) / tanHalf);
  setRow(m, 1, up / tanHalf, -dot(up, origin) / tanHalf);
  setRow(m, 2, forward * a, -a * dot(forward, origin) + b);
  setRow(m, 3, forward, -dot(forward, origin));
  return m;
}

// Two directions square to `forward`.
void sideways(Vec3 forward, Vec3& right, Vec3& up) {
  // A nearly vertical `forward` is almost parallel to the y axis, and their cross product would be
  // too short to normalize well, so the x axis guides instead. `forward` must have unit length, or
  // `up` will not.
  const Vec3 guide = std::fabs(forward.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  right = cross(guide, forward).normalized();
  up = cross(forward, right);
}

// A direction too short to normalize counts as straight down.
Vec3 directionOf(Vec3 d) { return d.lengthSquared() > kEpsilon ? d.normalized() : Vec3{0, -1, 0}; }

GLuint depthTexture(GLenum target, int size) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(target, id);
  const bool cube = target == GL_TEXTURE_CUBE_MAP;
  for (int face = 0; face < (cube ? 6 : 1); ++face)
    glTexImage2D(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face) : target, 0, GL_DEPTH_COMPONENT24,
                 size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Filtered comparisons: each lookup already blends the four texels around it.
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup gives 1 (lit) where its depth is no farther than the stored one. The border's depth
  // of 1 is the farthest there is, so lookups beside a flat map pass.
  glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Past the edge of a flat map nothing is in shadow.
  const GLint wrap = cube ? GL_CLAMP_TO_EDGE : GL_CLAMP_TO_BORDER;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
  if (cube) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
  const float lit[4] = {1, 1, 1, 1};
  if (!cube) glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, lit);
  return id;
}

}  // namespace

// Owns the GL objects and remembers what each map was last drawn with. The keys start empty, and
// since a gathered key carries the projection, the first pass for each slot draws.
struct ShadowMaps::Impl {
  ShaderProgram depth{"depth", kDepthVertex, kDepthFragment};
  GLuint framebuffer = 0;
  GLuint sun = 0;
  GLuint spot = 0;
  GLuint cube = 0;
  Mat4 sunMatrix;
  Mat4 spotMatrix;
  Vec2 cubeDepth;
  // Each map's picture (the cube's six faces apart) and the casters' key it was drawn with.
  enum Slot { kSunSlot, kSpotSlot, kFirstCubeSlot, kSlots = kFirstCubeSlot + 6 };
  std::array<std::vector<float>, kSlots> drawnWith;

  Impl() {
    // Lets filtering blend texels across neighbouring cube faces, so no seam shows along their
    // edges. This is context-wide state.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glGenFramebuffers(1, &framebuffer);
    sun = depthTexture(GL_TEXTURE_2D, kSunSize);
    spot = depthTexture(GL_TEXTURE_2D, kSpotSize);
    cube = depthTexture(GL_TEXTURE_CUBE_MAP, kCubeSize);
  }
  ~Impl() {
    const GLuint textures[] = {sun, spot, cube};
    glDeleteTextures(3, textures);
    glDeleteFramebuffers(1, &framebuffer);
  }

  // Gathering runs even for a map that is kept, since it yields the key. draw() uses the latest
  // gathering, so no other gather may come between the two.
  void pass(Slot slot, GLenum target, GLuint texture, int size, const Mat4& projection, const ShadowCasters& casters) {
    const std::vector<float>& key = casters.gather(projection);
    std::vector<float>& last = drawnWith[static_cast<std::size_t>(slot)];
    if (key == last) return;
    last = key;
    // One framebuffer serves all the maps; each pass swaps in its own depth attachment.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, texture, 0);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    depth.set("u_projection", projection);
    casters.draw();
  }
};

ShadowMaps::ShadowMaps() : m_impl(std::make_unique<Impl>()) {}
ShadowMaps::~ShadowMaps() = default;

Mat4 ShadowMaps::sunProjection(const DirectionalLight& sun, Vec3 camera) {
  const Vec3 forward = directionOf(sun.direction);
  Vec3 right, up;
  sideways(forward, right, up);
  // The covered square moves in whole texels, so shadow edges do not crawl as the camera walks.
  const float texel = 2 * kSunReach / kSunSize;
  // A texel is 24 m / 512 = 0.046875 m. A camera at 1 m along `right` is 21.33 texels out, so the
  // square is centred on texel 21, at 0.984375 m.
  const float x = std::round(dot(camera, right) / texel) * texel;
  const float y = std::round(dot(camera, up) / texel) * texel;
  Mat4 m;
  setRow(m, 0, right / kSunReach, -x / kSunReach);
  setRow(m, 1, up / kSunReach, -y / kSunReach);
  // Depth is centred on the camera without snapping: -1 lies kSunDepth towards the light, 1 as far
  // beyond. The last row keeps w at 1, so there is no perspective.
  setRow(m, 2, forward / kSunDepth, -dot(forward, camera) / kSunDepth);
  setRow(m, 3, {}, 1);
  return m;
}

Mat4 ShadowMaps::spotProjection(const LocalLight& spot) {
  const Vec3 forward = directionOf(spot.direction);
  Vec3 right, up;
  sideways(forward, right, up);
  // A 60 degree cone gets a half angle of 30 + 5 = 35 degrees. One of 170 would get 90, where the
  // tangent blows up, and is held at 80.
  const float half = std::min(spot.spotAngle * 0.5f + kSpotMargin, kMaxSpotHalfAngle);
  return projectFrom(spot.position, forward, right, up, std::tan(half * kDegToRad), kNear, std::max(spot.range, 2 * kNear));
}

Mat4 ShadowMaps::cubeFaceProjection(const LocalLight& point, int face) {
  const CubeFace& f = kCubeFaces[face];
  // A tangent of 1 is a 45 degree half angle, so the six 90 degree faces meet without gaps.
  return projectFrom(point.position, f.axis, f.s, f.t, 1, kNear, std::max(point.range, 2 * kNear));
}

Vec2 ShadowMaps::cubeDepth(const LocalLight& point) {
  // Must be the same far plane as in cubeFaceProjection, or lookups would compare against a
  // different depth scale. The lower bound keeps far above near: a range of 0 gives 0.1, and far -
  // near stays 0.05.
  const float far = std::max(point.range, 2 * kNear);
  return {(far + kNear) / (far - kNear), -2 * far * kNear / (far - kNear)};
}

void ShadowMaps::render(const ShadowPlan& plan, const ShadowCasters& casters) {
  Impl& r = *m_impl;
  // Draw and read framebuffers can differ, so each is saved and put back on its own.
  GLint drawBinding = 0, readBinding = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
  glBindFramebuffer(GL_FRAMEBUFFER, r.framebuffer);
  // With only a depth attachment, a draw or read buffer naming a colour one would leave the
  // framebuffer incomplete in GL 3.3.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask too; with writes off, the old depths would stay in the map.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Both sides of a caster: a thin wall shadows from either side.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kOffsetFactor, kOffsetUnits);
  r.depth.use();
  if (plan.sun) {
    // Stored even if the pass then keeps its picture: equal keys mean equal projections, so matrix
    // and picture still match.
    r.sunMatrix = sunProjection(*plan.sun, plan.camera);
    r.pass(Impl::kSunSlot, GL_TEXTURE_2D, r.sun, kSunSize, r.sunMatrix, casters);
  }
  if (plan.local && plan.local->kind == LightKind::Spot) {
    r.spotMatrix = spotProjection(*plan.local);
    r.pass(Impl::kSpotSlot, GL_TEXTURE_2D, r.spot, kSpotSize, r.spotMatrix, casters);
  } else if (plan.local) {
    r.cubeDepth = cubeDepth(*plan.local);
    for (int face = 0; face < 6; ++face)
      r.pass(static_cast<Impl::Slot>(Impl::kFirstCubeSlot + face), GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face),
             r.cube, kCubeSize, cubeFaceProjection(*plan.local, face), casters);
  }
  // Culling is left on, whatever it was before. Depth testing also stays on, blending off and the
  // depth program current, so the caller sets what it needs next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
}

ShaderProgram& ShadowMaps::depthProgram() { return m_impl->depth; }

// `lit` must already be the current program, since its setters write to the current one.
void ShadowMaps::bind(ShaderProgram& lit) const {
  const Impl& r = *m_impl;
  auto bindAt = [](int unit, GLenum target, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(target, texture);
  };
  bindAt(kFirstUnit, GL_TEXTURE_2D, r.sun);
  bindAt(kFirstUnit + 1, GL_TEXTURE_2D, r.spot);
  bindAt(kFirstUnit + 2, GL_TEXTURE_CUBE_MAP, r.cube);
  lit.set("u_sunShadow", kFirstUnit);
  lit.set("u_spotShadow", kFirstUnit + 1);
  lit.set("u_pointShadow", kFirstUnit + 2);
  lit.set("u_sunShadowMatrix", r.sunMatrix);
  lit.set("u_spotShadowMatrix", r.spotMatrix);
  lit.set("u_pointShadowDepth", r.cubeDepth);
  // Four scalars share one vector: 1/512 for the sun and spot maps, 1.5/256 for the cube, and the
  // lift in metres.
  lit.set("u_shadowTexel", Color{1.0f / kSunSize, 1.0f / kSpotSize, 1.5f / kCubeSize, kLift});
  // Back to unit 0, so that later texture binds do not replace a shadow map.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform::gl
