/*
 * Fills an AdsSettings from a text file, driven by a table that gives each setting its name, the
 * member it fills, the check its value must pass and the words for that check. read trims a line,
 * splits it at the first '=', looks the name up in the table and stores the value only if its
 * check accepts it. A mistake is logged and costs only its own line, so members can come back
 * empty.
 */
#include "ads/AdsSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Ads {

namespace {

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kUnitIdLength = 16;

bool isKeyCharacter(unsigned char c) { return std::isalnum(c) || c == '_'; }

// Returns a view into the text it is given, so the result lasts only as long as that text.
// Dropping '\r' lets files with Windows line ends pass the length checks. For " ab " the first
// kept index is 1 and the last 2, so 2 - 1 + 1 = 2 characters remain.
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

struct Setting {
  const char* name;
  std::string AdsSettings::*member;
  bool (*wellFormed)(std::string_view);
  const char* form;
};

const std::array<Setting, 3> kSettings = {{
    {"sdkKey", &AdsSettings::sdkKey, &AdsSettings::isSdkKey, "86 letters, digits and underscores"},
    {"interstitialAdUnitId", &AdsSettings::interstitialAdUnitId, &AdsSettings::isUnitId, "16 hexadecimal digits"},
    {"rewardedAdUnitId", &AdsSettings::rewardedAdUnitId, &AdsSettings::isUnitId, "16 hexadecimal digits"},
}};

}  // namespace

bool AdsSettings::isSdkKey(std::string_view text) {
  // The cast matters: std::isalnum is undefined for a negative char.
  return text.size() == kSdkKeyLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return isKeyCharacter(static_cast<unsigned char>(c)); });
}

bool AdsSettings::isUnitId(std::string_view text) {
  return text.size() == kUnitIdLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::filesystem::path AdsSettings::defaultFile() {
  // A variable that is set but empty counts as not set.
  if (const char* file = std::getenv("GRIMHOLD_ADS_SETTINGS"); file && *file) return file;
  return platform::engine().options().preferencesFile.parent_path() / "adverts.cfg";
}

AdsSettings AdsSettings::read(const std::filesystem::path& file, platform::Log& log) {
  AdsSettings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return settings;
  std::ifstream in(file);
  // On Linux a folder can open as a stream and fail only when read, so it is asked about
  // separately.
  if (!in || std::filesystem::is_directory(file, ec)) {
    log.error(file.string() + ": advert settings cannot be read; adverts start without them");
    return settings;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string place = file.string() + ":" + std::to_string(number) + ": ";
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
      log.error(place + "expected \"name = value\"");
      continue;
    }
    const std::string_view name = trimmed(text.substr(0, equals));
    const std::string_view value = trimmed(text.substr(equals + 1));
    const auto setting =
        std::find_if(kSettings.begin(), kSettings.end(), [&](const Setting& s) { return name == s.name; });
    if (setting == kSettings.end()) {
      // Named by position only, in case the key was pasted where a name belongs.
      log.error(place + "unknown advert setting (known: sdkKey, interstitialAdUnitId, rewardedAdUnitId)");
    } else if (!setting->wellFormed(value)) {
      // The value itself stays out of the log: it may be the key.
      log.error(place + setting->name + " is not " + setting->form + "; it is left unset");
    } else {
      // When a name is repeated, the last well-formed value wins.
      settings.*(setting->member) = std::string(value);
    }
  }
  return settings;
}

}  // namespace Ads
