/*
 * Sums frame times and counts frames until the window is filled, then sets both averages together
 * and starts over. The getters, and the label built on them, read those averages, or the running
 * sums until the first window closes.
 */
#include "platform/render/gl/FrameRateCounter.h"

#include <cmath>
#include <cstdio>

namespace platform::gl {

namespace {

constexpr float kMinWindowSeconds = 0.01f;

}  // namespace

// A NaN, infinite or tiny window becomes 0.01 s, which keeps m_elapsed above zero when addFrame
// divides by it.
FrameRateCounter::FrameRateCounter(float windowSeconds)
    : m_window(std::isfinite(windowSeconds) && windowSeconds > kMinWindowSeconds ? windowSeconds : kMinWindowSeconds) {}

void FrameRateCounter::addFrame(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) return;
  m_elapsed += seconds;
  ++m_frames;
  if (m_elapsed < m_window) return;
  // Thirty frames totalling 0.5 s give 60 FPS and 16.7 ms.
  m_fps = static_cast<float>(m_frames) / m_elapsed;
  m_frameMs = m_elapsed * 1000.0f / static_cast<float>(m_frames);
  m_elapsed = 0;
  m_frames = 0;
  m_windowPassed = true;
}

float FrameRateCounter::framesPerSecond() const {
  if (m_windowPassed) return m_fps;
  return m_elapsed > 0 ? static_cast<float>(m_frames) / m_elapsed : 0.0f;
}

float FrameRateCounter::frameMilliseconds() const {
  if (m_windowPassed) return m_frameMs;
  return m_frames > 0 ? m_elapsed * 1000.0f / static_cast<float>(m_frames) : 0.0f;
}

std::string FrameRateCounter::label() const {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f FPS  %.1f ms", static_cast<double>(framesPerSecond()),
                static_cast<double>(frameMilliseconds()));
  return text;
}

}  // namespace platform::gl
