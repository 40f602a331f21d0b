// The advert SDK's key and unit identifiers: settings of the installation, kept out of the code
// and the level data. They live in a small text file of `name = value` lines:
//   sdkKey = <86 letters, digits and underscores>
//   interstitialAdUnitId = <16 hexadecimal digits>
//   rewardedAdUnitId = <16 hexadecimal digits>
// found at $GRIMHOLD_ADS_SETTINGS, else "adverts.cfg" beside the preference file. Blank lines
// and lines starting with '#' are ignored. No file, or a value left out, is no mistake (the
// offline SDK needs none); a malformed value is reported by file and line and left empty.
// The key is never written to the log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
class Log;
}

namespace Ads {

struct AdsSettings {
  std::string sdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;

  static std::filesystem::path defaultFile();
  static AdsSettings read(const std::filesystem::path& file, platform::Log& log);
  static bool isSdkKey(std::string_view text);
  static bool isUnitId(std::string_view text);
};

}  // namespace Ads
