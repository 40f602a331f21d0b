// The grimhold command line: its options, the data folder they name or imply, and the help
// text (options, the levels of the data folder, the controls).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
  bool headless = false;
  bool check = false;
  bool help = false;
  std::string level;                 // empty: the first level of the level list
  std::optional<long> frames;        // headless default: kDefaultHeadlessFrames
  std::optional<float> fixedDt;      // headless default: 1/60 s
  std::uint64_t seed = 0x5eed;
  std::filesystem::path inputScript;
  std::filesystem::path traceFile;
  std::filesystem::path prefsFile;
  std::filesystem::path dataDir;     // empty until resolveDataFolder: not given
  std::filesystem::path screenshot;
  std::filesystem::path checkSave;   // --check-save: print this save file and stop
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
};

inline constexpr long kDefaultHeadlessFrames = 600;

// Parses argv; on a mistake returns nullopt and sets `error`.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);
const char* usage();
// The options, the levels of `dataDir`'s level list (or why there are none) and the controls.
std::string helpText(const std::filesystem::path& dataDir);

// The data folder: `given` (--data) when there is one, else the first "data" folder holding a
// build.json next to the executable or up to two folders above it (build/asan/grimhold finds
// the checkout's data/), else ./data.
std::filesystem::path findDataFolder(const std::filesystem::path& given, const std::filesystem::path& executable);
// Sets cl.dataDir with findDataFolder for the running executable.
void resolveDataFolder(CommandLine& cl);

}  // namespace app
