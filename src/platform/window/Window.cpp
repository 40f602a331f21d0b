/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into calls on a sink.
 * Opening runs in a fixed order: video subsystem, context attributes, window, context, GL entry
 * points, vsync. A step that fails before vsync fills the error text, and Impl's destructor undoes
 * what was done so far. Afterwards pumpEvents drains SDL's queue through deliver, which converts
 * key codes, buttons and coordinates, and present swaps the buffers. Sizes reported to callers are
 * drawable pixels, while the sizes they ask for are window units.
 */
#include "platform/window/Window.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <string_view>

namespace platform {

namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;
constexpr int kDepthBits = 24;
constexpr const char* kOffscreenDriver = "offscreen";

// Scancodes name physical positions, so the result does not follow the keyboard layout; typed
// characters arrive separately through SDL_TEXTINPUT.
WindowKey keyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<WindowKey>(static_cast<int>(WindowKey::A) + (code - SDL_SCANCODE_A));
  // SDL places 0 after 9, so this run starts at 1 and 0 has its own case below. SDL_SCANCODE_3 is
  // 2 past SDL_SCANCODE_1 and becomes Digit1 + 2.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<WindowKey>(static_cast<int>(WindowKey::Digit1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<WindowKey>(static_cast<int>(WindowKey::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0: return WindowKey::Digit0;
    case SDL_SCANCODE_ESCAPE: return WindowKey::Escape;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return WindowKey::Enter;
    case SDL_SCANCODE_SPACE: return WindowKey::Space;
    case SDL_SCANCODE_TAB: return WindowKey::Tab;
    case SDL_SCANCODE_BACKSPACE: return WindowKey::Backspace;
    case SDL_SCANCODE_DELETE: return WindowKey::Delete;
    case SDL_SCANCODE_INSERT: return WindowKey::Insert;
    case SDL_SCANCODE_HOME: return WindowKey::Home;
    case SDL_SCANCODE_END: return WindowKey::End;
    case SDL_SCANCODE_PAGEUP: return WindowKey::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return WindowKey::PageDown;
    case SDL_SCANCODE_LEFT: return WindowKey::Left;
    case SDL_SCANCODE_RIGHT: return WindowKey::Right;
    case SDL_SCANCODE_UP: return WindowKey::Up;
    case SDL_SCANCODE_DOWN: return WindowKey::Down;
    case SDL_SCANCODE_LSHIFT: return WindowKey::LeftShift;
    case SDL_SCANCODE_RSHIFT: return WindowKey::RightShift;
    case SDL_SCANCODE_LCTRL: return WindowKey::LeftControl;
    case SDL_SCANCODE_RCTRL: return WindowKey::RightControl;
    case SDL_SCANCODE_LALT: return WindowKey::LeftAlt;
    case SDL_SCANCODE_RALT: return WindowKey::RightAlt;
    case SDL_SCANCODE_MINUS: return WindowKey::Minus;
    case SDL_SCANCODE_EQUALS: return WindowKey::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return WindowKey::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return WindowKey::RightBracket;
    case SDL_SCANCODE_SEMICOLON: return WindowKey::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return WindowKey::Apostrophe;
    case SDL_SCANCODE_COMMA: return WindowKey::Comma;
    case SDL_SCANCODE_PERIOD: return WindowKey::Period;
    case SDL_SCANCODE_SLASH: return WindowKey::Slash;
    case SDL_SCANCODE_BACKSLASH: return WindowKey::Backslash;
    case SDL_SCANCODE_GRAVE: return WindowKey::Grave;
    case SDL_SCANCODE_CAPSLOCK: return WindowKey::CapsLock;
    default: return WindowKey::Unknown;
  }
}

// Writes `out` only when it returns true; callers must not read it otherwise.
bool buttonOf(Uint8 sdlButton, WindowButton& out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: out = WindowButton::Left; return true;
    case SDL_BUTTON_MIDDLE: out = WindowButton::Middle; return true;
    case SDL_BUTTON_RIGHT: out = WindowButton::Right; return true;
    case SDL_BUTTON_X1: out = WindowButton::Back; return true;
    case SDL_BUTTON_X2: out = WindowButton::Forward; return true;
    default: return false;
  }
}

