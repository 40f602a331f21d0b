/*
 * Adds up tick time while running and writes it to a label through format(). PauseTimer() and
 * StopTime() both halt the count and keep the time, so StartTimer() resumes from there;
 * ResetTimer() zeroes the time but leaves the running state alone.
 */
#include "scene/GameTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<GameTimer> gameTimerType("GameTimer", [](auto& t) {
  t.field("timerText", &GameTimer::timerText);
  t.field("time", &GameTimer::time);
  t.field("isRunning", &GameTimer::isRunning);
  t.operation("StartTimer", &GameTimer::StartTimer);
  t.operation("PauseTimer", &GameTimer::PauseTimer);
  t.operation("ResetTimer", &GameTimer::ResetTimer);
  t.operation("StopTime", &GameTimer::StopTime);
});

void GameTimer::tick(float dt) {
  if (!isRunning) return;
  time += dt;
  refreshLabel();
}

void GameTimer::ResetTimer() {
  time = 0;
  refreshLabel();
}

void GameTimer::StopTime() {
  // Shows the final time even if no tick has refreshed the label, as when level data preset it.
  refreshLabel();
  isRunning = false;
}

std::string GameTimer::format(float seconds) {
  constexpr std::int64_t kSecondsPerMinute = 60, kMinutesPerHour = 60;
  // A time set by level data may be negative, infinite or NaN, or too large to count in
  // whole minutes; a billion hours is as far as the label goes.
  constexpr double kLongestShown = 3.6e12;
  // The finite test comes first because clamp would let NaN through, and casting NaN to an integer
  // is undefined. A time of -5 shows as 0.
  const double shown = std::isfinite(seconds) ? std::clamp<double>(seconds, 0, kLongestShown) : 0;
  // Rounds down: 3725.9 becomes 3725 seconds, which is 62 minutes and 5 seconds, shown as
  // "01:02:05".
  const auto wholeSeconds = static_cast<std::int64_t>(std::floor(shown));
  const std::int64_t minutes = wholeSeconds / kSecondsPerMinute;
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(minutes / kMinutesPerHour),
                static_cast<long long>(minutes % kMinutesPerHour), static_cast<long long>(wholeSeconds % kSecondsPerMinute));
  return text;
}

void GameTimer::refreshLabel() {
  if (timerText) timerText->setText(format(time));
}
