/*
 * Runs each frame in a fixed order: the frame time is counted, the scene is drawn, then interface
 * work is queued between begin and end, and end yields the interface's draw-call count. Scene and
 * widgets share one set of sprite textures, so unused ones are dropped only after both have run.
 */
#include "platform/render/gl/FrameDrawer.h"

#include "platform/ui/UiSystem.h"

namespace platform::gl {

namespace {

constexpr float kFrameRateMargin = 8.0f;
constexpr float kFrameRatePadding = 4.0f;
constexpr Color kFrameRateColor{1.0f, 0.93f, 0.6f, 1.0f};
constexpr Color kFrameRateBacking{0, 0, 0, 0.55f};

}  // namespace

// Members initialise in declaration order, so m_fonts and m_sprites must stay declared ahead of
// the members built from them.
FrameDrawer::FrameDrawer(const std::filesystem::path& fontFolder)
    : m_fonts(fontFolder), m_scene(m_sprites), m_interface(m_fonts), m_widgets(m_interface, m_sprites) {}

FrameStats FrameDrawer::draw(int width, int height, float realSeconds) {
  FrameStats stats;
  m_frameRate.addFrame(realSeconds);
  stats.scene = m_scene.draw(width, height);
  m_interface.begin(width, height);
  m_widgets.queue();
  if (UiSystem::current().frameRateShown()) queueFrameRate(width, height);
  stats.interfaceDrawCalls = m_interface.end();
  m_sprites.forgetUnused();
  return stats;
}

void FrameDrawer::queueFrameRate(int width, int height) {
  TextStyle style;
  style.size = kFrameRateTextSize;
  style.color = kFrameRateColor;
  const std::string label = m_frameRate.label();
  const TextLayout& text = m_interface.layout(&m_frameRate, {label, false, style});
  // Y grows upward: at 1280 x 720 with text 100 wide, this gives (1172, 712).
  const Vec2 topLeft{static_cast<float>(width) - kFrameRateMargin - text.width, static_cast<float>(height) - kFrameRateMargin};
  InterfaceQuad backing = InterfaceQuad::between(
      {topLeft.x - kFrameRatePadding, topLeft.y - text.height - kFrameRatePadding},
      {topLeft.x + text.width + kFrameRatePadding, topLeft.y + kFrameRatePadding});
  backing.color = kFrameRateBacking;
  m_interface.drawQuad(backing);
  m_interface.drawText(text, {topLeft});
}

}  // namespace platform::gl
