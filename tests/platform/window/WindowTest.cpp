/*
 * Checks how the window turns SDL events into calls on its sink, and how it opens and resizes.
 * Tests push hand-made events into SDL's queue, pump the window once and compare the lines that a
 * recording sink wrote down. The queue outlives a single pump, so leftovers from opening or
 * resizing are drained before they can mix with a later test's events. Coordinates are part of the
 * check: SDL counts y downwards from the top, the sink receives it upwards from the bottom.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/gl/OffscreenGl.h"

using namespace platform;

namespace {

// Writes down every call as a short line.
class RecordingSink : public WindowEventSink {
 public:
  // Enum values are written as their integers, so literal lines such as "press 2" depend on the
  // order of the enumerators.
  std::vector<std::string> calls;

  void keyDown(WindowKey key, bool repeat) override {
    calls.push_back("down " + std::to_string(static_cast<int>(key)) + (repeat ? " repeat" : ""));
  }
  void keyUp(WindowKey key) override { calls.push_back("up " + std::to_string(static_cast<int>(key))); }
  void textEntered(const std::string& utf8) override { calls.push_back("text " + utf8); }
  void mouseMoved(Vec2 p, Vec2 d) override { calls.push_back("move " + xy(p) + " by " + xy(d)); }
  void mouseButton(WindowButton b, bool down, Vec2 p) override {
    calls.push_back(std::string(down ? "press " : "release ") + std::to_string(static_cast<int>(b)) + " " + xy(p));
  }
  void mouseWheel(Vec2 s) override { calls.push_back("wheel " + xy(s)); }
  void touch(FingerPhase phase, std::int64_t finger, Vec2 p, Vec2 d) override {
    calls.push_back("touch " + std::to_string(static_cast<int>(phase)) + " #" + std::to_string(finger) + " " + xy(p) +
                    " by " + xy(d));
  }
  void resized(int w, int h) override { calls.push_back("resized " + std::to_string(w) + "x" + std::to_string(h)); }
  void focusChanged(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
  void closeRequested() override { calls.push_back("close"); }

 private:
  // Fractions are cut off towards zero, which keeps the lines short but means a difference of less
  // than one unit would go unnoticed.
  static std::string xy(Vec2 v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
  }
};

class WindowTest : public testing_support::OffscreenGl {
 protected:
  void SetUp() override {
    OffscreenGl::SetUp();
    window()->pumpEvents(drained);  // whatever opening the window queued
  }

  // SDL copies each event into its queue, so the local vector may go away afterwards. The sink is
  // new on every call, and the lines returned belong to this pump alone.
  std::vector<std::string> deliver(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    RecordingSink sink;
    window()->pumpEvents(sink);
    return sink.calls;
  }

  // Only the scancode is filled in and the key symbol stays zero. A translation that looked at the
  // symbol instead of the key's place would fail.
  static SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }

  // Receives the events queued by opening the window; no test reads it.
  RecordingSink drained;
};

// Must build the same text as RecordingSink::keyDown without a repeat.
std::string down(WindowKey k) { return "down " + std::to_string(static_cast<int>(k)); }

TEST_F(WindowTest, OpensOffscreenWithTheRequestedSize) {
  EXPECT_TRUE(window()->offscreen());
  EXPECT_EQ(window()->width(), kWidth);
  EXPECT_EQ(window()->height(), kHeight);
  EXPECT_NE(window()->description().find("Core"), std::string::npos) << window()->description();
}

TEST_F(WindowTest, RefusesAnEmptySize) {
  std::string error;
  // Opening must fail with a message that names the refused size, so both dimensions are looked
  // for in it.
  EXPECT_FALSE(Window::open({"x", 0, 100}, error));
  EXPECT_NE(error.find("0x100"), std::string::npos) << error;
}

TEST_F(WindowTest, KeysAreReportedByTheirPlace) {
  struct Case {
    SDL_Scancode code;
    WindowKey key;
  };
  // Keypad Enter counts as the ordinary Enter. Keypad 5 has no key of its own, yet it is still
  // reported, as Unknown, not dropped.
  const Case cases[] = {{SDL_SCANCODE_W, WindowKey::W},         {SDL_SCANCODE_A, WindowKey::A},
                        {SDL_SCANCODE_Z, WindowKey::Z},         {SDL_SCANCODE_1, WindowKey::Digit1},
                        {SDL_SCANCODE_9, WindowKey::Digit9},    {SDL_SCANCODE_0, WindowKey::Digit0},
                        {SDL_SCANCODE_F1, WindowKey::F1},       {SDL_SCANCODE_F12, WindowKey::F12},
                        {SDL_SCANCODE_ESCAPE, WindowKey::Escape}, {SDL_SCANCODE_KP_ENTER, WindowKey::Enter},
                        {SDL_SCANCODE_LSHIFT, WindowKey::LeftShift}, {SDL_SCANCODE_SPACE, WindowKey::Space},
                        {SDL_SCANCODE_GRAVE, WindowKey::Grave}, {SDL_SCANCODE_KP_5, WindowKey::Unknown}};
  for (const Case& c : cases)
    EXPECT_EQ(deliver({key(SDL_KEYDOWN, c.code)}), std::vector<std::string>{down(c.key)}) << SDL_GetScancodeName(c.code);
  EXPECT_EQ(deliver({key(SDL_KEYDOWN, SDL_SCANCODE_E, true), key(SDL_KEYUP, SDL_SCANCODE_E)}),
            (std::vector<std::string>{down(WindowKey::E) + " repeat", "up " + std::to_string(static_cast<int>(WindowKey::E))}));
}

TEST_F(WindowTest, MouseTouchTextAndCloseReachTheSink) {
  SDL_Event motion{}, press{}, wheel{}, finger{}, fingerMouse{}, text{}, quit{};
  motion.type = SDL_MOUSEMOTION;
  // The expected lines show a window 240 high: y becomes 240 - 20 = 220, and the motion of -4 (up
  // in SDL) becomes 4.
  std::tie(motion.motion.x, motion.motion.y, motion.motion.xrel, motion.motion.yrel) = std::make_tuple(10, 20, 3, -4);
  press.type = SDL_MOUSEBUTTONDOWN;
  std::tie(press.button.button, press.button.x, press.button.y) = std::make_tuple(SDL_BUTTON_RIGHT, 5, 6);
  wheel.type = SDL_MOUSEWHEEL;
  // The whole-number wheel field stays zero, so the 2 expected below can come only from the
  // precise one.
  wheel.wheel.preciseY = 2;
  finger.type = SDL_FINGERDOWN;
  // SDL gives touch positions as fractions of the window. Half of 320 is 160, and a quarter down
  // from the top of 240 is 60, which leaves 180 from the bottom.
  std::tie(finger.tfinger.fingerId, finger.tfinger.x, finger.tfinger.y) = std::make_tuple(7, 0.5f, 0.25f);
  // SDL's mouse copy of a touch is dropped: the touch itself is reported.
  fingerMouse = press;
  fingerMouse.button.which = SDL_TOUCH_MOUSEID;
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xD0\xB4", sizeof text.text.text);
  quit.type = SDL_QUIT;
  // Seven events go in and six lines come out, in the order pushed.
  EXPECT_EQ(deliver({motion, press, wheel, finger, fingerMouse, text, quit}),
            (std::vector<std::string>{"move 10,220 by 3,4", "press 2 5,234", "wheel 0,2", "touch 0 #7 160,180 by 0,0",
                                      "text \xD0\xB4", "close"}));
}

TEST_F(WindowTest, ReportsResizingInPixels) {
  window()->resize(400, 300);
  RecordingSink sink;
  window()->pumpEvents(sink);
  // Looks for the line anywhere in the list, since a resize may bring other window events with it.
  EXPECT_NE(std::find(sink.calls.begin(), sink.calls.end(), "resized 400x300"), sink.calls.end());
  EXPECT_EQ(window()->width(), 400);
  // Puts the size back and drains the events this causes, so neither is left behind by the test.
  window()->resize(kWidth, kHeight);
  window()->pumpEvents(sink);
}

}  // namespace
