/*
 * Checks how advert SDK reports travel to the game's handlers: they are held back when the SDK
 * raises them and delivered by the next engine step. A scripted SDK put into the test engine plays
 * the network's part, even from a second thread, and a recorder subscribed to the service notes
 * what arrives and on which thread. The recorder has to subscribe before the step that delivers,
 * or it misses the report. One test keeps the SDK the engine comes with, to pin down how the game
 * behaves without adverts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdvertService.h"
#include "support/ScriptedAdvertSdk.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::ScriptedAdvertSdk;
using testing_support::TestEngine;

namespace {

using Kind = AdUnitKind;

// Records each report with the thread it was raised on.
struct Recorder {
  // Grows in step with threads: entry i of one belongs to entry i of the other.
  std::vector<std::string> reports;
  std::vector<std::thread::id> threads;

  void note(const std::string& what) {
    reports.push_back(what);
    threads.push_back(std::this_thread::get_id());
  }
  // The handlers keep a pointer to this recorder, so it must stay alive and in place for as long
  // as a step can still deliver reports.
  void listenTo(AdvertService& adverts) {
    adverts.initialized.subscribe([this] { note("initialized"); });
    adverts.callbacks(Kind::Interstitial).loadFailed.subscribe([this](Kind) { note("interstitial load failed"); });
    adverts.callbacks(Kind::Interstitial).displayFailed.subscribe([this](Kind) {
      note("interstitial display failed");
    });
    adverts.callbacks(Kind::Rewarded).loaded.subscribe([this](Kind) { note("rewarded loaded"); });
    adverts.callbacks(Kind::Rewarded).loadFailed.subscribe([this](Kind) { note("rewarded load failed"); });
    adverts.callbacks(Kind::Rewarded).rewardReceived.subscribe([this](Kind, AdReward r) {
      note("reward " + std::to_string(r.amount) + " " + r.label);
    });
  }
};

TEST(AdvertServiceTest, ReportsFromAnotherThreadWaitForTheFrameAndArriveInOrderOnTheMainThread) {
  TestEngine t;
  ScriptedAdvertSdk& sdk = ScriptedAdvertSdk::install(t.engine());
  Recorder recorder;
  recorder.listenTo(t->adverts());
  std::thread sdkThread([&] {
    sdk.finishInitialize();
    sdk.finishLoad(Kind::Rewarded, true);
    sdk.sendReward({"gems", 3});
  });
  // Joining first means that the three reports have been handed over before the check, and that
  // nothing else touches the recorder while it is read.
  sdkThread.join();
  EXPECT_TRUE(recorder.reports.empty()) << "raised outside the frame";
  t.step();
  EXPECT_EQ(recorder.reports, (std::vector<std::string>{"initialized", "rewarded loaded", "reward 3 gems"}));
  for (auto id : recorder.threads) EXPECT_EQ(id, std::this_thread::get_id());
  // A second step with nothing new from the SDK shows that delivery empties the queue.
  t.step();
  EXPECT_EQ(recorder.reports.size(), 3u) << "a report is delivered once";
}

TEST(AdvertServiceTest, OfflineSdkStartsWithoutAKeyAndNeverHasAnAdvertReady) {
  TestEngine t;  // the composition's own SDK
  Recorder recorder;
  AdvertService& adverts = t->adverts();
  recorder.listenTo(adverts);
  adverts.initialize();
  adverts.load(Kind::Interstitial);
  adverts.load(Kind::Rewarded);
  // Shown although the load failed: the game gets a display failure to go on from rather than
  // silence. The expected list follows the order of the calls above.
  adverts.show(Kind::Interstitial);
  t.step();
  EXPECT_EQ(recorder.reports, (std::vector<std::string>{"initialized", "interstitial load failed",
                                                        "rewarded load failed", "interstitial display failed"}));
  EXPECT_FALSE(adverts.isReady(Kind::Interstitial));
  EXPECT_FALSE(adverts.isReady(Kind::Rewarded));
}

TEST(AdvertServiceTest, AFailingHandlerIsLoggedAndTheOtherReportsStillArrive) {
  TestEngine t;
  ScriptedAdvertSdk& sdk = ScriptedAdvertSdk::install(t.engine());
  Recorder recorder;
  // Subscribed ahead of the recorder on purpose. The exception ends the delivery of this one
  // report, so the recorder's own "initialized" is absent from the expected list, yet the next
  // report still arrives.
  t->adverts().initialized.subscribe([] { throw std::runtime_error("handler broke"); });
  recorder.listenTo(t->adverts());
  sdk.finishInitialize();
  sdk.finishLoad(Kind::Rewarded, false);
  t.step();
  EXPECT_TRUE(t->log().contains("Advert callback failed: handler broke"));
  EXPECT_EQ(recorder.reports, (std::vector<std::string>{"rewarded load failed"}));
}

}  // namespace
