// Frame and game clocks: game time stops at time scale 0, real time never does, and the
// frame time handed to ticks is capped so a long stall does not launch bodies through walls.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kDefaultMaximumDeltaTime = 0.3333f;

  // Starts a frame that took `realSeconds` of wall-clock time.
  void beginFrame(float realSeconds);

  float deltaTime() const { return m_deltaTime; }
  float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  double time() const { return m_time; }
  double realTime() const { return m_realTime; }
  std::uint64_t frameCount() const { return m_frameCount; }

  float timeScale() const { return m_timeScale; }
  // Negative and non-finite scales are refused (kept at the previous value).
  void setTimeScale(float scale);
  float maximumDeltaTime() const { return m_maximumDeltaTime; }
  void setMaximumDeltaTime(float seconds);

  // Game time already simulated by physics steps; physics catches up to time().
  double physicsTime() const { return m_physicsTime; }
  void advancePhysics() { m_physicsTime += kFixedDeltaTime; }
  // Share of a fixed step of game time elapsed since the last physics step, 0 up to 1: how far
  // the drawing is between the last two stepped poses.
  float physicsStepFraction() const;

 private:
  float m_deltaTime = 0;
  float m_unscaledDeltaTime = 0;
  double m_time = 0;
  double m_realTime = 0;
  double m_physicsTime = 0;
  float m_timeScale = 1;
  float m_maximumDeltaTime = kDefaultMaximumDeltaTime;
  std::uint64_t m_frameCount = 0;
};

}  // namespace platform
