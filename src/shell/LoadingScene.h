// The restart screen's manager: one advice line, then the stored level loads in the background
// behind a turning spinner; the tap-to-continue panel comes once the level is ready and at
// least five seconds of game time after the load began, so the advice can be read.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/TextLabel.h"
#include "shell/HeldLevelLoad.h"

class LoadingScene : public platform::Component, public platform::SingleInstance<LoadingScene> {
 public:
  static constexpr double kShortestStaySeconds = 5;

  // Level data
  platform::Ref<platform::SceneObject> LoadingCircle;
  platform::Ref<platform::SceneObject> TapToContinue;
  platform::Ref<platform::TextLabel> AdviceText;
  // Phrase keys, translated when shown.
  std::vector<std::string> Advices;

  // Working state
  HeldLevelLoad NewScene;

  // Ignored while a level is already loading.
  void StartLevel(std::string Name);
  void ContinueLevel();

  bool loading() const { return m_loading; }

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  platform::Sequence loadLevel(std::string name);
  void showAdvice();
  // A level that cannot be loaded leaves the player at the menu rather than on this screen.
  void giveUp();

  bool m_loading = false;
};
