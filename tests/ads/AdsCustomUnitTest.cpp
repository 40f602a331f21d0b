/*
 * Checks that a house advert stops game time and sound while it shows, ignores its close button
 * until its time is up, and then gives both back. Time is stepped in real seconds, since the game
 * clock stands at zero meanwhile.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsCustomUnit.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestEngine.h"

using namespace platform;
using Ads::AdsCustomUnit;

namespace {

TEST(AdsCustomUnitTest, ClosesAfterItsTimeInRealSecondsWhileTheGameStandsStill) {
  struct Case {
    float timerClose;
    float secondsShown;
    bool closable;
    float fill;
  };
  // 4.9 of 5 seconds fills 0.98 and cannot be closed yet; a time of zero or less is full and
  // closable after 0.1 s.
  for (Case c :
       {Case{5, 4.9f, false, 0.98f}, Case{5, 5.1f, true, 1}, Case{0, 0.1f, true, 1}, Case{-1, 0.1f, true, 1}}) {
    SCOPED_TRACE("timerClose " + std::to_string(c.timerClose) + ", shown " + std::to_string(c.secondsShown) + " s");
    testing_support::TestEngine e;
    SceneObject& panel = e->scene().createObject("House");
    panel.setActive(false);
    auto& house = panel.addComponent<AdsCustomUnit>();
    house.timerClose = c.timerClose;
    house.fillTimer = &e->scene().createObject("Fill", &panel).addComponent<Image>();
    house.buttonClose = &e->scene().createObject("Close", &panel).addComponent<Button>();
    // Neither 0 nor 1, so closing has to restore the earlier scale and not simply normal speed.
    e->clock().setTimeScale(0.5f);
    panel.setActive(true);
    EXPECT_EQ(e->clock().timeScale(), 0.0f);
    EXPECT_TRUE(e->system<AudioSystem>().paused());
    EXPECT_FALSE(house.buttonClose->interactable);
    e.stepSeconds(c.secondsShown);
    EXPECT_NEAR(house.fillTimer->fillAmount, c.fill, 0.01f);
    house.buttonClose->click();
    EXPECT_EQ(panel.activeSelf(), !c.closable);
    if (!c.closable) continue;
    EXPECT_EQ(e->clock().timeScale(), 0.5f);
    EXPECT_FALSE(e->system<AudioSystem>().paused());
  }
}

}  // namespace
