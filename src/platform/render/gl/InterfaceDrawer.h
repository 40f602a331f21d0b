// Paints the interface's widgets, back to front as the interface lists them: images with
// their sprite, colour and fill, plain and rich text labels laid out in their rectangles at
// the screen's scale, each tinted by the state of the button or field it belongs to and
// faded by the canvas groups above it.
#pragma once

#include "platform/render/gl/InterfaceRenderer.h"
#include "platform/render/gl/SpriteTextures.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace platform::gl {

class InterfaceDrawer {
 public:
  // Both must outlive the drawer.
  InterfaceDrawer(InterfaceRenderer& renderer, SpriteTextures& sprites);

  // Queues every widget the running engine's interface draws this frame.
  void queue();

 private:
  void queueImage(const Image& image, const Color& tint);
  void queueLabel(const Label& label, const Color& tint);

  InterfaceRenderer& m_renderer;
  SpriteTextures& m_sprites;
};

}  // namespace platform::gl
