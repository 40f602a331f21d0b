/*
 * Runs a level's button hooks end to end: a level is written as JSON, loaded, and its button
 * clicked from code. The first hook sets a panel active by argument, the second toggles the
 * button's own panel off. The target of the first is inactive when the click comes, so hooks must
 * be able to reach hidden objects.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// A button that opens a hidden panel and hides its own, as a menu's confirmation does.
TEST(ActiveSwitchTest, AButtonShowsAHiddenPanelAndHidesItsOwn) {
  testing_support::TestEngine t;
  t.writeLevelList({"Menu"});
  t.writeData("levels/Menu.json", R"({"objects": [
    {"name": "Pause", "components": [{"type": "ActiveSwitch"}], "children": [
      {"name": "Quit", "components": [{"type": "Button", "onClick": [
        {"target": "Confirm", "component": "ActiveSwitch", "call": "SetActive", "arg": true},
        {"target": "Pause", "component": "ActiveSwitch", "call": "Switch"}]}]}]},
    {"name": "Confirm", "active": false, "components": [{"type": "ActiveSwitch"}]}
  ]})");
  t->levels().readBuildList();
  ASSERT_TRUE(t->levels().load("Menu"));
  SceneObject& pause = *t->scene().find("Pause");
  // The list of roots includes inactive objects and follows the order in the JSON, which puts
  // Confirm at index 1.
  const auto roots = t->scene().rootObjects();
  SceneObject& confirm = *roots.at(1);  // hidden: find() sees active objects only
  ASSERT_EQ(confirm.name, "Confirm");
  t->scene().find("Pause/Quit")->getComponent<Button>()->click();
  EXPECT_TRUE(confirm.activeSelf()) << "a hidden panel's switch is reached";
  EXPECT_FALSE(pause.activeSelf());
}

}  // namespace
