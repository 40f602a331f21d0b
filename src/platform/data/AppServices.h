// Application services: links in the system browser, quitting, the version, the system
// language and the folders where the game keeps its preferences and its save data.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class Engine;

class AppServices {
 public:
  using UrlOpener = std::function<bool(const std::string& url)>;

  AppServices(Engine& engine, std::filesystem::path persistentDataPath);

  // Opens an http or https link without a shell; anything else is refused.
  bool openUrl(const std::string& url);
  // Replaces the browser launcher (tests, headless runs).
  void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
  void quit();
  static std::string version();
  // English name of the language of the user's locale ("Russian", "English", ... or "Unknown").
  static std::string systemLanguage();
  const std::filesystem::path& persistentDataPath() const { return m_persistentDataPath; }

  // $GRIMHOLD_PREFS, else $XDG_CONFIG_HOME/grimhold/preferences.json, else ~/.config/...
  static std::filesystem::path defaultPreferencesFile();
  // $GRIMHOLD_DATA_HOME, else $XDG_DATA_HOME/grimhold, else ~/.local/share/grimhold
  static std::filesystem::path defaultPersistentDataPath();
  static bool isWebLink(const std::string& url);

 private:
  Engine& m_engine;
  std::filesystem::path m_persistentDataPath;
  UrlOpener m_opener;
};

}  // namespace platform
