// The settings object every level holds: applies the stored options when the level starts
// (frame-rate display, subtitles, brightness, the language of every interface text), the
// handlers the options panel calls, the classic levels' phrase lookup, and the level-flow
// shortcuts of the win, lose and pause windows. Every preference key the game uses, with its
// type and default, is in shell/PreferenceKeys.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localization/PhraseTable.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

class LocalizationUtils;
class MainMenu;

class Settings : public platform::Component, public platform::SingleInstance<Settings> {
 public:
  static constexpr int kRussian = 0;
  static constexpr int kEnglish = 1;
  // The largest frame time handed to per-frame updates, so one long stall is no leap.
  static constexpr float kMaximumFrameTime = 0.1f;
  // "NameLevel" value that keeps the menu from starting a level by itself.
  static constexpr const char* kMenuMark = "menu";
  static constexpr const char* kMenuLevel = "MainMenu";
  static constexpr const char* kRestartLevel = "Restart";
  static constexpr const char* kDefaultLoadLevel = "Level_A";

  // Level data
  std::vector<platform::Ref<platform::SceneObject>> ForTranslate;
  platform::Ref<platform::Toggle> SubtitlesToggle;
  platform::Ref<platform::Image> Gamma;
  platform::Ref<platform::Slider> GammaSlider;
  platform::Ref<platform::Toggle> FPSToggle;
  platform::Ref<platform::Toggle> ShadowsToggle;
  bool AddHashtag = false;
  platform::Ref<LocalizationUtils> scriptLocalizationUtils;
  platform::Ref<platform::SceneObject> SubtitlesObj;
  std::string feedbackLink;
  // Only in the main menu: the menu that starts the level "NameLevel" names.
  platform::Ref<MainMenu> scriptMainMenu;

  // Working state
  std::string nameLevel;
  std::shared_ptr<const PhraseTable> Parsed;

  // "LanguageNum" as every reader takes it: English when it is 1, Russian for anything else.
  static int LanguageNum(int whenAbsent = kRussian);
  // "Eng" when "LanguageNum" is 1, "Rus" for every other value.
  static std::string GetFolderLocalization();
  // A phrase through the level's settings, or as it stands in a level without one.
  static std::string translated(std::string_view phrase);

  std::string GetTranslatedPhrase(std::string_view Phrase) const;
  // Every label under `Parent` (not its own), depth first in child order.
  void TranslateAllChilds(platform::SceneObject* Parent) const;
  void SetSubtitles(bool Flag);
  void ChangeLanguage();
  void SetLanguage(int Num);
  void ChangeGamma(float NewGamma);
  void ActiveFPS(bool Flag);
  // Shadows on or off, kept in the preferences (off for slow machines).
  void ActiveShadows(bool Flag);
  // Restarts the active level through the restart screen.
  void RefreshLevel();
  // The continue buttons of the menu's and the restart screen's loading panels.
  void ShowAdForStart();
  void ShowAdForRestart();
  void QuitToMenu();
  void NextLevel(std::string name);
  void ResetAutoStart();
  void OpenFeedback();

  // The level a level-name preference ("NameLevel", "LoadLevel") asks for. The file is outside
  // input: a name that is no level of the build is logged and the menu is the answer, as it is
  // for "menu" and an empty value.
  static std::string storedLevel(std::string_view key, std::string_view whenAbsent);

  void onCreate() override;
  void onLevelStart() override;
  void onDestroy() override { releaseInstance(this); }

 private:
  void translateForTranslate() const;
  void applyGamma(int gamma);
  // In the menu: the level going on from the last one passes through here.
  void startStoredLevel();
};
