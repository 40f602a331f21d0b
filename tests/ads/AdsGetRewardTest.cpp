/*
 * Requests a reward in a scene without a manager and expects the relay to log that and return.
 */
#include <gtest/gtest.h>

#include "ads/AdsGetReward.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

TEST(AdsGetRewardTest, WithoutAManagerItReportsThatAndTheGameGoesOn) {
  testing_support::TestEngine e;
  auto& relay = e->scene().createObject("SkipButton").addComponent<Ads::AdsGetReward>();
  e.step();
  relay.RequestReward();
  EXPECT_TRUE(e->log().contains("[AdsGetReward:RequestReward] There is no AdsManager"));
}

}  // namespace
