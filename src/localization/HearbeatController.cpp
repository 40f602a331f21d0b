/*
 * Follows the noise manager's event: each report rewinds the clock, and tick moves it on, sets the
 * volume from volumeAt and stops the source at the end. The subscription lasts from listen to
 * onDisable, which needs m_heard to undo it and only then lets it go.
 */
#include "localization/HearbeatController.h"

#include <algorithm>

#include "ai/sensors/NoiseManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<HearbeatController> heartbeatType("HearbeatController", [](auto& t) {
  t.field("_heartbeatAudioSource", &HearbeatController::_heartbeatAudioSource);
  t.field("_pickOfHeartbeat", &HearbeatController::_pickOfHeartbeat);
  t.field("_durationOfHeartbeat", &HearbeatController::_durationOfHeartbeat);
});

void HearbeatController::listen() {
  // Called on enable and again at level start, as the manager may not exist the first time;
  // m_heard keeps the second call from subscribing twice.
  if (m_heard || !NoiseManager::Instance) return;
  m_heard = NoiseManager::Instance;
  m_heard->OnMakeNoise.subscribe(this, &HearbeatController::OnMakeNoise);
}

void HearbeatController::onDisable() {
  if (m_heard) m_heard->OnMakeNoise.unsubscribe(this, &HearbeatController::OnMakeNoise);
  m_heard = {};
}

void HearbeatController::OnMakeNoise(INoiseObject*) {
  if (_heartbeatAudioSource) {
    _heartbeatAudioSource->volume = 0;
    _heartbeatAudioSource->stop();
    _heartbeatAudioSource->play();
  }
  _waitingHeartbeat = 0;
  _isHeartbeat = true;
}

float HearbeatController::volumeAt(float t) const {
  if (t <= _pickOfHeartbeat) return _pickOfHeartbeat > 0 ? std::clamp(t / _pickOfHeartbeat, 0.0f, 1.0f) : 1.0f;
  // With a peak at 3 and an end at 8, fall is 5, so t = 5.5 gives 2.5 / 5 = 0.5.
  const float fall = _durationOfHeartbeat - _pickOfHeartbeat;
  return fall > 0 ? std::clamp((_durationOfHeartbeat - t) / fall, 0.0f, 1.0f) : 0.0f;
}

void HearbeatController::tick(float dt) {
  if (!_isHeartbeat) return;
  _waitingHeartbeat += dt;
  if (_waitingHeartbeat >= _durationOfHeartbeat) {
    if (_heartbeatAudioSource) _heartbeatAudioSource->stop();
    _isHeartbeat = false;
    return;
  }
  if (_heartbeatAudioSource) _heartbeatAudioSource->volume = volumeAt(_waitingHeartbeat);
}
