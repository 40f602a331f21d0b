/*
 * Runs one animation state in both directions: CloseTrap plays it forwards and fast, while a tap
 * through OpenTrap plays it backwards. A tap also puts off a delayed check, and checkOpened
 * decides, when the taps pause, whether the jaws got fully open or fall shut.
 */
#include "classic/interactions/Trap.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<Trap> trapType("Trap", [](auto& t) {
  t.field("anim", &Trap::anim);
  t.field("source", &Trap::source);
  t.field("audioTrap", &Trap::audioTrap);
  t.field("audioUnloked", &Trap::audioUnloked);
  t.field("audioUnlock", &Trap::audioUnlock);
  t.field("isUnlockEvent", &Trap::isUnlockEvent);
  t.operation("OpenTrap", &Trap::OpenTrap);
  t.operation("CloseTrap", &Trap::CloseTrap);
});

namespace {
constexpr const char* kCheckName = "TrapCheck";
}

void Trap::onLevelStart() {
  if (!anim) anim = object().getComponent<platform::ClipPlayer>();
}

void Trap::play(const std::shared_ptr<platform::AudioClip>& clip) {
  if (!source || !clip) return;
  source->clip = clip;
  source->play();
}

void Trap::CloseTrap() {
  isUnlock = false;
  if (platform::ClipState* state = anim ? anim->state(kCloseState) : nullptr) {
    state->speed = kCloseSpeed;
    anim->play(kCloseState);
  }
  play(audioTrap);
}

void Trap::OpenTrap() {
  if (isUnlock) return;
  if (platform::ClipState* state = anim ? anim->state(kCloseState) : nullptr) {
    // Playing backwards needs time left to run through, so the first tap, or one that finds the
    // state at its start, begins from the clip's end.
    if (!isOpened || state->time <= 0) {
      state->time = state->length();
      isOpened = true;
    }
    state->speed = -1;
    anim->play(kCloseState);
  }
  // Replacing the pending check restarts the window: taps at 0 and 0.1 seconds leave one check, at
  // 0.25.
  cancelScheduled(kCheckName);
  schedule(kCheckName, kTapWindow, [this] { checkOpened(); });
  if (!audioUnlock.empty()) {
    const int pick = platform::engine().random().range(0, static_cast<int>(audioUnlock.size()));
    play(audioUnlock[static_cast<std::size_t>(pick)]);
  }
}

void Trap::checkOpened() {
  platform::ClipState* state = anim ? anim->state(kCloseState) : nullptr;
  // Position zero is fully open. Without an animation state the first check counts as open too.
  if (state && state->normalizedTime() != 0) {
    state->speed = 1;
    anim->play(kCloseState);
    return;
  }
  isUnlock = true;
  isUnlockEvent.invoke();
  play(audioUnloked);
}
