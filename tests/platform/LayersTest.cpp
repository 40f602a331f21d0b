// The include rules of the engine layer, read from the sources: core stands alone, data
// builds on core only, the interface does not reach into physics, and third-party headers
// stay out of the headers game code includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests read the source tree named by this build-time macro, so they need the sources to be at
// that place when they run, not just when they are compiled.
const fs::path kPlatform = fs::path(GRIMHOLD_SOURCE_DIR) / "src" / "platform";

// One include directive and where it stands. The file path is what the exemptions are matched
// against and, with the line, what a failure prints.
struct Include {
  std::string file;  // relative to src/platform
  int line;
  std::string target;
};

// What `#include <x>` or `#include "x"` on a line names; empty for any other line.
std::string includedBy(const std::string& line) {
  // Only leading blanks may stand before the directive, so one behind a comment sign is not
  // counted. For `  #include "a/b.h"` hash is 2, open is 11 and close is 17, which leaves the 5
  // characters a/b.h.
  const auto hash = line.find_first_not_of(" \t");
  if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) return {};
  const auto open = line.find_first_of("<\"", hash + 8);
  // A missing opening sign is passed on as npos, so the one test of close below covers both signs.
  const auto close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// Walks the folder and its subfolders. A folder that does not exist makes the iterator throw, so
// renaming a layer fails the test instead of passing with an empty list.
std::vector<Include> includesUnder(const std::string& folder, bool headersOnly) {
  std::vector<Include> out;
  for (auto& entry : fs::recursive_directory_iterator(kPlatform / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && (headersOnly || ext != ".cpp"))) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n)
      if (std::string target = includedBy(text); !target.empty())
        out.push_back({fs::relative(entry.path(), kPlatform).generic_string(), n, target});
  }
  return out;
}

std::string describe(const std::vector<Include>& includes) {
  std::string text;
  for (auto& i : includes) text += "\n  " + i.file + ":" + std::to_string(i.line) + " includes " + i.target;
  return text;
}

template <class Pred>
std::vector<Include> offending(const std::vector<Include>& includes, Pred&& pred) {
  std::vector<Include> out;
  std::copy_if(includes.begin(), includes.end(), std::back_inserter(out), pred);
  return out;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(LayersTest, LowerLayersIncludeOnlyWhatIsBelowThem) {
  struct Layer {
    const char* folder;
    std::vector<std::string> below;
  };
  for (const Layer& layer : {Layer{"core", {"platform/core/"}}, Layer{"data", {"platform/core/", "platform/data/"}}}) {
    // Targets outside platform/ are left alone here, standard headers among them. A core file that
    // includes platform/data/X.h is listed, while a data file may do so.
    auto bad = offending(includesUnder(layer.folder, false), [&](const Include& i) {
      return startsWith(i.target, "platform/") &&
             std::none_of(layer.below.begin(), layer.below.end(), [&](auto& p) { return startsWith(i.target, p); });
    });
    EXPECT_TRUE(bad.empty()) << describe(bad);
  }
}

TEST(LayersTest, InterfaceReachesTheLevelOnlyThroughTheInstalledPicker) {
  auto bad = offending(includesUnder("ui", false), [](const Include& i) { return startsWith(i.target, "platform/physics/"); });
  EXPECT_TRUE(bad.empty()) << describe(bad);
}

TEST(LayersTest, NoThirdPartyHeaderInAGameFacingHeader) {
  static const std::vector<std::string> thirdParty = {"nlohmann/", "bullet/", "btBullet", "LinearMath/", "BulletCollision/",
                                                      "BulletDynamics/", "Detour", "Recast", "SDL", "GL/", "ft2build",
                                                      "freetype", "stb", "AL/", "sndfile"};
  // Gathered over all the folders, so that one failure shows every offending line.
  std::vector<Include> bad;
  for (auto& entry : fs::directory_iterator(kPlatform)) {
    const std::string folder = entry.path().filename().string();
    // Files lying directly in src/platform are skipped too, as only folders are looked into.
    if (!entry.is_directory() || folder == "window") continue;
    for (const Include& i : includesUnder(folder, true)) {
      // Entries are plain prefixes: "SDL" matches both SDL.h and SDL2/SDL.h, while "GL/" needs the
      // folder.
      const bool foreign = std::any_of(thirdParty.begin(), thirdParty.end(), [&](auto& p) { return startsWith(i.target, p); });
      if (foreign && !startsWith(i.file, "render/gl/")) bad.push_back(i);
    }
  }
  EXPECT_TRUE(bad.empty()) << describe(bad);
}

}  // namespace
