/*
 * Drives an AdsManager against a scripted advert SDK: a test decides when starting, loading or
 * showing ends, then steps the engine so that the manager can act on the report. The cases cover
 * retry delays, the interval between interstitials, house adverts as a fallback, who is paid a
 * reward, and what becomes of a second manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsCustomUnit.h"
#include "ads/AdsGetReward.h"
#include "ads/AdsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AppServices.h"
#include "support/ScriptedAdvertSdk.h"
#include "support/TestEngine.h"

using namespace platform;
using Ads::AdsCustomUnit;
using Ads::AdsGetReward;
using Ads::AdsManager;
using testing_support::ScriptedAdvertSdk;

namespace {

using Kind = AdUnitKind;

class AdsManagerTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  // Members are built in this order, so the scripted SDK is already installed in the engine when
  // the manager is added.
  ScriptedAdvertSdk& sdk = ScriptedAdvertSdk::install(t.engine());
  SceneObject& adsObject = t->scene().createObject("Ads");
  AdsManager& manager = adsObject.addComponent<AdsManager>();

  // The level starts, the manager waits one frame and starts the SDK, which reports back.
  void startSdk() {
    t.step(2);
    sdk.finishInitialize();
    t.step();
  }
  // The SDK up, with a rewarded advert loaded.
  void startWithRewardedReady() {
    startSdk();
    sdk.finishLoad(Kind::Rewarded, true);
    t.step();
  }

  // A skip button's reward relay, counting in `rewards` what it is paid.
  AdsGetReward& rewardRelay(const std::string& name, int& rewards) {
    auto& relay = t->scene().createObject(name).addComponent<AdsGetReward>();
    // The counter is captured by reference, so it must live for as long as a reward can still
    // arrive.
    relay.onReward.addListener([&rewards](const HookArg&) { ++rewards; });
    return relay;
  }

  // A hidden house advert under the manager, as the level template builds it.
  AdsCustomUnit& addHouseAdvert(const std::string& name) {
    SceneObject& panel = t->scene().createObject(name, &adsObject);
    // Switched off before the unit is added, because a unit that becomes active stops game time,
    // and its images and buttons are not wired yet.
    panel.setActive(false);
    auto& unit = panel.addComponent<AdsCustomUnit>();
    unit.adsImage = &t->scene().createObject("Picture", &panel).addComponent<Image>();
    unit.fillTimer = &t->scene().createObject("Fill", &panel).addComponent<Image>();
    unit.buttonInstall = &t->scene().createObject("Install", &panel).addComponent<Button>();
    unit.buttonClose = &t->scene().createObject("Close", &panel).addComponent<Button>();
    unit.playMarketUrl = "https://store.example/" + name;
    manager.adsCustomUnits.push_back(&unit);
    return unit;
  }

  // Gives the manager's own counter for that kind of advert, so one test body can check both
  // kinds.
  int& retries(Kind kind) {
    return kind == Kind::Interstitial ? manager.interstitialRetryAttempt : manager.rewardedRetryAttempt;
  }
};

TEST_F(AdsManagerTest, StartsTheSdkOneFrameAfterTheLevelAndLoadsBothUnitsOnceItIsUp) {
  // The first frame must pass without a start; the second one brings it.
  t.step();
  EXPECT_FALSE(sdk.initializeAsked);
  t.step();
  EXPECT_TRUE(sdk.initializeAsked);
  EXPECT_EQ(sdk.loads(Kind::Interstitial), 0) << "nothing loads before the SDK is up";
  sdk.finishInitialize();
  t.step();
  EXPECT_EQ(sdk.loads(Kind::Interstitial), 1);
  EXPECT_EQ(sdk.loads(Kind::Rewarded), 1);
  EXPECT_TRUE(adsObject.persistent());
  EXPECT_EQ(AdsManager::Instance(), &manager);
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterADoublingDelayUpTo64SecondsAndASuccessStartsOver) {
  startSdk();
  for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
    SCOPED_TRACE(kind == Kind::Interstitial ? "interstitial" : "rewarded");
    // Fails the load under way and looks just before and just after the delay. For 8 s, nothing
    // may be asked at 7.9 s and exactly one more load at 8.1 s.
    auto failAndExpectRetryAfter = [&](float seconds) {
      const int asked = sdk.loads(kind);
      sdk.finishLoad(kind, false);
      t.step();
      t.stepSeconds(seconds - 0.1f);
      EXPECT_EQ(sdk.loads(kind), asked) << "retried before " << seconds << " s";
      t.stepSeconds(0.2f);
      EXPECT_EQ(sdk.loads(kind), asked + 1) << "no retry after " << seconds << " s";
    };
    // Failure n waits 2 to the power n seconds: the sixth reaches 64, and the seventh waits 64
    // again. Only the delay is capped; the counter goes on to 7.
    for (float seconds : {2, 4, 8, 16, 32, 64, 64}) failAndExpectRetryAfter(seconds);
    EXPECT_EQ(retries(kind), 7);
    sdk.finishLoad(kind, true);
    t.step();
    EXPECT_EQ(retries(kind), 0);
    // With the counter back at 0, the next failure waits 2 s again and not 64.
    failAndExpectRetryAfter(2);
  }
}

TEST_F(AdsManagerTest, ReloadsAfterAFailedShowAndAfterAClosedRewardedAdvertOnly) {
  startSdk();
  struct Case {
    const char* what;
    Kind kind;
    void (*script)(ScriptedAdvertSdk&, Kind);
    int reloads;
  };
  auto failShow = [](ScriptedAdvertSdk& s, Kind k) { s.failShow(k); };
  auto showAndClose = [](ScriptedAdvertSdk& s, Kind k) { s.finishShow(k); };
  // The reports are sent without the manager having asked for a show, since only its reaction
  // matters here. A closed interstitial is the one case that expects no new load.
  const Case cases[] = {
      {"interstitial display failed", Kind::Interstitial, failShow, 1},
      {"rewarded display failed", Kind::Rewarded, failShow, 1},
      {"rewarded shown and closed", Kind::Rewarded, showAndClose, 1},
      {"interstitial shown and closed", Kind::Interstitial, showAndClose, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Load counts add up over the cases, so each case compares with the count at its own start.
    const int asked = sdk.loads(c.kind);
    c.script(sdk, c.kind);
    t.step();
    EXPECT_EQ(sdk.loads(c.kind), asked + c.reloads);
  }
}

TEST_F(AdsManagerTest, InterstitialsComeAtMostOncePerIntervalOfRealTime) {
  startSdk();
  sdk.finishLoad(Kind::Interstitial, true);
  t.step();
  struct Request {
    float secondsAfterFirst;
    int shownSoFar;
  };
  const float start = static_cast<float>(t->clock().realTime());
  // The request at 30 s is too early and the one at 61 s shows. The one at 100 s is refused
  // because it comes only 39 s after the second show: the interval runs from the latest advert,
  // not the first.
  for (Request r : {Request{0, 1}, Request{30, 1}, Request{61, 2}, Request{100, 2}}) {
    // Steps only what is left until the wanted moment, so frame rounding does not add up from one
    // request to the next.
    t.stepSeconds(start + r.secondsAfterFirst - static_cast<float>(t->clock().realTime()));
    manager.ShowInterstitial();
    EXPECT_EQ(sdk.shows(Kind::Interstitial), r.shownSoFar) << "request at " << r.secondsAfterFirst << " s";
  }
}

TEST_F(AdsManagerTest, WithoutAReadyInterstitialAHouseAdvertShowsAndTheIntervalStartsAllTheSame) {
  AdsCustomUnit& house = addHouseAdvert("Cellar");
  startSdk();
  manager.ShowInterstitial();
  EXPECT_EQ(sdk.shows(Kind::Interstitial), 0);
  EXPECT_TRUE(house.object().activeSelf());
  EXPECT_EQ(t->clock().timeScale(), 0.0f);
  // Closed first, so that an advert found open after the second request could only have come from
  // that request.
  house.CloseAd();
  t.stepSeconds(30);
  manager.ShowInterstitial();
  EXPECT_FALSE(house.object().activeSelf()) << "second request inside the interval";
}

TEST_F(AdsManagerTest, NoHouseAdvertsOrOnlyDestroyedOnesShowNothing) {
  startSdk();
  manager.ShowInterstitial();  // an empty list
  AdsCustomUnit& gone = addHouseAdvert("Gone");
  // The manager's list keeps its entry for the destroyed unit, and showing has to pass over it.
  t->scene().destroy(gone.object());
  t.step();
  // Called directly, so that the interval between interstitials plays no part.
  manager.ShowCustomUnit();
  EXPECT_EQ(t->clock().timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, AHouseAdvertReplacedByAnotherStillGivesTheGameItsTimeScaleBack) {
  AdsCustomUnit& first = addHouseAdvert("First");
  AdsCustomUnit& second = addHouseAdvert("Second");
  t.step();
  // The second advert opens while the scale is already 0. If that 0 were remembered as the value
  // to restore, closing would leave the game frozen; 0.75 also tells a true restore from a reset
  // to 1.
  t->clock().setTimeScale(0.75f);
  for (int showing = 0; showing < 4; ++showing) manager.ShowCustomUnit();
  // Either unit may be the one left open after four showings, so the test looks instead of
  // assuming an order.
  AdsCustomUnit& shown = first.object().activeSelf() ? first : second;
  EXPECT_FALSE(first.object().activeSelf() && second.object().activeSelf());
  EXPECT_EQ(t->clock().timeScale(), 0.0f);
  shown.CloseAd();
  EXPECT_EQ(t->clock().timeScale(), 0.75f);
}

TEST_F(AdsManagerTest, HouseAdvertPicturesTurnOnRealTimeAndInstallOpensTheStorePage) {
  AdsCustomUnit& house = addHouseAdvert("Cellar");
  // One pixel of four bytes will do, since only the asset path is compared.
  auto picture = [](const char* path) { return std::make_shared<Sprite>(path, 1, 1, std::vector<std::uint8_t>(4)); };
  house.adsSprites = {picture("A"), picture("B"), picture("C")};
  house.changeInterval = 3;
  std::vector<std::string> opened;
  t->app().setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  t.step();
  manager.ShowCustomUnit();
  std::vector<std::string> shown;
  // Notes the picture first and then lets 3 s pass, giving the pictures at 0, 3, 6 and 9 s.
  // Showing the advert already moves on from A to B, so the list starts with B and wraps round
  // after C.
  for (int i = 0; i < 4; ++i) {
    shown.push_back(house.adsImage->sprite->assetPath());
    t.stepSeconds(3);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A", "B"}));
  house.buttonInstall->click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/Cellar"}));
}

TEST_F(AdsManagerTest, RewardRunsTheRequestersHookOnceTheAdvertWasWatched) {
  int rewards = 0;
  auto& relay = rewardRelay("SkipButton", rewards);
  startWithRewardedReady();
  relay.RequestReward();
  EXPECT_EQ(sdk.shows(Kind::Rewarded), 1);
  EXPECT_EQ(rewards, 0) << "paid before the advert ran";
  // The log puts the amount before the name, so this reward reads "1 skip".
  sdk.finishShow(Kind::Rewarded, {"skip", 1});
  t.step();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(t->log().contains("Rewarded user: 1 skip"));
}

TEST_F(AdsManagerTest, RewardRequestWhileNothingIsLoadedNeverCallsAHook) {
  int earlierRewards = 0;
  int rewards = 0;
  // This relay is paid properly first, so a hook left over from its request would show up when the
  // stray report comes.
  auto& earlier = rewardRelay("SafeSkip", earlierRewards);
  auto& relay = rewardRelay("LockSkip", rewards);
  startWithRewardedReady();
  earlier.RequestReward();
  sdk.finishShow(Kind::Rewarded);
  t.step();
  ASSERT_EQ(earlierRewards, 1);
  // The only loaded advert was used up by the show above, and its replacement has not finished
  // loading.
  relay.RequestReward();
  EXPECT_TRUE(t->log().contains("Rewarded ad not ready"));
  EXPECT_EQ(sdk.shows(Kind::Rewarded), 1);
  sdk.sendReward({"skip", 1});  // a stray report: nobody watched an advert for this request
  t.step();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(earlierRewards, 1);
}

TEST_F(AdsManagerTest, RewardArrivingAfterTheRequestersLevelIsGonePaysNoOne) {
  int rewards = 0;
  auto& relay = rewardRelay("SkipButton", rewards);
  startWithRewardedReady();
  relay.RequestReward();
  // The relay goes while its advert is still running; the step lets the removal take effect before
  // the reward arrives.
  t->scene().destroy(relay.object());
  t.step();
  sdk.finishShow(Kind::Rewarded);
  t.step();
  EXPECT_EQ(rewards, 0);
  // The reward is still logged, with the scripted SDK's default of 1 coins, although no hook runs.
  EXPECT_TRUE(t->log().contains("Rewarded user: 1 coins"));
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItsOwnObjectAndTheFirstKeepsItsState) {
  addHouseAdvert("Cellar");
  startSdk();
  // The failed load raises the counter to 1, which together with the house advert marks the first
  // manager's state for the checks below.
  sdk.finishLoad(Kind::Rewarded, false);
  t.step();
  ASSERT_EQ(manager.rewardedRetryAttempt, 1);
  SceneObject& later = t->scene().createObject("Ads_Level2");
  later.addComponent<AdsManager>();
  // Gives the second manager's object frames enough to start and be removed.
  t.step(3);
  EXPECT_EQ(t->scene().find("Ads_Level2"), nullptr);
  EXPECT_EQ(AdsManager::Instance(), &manager);
  EXPECT_EQ(manager.rewardedRetryAttempt, 1);
  EXPECT_EQ(manager.adsCustomUnits.size(), 1u);
  EXPECT_FALSE(t->log().contains("More than one")) << "the copy goes without a word";
  sdk.finishLoad(Kind::Interstitial, false);
  t.step();
  EXPECT_EQ(manager.interstitialRetryAttempt, 1) << "one handler per report: the copy never subscribed";
}

TEST_F(AdsManagerTest, AnSdkThatFailsToStartIsReportedAndTheGameGoesOn) {
  // Set before the first step, because the manager asks for the start on the second one.
  sdk.failInitialize = true;
  t.step(2);
  EXPECT_TRUE(t->log().contains("[AdsManager:InitializeAdSdk] adverts are unavailable: no advert network"));
  // Added after the failed start: the manager looks at its list when an advert is wanted, not only
  // at the start.
  AdsCustomUnit& house = addHouseAdvert("Cellar");
  manager.ShowInterstitial();
  EXPECT_TRUE(house.object().activeSelf()) << "house adverts still work";
}

}  // namespace
