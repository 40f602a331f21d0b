/*
 * Runs the game in a window in real time, or offscreen to produce a picture. runWindowed builds
 * the parts in the order they need each other: window, engine, screen size, services, frame
 * drawer, level, and last a Session that borrows them. Session::frame carries one frame from the
 * window's events through the engine step to the drawing, and both loops call it. The real-time
 * loop presents each frame; the offscreen one captures the last as a PNG. The return values are
 * exit codes, 1 for a failure.
 */
#include "app/FrontEnd.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/HeadlessRun.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/FrameDrawer.h"
#include "platform/render/gl/Picture.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/InputFeeder.h"
#include "platform/window/Window.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for the measured time before a first frame has been timed, and is the default step of
// a screenshot run.
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

// Offscreen there is no display to fill or wait for, so full screen and vsync are both off.
platform::WindowSettings windowSettings(const CommandLine& cl, bool offscreen) {
  platform::WindowSettings s;
  s.width = cl.width;
  s.height = cl.height;
  s.fullscreen = cl.fullscreen && !offscreen;
  s.vsync = !offscreen;
  s.offscreen = offscreen;
  return s;
}

// Spatial sound is heard from the main camera unless the level placed a listener itself.
void keepListenerOnMainCamera(platform::Engine& engine) {
  // Called after every step, since a step may bring in another camera or level. Without a main
  // camera it does nothing and the next frame tries again.
  platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  if (auto* audio = engine.findSystem<platform::AudioSystem>(); audio && audio->listener()) return;
  camera->object().addComponent<platform::AudioListener>();
}

// The window and what runs in it, one frame at a time.
class Session {
 public:
  // The session owns only the feeder; window, engine and drawer must outlive it.
  Session(platform::Window& window, platform::Engine& engine, platform::gl::FrameDrawer& drawer)
      : m_window(window), m_engine(engine), m_drawer(drawer), m_input(engine.system<platform::Input>()), m_feeder(m_input) {}

  // One frame of `dt` game seconds; `wallSeconds` is how long the last one really took.
  platform::gl::FrameStats frame(float dt, float wallSeconds) {
    // The order matters: events go in before the step so that game code sees this frame's input,
    // and the cursor and listener follow the step so that they reflect what it changed before the
    // frame is drawn.
    m_window.pumpEvents(m_feeder);
    m_engine.step(dt);
    if (m_input.keyDown(kFrameRateKey)) {
      auto& ui = platform::UiSystem::current();
      ui.setFrameRateShown(!ui.frameRateShown());
    }
    if (m_input.keyDown(kFullscreenKey) && !m_window.offscreen()) m_window.setFullscreen(!m_window.fullscreen());
    applyCursor();
    keepListenerOnMainCamera(m_engine);
    return m_drawer.draw(m_window.width(), m_window.height(), wallSeconds);
  }

 private:
  // The window's cursor follows what game code asked the input model for.
  void applyCursor() {
    // The lock is compared with the window's own state, but visibility with a remembered copy, so
    // the window is called only on a change.
    if (m_input.cursorLocked() != m_window.cursorLocked()) m_window.setCursorLocked(m_input.cursorLocked());
    if (m_cursorVisible != m_input.cursorVisible()) {
      m_cursorVisible = m_input.cursorVisible();
      m_window.setCursorVisible(m_cursorVisible);
    }
  }

  platform::Window& m_window;
  platform::Engine& m_engine;
  platform::gl::FrameDrawer& m_drawer;
  // Must stay declared before m_feeder, which is built from it: members are initialized in order
  // of declaration.
  platform::Input& m_input;
  platform::InputFeeder m_feeder;
  bool m_cursorVisible = true;
};

float secondsSince(Clock::time_point start) { return std::chrono::duration<float>(Clock::now() - start).count(); }

// 600 frames in 3 seconds print as 5.000 ms per frame; a run of no frames prints 0 instead of
// dividing by zero.
void printSummary(platform::Engine& engine, long frames, double wallSeconds, const platform::gl::FrameStats& last) {
  std::printf("level %s: %ld frames, %zu objects, %.3f ms per frame, %d draw calls\n",
              engine.levels().activeLevel().c_str(), frames, engine.scene().objectCount(),
              frames ? wallSeconds * 1000.0 / static_cast<double>(frames) : 0.0, last.drawCalls());
}

