/*
 * Checks the polygons that partial image fills produce inside the unit square. The table test
 * compares each polygon's area with the expected share and keeps its corners within the square;
 * the other tests pin down which side gets filled, which area alone cannot tell.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl/ImageFill.h"

using namespace platform;
using namespace platform::gl;

namespace {

float fanArea(const std::vector<Vec2>& fan) {
  float twice = 0;
  for (std::size_t i = 0; i < fan.size(); ++i) {
    const Vec2 a = fan[i], b = fan[(i + 1) % fan.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) * 0.5f;
}

// The small tolerance allows for rounding at the edges; an empty fan passes.
bool insideSquare(const std::vector<Vec2>& fan) {
  for (Vec2 p : fan)
    if (p.x < -1e-5f || p.x > 1 + 1e-5f || p.y < -1e-5f || p.y > 1 + 1e-5f) return false;
  return true;
}

struct AreaCase {
  ImageFill fill;
  float area;
};

// On a square, each of these covers exactly `amount` of it by symmetry.
const AreaCase kAreas[] = {
    {{FillMethod::Horizontal, 0.3f, 0, true}, 0.3f},   {{FillMethod::Horizontal, 0.3f, 1, true}, 0.3f},
    {{FillMethod::Vertical, 0.7f, 0, true}, 0.7f},     {{FillMethod::Radial360, 0.25f, 0, true}, 0.25f},
    {{FillMethod::Radial360, 0.5f, 2, false}, 0.5f},   {{FillMethod::Radial360, 0.75f, 1, true}, 0.75f},
    {{FillMethod::Radial180, 0.5f, 0, true}, 0.5f},    {{FillMethod::Radial180, 0.5f, 3, false}, 0.5f},
    {{FillMethod::Radial90, 0.5f, 0, true}, 0.5f},     {{FillMethod::Radial90, 0.5f, 2, false}, 0.5f},
    {{FillMethod::Radial360, 1.0f, 0, true}, 1.0f},    {{FillMethod::Radial360, 0.0f, 0, true}, 0.0f},
    {{FillMethod::Vertical, NAN, 0, true}, 0.0f},      {{FillMethod::Horizontal, 4.0f, 0, true}, 1.0f},
};

// The last rows cover bad amounts: NaN fills nothing, and 4 fills the whole square.
TEST(ImageFillTest, FilledAreaMatchesAmount) {
  for (const AreaCase& c : kAreas) {
    auto fan = fillFan(c.fill);
    EXPECT_NEAR(fanArea(fan), c.area, 1e-4f) << "method " << static_cast<int>(c.fill.method) << " amount "
                                              << c.fill.amount << " origin " << c.fill.origin;
    EXPECT_TRUE(insideSquare(fan));
  }
}

TEST(ImageFillTest, HorizontalFillGrowsFromItsOrigin) {
  auto fromLeft = fillFan({FillMethod::Horizontal, 0.25f, 0, true});
  // Origin 1 starts at the right edge, so a quarter fill must stay at x >= 0.75.
  auto fromRight = fillFan({FillMethod::Horizontal, 0.25f, 1, true});
  for (Vec2 p : fromLeft) EXPECT_LE(p.x, 0.25f + 1e-6f);
  for (Vec2 p : fromRight) EXPECT_GE(p.x, 0.75f - 1e-6f);
}

TEST(ImageFillTest, RadialDirectionDecidesWhichSideIsFilled) {
  // A quarter of a full turn from the top: clockwise covers the top-right quarter,
  // counter-clockwise the top-left one.
  auto clockwise = fillFan({FillMethod::Radial360, 0.25f, 2, true});
  // Only the direction flag differs from the fan above.
  auto counter = fillFan({FillMethod::Radial360, 0.25f, 2, false});
  for (Vec2 p : clockwise) EXPECT_GE(p.x, 0.5f - 1e-5f);
  for (Vec2 p : counter) EXPECT_LE(p.x, 0.5f + 1e-5f);
  for (Vec2 p : clockwise) EXPECT_GE(p.y, 0.5f - 1e-5f);
}

}  // namespace
