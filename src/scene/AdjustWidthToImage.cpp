/*
 * Narrows the component's own rectangle to the width its target image really fills. onLevelStart()
 * and tick() both go through adjust(), which asks fittedWidth() for the width and writes it to the
 * rectangle and to the layout element, whichever of them the object has. Repeating this each tick
 * lets the frame follow a changed sprite or image size.
 */
#include "scene/AdjustWidthToImage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

static const Registration<AdjustWidthToImage> adjustWidthToImageType("AdjustWidthToImage", [](auto& t) {
  t.field("targetImage", &AdjustWidthToImage::targetImage);
});

void AdjustWidthToImage::onLevelStart() {
  if (targetImage) adjust();
}

void AdjustWidthToImage::tick(float) { adjust(); }

// The width is the smaller of the rectangle's width and its height times the sprite's aspect. In a
// 400 by 100 rectangle, a 200 by 100 sprite gives min(400, 100 * 2) = 200; in a 150 by 100
// rectangle it gives 150.
std::optional<float> AdjustWidthToImage::fittedWidth(const Image& image) {
  const RectTransform* rect = image.object().getComponent<RectTransform>();
  if (!rect || !image.sprite) return std::nullopt;
  const Vec2 size = rect->size();
  const Vec2 spriteSize = image.sprite->size();
  // A sprite without height has no aspect: width / 0 would make the frame NaN wide.
  if (spriteSize.y <= 0 || !std::isfinite(size.x) || !std::isfinite(size.y)) return std::nullopt;
  return std::min(size.x, size.y * (spriteSize.x / spriteSize.y));
}

void AdjustWidthToImage::adjust() {
  if (!targetImage || !targetImage->sprite) return;
  const std::optional<float> width = fittedWidth(*targetImage);
  if (!width) {
    // This runs every tick, so the flag keeps a lasting failure to one log entry; the next
    // successful fit clears it.
    if (!m_reportedShapeless)
      engine().log().error("[AdjustWidthToImage] " + describe() + ": the image " + targetImage->object().path() +
                           " cannot be fitted: its sprite has no height or its rectangle no finite size");
    m_reportedShapeless = true;
    return;
  }
  m_reportedShapeless = false;
  if (auto* own = object().getComponent<RectTransform>()) own->setSize({*width, own->size().y});
  if (auto* layout = object().getComponent<LayoutElement>()) layout->preferredWidth = *width;
}
