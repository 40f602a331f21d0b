/*
 * Opens web links, names the user's language and works out the default folders from environment
 * variables. The constructor picks the opener: one that only logs in a headless run, the system
 * browser otherwise. openUrl checks a link before it calls the opener, so one put in by
 * setUrlOpener also gets only links that passed isWebLink.
 */
#include "platform/data/AppServices.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Engine.h"

extern char** environ;

namespace platform {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset, so the fallback applies to both.
static std::string envOr(const char* name, const std::string& fallback = {}) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

static fs::path homeFolder() { return envOr("HOME", "."); }

static bool launchBrowser(const std::string& url) {
  // Argument vector, no shell: the link cannot become a command.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Success means only that a process was started, not that a browser showed the link.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap it without blocking the frame
  return true;
}

AppServices::AppServices(Engine& engine, fs::path persistentDataPath)
    : m_engine(engine), m_persistentDataPath(std::move(persistentDataPath)) {
  if (engine.headless()) {
    // Holds the engine by reference, as m_engine does, so the engine must outlive this object.
    // Returning true lets callers go on as if the link had opened.
    m_opener = [&engine](const std::string& url) {
      engine.log().info("Link not opened in a headless run: " + url);
      return true;
    };
  } else {
    m_opener = launchBrowser;
  }
}

bool AppServices::isWebLink(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    std::string p(prefix);
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return false;
  return startsWith("http://") || startsWith("https://");
}

bool AppServices::openUrl(const std::string& url) {
  if (!isWebLink(url)) {
    m_engine.log().error("Refused to open \"" + url + "\": only http and https links are opened");
    return false;
  }
  return m_opener(url);
}

void AppServices::quit() { m_engine.requestQuit(); }

std::string AppServices::version() { return GRIMHOLD_VERSION; }

std::string AppServices::systemLanguage() {
  // The inner calls are fallbacks, so LC_ALL wins over LC_MESSAGES, and that over LANG.
  // "pt_BR.UTF-8" is cut at the "_" to "pt" and gives "Portuguese"; "C" becomes "c", which is not
  // listed, and gives "Unknown".
  std::string locale = envOr("LC_ALL", envOr("LC_MESSAGES", envOr("LANG")));
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, std::string> names = {
      {"ru", "Russian"}, {"en", "English"}, {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"de", "German"},
      {"fr", "French"},  {"es", "Spanish"}, {"it", "Italian"},   {"pt", "Portuguese"}, {"pl", "Polish"},
      {"tr", "Turkish"}, {"zh", "Chinese"}, {"ja", "Japanese"},  {"ko", "Korean"}};
  auto it = names.find(code);
  return it == names.end() ? "Unknown" : it->second;
}

fs::path AppServices::defaultPreferencesFile() {
  if (auto p = envOr("GRIMHOLD_PREFS"); !p.empty()) return p;
  fs::path config = envOr("XDG_CONFIG_HOME", (homeFolder() / ".config").string());
  return config / "grimhold" / "preferences.json";
}

fs::path AppServices::defaultPersistentDataPath() {
  // Taken as the folder itself, with no "grimhold" added, unlike XDG_DATA_HOME below.
  if (auto p = envOr("GRIMHOLD_DATA_HOME"); !p.empty()) return p;
  fs::path data = envOr("XDG_DATA_HOME", (homeFolder() / ".local" / "share").string());
  return data / "grimhold";
}

}  // namespace platform
