/*
 * Reaches the running engine's screen and stores its size, clamping width and height separately.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace platform {

Screen& Screen::current() { return engine().system<Screen>(); }

void Screen::setSize(int width, int height) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
}

}  // namespace platform
