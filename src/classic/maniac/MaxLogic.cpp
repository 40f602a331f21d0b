/*
 * Runs a chain of timelines by polling: play() starts one and raises IsPlaying, tick() waits for
 * it to stop, and the end of the escape picks the follow-up, after which the chain is over. Voice
 * lines and footsteps stand apart from that chain. Each finds its clip at the moment of the call
 * and stays silent when a source or a clip is lacking.
 */
#include "classic/maniac/MaxLogic.h"

#include <utility>

#include "classic/interactions/TriggerSpace.h"
#include "localization/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "shell/Settings.h"

using namespace platform;

static const Registration<MaxLogic> maxLogicType("MaxLogic", [](auto& t) {
  t.field("footsteps", &MaxLogic::footsteps);
  t.field("TimelineEscape", &MaxLogic::TimelineEscape);
  t.field("TimelineOpenDoor", &MaxLogic::TimelineOpenDoor);
  t.field("TimelineContinueEscape", &MaxLogic::TimelineContinueEscape);
  t.field("PlayerPlaceForOpenDoor", &MaxLogic::PlayerPlaceForOpenDoor);
  t.field("Mouth", &MaxLogic::Mouth);
  t.field("LeftStepSrc", &MaxLogic::LeftStepSrc);
  t.field("RightStepSrc", &MaxLogic::RightStepSrc);
  t.field("IsPlaying", &MaxLogic::IsPlaying);
  t.operation("StartEscape", &MaxLogic::StartEscape);
  t.field("Lines", &MaxLogic::Lines);
  t.operation("KillMax", &MaxLogic::KillMax);
  t.operation("SayLine", &MaxLogic::SayLine);
  t.operation("LeftStep", &MaxLogic::LeftStep);
  t.operation("RightStep", &MaxLogic::RightStep);
});

void MaxLogic::play(TimelinePlayer* timeline) {
  ChoosedTimeline = timeline;
  if (!timeline) {
    IsPlaying = false;  // an unset timeline ends the escape rather than waiting on nothing
    return;
  }
  timeline->play();
  IsPlaying = true;
}

void MaxLogic::StartEscape() { play(TimelineEscape.get()); }

void MaxLogic::tick(float) {
  if (!IsPlaying) return;
  // With no chosen timeline this falls through and escapeEnded is false, so IsPlaying is cleared
  // instead of staying up for good.
  if (ChoosedTimeline && ChoosedTimeline->state() != TimelineState::Stopped) return;
  const bool escapeEnded = ChoosedTimeline && ChoosedTimeline.get() == TimelineEscape.get();
  if (!escapeEnded) {
    IsPlaying = false;
    return;
  }
  // Used is read once, in the frame the escape is seen to have ended; a player who arrives later
  // no longer changes the branch.
  const bool playerWaits = PlayerPlaceForOpenDoor && PlayerPlaceForOpenDoor->Used;
  play(playerWaits ? TimelineOpenDoor.get() : TimelineContinueEscape.get());
}

// Clearing IsPlaying matters as much as the stop: otherwise the next tick would take the stopped
// escape for a finished one and start its follow-up.
void MaxLogic::KillMax() {
  if (ChoosedTimeline) ChoosedTimeline->stop();
  IsPlaying = false;
}

void MaxLogic::Say(std::shared_ptr<AudioClip> Clip) {
  if (!Clip || !Mouth) return;
  // The clip passed in only lends its name; the sound played is the one of that name in the
  // language's folder. The lookup precedes Mouth->stop(), so a missing recording doesn't cut off a
  // line already being spoken.
  auto line = engine().resources().loadIfPresent<AudioClip>("Voice acting/Max/" + Settings::GetFolderLocalization() +
                                                            "/" + Clip->name());
  if (!line) return;
  Mouth->stop();
  Mouth->clip = line;
  Mouth->play();
  if (Subtitles::instance) Subtitles::instance->NewSubtitle(line);
}

void MaxLogic::SayLine(int index) {
  if (index < 0 || index >= static_cast<int>(Lines.size())) {
    engine().log().error("[MaxLogic:SayLine] " + object().path() + " has no line " + std::to_string(index) + " (it has " +
                         std::to_string(Lines.size()) + ")");
    return;
  }
  Say(Lines[static_cast<std::size_t>(index)]);
}

void MaxLogic::LeftStep() { step(LeftStepSrc.get()); }

void MaxLogic::RightStep() { step(RightStepSrc.get()); }

Footsteps* MaxLogic::surfaceUnder() {
  QueryFilter filter;
  filter.triggers = TriggerQuery::Ignore;
  filter.ignore = &object();
  // Starting 1 above his position with a length of 2, the ray reaches 1 below it, so ground
  // slightly above or below his feet is still found. His own object and triggers are left out.
  auto hit = engine().system<PhysicsWorld>().raycast(transform().position() + Vec3::up() * kStepRayStart, -Vec3::up(),
                                                      kStepRayLength, filter);
  if (!hit) return nullptr;
  for (Footsteps& surface : footsteps)
    if (surface.SurfaceTag == hit->object->tag) return &surface;
  return nullptr;
}

void MaxLogic::step(AudioSource* source) {
  Footsteps* surface = source ? surfaceUnder() : nullptr;
  if (!surface || surface->stepSounds.empty()) return;
  std::vector<std::shared_ptr<AudioClip>>& sounds = surface->stepSounds;
  // The sound at 0 is the one played last; a surface of one sound can only repeat it.
  const int picked = sounds.size() > 1 ? engine().random().range(1, static_cast<int>(sounds.size())) : 0;
  source->clip = sounds[picked];
  source->play();
  // With sounds a, b, c a pick of 2 plays c and leaves c, b, a; the next pick starts at 1 and so
  // can't be c. The surface is an element of footsteps, so the order lasts between steps and is
  // shared by both feet.
  std::swap(sounds[picked], sounds[0]);
}
