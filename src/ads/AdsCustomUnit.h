// A house advert: a full-screen panel for one of our own titles, shown when no network
// interstitial is ready. While it shows the game stands still (time scale 0, audio paused),
// its pictures change on real time, and the close button works once `timerClose` real
// seconds have passed; the install button opens the title's store page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Ads {

class AdsCustomUnit : public platform::Component {
 public:
  std::vector<std::shared_ptr<platform::Sprite>> adsSprites;
  platform::Ref<platform::Image> adsImage;
  float changeInterval = 3;
  platform::Ref<platform::Image> fillTimer;
  platform::Ref<platform::Button> buttonInstall;
  platform::Ref<platform::Button> buttonClose;
  float timerClose = 5;
  std::string playMarketUrl;

  void StartAd();
  void StopAd();
  void CloseAd();
  void OpenCurrentUrl();

  const std::string& currentUrl() const { return _currentUrl; }
  float elapsedTime() const { return _elapsedTime; }

  void onCreate() override;
  void onEnable() override { StartAd(); }
  void tick(float dt) override;
  void onDisable() override;

 private:
  platform::Sequence changePictures();
  void showNextPicture();
  void holdGame();
  void releaseGame();

  std::string _currentUrl;
  int _currentSpriteIndex = 0;
  float _elapsedTime = 0;
  float _previousTimeScale = 1;
  bool m_previousAudioPaused = false;
  bool m_holdingGame = false;  // this panel stopped the game and owes it a restart
  platform::SequenceId m_pictures = 0;
};

}  // namespace Ads