// Call it right after the failing SDL call, since a later one may replace the text SDL_GetError
// returns.
std::string sdlError(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

// `srgb`: a framebuffer that can encode linear light for the screen as it stores it.
void requestContext(bool srgb) {
  // Attributes count only for windows and contexts created afterwards, so open calls this before
  // each attempt at a window. The bit sizes are minimums: SDL may pick a format with more.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, srgb ? 1 : 0);
}

// GLEW loads the GL entry points first and then asks for GLX; with an EGL context (the
// offscreen driver, Wayland) the second part fails although GL is ready.
bool loadGl(std::string& error) {
  // Makes GLEW try to load entry points even where its extension check would not find them, as can
  // happen in a core profile.
  glewExperimental = GL_TRUE;
  GLenum result = glewInit();
  if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
    error = std::string("cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(result));
    return false;
  }
  glGetError();  // GLEW's probing may leave an error behind
  if (!GLEW_VERSION_3_3) {
    error = "OpenGL 3.3 is not available";
    return false;
  }
  return true;
}

std::string describeGl() {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString may return null, which a std::string must not be built from.
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace

// Owns the SDL window and context. `fullscreen` and `cursorLocked` hold the last state SDL
// accepted, not the last one requested.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool offscreen = false;
  bool fullscreen = false;
  bool cursorLocked = false;
  std::string description;

  ~Impl() {
    // The context goes before its window, and both go before video shuts down. Either may be null
    // when open gave up early. The SDL_QuitSubSystem call pairs with the one successful
    // SDL_InitSubSystem in open.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Scale from window coordinates (events) to drawable pixels (drawing).
  Vec2 pixelScale() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A window without a size would divide by zero; a scale of 1 is used instead.
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(dw) / static_cast<float>(w), static_cast<float>(dh) / static_cast<float>(h)};
  }

  Vec2 drawableSize() const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {static_cast<float>(dw), static_cast<float>(dh)};
  }

  void deliver(const SDL_Event& e, WindowEventSink& sink) const;
};

