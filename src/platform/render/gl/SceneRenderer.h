// Draws the level as its main camera sees it: every visible renderer's mesh shape once per
// material, the level's lights and fog, line renderers and sprite renderers, as the render
// world lists them. Without a main camera the screen is only cleared.
#pragma once

#include "platform/render/gl/ForwardRenderer.h"
#include "platform/render/gl/SpriteTextures.h"

namespace platform::gl {

class SceneRenderer {
 public:
  // Share of a spot light's cone drawn at full brightness; the rest fades to the edge.
  static constexpr float kSpotInnerShare = 0.7f;

  // Needs a current GL context; `sprites` must outlive it.
  explicit SceneRenderer(SpriteTextures& sprites);

  // What the running engine's scene looks like from the main camera, projected for the screen.
  SceneFrame collect();
  // Sets the screen to the picture's size first, so cameras project for it.
  RenderStats draw(int width, int height);

 private:
  SpriteTextures& m_sprites;
  ForwardRenderer m_renderer;
};

}  // namespace platform::gl
