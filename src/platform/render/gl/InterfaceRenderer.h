// Draws the on-screen interface over the 3-D picture: images (colour, sprite, fill amount)
// and laid-out text, in the order given, with consecutive pieces that share a texture sent
// in one draw call. Positions are pixels from the top-left corner of the screen, y down.
#pragma once

#include <memory>

#include "platform/render/gl/ImageFill.h"
#include "platform/render/gl/TextLayout.h"

namespace platform::gl {

class Texture;

struct InterfaceQuad {
  Vec2 min;                          // top-left corner
  Vec2 max;                          // bottom-right corner
  Color color{1, 1, 1, 1};
  const Texture* texture = nullptr;  // white when null
  Vec2 uvMin{0, 0};                  // texture coordinates at the bottom-left corner
  Vec2 uvMax{1, 1};                  // and at the top-right one
  ImageFill fill;
};

class InterfaceRenderer {
 public:
  // Needs a current GL 3.3 context; glyphs come from `fonts`, which must outlive it.
  explicit InterfaceRenderer(FontSet& fonts);
  ~InterfaceRenderer();
  InterfaceRenderer(const InterfaceRenderer&) = delete;
  InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

  void begin(int width, int height);
  // `alpha` multiplies the piece's own (a canvas group's fade).
  void drawQuad(const InterfaceQuad& quad, float alpha = 1.0f);
  void drawText(const TextLayout& text, Vec2 topLeft, float alpha = 1.0f);
  // Sends everything queued since begin(); returns the draw calls it took.
  int end();

  FontSet& fonts();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::gl
