/*
 * Drives the slider, toggle, input field and buttons as a player would and checks both their state
 * and what they report. A level is written as JSON and loaded, so the widgets are wired to a probe
 * component by name, through the same hooks that level data uses. Taps, finger moves, keys and
 * text go in through the fixture, a frame is stepped, and the probe's lists show which values
 * arrived and in what order. Other tests set values directly from code, or need no level at all.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActiveSwitch.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "UiFixture.h"

using namespace platform;

namespace {

// Stands in for a settings screen that level data wires the widgets to.
class SettingsProbe : public Component {
 public:
  // Every call appends, so a test sees how many reports came and in which order, not just the last
  // value. An unwanted repeat shows up as an extra element.
  std::vector<float> volumes;
  std::vector<bool> subtitles;
  std::vector<std::string> codes;
  void SetVolume(float v) { volumes.push_back(v); }
  void SetSubtitles(bool on) { subtitles.push_back(on); }
  void SetCode(std::string code) { codes.push_back(std::move(code)); }
};

// The level text finds the component by "UiTest.Settings" and its methods by these strings, so
// they must match what call() and SetUp() write. Being at namespace scope, the registration is in
// place before any test loads the level.
const Registration<SettingsProbe> settingsProbeType("UiTest.Settings", [](auto& t) {
  t.operation("SetVolume", &SettingsProbe::SetVolume);
  t.operation("SetSubtitles", &SettingsProbe::SetSubtitles);
  t.operation("SetCode", &SettingsProbe::SetCode);
});

// Anchors and pivot are all zero, so x and y give the widget's bottom-left corner, and taps in the
// tests can be worked out from them. The component argument must be one complete JSON object,
// because it is pasted in after the Image.
std::string widget(const std::string& name, int x, int y, int w, int h, const std::string& component) {
  return R"({ "name": ")" + name + R"(", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
         std::to_string(w) + ", " + std::to_string(h) + R"(] },
      { "type": "Image", "color": "#FFFFFF80" }, )" + component + "] }";
}

// With "dynamic" the hook passes on the widget's own new value. The two buttons in the level carry
// a fixed "arg" instead.
std::string call(const std::string& op) {
  return R"([ { "target": "Settings", "component": "UiTest.Settings", "call": ")" + op + R"(", "dynamic": true } ])";
}

class WidgetTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  void SetUp() override {
    std::string level = R"({ "objects": [
      { "name": "Settings", "components": [ { "type": "UiTest.Settings" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas", "sortOrder": 2 } ], "children": [ )" +
                        widget("Volume", 100, 100, 400, 40,
                               R"({ "type": "Slider", "maxValue": 10, "wholeNumbers": true, "onValueChanged": )" +
                                   call("SetVolume") + " }") +
                        ", " +
                        widget("Subtitles", 100, 200, 40, 40,
                               R"({ "type": "Toggle", "isOn": true, "onValueChanged": )" + call("SetSubtitles") + " }") +
                        ", " +
                        widget("Code", 100, 300, 300, 60,
                               R"({ "type": "InputField", "characterLimit": 4, "digitsOnly": true, "onSubmit": )" +
                                   call("SetCode") + " }") +
                        ", " +
                        widget("Hide", 100, 400, 200, 60,
                               R"({ "type": "Button", "onClick": [ { "target": "Canvas/Subtitles", "component": "Toggle",
                                    "call": "SetOn", "arg": false } ] })") +
                        ", " +
                        widget("Fill", 100, 500, 200, 60,
                               R"({ "type": "Button", "onClick": [ { "target": "Canvas/Code", "component": "InputField",
                                    "call": "SetText", "arg": "98765" } ] })") +
                        "] } ] }";
    // The level file and the level list have to exist before the build list is read and the level
    // loaded. A failed assertion here makes the test framework skip the test body, so no test runs
    // with the pointers below still null.
    t.writeData("levels/Settings.json", level);
    t.writeLevelList({"Settings"});
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Settings"));
    t.step();
    settings = t->scene().find("Settings")->getComponent<SettingsProbe>();
    slider = t->scene().find("Canvas/Volume")->getComponent<Slider>();
    toggle = t->scene().find("Canvas/Subtitles")->getComponent<Toggle>();
    field = t->scene().find("Canvas/Code")->getComponent<InputField>();
  }

  // Borrowed from the loaded scene, which owns the components.
  SettingsProbe* settings = nullptr;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  InputField* field = nullptr;
};

TEST_F(WidgetTest, SliderFollowsTheFingerAndReportsEachNewValue) {
  // The slider starts at x = 100 and is 400 wide, so this point is 26% along. On a range of 0 to
  // 10 that is 2.6, which whole numbers round to 3.
  fingerDown(0, {100 + 400 * 0.26f, 120});
  EXPECT_EQ(slider->value, 3.0f);
  fingerMove(0, {100 + 400 * 0.28f, 120});  // still 3 after rounding: no report
  fingerMove(0, {900, 140});                 // beyond the end
  fingerUp(0, {900, 140});
  EXPECT_EQ(settings->volumes, (std::vector<float>{3, 10}));
  // Neither call may report: the first sets the value it already has, the second changes it
  // silently. The list stays at two entries and the value 4 of 10 reads as 0.4.
  slider->setValue(10);
  slider->setValueWithoutNotify(4);
  EXPECT_EQ(settings->volumes.size(), 2u);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST_F(WidgetTest, SliderValueIsKeptInsideItsRange) {
  struct Case {
    float minValue, maxValue;
    bool whole;
    float set, expected;
  };
  // Besides rounding and clamping, the rows cover odd ranges. Limits given in reverse (10, 0)
  // still clamp 12 to 10, a range of a single point always gives that point, and NaN leaves the
  // old value alone.
  const Case cases[] = {
      {0, 10, true, 3.4f, 3},  {0, 10, true, 3.5f, 4},  {0, 10, false, 3.5f, 3.5f}, {0, 10, false, -1, 0},
      {0, 10, false, 11, 10},  {10, 0, false, 12, 10},  {0, 10, false, NAN, 5},     {2, 2, false, 7, 2},
  };
  for (const Case& c : cases) {
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->wholeNumbers = c.whole;
    // Gives every row the same start. The 5 expected in the NaN row is this value, kept.
    slider->setValueWithoutNotify(5);
    slider->setValue(c.set);
    EXPECT_FLOAT_EQ(slider->value, c.expected) << c.set;
  }
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndReportsOnlyChanges) {
  // The level starts the toggle on, so the first tap on it turns it off and reports false.
  tap({120, 220});
  EXPECT_FALSE(toggle->isOn);
  tap({150, 420});  // the button sets it off, as it already is
  tap({120, 220});
  EXPECT_EQ(settings->subtitles, (std::vector<bool>{false, true}));
  tap({150, 420});
  EXPECT_EQ(settings->subtitles, (std::vector<bool>{false, true, false}));
}

TEST_F(WidgetTest, InputFieldTakesDigitsUpToItsLimitAndSubmitsOnEnter) {
  std::vector<std::string> changes;
  field->onValueChanged.addListener([&](const HookArg& a) { changes.push_back(a.get<std::string>()); });
  in.feedText("9");
  t.step();
  EXPECT_EQ(field->text, "");  // typing goes nowhere until the field is clicked
  tap({200, 330});
  EXPECT_TRUE(field->focused());
  // The letter is dropped first and the remaining 12345 is then cut to the limit of 4. All of it
  // arrives in one frame and counts as a single change, which is why the list at the end holds
  // "1234" once.
  in.feedText("12a345");
  t.step();
  EXPECT_EQ(field->text, "1234");
  // Press and release are fed before the same frame, and the key must still count. Two frames are
  // stepped to show that one press removes one character and does not repeat.
  in.feedKey(Key::Backspace, true);
  in.feedKey(Key::Backspace, false);
  t.step(2);
  EXPECT_EQ(field->text, "123");
  // Enter sends the text to the submit hook and gives up focus, but adds no entry to the change
  // list, as the text stays the same.
  in.feedKey(Key::Enter, true);
  t.step();
  EXPECT_EQ(settings->codes, (std::vector<std::string>{"123"}));
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(changes, (std::vector<std::string>{"1234", "123"}));
}

TEST_F(WidgetTest, LevelHookSetsTheFieldsTextWithinItsRules) {
  // Hits the Fill button, whose hook sets the text to 98765. The limit of 4 applies to hooks as
  // well as to typing.
  tap({150, 520});
  EXPECT_EQ(field->text, "9876");
}

TEST_F(WidgetTest, PressingElsewhereTakesTheKeyboardAway) {
  tap({200, 330});
  tap({1500, 900});
  EXPECT_FALSE(field->focused());
  in.feedText("5");
  t.step();
  EXPECT_EQ(field->text, "");
}

TEST_F(WidgetTest, InputFieldRulesApplyToTextSetByCode) {
  field->digitsOnly = false;
  // The limit counts characters, not bytes: the four kept here take seven bytes in UTF-8. Deletion
  // works the same way, so the second call removes a whole two-byte letter.
  field->setText("Код1234");
  EXPECT_EQ(field->text, "Код1");
  EXPECT_EQ(field->length(), 4);
  field->deleteLastCharacter();
  field->deleteLastCharacter();
  EXPECT_EQ(field->text, "Ко");
  // A limit of 0 means no limit. Control characters such as newline and tab are still dropped, so
  // just the exclamation mark is added.
  field->characterLimit = 0;
  field->type("\n\t!");
  EXPECT_EQ(field->text, "Ко!");
}

TEST_F(WidgetTest, FillAndCheckmarkShowTheValueAndASwitchShowsAPanel) {
  Image& fill = image(*t->scene().find("Canvas/Volume"), "Fill", {{100, 100}, {500, 140}});
  fill.hitTestable = false;
  fill.fillMethod = FillMethod::Horizontal;
  // The image follows the value even when it is set without a report. At 80% of the width the
  // slider reads 8 of 10, which gives a fill of 0.8.
  slider->fill = &fill;
  slider->setValueWithoutNotify(5);
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.5f);
  fingerDown(0, {100 + 400 * 0.8f, 120});
  fingerUp(0, {100 + 400 * 0.8f, 120});
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.8f);

  Image& check = image(*t->scene().find("Canvas/Subtitles"), "Check", {{110, 210}, {130, 230}});
  check.hitTestable = false;
  toggle->checkmark = &check;
  // The silent setter must update the checkmark too, since no report will come to do it.
  toggle->setOnWithoutNotify(true);
  EXPECT_TRUE(check.enabled());
  tap({120, 220});
  EXPECT_FALSE(check.enabled());

  SceneObject& panel = *t->scene().find("Canvas/Code");
  auto& switcher = panel.addComponent<ActiveSwitch>();
  switcher.toggle();
  EXPECT_FALSE(panel.activeSelf());
  switcher.setActive(true);  // it answers while its object is hidden
  EXPECT_TRUE(panel.activeSelf());
}

TEST(RichTextLabelTest, PlainTextDropsTheMarkupOnly) {
  testing_support::TestEngine t;
  auto& label = t->scene().createObject("Subtitle").addComponent<RichTextLabel>();
  // Only accepted tags are removed. "<3" and "<tag>" are ordinary text to the parser and must
  // survive.
  label.text = "<b>Alan:</b> <color=#FF0000>Run</color>, <size=40>now</size> <3 <tag>";
  EXPECT_EQ(label.plainText(), "Alan: Run, now <3 <tag>");
}

}  // namespace
