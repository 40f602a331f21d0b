// The game's window: an SDL2 window with an OpenGL 3.3 core context made current, its size,
// full-screen and vsync switches, the locked cursor of mouse look, and the event pump.
// Offscreen, it draws with no display at all (SDL's offscreen video driver over EGL).
#pragma once

#include <memory>
#include <string>

#include "platform/window/WindowEventSink.h"

namespace platform {

struct WindowSettings {
  std::string title = "Grimhold";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  bool offscreen = false;  // no display needed; for screenshots, tests and benchmarks
};

class Window {
 public:
  // The window with its GL context current, or nullptr with the reason in `error`.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event to `sink`.
  void pumpEvents(WindowEventSink& sink);
  // Shows the frame drawn into the back buffer.
  void present();

  // Size of the drawing surface in pixels.
  int width() const;
  int height() const;
  void resize(int width, int height);
  bool setFullscreen(bool fullscreen);
  bool fullscreen() const;
  // False when the driver refuses the requested swap interval.
  bool setVsync(bool on);
  // Hides the cursor and reports only relative motion while locked.
  bool setCursorLocked(bool locked);
  bool cursorLocked() const;
  void setCursorVisible(bool visible);
  bool offscreen() const;
  // The video driver and the GL version and renderer, for the log.
  const std::string& description() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
