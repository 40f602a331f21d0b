// The size of the game's screen in pixels, which cameras project onto and canvases scale to.
// Headless runs keep 1920x1080; the window front end sets the real size.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {

class Screen : public Subsystem {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  // The screen of the running engine.
  static Screen& current();

  int width() const { return m_width; }
  int height() const { return m_height; }
  Vec2 size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
  float aspect() const { return static_cast<float>(m_width) / static_cast<float>(m_height); }
  // Sizes below one pixel are raised to one, so aspect and scale never divide by zero.
  void setSize(int width, int height);

 private:
  int m_width = kDefaultWidth;
  int m_height = kDefaultHeight;
};

}  // namespace platform
