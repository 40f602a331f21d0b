// Everything the window shows in one frame: the level from its main camera, the interface
// over it and, while the interface asks for it (UiSystem::frameRateShown), the frame-rate
// display in the top-right corner.
#pragma once

#include <filesystem>

#include "platform/render/gl/FontSet.h"
#include "platform/render/gl/FrameRateCounter.h"
#include "platform/render/gl/InterfaceDrawer.h"
#include "platform/render/gl/InterfaceRenderer.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/SpriteTextures.h"

namespace platform::gl {

struct FrameStats {
  RenderStats scene;
  int interfaceDrawCalls = 0;
  int drawCalls() const { return scene.drawCalls + interfaceDrawCalls; }
};

class FrameDrawer {
 public:
  static constexpr float kFrameRateTextSize = 16.0f;

  // Needs a current GL 3.3 context; throws std::runtime_error when the fonts or the shaders
  // cannot be loaded.
  explicit FrameDrawer(const std::filesystem::path& fontFolder = kSystemFontFolder);

  // Draws into the bound framebuffer; `realSeconds` is how long the last frame took.
  FrameStats draw(int width, int height, float realSeconds);

 private:
  void queueFrameRate(int width, int height);

  FontSet m_fonts;
  SpriteTextures m_sprites;
  SceneRenderer m_scene;
  InterfaceRenderer m_interface;
  InterfaceDrawer m_widgets;
  FrameRateCounter m_frameRate;
};

}  // namespace platform::gl
