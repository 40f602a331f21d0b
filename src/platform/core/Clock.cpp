/*
 * Turns measured frame times into the real, capped and scaled times the game reads, treating a
 * negative or non-finite measurement as 0.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Clock::beginFrame(float realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  ++m_frameCount;
  m_realTime += realSeconds;
  // At time scale 0.5, a stall of 2 seconds adds 2 to real time but about 0.167 to game time.
  m_unscaledDeltaTime = std::min(realSeconds, m_maximumDeltaTime);
  m_deltaTime = m_unscaledDeltaTime * m_timeScale;
  m_time += m_deltaTime;
}

float Clock::physicsStepFraction() const {
  return std::clamp(static_cast<float>((m_time - m_physicsTime) / kFixedDeltaTime), 0.0f, 1.0f);
}

void Clock::setTimeScale(float scale) {
  if (std::isfinite(scale) && scale >= 0) m_timeScale = scale;
}

void Clock::setMaximumDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) m_maximumDeltaTime = seconds;
}

}  // namespace platform
