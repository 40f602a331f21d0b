// Paints the interface's widgets, back to front as the interface lists them: images with
// their sprite, colour and fill, plain and rich text labels laid out in their rectangles at
// the screen's scale, each tinted by the state of the button or field it belongs to and
// faded by the canvas groups above it. A label's layout is kept from frame to frame and made
// again only when its text, size, colour, rectangle or scale changes; at most
// kMaxLaidOutCharacters of a label's text are laid out.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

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
  // The label's text cut to kMaxLaidOutCharacters, logging the first cut of each label.
  std::string_view boundedText(const Label& label);

  InterfaceRenderer& m_renderer;
  SpriteTextures& m_sprites;
  std::unordered_set<std::uint64_t> m_cutLabels;  // instance ids
};

}  // namespace platform::gl
