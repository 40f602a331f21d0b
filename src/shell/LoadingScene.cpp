/*
 * Runs the restart screen: it picks an advice line, reads which level to load from the settings
 * and loads it held in the background. A sequence turns the spinner until the wait is over and
 * then shows the tap panel, whose ContinueLevel lets the level in. m_loading stays set from the
 * start until a failure, so a second request is ignored even when the level is ready and waiting.
 */
#include "shell/LoadingScene.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "shell/Settings.h"

using platform::engine;

static const platform::Registration<LoadingScene> loadingSceneType("LoadingScene", [](auto& t) {
  t.field("LoadingCircle", &LoadingScene::LoadingCircle);
  t.field("TapToContinue", &LoadingScene::TapToContinue);
  t.field("AdviceText", &LoadingScene::AdviceText);
  t.field("Advices", &LoadingScene::Advices);
  t.operation("StartLevel", &LoadingScene::StartLevel);
  t.operation("ContinueLevel", &LoadingScene::ContinueLevel);
});

namespace {
constexpr const char* kLoadLevelKey = "LoadLevel";
}

void LoadingScene::onCreate() { claimInstance(this, "More than one LoadingScene"); }

void LoadingScene::onLevelStart() {
  showAdvice();
  StartLevel(Settings::storedLevel(kLoadLevelKey, Settings::kDefaultLoadLevel));
}

void LoadingScene::showAdvice() {
  if (!AdviceText || Advices.empty()) return;
  const int pick = engine().random().range(0, static_cast<int>(Advices.size()));
  AdviceText->setText(Settings::translated(Advices[static_cast<std::size_t>(pick)]));
}

void LoadingScene::tick(float) {
  // Keeps watching after loadLevel has ended, because a level can still fail to be built once
  // ContinueLevel has let it in.
  if (m_loading && NewScene.failed()) giveUp();
}

void LoadingScene::StartLevel(std::string Name) {
  if (m_loading) {
    engine().log().info("LoadingScene: \"" + Name + "\" not started, a level is already loading");
    return;
  }
  m_loading = true;
  startSequence(loadLevel(std::move(Name)));
}

platform::Sequence LoadingScene::loadLevel(std::string name) {
  // The wait below runs on game time: a restart from the paused game would otherwise wait forever.
  auto& clock = engine().clock();
  clock.setTimeScale(1);
  if (!NewScene.start(name)) {
    giveUp();
    co_return;
  }
  const double began = clock.time();
  // Both conditions must be met: a level ready after 2 s still waits until 5 s, while one that
  // takes 8 s goes on at 8. The spinner runs on unscaled time, the minimum stay on game time.
  while (!NewScene.ready() || clock.time() - began < kShortestStaySeconds) {
    HeldLevelLoad::spin(LoadingCircle.get(), clock.unscaledDeltaTime());
    co_await platform::nextFrame();
  }
  if (LoadingCircle) LoadingCircle->setActive(false);
  if (TapToContinue) TapToContinue->setActive(true);
}

void LoadingScene::ContinueLevel() { NewScene.allowActivation(); }

void LoadingScene::giveUp() {
  engine().log().error("LoadingScene: the level could not be loaded; going to the menu");
  m_loading = false;
  // Dropping the load, like clearing m_loading, stops tick from reporting the same failure again
  // while the menu is on its way.
  NewScene.forget();
  if (Settings::instance)
    Settings::instance->QuitToMenu();
  else
    engine().levels().load(Settings::kMenuLevel);
}
