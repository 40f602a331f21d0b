// Puts an engine together as the game and its tests run it: core's Engine, with the
// resources, preferences, level management, application services and adverts (the offline
// SDK; tests install their own) of the layers above in its service slot, and the interface's
// taps into the level found by a physics ray.
#pragma once

#include <memory>

#include "platform/core/Engine.h"

namespace platform {

class EngineComposition final : public EngineServices {
 public:
  // Empty preference and save paths become the user's folders (AppServices' defaults).
  static std::unique_ptr<Engine> create(EngineOptions options);

  explicit EngineComposition(Engine& engine);
  ~EngineComposition() override;

  Resources& resources() override { return *m_resources; }
  PreferenceStore& preferences() override { return *m_preferences; }
  LevelManager& levels() override { return *m_levels; }
  AppServices& app() override { return *m_app; }
  AdvertService& adverts() override { return *m_adverts; }
  void endOfFrame() override;
  void shutDown() override;

 private:
  std::unique_ptr<Resources> m_resources;
  std::unique_ptr<PreferenceStore> m_preferences;
  std::unique_ptr<AppServices> m_app;
  std::unique_ptr<AdvertService> m_adverts;
  std::unique_ptr<LevelManager> m_levels;
};

}  // namespace platform
