/*
 * Registers the image's fields, its operation and the names of the fill methods.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace platform {

// The strings are separate from the enumerators, so renaming one in C++ leaves its registered name
// alone.
static const EnumRegistration<FillMethod> fillMethods("FillMethod", {{"None", FillMethod::None},
                                                                     {"Horizontal", FillMethod::Horizontal},
                                                                     {"Vertical", FillMethod::Vertical},
                                                                     {"Radial", FillMethod::Radial}});

static const Registration<Image> imageType("Image", [](auto& t) {
  t.template base<Graphic>();
  t.field("sprite", &Image::sprite);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillAmount", &Image::fillAmount);
  t.operation("SetFillAmount", &Image::setFillAmount);
});

void Image::setFillAmount(float amount) {
  // Finite amounts are clamped, so 1.5 becomes 1; NaN or infinity keeps the old amount. Writing
  // fillAmount directly skips both checks.
  if (std::isfinite(amount)) fillAmount = clamp01(amount);
}

}  // namespace platform
