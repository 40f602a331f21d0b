// The main menu level's manager: which panel a visit opens (the store right after launch,
// the language and privacy questions on a first start, the credits once after the last
// level), the level list with its unlocks, the level loading behind the loading panel (the
// intro line, the spinner, the continue panel once the level is ready), the language choice,
// the links and quitting.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "shell/HeldLevelLoad.h"
#include "shell/SceneList.h"

class MainMenu : public platform::Component, public platform::SingleInstance<MainMenu> {
 public:
  // The first menu after launch comes before this much game time and opens on the store.
  static constexpr double kLaunchSeconds = 5;

  // Level data
  platform::Ref<platform::SceneObject> PanelStartGame;
  platform::Ref<platform::SceneObject> PanelLoading;
  platform::Ref<platform::SceneObject> PanelLanguage;
  platform::Ref<platform::SceneObject> PanelPrivacy;
  platform::Ref<platform::SceneObject> PanelDevelopers;
  platform::Ref<platform::SceneObject> MainPanel;
  platform::Ref<platform::SceneObject> Store;
  platform::Ref<platform::SceneObject> ButtonPrivacy;
  std::vector<SceneList> ScenesObj;
  platform::Ref<platform::SceneObject> LoadingCircle;
  platform::Ref<platform::SceneObject> TapToContinue;
  platform::Ref<platform::SceneObject> ShowAds;
  std::vector<platform::Ref<platform::SceneObject>> HideForPC;
  std::vector<platform::Ref<platform::SceneObject>> ShowForPC;
  // The addresses the link buttons open; nothing else is ever opened from the menu.
  std::string storePageUrl;
  std::string videoChannelUrl;
  std::string secondVideoChannelUrl;
  std::string messengerUrl;

  // Working state
  platform::Ref<platform::AudioSource> AudioSrc;
  HeldLevelLoad NewScene;

  // Ignored while a level is already loading: a second load would race the first.
  void StartLevel(std::string Name);
  void ContinueLevel();
  void SetLanguage(int Num);
  void SetStatisticPref(int Num);
  void ClosedPrivatePolicy();
  void CloseGame();
  void OpenVK() { open(storePageUrl); }
  void OpenYouTube() { open(videoChannelUrl); }
  void OpenEMail() { open(secondVideoChannelUrl); }
  void OpenSecondChannel() { open(secondVideoChannelUrl); }
  void OpenInst() { open(messengerUrl); }
  // The house advert of the advert manager kept from the boot level.
  void ShowCustomUnit();

  bool loading() const { return m_loading; }

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  platform::Sequence loadLevel(std::string name);
  const SceneList* entryNamed(const std::string& name) const;
  void playIntro(const SceneList& entry);
  void showUnlocks() const;
  // Back to the level list after a load that could not go on (logged).
  void giveUpLoading();
  void open(const std::string& url) const;

  bool m_loading = false;
};
