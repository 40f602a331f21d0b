// The adverts sandbox as its level data wires it: the buttons, the house advert template and
// the reward hook that skips the safe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsCustomUnit.h"
#include "ads/AdsManager.h"
#include "platform/data/AppServices.h"
#include "platform/data/LevelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "support/ScriptedAdvertSdk.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

using Kind = AdUnitKind;

// Loads the adverts level and brings the scripted SDK up before each test, so that the tests can
// work through the level's own buttons. No advert is loaded at that point: a test that wants one
// reports a finished load itself.
class SandboxAdvertsLevelTest : public ::testing::Test {
 protected:
  // A failed ASSERT here also keeps the test body from running, so the tests can count on a loaded
  // level and a started SDK.
  void SetUp() override {
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Sandbox_Adverts"));
    // Covers the level's start and the frame the manager waits before it asks the SDK to start.
    t.step(3);
    ASSERT_TRUE(sdk.initializeAsked);
    sdk.finishInitialize();
    t.step();
    // Addresses are noted in the fixture, and the true tells the caller that opening worked.
    t->app().setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }

  Button& button(const char* path) {
    SceneObject* o = t->scene().find(path);
    // ASSERT needs a function returning void, so a wrong path is reported with EXPECT and its
    // name. The path must lead to an object with a Button.
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<Button>();
  }

  // Declared before the SDK reference, which is initialised from this engine.
  testing_support::TestEngine t{true};
  testing_support::ScriptedAdvertSdk& sdk = testing_support::ScriptedAdvertSdk::install(t.engine());
  std::vector<std::string> opened;
};

TEST_F(SandboxAdvertsLevelTest, InterstitialButtonShowsTheHouseAdvertWhichClosesAfterFiveSeconds) {
  ASSERT_EQ(Ads::AdsManager::Instance()->adsCustomUnits.size(), 1u);
  Ads::AdsCustomUnit& house = *Ads::AdsManager::Instance()->adsCustomUnits[0];
  button("HUD/Interstitial_Button").click();
  ASSERT_TRUE(house.object().activeInHierarchy());
  EXPECT_EQ(t->clock().timeScale(), 0.0f);
  EXPECT_NE(house.adsImage->sprite, nullptr);
  button("Ads/Canvas/House_Advert/Install").click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.com/apps/grimhold-cellar"}));
  // No time has passed since the advert opened, so this click must change nothing.
  button("Ads/Canvas/House_Advert/Close").click();
  EXPECT_TRUE(house.object().activeSelf()) << "closed before its time";
  // Just past the five seconds, counted in real time because the game clock stands at 0.
  t.stepSeconds(5.1f);
  button("Ads/Canvas/House_Advert/Close").click();
  EXPECT_FALSE(house.object().activeSelf());
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
}

TEST_F(SandboxAdvertsLevelTest, RewardedButtonSkipsTheSafeOnceTheAdvertWasWatched) {
  auto& status = *t->scene().find("HUD/Status")->getComponent<TextLabel>();
  // With nothing loaded, the click only logs; the hook must not run, so the status text stays as
  // it was.
  button("HUD/Rewarded_Button").click();
  EXPECT_TRUE(t->log().contains("Rewarded ad not ready"));
  EXPECT_EQ(status.text, "The safe is locked");
  sdk.finishLoad(Kind::Rewarded, true);
  t.step();
  button("HUD/Rewarded_Button").click();
  sdk.finishShow(Kind::Rewarded, {"skip", 1});
  t.step();
  EXPECT_EQ(status.text, "The safe was skipped for watching an advert");
}

TEST_F(SandboxAdvertsLevelTest, OnComingBackTheLevelsCopyOfTheManagerGoesAndTheFirstServesTheNewLevel) {
  // This pointer is used across two level changes, which works only because the manager's object
  // outlives its level.
  Ads::AdsManager* first = Ads::AdsManager::Instance();
  // The failed load sets the counter to 1, a mark by which the first manager's state is recognised
  // later.
  sdk.finishLoad(Kind::Rewarded, false);
  t.step();
  ASSERT_EQ(first->rewardedRetryAttempt, 1);
  // Goes through another level, so that coming back builds the adverts level, with its own
  // manager, a second time.
  ASSERT_TRUE(t->levels().load("Sandbox"));
  t.step();
  ASSERT_TRUE(t->levels().load("Sandbox_Adverts"));
  // The level's copy of the manager needs frames to start and remove itself before the counting
  // below.
  t.step(3);
  EXPECT_EQ(Ads::AdsManager::Instance(), first);
  EXPECT_EQ(t->scene().findComponents<Ads::AdsManager>(true).size(), 1u);
  EXPECT_EQ(t->scene().findComponents<Ads::AdsCustomUnit>(true).size(), 1u) << "the copy's house advert went with it";
  EXPECT_EQ(first->rewardedRetryAttempt, 1);
  // The entry can turn null when its unit is destroyed, so this shows that the surviving house
  // advert is the one the first manager refers to.
  ASSERT_NE(first->adsCustomUnits[0].get(), nullptr);
  // The new level's reward button finds the first manager.
  sdk.finishLoad(Kind::Rewarded, true);
  t.step();
  button("HUD/Rewarded_Button").click();
  sdk.finishShow(Kind::Rewarded);
  t.step();
  // Looked up afresh, since the label belongs to the newly loaded level.
  EXPECT_EQ(t->scene().find("HUD/Status")->getComponent<TextLabel>()->text, "The safe was skipped for watching an advert");
}

}  // namespace