void Window::Impl::deliver(const SDL_Event& e, WindowEventSink& sink) const {
  // SDL counts from the top-left in window units; the engine from the bottom-left in pixels.
  const Vec2 scale = pixelScale();
  const Vec2 size = drawableSize();
  // In an 800x600 window with a 1600x1200 drawable the scale is 2, so point (10, 20) becomes (20,
  // 1160). Motion has no origin to shift, so it is only scaled and its vertical sign flipped.
  auto point = [&](float x, float y) { return Vec2{x * scale.x, size.y - y * scale.y}; };
  auto motion = [&](float dx, float dy) { return Vec2{dx * scale.x, -dy * scale.y}; };
  switch (e.type) {
    case SDL_QUIT:
      sink.closeRequested();
      break;
    case SDL_KEYDOWN:
      sink.keyDown(keyOf(e.key.keysym.scancode), e.key.repeat != 0);
      break;
    case SDL_KEYUP:
      sink.keyUp(keyOf(e.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      sink.textEntered(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      // Touches are fed to the touch input; the mouse copies SDL makes of them are dropped.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      sink.mouseMoved(point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                      motion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      WindowButton button;
      if (e.button.which == SDL_TOUCH_MOUSEID || !buttonOf(e.button.button, button)) break;
      sink.mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                       point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      sink.mouseWheel({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are fractions of the window.
      FingerPhase phase = e.type == SDL_FINGERDOWN ? FingerPhase::Began
                         : e.type == SDL_FINGERUP ? FingerPhase::Ended
                                                  : FingerPhase::Moved;
      // The fractions multiply the drawable size directly, with no pixel scale: (0.25, 0.25) of
      // 1600x1200 becomes (400, 900).
      sink.touch(phase, static_cast<std::int64_t>(e.tfinger.fingerId),
                 {e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y}, {e.tfinger.dx * size.x, -e.tfinger.dy * size.y});
      break;
    }
    case SDL_WINDOWEVENT:
      // SIZE_CHANGED also follows sizes set by the program, so a call to resize can reach the sink
      // here too. The size sent is the one read above at delivery, not the one stored in the
      // event.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        sink.resized(static_cast<int>(size.x), static_cast<int>(size.y));
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        sink.focusChanged(true);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        sink.focusChanged(false);
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        // SDL usually adds SDL_QUIT when the last window closes, so one close can reach the sink
        // twice and it must accept that.
        sink.closeRequested();
      }
      break;
    default:
      break;
  }
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
  if (settings.width <= 0 || settings.height <= 0) {
    error = "window size must be positive, not " + std::to_string(settings.width) + "x" +
            std::to_string(settings.height);
    return nullptr;
  }
  // Over SDL_VIDEODRIVER too: a screenshot run must not open a window on someone's desktop.
  if (settings.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = sdlError("cannot start SDL video");
    return nullptr;
  }
  // Made only after SDL_InitSubSystem succeeded, because its destructor gives that start back on
  // every early return below.
  auto impl = std::make_unique<Impl>();
  impl->offscreen = settings.offscreen;
  // The hint has no effect if video was already running under another driver, so the driver in use
  // is checked.
  if (settings.offscreen && std::string_view(SDL_GetCurrentVideoDriver()) != kOffscreenDriver) {
    error = std::string("offscreen drawing needs SDL's offscreen driver, but video already runs on ") +
            SDL_GetCurrentVideoDriver();
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (settings.offscreen) flags |= SDL_WINDOW_HIDDEN;
  auto create = [&] {
    return SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                            settings.height, flags);
  };
  // Without an sRGB framebuffer the drawing encodes in its shaders instead.
  requestContext(true);
  // The framebuffer format is settled when the window is created, so dropping the sRGB request
  // takes a second window attempt, not just a second context.
  impl->window = create();
  if (!impl->window) {
    requestContext(false);
    impl->window = create();
  }
  if (!impl->window) {
    error = sdlError("cannot open the window");
    return nullptr;
  }
  impl->fullscreen = settings.fullscreen;
  // Also makes the context current, which loadGl and setVsync rely on.
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = sdlError("cannot create an OpenGL 3.3 core context");
    return nullptr;
  }
  if (!loadGl(error)) return nullptr;
  impl->description = std::string("SDL video driver ") + SDL_GetCurrentVideoDriver() + ", OpenGL " + describeGl();
  std::unique_ptr<Window> window(new Window(std::move(impl)));
  // The result is not checked: a window without the requested vsync still opens.
  window->setVsync(settings.vsync);
  return window;
}

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here, where Impl is complete, as deleting it through a unique_ptr requires.
Window::~Window() = default;

void Window::pumpEvents(WindowEventSink& sink) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) m_impl->deliver(e, sink);
}

void Window::present() { SDL_GL_SwapWindow(m_impl->window); }

// Counts drawable pixels: on a display with scale 2, a window 800 units wide reports 1600.
int Window::width() const { return static_cast<int>(m_impl->drawableSize().x); }
int Window::height() const { return static_cast<int>(m_impl->drawableSize().y); }

// Takes window units, unlike width and height; sizes that are not positive are ignored.
void Window::resize(int width, int height) {
  if (width > 0 && height > 0) SDL_SetWindowSize(m_impl->window, width, height);
}

// Takes the desktop's resolution rather than switching the display mode. A refusal leaves the
// recorded state alone.
bool Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(m_impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  m_impl->fullscreen = fullscreen;
  return true;
}

bool Window::fullscreen() const { return m_impl->fullscreen; }

// True when SDL accepted an interval: 0 swaps at once, -1 is adaptive, 1 waits for the refresh. A
// driver that refuses -1 is asked for 1.
bool Window::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive vsync first, for fewer stalls when a frame runs late.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// Relative mode hides the cursor and keeps reporting motion where the cursor would have stopped at
// an edge, so a view turned by the mouse can keep turning.
bool Window::setCursorLocked(bool locked) {
  if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) return false;
  m_impl->cursorLocked = locked;
  return true;
}

bool Window::cursorLocked() const { return m_impl->cursorLocked; }
void Window::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
bool Window::offscreen() const { return m_impl->offscreen; }
const std::string& Window::description() const { return m_impl->description; }

}  // namespace platform
