/*
 * Wraps one background level load that is held back from activation until allowActivation is
 * called. Without a load, the queries answer zero or false and letting it in does nothing, so
 * callers may ask at any time.
 */
#include "shell/HeldLevelLoad.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "platform/ui/RectTransform.h"

bool HeldLevelLoad::start(const std::string& level) {
  // A refused name also replaces any earlier load with null, so started() then reads false.
  m_load = platform::engine().levels().loadInBackground(level);
  if (!m_load) return false;
  m_load->allowActivation = false;
  return true;
}

float HeldLevelLoad::progress() const { return m_load ? m_load->progress() : 0.0f; }

bool HeldLevelLoad::failed() const { return m_load && m_load->isDone() && m_load->failed(); }

void HeldLevelLoad::allowActivation() {
  if (m_load) m_load->allowActivation = true;
}

void HeldLevelLoad::spin(platform::SceneObject* circle, float seconds) {
  if (!circle || !std::isfinite(seconds)) return;
  auto* rect = circle->getComponent<platform::RectTransform>();
  // At 360 degrees per second a 0.01 s frame turns 3.6 degrees: from -358 the result is -361.6,
  // which fmod brings to -1.6.
  if (!rect) return;
  // Rotation is counter-clockwise on screen; kept within one turn so it never loses precision.
  rect->rotation = std::fmod(rect->rotation - kSpinDegreesPerSecond * seconds, 360.0f);
}
