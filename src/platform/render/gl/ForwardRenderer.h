// Draws a scene frame with OpenGL: lit meshes grouped by material and shape so each group
// is one instanced draw call, point and spot lights with range attenuation plus one
// directional light, distance fog, then blended surfaces, line strips and sprites back to
// front. Lighting is done in linear space and encoded with the sRGB curve as the screen
// stores it, for lamp-lit rooms that fall off into darkness instead of flat grey.
#pragma once

#include <memory>

#include "platform/render/gl/SceneFrame.h"

namespace platform::gl {

class ForwardRenderer {
 public:
  // Local lights one frame is lit with; the ones nearest the camera win.
  static constexpr int kMaxLights = 16;

  // Needs a current GL 3.3 context; throws std::runtime_error when a shader fails to build.
  ForwardRenderer();
  ~ForwardRenderer();
  ForwardRenderer(const ForwardRenderer&) = delete;
  ForwardRenderer& operator=(const ForwardRenderer&) = delete;

  // Draws into the bound framebuffer, `width` x `height` pixels.
  RenderStats render(const SceneFrame& frame, int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::gl
