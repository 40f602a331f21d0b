/*
 * Turns the interface's widgets into quads and laid-out text queued on an InterfaceRenderer, which
 * paints them later in its end(). The loop in queue() follows the interface's own order, works out
 * a tint from each widget's Selectable state and passes images and labels down separate paths.
 * Both paths skip a widget that has no rect transform. An image keeps its shape as four screen
 * corners, while a label is laid out unturned at its pixel size and then placed with its
 * transform. It must run after the renderer's begin(), which empties the queue.
 */
#include "platform/render/gl/InterfaceDrawer.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/gl/Utf8.h"

namespace platform::gl {

namespace {

// How a widget the player works shows its state.
constexpr Color kNormalTint{1, 1, 1, 1};
constexpr Color kHighlightedTint{0.96f, 0.96f, 0.96f, 1};
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
// Alpha is halved as well as the colour darkened: an image of alpha 0.8 is drawn at 0.4.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

// An object without a Selectable gets plain white, which leaves its colours unchanged when
// multiplied in.
Color tintOf(const SceneObject& object) {
  const Selectable* s = object.getComponent<Selectable>();
  if (!s) return kNormalTint;
  switch (s->state()) {
    case Selectable::State::Highlighted: return kHighlightedTint;
    case Selectable::State::Pressed: return kPressedTint;
    case Selectable::State::Disabled: return kDisabledTint;
    case Selectable::State::Normal: break;
  }
  return kNormalTint;
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Origin 0 means left for a horizontal bar and bottom for a vertical one. The clockwise flag
// matters only to the radial method.
ImageFill fillOf(const Image& image) {
  switch (image.fillMethod) {
    case platform::FillMethod::Horizontal: return {FillMethod::Horizontal, image.fillAmount, 0, true};
    case platform::FillMethod::Vertical: return {FillMethod::Vertical, image.fillAmount, 0, true};
    // A ring fills clockwise from the top, like a clock hand.
    case platform::FillMethod::Radial: return {FillMethod::Radial360, image.fillAmount, 2, true};
    case platform::FillMethod::None: break;
  }
  // A default ImageFill has an amount of 1, so an image without a fill method is drawn whole.
  return {};
}

struct Alignment {
  HorizontalAlign horizontal;
  VerticalAlign vertical;
};

Alignment alignmentOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft: return {HorizontalAlign::Left, VerticalAlign::Top};
    case TextAlignment::Top: return {HorizontalAlign::Center, VerticalAlign::Top};
    case TextAlignment::TopRight: return {HorizontalAlign::Right, VerticalAlign::Top};
    case TextAlignment::Left: return {HorizontalAlign::Left, VerticalAlign::Middle};
    case TextAlignment::Center: return {HorizontalAlign::Center, VerticalAlign::Middle};
    case TextAlignment::Right: return {HorizontalAlign::Right, VerticalAlign::Middle};
    case TextAlignment::BottomLeft: return {HorizontalAlign::Left, VerticalAlign::Bottom};
    case TextAlignment::Bottom: return {HorizontalAlign::Center, VerticalAlign::Bottom};
    case TextAlignment::BottomRight: return {HorizontalAlign::Right, VerticalAlign::Bottom};
  }
  return {HorizontalAlign::Center, VerticalAlign::Middle};
}


}  // namespace

InterfaceDrawer::InterfaceDrawer(InterfaceRenderer& renderer, SpriteTextures& sprites)
    : m_renderer(renderer), m_sprites(sprites) {}

void InterfaceDrawer::queue() {
  // List order is painting order: the renderer draws without a depth test, so later widgets cover
  // earlier ones.
  for (Graphic* g : UiSystem::current().drawList()) {
    const Color tint = tintOf(g->object());
    if (const auto* image = dynamic_cast<const Image*>(g)) queueImage(*image, tint);
    else if (const auto* label = dynamic_cast<const Label*>(g)) queueLabel(*label, tint);
  }
}

void InterfaceDrawer::queueImage(const Image& image, const Color& tint) {
  const RectTransform* rect = image.rect();
  if (!rect) return;
  InterfaceQuad quad;
  quad.corners = rect->screenCorners();
  quad.color = times(image.drawColor(), tint);
  quad.texture = m_sprites.get(image.sprite, TextureFormat::Rgba);
  quad.fill = fillOf(image);
  m_renderer.drawQuad(quad);
}

// Bytes are compared before characters, because counting UTF-8 walks the text. Were the limit
// 1000, 600 two-byte characters would pass the first test at 1200 bytes, yet come back whole and
// unlogged.
std::string_view InterfaceDrawer::boundedText(const Label& label) {
  // A text of up to that many bytes has no more characters; only longer ones are counted.
  if (label.text.size() <= kMaxLaidOutCharacters) return label.text;
  const std::string_view kept = utf8Prefix(label.text, kMaxLaidOutCharacters);
  // The id is inserted only once a cut has really happened, and second is true only for a new id,
  // so a long label does not log every frame.
  if (kept.size() < label.text.size() && m_cutLabels.insert(label.instanceId()).second)
    engine().log().error(label.object().path() + ": label text of " + std::to_string(utf8Length(label.text)) +
                         " characters is cut to its first " + std::to_string(kMaxLaidOutCharacters));
  return kept;
}

void InterfaceDrawer::queueLabel(const Label& label, const Color& tint) {
  const RectTransform* rect = label.rect();
  if (!rect || label.text.empty()) return;
  const ScreenTransform toScreen = rect->localToScreen();
  // The square root of the determinant is the average scale whatever the turn. A quarter turn at
  // double size has a = 0, b = 2, c = -2, d = 0, giving sqrt(4) = 2; stretching by 4 and 1 also
  // gives 2.
  const float scale = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
  // Written as a negated comparison so that NaN is refused too. A rectangle collapsed to nothing
  // would otherwise divide by zero below.
  if (!(scale > kEpsilon) || !std::isfinite(scale)) return;
  const Rect2 local = rect->rect();
  const Alignment align = alignmentOf(label.alignment);
  TextSource source;
  source.text = boundedText(label);
  source.rich = dynamic_cast<const RichTextLabel*>(&label) != nullptr;
  source.style.color = label.color;
  source.style.size = static_cast<float>(label.fontSize);
  // Sizes are written in canvas units; glyphs are drawn at the screen's pixel size.
  source.scale = scale;
  // The box is in layout pixels: 100 canvas units at scale 1.5 become 150.
  source.box.width = local.width() * scale;
  source.box.height = local.height() * scale;
  source.box.horizontal = align.horizontal;
  source.box.vertical = align.vertical;
  // The label's address is its key in the layout cache, and asking every frame keeps the entry
  // alive. Dividing the transform's axes by the scale below undoes the enlargement already in the
  // layout: an unturned label at scale 2 steps by (1, 0) and (0, -1).
  const TextLayout& layout = m_renderer.layout(&label, source);
  // One layout pixel is 1 / scale canvas units; layout y runs down from the rectangle's top.
  const TextPlacement placement{toScreen.apply({local.min.x, local.max.y}), Vec2{toScreen.a, toScreen.b} / scale,
                                Vec2{-toScreen.c, -toScreen.d} / scale};
  // State tint and group fade are applied while drawing and stay out of the TextSource, so a
  // fading label does not need a new layout.
  Color faded = tint;
  faded.a *= CanvasGroup::alphaOf(label.object());
  m_renderer.drawText(layout, placement, faded);
}

}  // namespace platform::gl
