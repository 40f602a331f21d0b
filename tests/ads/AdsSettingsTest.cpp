/*
 * Checks how the advert settings file is read and how its values reach the SDK. A malformed line
 * costs only its own value and is reported by file and line number, while the key itself must not
 * appear in the log. The first two tests call the reader directly; the last goes through an
 * AdsManager and a scripted SDK.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsSettings.h"
#include "platform/core/Log.h"
#include "support/ScriptedAdvertSdk.h"
#include "support/TestEngine.h"

using namespace platform;
using Ads::AdsSettings;

namespace {

// Made of 3 + 40 + 10 + 30 + 3 characters, which gives the 86 a key must have, with letters of
// both cases, digits and underscores.
const std::string kKey = "Qz_" + std::string(40, 'k') + "0123456789" + std::string(30, 'M') + "_x9";
const std::string kInterstitial = "0123456789abcdef";
const std::string kRewarded = "FEDCBA9876543210";

// Looks for the run of 40 equal letters inside the key and not the whole key, so a key printed
// without its first character is noticed too.
bool logShowsTheKey(const Log& log) { return log.contains(kKey.substr(3, 40)); }

TEST(AdsSettingsTest, KeepsWellFormedValuesAndReportsMalformedOnesByLineWithoutShowingThem) {
  ASSERT_EQ(kKey.size(), 86u);
  std::string badCharacter = kKey;
  // The length stays 86, so the dash is the only reason to refuse this key.
  badCharacter[10] = '-';
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // empty: none
    AdsSettings expected;
  };
  const Case cases[] = {
      {"well formed, with a comment and blank lines",
       "# adverts\n\nsdkKey = " + kKey + "\ninterstitialAdUnitId = " + kInterstitial +
           "\r\nrewardedAdUnitId=" + kRewarded + "\n",
       "",
       {kKey, kInterstitial, kRewarded}},
      {"key one character short",
       "sdkKey = " + kKey.substr(1),
       ":1: sdkKey is not 86 letters, digits and underscores",
       {}},
      {"key with a dash", "sdkKey = " + badCharacter, ":1: sdkKey is not 86 letters", {}},
      {"unit id with a letter past f",
       "interstitialAdUnitId = 0123456789abcdeg",
       ":1: interstitialAdUnitId is not 16 hexadecimal digits",
       {}},
      {"unit id too long",
       "\n\nrewardedAdUnitId = " + kRewarded + "0",
       ":3: rewardedAdUnitId is not 16 hexadecimal",
       {}},
      {"no equals sign", "sdkKey " + kKey, ":1: expected \"name = value\"", {}},
      {"unknown name", kKey + " = " + kInterstitial, ":1: unknown advert setting", {}},
      {"one bad line among good ones",
       "rewardedAdUnitId = " + kRewarded + "\nsdkKey = short\n",
       ":2: sdkKey is not",
       {"", "", kRewarded}},
  };
  testing_support::TestEngine t;
  const auto file = t.folder() / "adverts.cfg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream is closed at the end of this statement, so the text is complete before
    // it is read; opening it again replaces the previous case's text.
    std::ofstream(file) << c.text;
    // A new log for each case, so that a message from an earlier one cannot satisfy this one.
    Log log;
    const AdsSettings read = AdsSettings::read(file, log);
    EXPECT_EQ(read.sdkKey, c.expected.sdkKey);
    EXPECT_EQ(read.interstitialAdUnitId, c.expected.interstitialAdUnitId);
    EXPECT_EQ(read.rewardedAdUnitId, c.expected.rewardedAdUnitId);
    if (c.error.empty())
      EXPECT_TRUE(log.lines().empty());
    else
      EXPECT_TRUE(log.contains(file.string() + c.error)) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_FALSE(logShowsTheKey(log));
  }
}

TEST(AdsSettingsTest, NoFileIsNoMistakeAndAFolderInItsPlaceIsReported) {
  testing_support::TestEngine t;
  Log log;
  // A missing file gives empty settings and no message, as the next check shows.
  EXPECT_TRUE(AdsSettings::read(t.folder() / "adverts.cfg", log).sdkKey.empty());
  EXPECT_TRUE(log.lines().empty());
  // A folder with the file's name exists but cannot be read as text, which does deserve a message.
  std::filesystem::create_directory(t.folder() / "adverts.cfg");
  AdsSettings::read(t.folder() / "adverts.cfg", log);
  EXPECT_TRUE(log.contains("adverts.cfg: advert settings cannot be read"));
}

TEST(AdsSettingsTest, ManagerHandsTheSettingsBesideThePreferenceFileToTheSdk) {
  testing_support::TestEngine t;
  auto& sdk = testing_support::ScriptedAdvertSdk::install(t.engine());
  // Written before the manager is added, so the file is there whenever the manager comes to read
  // it. Its third line is malformed on purpose.
  std::ofstream(t.folder() / "adverts.cfg")
      << "sdkKey = " << kKey << "\ninterstitialAdUnitId = " << kInterstitial << "\nrewardedAdUnitId = nothex\n";
  auto& manager = t->scene().createObject("Ads").addComponent<Ads::AdsManager>();
  t.step(2);
  EXPECT_TRUE(sdk.initializeAsked) << "a malformed unit id does not stop the start";
  EXPECT_EQ(sdk.key, kKey);
  // Index 0 is the interstitial unit; its good value arrives although the rewarded one was
  // refused.
  EXPECT_EQ(sdk.unitIds[0], kInterstitial);
  EXPECT_EQ(manager.interstitialAdUnitId, kInterstitial);
  EXPECT_EQ(manager.rewardedAdUnitId, "");
  EXPECT_TRUE(t->log().contains("adverts.cfg:3: rewardedAdUnitId is not 16 hexadecimal digits"));
  EXPECT_FALSE(logShowsTheKey(t->log()));
}

}  // namespace
