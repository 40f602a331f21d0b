// The grimhold command line.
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
  std::filesystem::path dataDir = "data";
  std::filesystem::path screenshot;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
};

inline constexpr long kDefaultHeadlessFrames = 600;

// Parses argv; on a mistake returns nullopt and sets `error`.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);
const char* usage();

}  // namespace app
