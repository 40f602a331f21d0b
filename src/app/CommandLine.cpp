#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace app {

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
         "  --data DIR            game data folder (default: data)\n"
         "  --screenshot FILE     draw offscreen and write a PNG after the last frame\n"
         "  --fullscreen, --width W, --height H   window settings\n"
         "  --check               validate every level, template and asset under the data folder\n";
}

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
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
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
    else if (arg == "--input") { const char* v = value(); if (!v) return std::nullopt; cl.inputScript = v; }
    else if (arg == "--trace") { const char* v = value(); if (!v) return std::nullopt; cl.traceFile = v; }
    else if (arg == "--prefs") { const char* v = value(); if (!v) return std::nullopt; cl.prefsFile = v; }
    else if (arg == "--data") { const char* v = value(); if (!v) return std::nullopt; cl.dataDir = v; }
    else if (arg == "--screenshot") { const char* v = value(); if (!v) return std::nullopt; cl.screenshot = v; }
    else if (arg == "--frames") {
      long n = 0;
      if (!number(n)) return std::nullopt;
      if (n < 0) { error = "--frames must not be negative"; return std::nullopt; }
      cl.frames = n;
    } else if (arg == "--fixed-dt") {
      float dt = 0;
      if (!number(dt)) return std::nullopt;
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
