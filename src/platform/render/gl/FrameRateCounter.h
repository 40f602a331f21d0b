// The frame-rate display's numbers: frames per second and milliseconds per frame averaged
// over a short window, so the figure is readable instead of flickering every frame.
#pragma once

#include <string>

namespace platform::gl {

class FrameRateCounter {
 public:
  static constexpr float kDefaultWindowSeconds = 0.5f;

  explicit FrameRateCounter(float windowSeconds = kDefaultWindowSeconds);

  // Real seconds the last frame took; non-finite or negative values are ignored.
  void addFrame(float seconds);
  // Over the last full window; before the first one has passed, over the frames so far.
  float framesPerSecond() const;
  float frameMilliseconds() const;
  // "60 FPS  16.7 ms"
  std::string label() const;

 private:
  float m_window;
  float m_elapsed = 0;
  int m_frames = 0;
  float m_fps = 0;
  float m_frameMs = 0;
  bool m_windowPassed = false;
};

}  // namespace platform::gl
