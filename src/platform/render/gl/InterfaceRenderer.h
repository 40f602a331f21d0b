// Draws the on-screen interface over the 3-D picture: images (colour, sprite, fill amount)
// and laid-out text, in the order given, with consecutive pieces that share a texture sent
// in one draw call. Positions are screen pixels from the bottom-left corner, y up, like the
// interface's rect transforms; turned and scaled widgets come as any parallelogram.
#pragma once

#include <array>
#include <memory>

#include "platform/render/gl/ImageFill.h"
#include "platform/render/gl/TextLayoutCache.h"

namespace platform::gl {

class Texture;

struct InterfaceQuad {
  // Bottom-left, top-left, top-right, bottom-right (the fourth follows from the others).
  std::array<Vec2, 4> corners;
  Color color{1, 1, 1, 1};
  const Texture* texture = nullptr;  // white when null
  Vec2 uvMin{0, 0};                  // texture coordinates at the bottom-left corner
  Vec2 uvMax{1, 1};                  // and at the top-right one
  ImageFill fill;

  static InterfaceQuad between(Vec2 min, Vec2 max) {
    InterfaceQuad q;
    q.corners = {min, Vec2{min.x, max.y}, max, Vec2{max.x, min.y}};
    return q;
  }
};

// Where laid-out text goes: the screen point of the layout's top-left corner and the screen
// step of one layout pixel to the right and one downwards (the label's turn and scale).
struct TextPlacement {
  Vec2 origin;
  Vec2 right{1, 0};
  Vec2 down{0, -1};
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
  // `tint` multiplies the glyphs' colours (a widget's state, a canvas group's fade in alpha).
  void drawText(const TextLayout& text, const TextPlacement& placement, const Color& tint = {1, 1, 1, 1});
  // Sends everything queued since begin(); returns the draw calls it took. Text laid out
  // through layout() for an owner that did not ask this frame is forgotten.
  int end();

  FontSet& fonts();
  // The layout of `source` for `owner`, kept from frame to frame while the owner asks for it.
  const TextLayout& layout(const void* owner, const TextSource& source);
  const TextLayoutCache& layouts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::gl
