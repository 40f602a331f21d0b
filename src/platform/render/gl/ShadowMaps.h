// The depth pictures of the lights that cast shadows in one frame: the sun (the moon through
// the windows) over the ground around the camera, and one local light, a spot light through
// its cone or a point light into a cube. A map is drawn again whenever its light or a caster
// in its view moved, so a switched lamp and a moving body throw the shadows they should, and
// a still house costs its maps nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/ShaderProgram.h"

namespace platform::gl {

// The casters of one light's view. `gather` collects those inside a projection and returns
// their key (projection, shapes and places): a map whose key equals the one it was last drawn
// with is kept. `draw` draws the depth of what was gathered last.
struct ShadowCasters {
  std::function<const std::vector<float>&(const Mat4& lightProjection)> gather;
  std::function<void()> draw;
};

// What a frame shadows, chosen by the forward renderer; the lights are its own.
struct ShadowPlan {
  const DirectionalLight* sun = nullptr;
  Vec3 camera;
  const LocalLight* local = nullptr;  // a spot light's cone or a point light's cube
};

class ShadowMaps {
 public:
  static constexpr int kSunSize = 512;
  static constexpr int kSpotSize = 512;
  static constexpr int kCubeSize = 256;
  // Metres around the camera the sun's shadows cover, and along its light either way.
  static constexpr float kSunReach = 12.0f;
  static constexpr float kSunDepth = 40.0f;
  static constexpr float kNear = 0.05f;
  // Metres a lookup moves off its surface along the normal, so the surface does not shadow itself.
  static constexpr float kLift = 0.04f;
  // Texture units of the maps: after the material's colour, normal and roughness pictures.
  static constexpr int kFirstUnit = 3;


  // Needs a current GL 3.3 context.
  ShadowMaps();
  ~ShadowMaps();
  ShadowMaps(const ShadowMaps&) = delete;
  ShadowMaps& operator=(const ShadowMaps&) = delete;

  // Draws every map of the plan whose casters or light changed into its own framebuffer; the
  // caller's framebuffer is bound again afterwards and its viewport must be set anew.
  void render(const ShadowPlan& plan, const ShadowCasters& casters);
  // The depth-only program the maps are drawn with (its projection is "u_projection"); the
  // depth pass before the level is shaded uses it too.
  ShaderProgram& depthProgram();
  // Gives a lit program the maps and matrices of the last render.
  void bind(ShaderProgram& lit) const;

  // The projections, for the lookups to match the pictures exactly.
  static Mat4 sunProjection(const DirectionalLight& sun, Vec3 camera);
  static Mat4 spotProjection(const LocalLight& spot);
  static Mat4 cubeFaceProjection(const LocalLight& point, int face);
  // (x, y) of a cube's depth: 0.5 * (x + y / axis) + 0.5 for a point `axis` along its face.
  static Vec2 cubeDepth(const LocalLight& point);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::gl
