// What the puzzle tests share: a headless engine with the player's touch-input provider and
// head, ten digit pictures, places in the level that show them, and a screen object with a
// text field, pressed and typed as a player would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/kit/InputProvider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "player/PlayerHead.h"
#include "puzzles/DigitCode.h"
#include "support/TestEngine.h"

namespace puzzle_test {

using namespace platform;

class PuzzleFixture {
 public:
  testing_support::TestEngine t;
  Input& in = Input::current();
  SceneObject& player = [&]() -> SceneObject& {
    SceneObject& p = t->scene().createObject("Player");
    p.addComponent<InputProvider>();
    p.addComponent<PlayerHead>();
    return p;
  }();
  InputProvider& provider = *player.getComponent<InputProvider>();
  PlayerHead& head = *player.getComponent<PlayerHead>();
  SceneObject& canvas = [&]() -> SceneObject& {
    SceneObject& c = t->scene().createObject("Canvas");
    c.addComponent<Canvas>();
    return c;
  }();
  SceneObject& touchControls = t->scene().createObject("Touch Controls", &canvas);

  // Picture k shows digit k.
  std::vector<std::shared_ptr<Sprite>> pictures = [] {
    std::vector<std::shared_ptr<Sprite>> all;
    for (int d = 0; d < 10; ++d)
      all.push_back(
          std::make_shared<Sprite>("Sprites/Digits/" + std::to_string(d), 1, 1, std::vector<std::uint8_t>(4)));
    return all;
  }();

  std::vector<ForNum> numbers() const {
    std::vector<ForNum> all;
    for (int d = 0; d < 10; ++d) all.push_back({pictures[d], d});
    return all;
  }

  // A place in the level with a picture renderer.
  SpriteRenderer& place(const std::string& name) {
    return t->scene().createObject(name).addComponent<SpriteRenderer>();
  }
  // The digit a renderer shows, as a player reads it; -1 for none.
  int digitOn(const SpriteRenderer& r) const {
    for (int d = 0; d < 10; ++d)
      if (r.sprite == pictures[d]) return d;
    return -1;
  }
  std::string readCode(const std::vector<SpriteRenderer*>& places) const {
    std::string code;
    for (auto* r : places) code += digitOn(*r) < 0 ? "?" : std::to_string(digitOn(*r));
    return code;
  }

  // An inactive screen object under the canvas with a text field, ready for a puzzle component.
  SceneObject& screenObject(const std::string& name) {
    SceneObject& s = t->scene().createObject(name, &canvas);
    s.setActive(false);
    t->scene().createObject("Field", &s).addComponent<InputField>().digitsOnly = true;
    return s;
  }
  static InputField& fieldOf(SceneObject& screen) {
    return *screen.transform().child(0)->object().getComponent<InputField>();
  }

  void tapKey(Key k) {
    in.feedKey(k, true);
    t.step();
    in.feedKey(k, false);
    t.step();
  }
  void type(const std::string& text) {
    in.feedText(text);
    t.step();
  }
  float now() { return static_cast<float>(t->clock().time()); }
  PreferenceStore& prefs() { return t->preferences(); }
};

}  // namespace puzzle_test
