/*
 * Runs one showing of a house advert, from stopping the game to giving it back. Enabling the panel
 * calls StartAd, which holds the game, resets the timer and starts the picture sequence; tick then
 * fills the timer and unlocks the close button. CloseAd releases the game and deactivates the
 * object, and onDisable releases it as well for panels hidden some other way. The flag
 * m_holdingGame ties these paths together, so the saved time scale and audio state are taken once
 * and restored once per showing.
 */
#include "ads/AdsCustomUnit.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AppServices.h"

namespace Ads {

using namespace platform;

static const Registration<AdsCustomUnit> adsCustomUnitType("Ads.AdsCustomUnit", [](auto& t) {
  t.field("adsSprites", &AdsCustomUnit::adsSprites);
  t.field("adsImage", &AdsCustomUnit::adsImage);
  t.field("changeInterval", &AdsCustomUnit::changeInterval);
  t.field("fillTimer", &AdsCustomUnit::fillTimer);
  t.field("buttonInstall", &AdsCustomUnit::buttonInstall);
  t.field("buttonClose", &AdsCustomUnit::buttonClose);
  t.field("timerClose", &AdsCustomUnit::timerClose);
  t.field("playMarketUrl", &AdsCustomUnit::playMarketUrl);
  t.operation("StartAd", &AdsCustomUnit::StartAd);
  t.operation("StopAd", &AdsCustomUnit::StopAd);
  t.operation("CloseAd", &AdsCustomUnit::CloseAd);
  t.operation("OpenCurrentUrl", &AdsCustomUnit::OpenCurrentUrl);
});

void AdsCustomUnit::onCreate() {
  // Copied once, so a later change to playMarketUrl does not alter the page that OpenCurrentUrl
  // opens.
  _currentUrl = playMarketUrl;
  Ref<AdsCustomUnit> self(this);
  if (buttonInstall) {
    buttonInstall->onClick.addListener([self](const HookArg&) {
      if (self) self->OpenCurrentUrl();
    });
  }
  if (buttonClose) {
    buttonClose->onClick.addListener([self](const HookArg&) {
      if (self) self->CloseAd();
    });
    buttonClose->interactable = false;
  }
}

void AdsCustomUnit::StartAd() {
  holdGame();
  _elapsedTime = 0;
  if (fillTimer) fillTimer->setFillAmount(0);
  if (buttonClose) buttonClose->interactable = false;
  // A second StartAd during a showing would otherwise leave two picture loops running, both
  // advancing the same index.
  stopSequence(m_pictures);
  m_pictures = startSequence(changePictures());
}

void AdsCustomUnit::StopAd() { stopSequence(m_pictures); }

void AdsCustomUnit::onDisable() {
  StopAd();
  // Hidden without CloseAd (another house advert took its place): the game must not stay stopped.
  releaseGame();
}

void AdsCustomUnit::CloseAd() {
  releaseGame();
  object().setActive(false);
}

void AdsCustomUnit::OpenCurrentUrl() {
  if (!_currentUrl.empty()) engine().app().openUrl(_currentUrl);
}

void AdsCustomUnit::tick(float) {
  // The dt argument is ignored because the panel itself sets the time scale to 0. With timerClose
  // at 5, two unscaled seconds give a progress of 0.4, and the button unlocks at 1.
  _elapsedTime += engine().clock().unscaledDeltaTime();
  // A close time of 0 or less means the button works at once (and no division by it).
  const float progress = timerClose > 0 ? _elapsedTime / timerClose : 1.0f;
  if (fillTimer) fillTimer->setFillAmount(progress);
  if (buttonClose && progress >= 1) buttonClose->interactable = true;
}

Sequence AdsCustomUnit::changePictures() {
  // Has no end of its own and runs until stopSequence. The wait is on real time, since game time
  // stands still.
  for (;;) {
    showNextPicture();
    co_await waitRealtime(changeInterval);
  }
}

void AdsCustomUnit::showNextPicture() {
  if (adsSprites.empty()) return;
  // The index moves before it is used and is kept between showings: three pictures first appear as
  // 1, 2, 0. The empty check above also prevents a modulo by zero.
  _currentSpriteIndex = (_currentSpriteIndex + 1) % static_cast<int>(adsSprites.size());
  if (adsImage) adsImage->sprite = adsSprites[static_cast<std::size_t>(_currentSpriteIndex)];
}

// Only the first StartAd of a showing remembers the time scale: a second one would remember
// the 0 this panel set and never give the game back.
void AdsCustomUnit::holdGame() {
  if (m_holdingGame) return;
  m_holdingGame = true;
  Clock& clock = engine().clock();
  _previousTimeScale = clock.timeScale();
  clock.setTimeScale(0);
  AudioSystem& audio = engine().system<AudioSystem>();
  m_previousAudioPaused = audio.paused();
  audio.setPaused(true);
}

void AdsCustomUnit::releaseGame() {
  // CloseAd and onDisable can both get here for one showing; the second call does nothing and
  // cannot overwrite a time scale set since.
  if (!m_holdingGame) return;
  m_holdingGame = false;
  // Restores what was found, not 1, so a game that ran at 0.5 goes back to 0.5.
  engine().clock().setTimeScale(_previousTimeScale);
  engine().system<AudioSystem>().setPaused(m_previousAudioPaused);
}

}  // namespace Ads
