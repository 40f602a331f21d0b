/*
 * Turns the program's arguments into a CommandLine, finds the data folder and builds the help
 * text. parseCommandLine only reads the arguments and touches no file. resolveDataFolder then
 * replaces dataDir by the folder findDataFolder settles on, and must run before anything uses
 * dataDir, the level list in helpText included. Mistakes in the arguments end parsing at the first
 * one, with a sentence in `error`; a level list that cannot be read only changes the help text.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/FrontEnd.h"
#include "platform/input/Key.h"

namespace app {

namespace fs = std::filesystem;

// build/asan/grimhold and build/release/grimhold sit two folders below the checkout's data/.
constexpr int kFoldersSearchedAboveExecutable = 2;
constexpr const char* kDataFolderName = "data";
constexpr const char* kLevelListName = "build.json";

const char* usage() {
  return "usage: grimhold [options]\n"
         "  --headless            run without a window or sound device\n"
         "  --level NAME          start in this level (default: the first of data/build.json)\n"
         "  --frames N            stop after N frames (headless default 600)\n"
         "  --fixed-dt S          every frame lasts S seconds (headless default 1/60)\n"
         "  --seed N              seed of the random source\n"
         "  --input FILE          scripted input (format: src/platform/input/README.md)\n"
         "  --trace FILE          write a JSON line per frame\n"
         "  --prefs FILE          preference file (else $GRIMHOLD_PREFS or the XDG config folder)\n"
         "  --data DIR            game data folder (default: the data/ next to or above the\n"
         "                        executable, else ./data)\n"
         "  --screenshot FILE     draw offscreen and write a PNG after the last frame\n"
         "  --fullscreen, --width W, --height H   window settings\n"
         "  --check               validate every level, template and asset under the data folder\n"
         "                        (reads and writes no preference or save file)\n"
         "  --check-save FILE     print what a save file holds, or where it is damaged\n";
}

// The level names of the level list, or a sentence on why there are none.
static std::string levelList(const fs::path& dataDir) {
  const fs::path file = dataDir / kLevelListName;
  std::ifstream in(file);
  if (!in) return "  none: " + file.string() + " cannot be read\n";
  // With exceptions switched off, broken JSON gives a discarded value, which is_object refuses in
  // the next test.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array())
    return "  none: " + file.string() + " is not {\"levels\": [names]} (grimhold --check says more)\n";
  std::string out;
  // The first name is marked as the default because `out` is still empty when it is added. Entries
  // that are not strings are passed over.
  for (const nlohmann::json& level : doc["levels"])
    if (level.is_string()) out += "  " + level.get<std::string>() + (out.empty() ? "  (the default)\n" : "\n");
  return out.empty() ? "  none: " + file.string() + " lists no level\n" : out;
}

// The names of the two function keys come from the constants the front end tests, so the help
// follows a change of key.
static std::string controls() {
  return std::string("controls in a window:\n"
                     "  in the menus           the mouse, a finger, or the arrow keys to choose, Enter to\n"
                     "                         press, Escape to go back\n"
                     "  W A S D or arrow keys  walk\n"
                     "  mouse                  look (Escape frees the pointer, a left click takes it again)\n"
                     "  Space                  jump\n"
                     "  Left Control           crouch, again to stand up\n"
                     "  Left Shift (held)      run\n"
                     "  1 to 6, mouse wheel    choose an inventory cell (or click it with a free pointer)\n"
                     "  ") +
         platform::keyName(kFrameRateKey) + "                     show or hide the frame rate\n  " +
         platform::keyName(kFullscreenKey) + "                    full screen or window\n";
}

std::string helpText(const fs::path& dataDir) {
  return std::string(usage()) + "levels (" + (dataDir / kLevelListName).string() + "):\n" + levelList(dataDir) +
         controls();
}

// Looks beside the executable first, then one and two folders up. For /src/build/asan/grimhold it
// tries /src/build/asan/data, /src/build/data and /src/data. A data folder counts only if it holds
// the level list, so an unrelated folder of that name is passed over. A given folder is returned
// unchecked, and so is the final fallback.
fs::path findDataFolder(const fs::path& given, const fs::path& executable) {
  if (!given.empty()) return given;
  std::error_code ec;
  fs::path folder = executable.parent_path();
  for (int up = 0; up <= kFoldersSearchedAboveExecutable && !folder.empty(); ++up, folder = folder.parent_path()) {
    const fs::path candidate = folder / kDataFolderName;
    if (fs::is_regular_file(candidate / kLevelListName, ec)) return candidate;
    // The parent of the root is the root itself, so going on would only test the same folder
    // again.
    if (folder == folder.root_path()) break;
  }
  return kDataFolderName;
}

// Linux keeps a link to the running executable at /proc/self/exe. If it cannot be read, the empty
// path skips the search and leaves ./data, unless --data named a folder.
void resolveDataFolder(CommandLine& cl) {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  cl.dataDir = findDataFolder(cl.dataDir, ec ? fs::path() : executable);
}

// Accepts the text only if the number fills it to the end: "12" passes, while "12x", " 12", "+12"
// and an empty text are refused, as is a value too large for T. std::from_chars also ignores the
// locale, so the decimal sign is a point everywhere.
template <class T>
static bool parseNumber(const char* text, T& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end;
}

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument whatever it looks like and moves `i` past it, so the loop does not
    // read it as an option: "--level --check" asks for a level called "--check". Call it once per
    // option.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    // An empty path would silently mean "none given".
    auto path = [&](fs::path& out) {
      const char* v = value();
      if (!v) return false;
      if (!*v) {
        error = arg + " needs a file or folder name, not an empty one";
        return false;
      }
      out = v;
      return true;
    };
    // The type of `out` decides what is accepted: a fraction is refused for --width but not for
    // --fixed-dt, and a minus sign is refused for the unsigned seed.
    auto number = [&](auto& out) {
      const char* v = value();
      if (!v) return false;
      if (!parseNumber(v, out)) {
        error = arg + ": \"" + v + "\" is not a valid number";
        return false;
      }
      return true;
    };
    if (arg == "--headless") cl.headless = true;
    else if (arg == "--check") cl.check = true;
    else if (arg == "--help" || arg == "-h") cl.help = true;
    else if (arg == "--fullscreen") cl.fullscreen = true;
    else if (arg == "--level") { const char* v = value(); if (!v) return std::nullopt; cl.level = v; }
    else if (arg == "--input") { if (!path(cl.inputScript)) return std::nullopt; }
    else if (arg == "--trace") { if (!path(cl.traceFile)) return std::nullopt; }
    else if (arg == "--prefs") { if (!path(cl.prefsFile)) return std::nullopt; }
    else if (arg == "--data") { if (!path(cl.dataDir)) return std::nullopt; }
    else if (arg == "--screenshot") { if (!path(cl.screenshot)) return std::nullopt; }
    else if (arg == "--check-save") { if (!path(cl.checkSave)) return std::nullopt; }
    else if (arg == "--frames") {
      long n = 0;
      if (!number(n)) return std::nullopt;
      if (n < 0) { error = "--frames must not be negative"; return std::nullopt; }
      // Zero is allowed and kept apart from "not given", which leaves the optional empty so that
      // each kind of run can apply its own default.
      cl.frames = n;
    } else if (arg == "--fixed-dt") {
      float dt = 0;
      if (!number(dt)) return std::nullopt;
      // std::from_chars reads "inf" and "nan" as numbers. NaN would slip past `dt <= 0`, since
      // comparisons with it are false, hence the separate test for a finite value.
      if (!std::isfinite(dt) || dt <= 0) { error = "--fixed-dt must be a positive number of seconds"; return std::nullopt; }
      cl.fixedDt = dt;
    } else if (arg == "--seed") {
      if (!number(cl.seed)) return std::nullopt;
    } else if (arg == "--width") {
      if (!number(cl.width)) return std::nullopt;
    } else if (arg == "--height") {
      if (!number(cl.height)) return std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace app
