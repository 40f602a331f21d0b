// Receives what the window's event pump reads from the operating system: keys, text, mouse,
// touches, resizing and the close request. The input model is fed through it. Positions are
// pixels of the drawing surface from its bottom-left corner, y up, as everywhere else in
// the engine (cameras, interface, input).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/window/WindowKey.h"

namespace platform {

class WindowEventSink {
 public:
  virtual ~WindowEventSink() = default;
  // `repeat` is set for the auto-repeat of a key held down.
  virtual void keyDown(WindowKey key, bool repeat) {}
  virtual void keyUp(WindowKey key) {}
  virtual void textEntered(const std::string& utf8) {}
  // `delta` is the motion since the last event; while the cursor is locked only it changes.
  virtual void mouseMoved(Vec2 position, Vec2 delta) {}
  virtual void mouseButton(WindowButton button, bool down, Vec2 position) {}
  virtual void mouseWheel(Vec2 scroll) {}
  virtual void touch(FingerPhase phase, std::int64_t finger, Vec2 position, Vec2 delta) {}
  virtual void resized(int width, int height) {}
  virtual void focusChanged(bool focused) {}
  virtual void closeRequested() {}
};

}  // namespace platform
