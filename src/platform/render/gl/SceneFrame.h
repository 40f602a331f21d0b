// What the forward renderer draws in one frame: the camera, the lights, the fog and the
// lists of meshes, line strips and sprites, in world units. Colours are as a designer picks
// them (sRGB); the renderer lights in linear space and encodes the result for the screen.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/gl/MeshCache.h"

namespace platform::gl {

class Texture;

// A dark, slightly cool fill: rooms are lit by their lamps, not by the ambient.
inline constexpr Color kDimAmbient{0.10f, 0.10f, 0.12f, 1.0f};

struct SurfaceMaterial {
  Color color{1, 1, 1, 1};        // alpha below 1 draws blended, after the opaque surfaces
  Color emission{0, 0, 0, 1};     // glows without light; alpha is ignored
  float emissionStrength = 1.0f;
  float smoothness = 0.0f;        // 0 matte (no highlight is computed) .. 1 glossy highlights
  const Texture* texture = nullptr;       // colour picture, sRGB
  const Texture* normalMap = nullptr;     // tangent-space relief
  const Texture* roughnessMap = nullptr;  // grey: scales the highlight down where rough
  float tileSize = 0;                     // metres one picture covers on a box's face; 0: its own coordinates

  bool operator==(const SurfaceMaterial&) const = default;
  bool transparent() const { return color.a < 1.0f; }
};

struct DrawItem {
  MeshKey mesh;
  Mat4 world;
  SurfaceMaterial material;
};

enum class LightKind { Point, Spot };

struct LocalLight {
  LightKind kind = LightKind::Point;
  Vec3 position;
  Vec3 direction = Vec3::forward();  // spot lights shine along it
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;               // no light reaches past it
  float spotAngle = 30.0f;           // full cone, degrees
  float innerSpotAngle = 20.0f;      // full brightness inside it
  bool castsShadow = false;
};

struct DirectionalLight {
  bool enabled = false;
  Vec3 direction{0, -1, 0};          // where the light travels
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  bool castsShadow = false;
};

// How the lit image is finished for the screen. All off keeps every colour exactly as lit.
struct ImageLook {
  bool toneMap = false;              // a filmic curve: bright lamps roll off instead of clipping
  float vignette = 0.0f;             // darkening towards the corners, 0..1
  float grain = 0.0f;                // film grain, 0..1 of a step of light
  float grainSeed = 0.0f;            // moves the grain from frame to frame
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct FogSettings {
  FogMode mode = FogMode::Off;
  Color color{0, 0, 0, 1};
  float density = 0.05f;             // exponential modes
  float start = 0.0f;                // linear mode, metres from the camera
  float end = 30.0f;
};

struct CameraView {
  Mat4 view;                         // world to camera (+z forward)
  Mat4 projection;
  Vec3 position;
  Color clearColor{0, 0, 0, 1};
  bool clear = true;
};

struct LineStrip {
  std::vector<Vec3> points;
  Color color{1, 1, 1, 1};
  float width = 0.05f;               // metres; the strip turns to face the camera
  bool loop = false;
};

struct SpriteItem {
  Mat4 world;                        // the quad lies in the local x-y plane, facing -z
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};            // fraction of the size at the local origin
  Color color{1, 1, 1, 1};
  const Texture* texture = nullptr;  // white when null
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  bool faceCamera = false;           // keeps the position and scale, turns to the camera
};

struct SceneFrame {
  CameraView camera;
  Color ambient = kDimAmbient;
  float exposure = 1.0f;
  ImageLook look;
  bool shadows = false;              // lights marked as casters cast them
  DirectionalLight sun;
  std::vector<LocalLight> lights;
  FogSettings fog;
  std::vector<DrawItem> items;
  std::vector<LineStrip> lines;
  std::vector<SpriteItem> sprites;
};

struct RenderStats {
  int drawCalls = 0;                 // the shadow maps' and the depth pass's included
  int shadowDrawCalls = 0;
  int depthDrawCalls = 0;            // the opaque surfaces' depth before they are shaded
  int itemsDrawn = 0;
  int lightsUsed = 0;
  int lightsDropped = 0;             // beyond what one frame can light with
  int shadowedLight = -1;            // the local light casting shadows (its index in the frame's lights)
};

}  // namespace platform::gl