// Draws the frames offscreen on a fixed frame time and writes the last one to a PNG.
int runForScreenshot(const CommandLine& cl, Session& session, platform::Window& window, platform::Engine& engine) {
  const float dt = cl.fixedDt.value_or(kFirstFrameSeconds);
  // At least one frame is drawn, even with --frames 0, so that there is a picture to capture.
  const long frames = std::max(cl.frames.value_or(kDefaultHeadlessFrames), 1L);
  const Clock::time_point start = Clock::now();
  platform::gl::FrameStats stats;
  float wall = kFirstFrameSeconds;
  long ran = 0;
  while (ran < frames) {
    const Clock::time_point frameStart = Clock::now();
    // The game advances by the fixed `dt` however long drawing takes; the measured time goes only
    // to the drawer.
    stats = session.frame(dt, wall);
    ++ran;
    wall = secondsSince(frameStart);
    if (engine.quitRequested()) break;
  }
  // Captured after the loop, so a game that quits early still leaves its last drawn frame.
  const platform::gl::Picture picture = platform::gl::Picture::capture(window.width(), window.height());
  std::string error;
  if (!picture.writePng(cl.screenshot, error)) {
    std::cerr << "grimhold: " << error << "\n";
    return 1;
  }
  printSummary(engine, ran, secondsSince(start), stats);
  std::printf("picture written to %s\n", cl.screenshot.string().c_str());
  return 0;
}

// Runs in real time until the window is closed, the game quits or --frames is reached.
int runInWindow(const CommandLine& cl, Session& session, platform::Window& window, platform::Engine& engine) {
  const Clock::time_point start = Clock::now();
  platform::gl::FrameStats stats;
  float wall = kFirstFrameSeconds;
  long ran = 0;
  while (!engine.quitRequested() && (!cl.frames || ran < *cl.frames)) {
    const Clock::time_point frameStart = Clock::now();
    // Without --fixed-dt a step lasts as long as the frame before it: after one of 20 ms the game
    // advances 0.02 s. The time is taken after present, so any wait for the display is included.
    stats = session.frame(cl.fixedDt.value_or(wall), wall);
    window.present();
    ++ran;
    wall = secondsSince(frameStart);
  }
  printSummary(engine, ran, secondsSince(start), stats);
  return 0;
}

}  // namespace

int runWindowed(const CommandLine& cl) {
  const bool offscreen = !cl.screenshot.empty();
  std::string error;
  std::unique_ptr<platform::Window> window = platform::Window::open(windowSettings(cl, offscreen), error);
  if (!window) {
    std::cerr << "grimhold: " << error << "\n";
    return 1;
  }
  // A screenshot run is a headless run drawn offscreen: scripted input, no sound device.
  auto composed = platform::EngineComposition::create(engineOptions(cl, offscreen));
  platform::Engine& engine = *composed;
  engine.log().info("Drawing through " + window->description());
  // Set before the level loads, so that whatever asks for the screen size while starting gets the
  // real one.
  platform::Screen::current().setSize(window->width(), window->height());
  if (!startServices(engine)) return 1;
  // Called for its effect: the audio system then exists before the level starts, and
  // keepListenerOnMainCamera, which only looks for one, can find it.
  engine.system<platform::AudioSystem>();
  // Built inside the try block but needed after it, hence the optional. Being declared after the
  // window and the engine, it is destroyed before both.
  std::optional<platform::gl::FrameDrawer> drawer;
  try {
    drawer.emplace();
  } catch (const std::exception& e) {
    std::cerr << "grimhold: " << e.what() << "\n";
    return 1;
  }
  if (!startLevel(engine, cl)) return 1;
  Session session(*window, engine, *drawer);
  return offscreen ? runForScreenshot(cl, session, *window, engine) : runInWindow(cl, session, *window, engine);
}

}  // namespace app
