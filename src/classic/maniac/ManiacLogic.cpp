#include "classic/maniac/ManiacLogic.h"

#include "classic/interactions/Interactive.h"
#include "classic/maniac/Noise.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<ManiacLogic> maniacLogicType("ManiacLogic", [](auto& t) {
  t.field("Rage", &ManiacLogic::Rage);
  t.field("IsChasing", &ManiacLogic::IsChasing);
  t.field("TimelineSearching", &ManiacLogic::TimelineSearching);
  t.field("PlayTimeline", &ManiacLogic::PlayTimeline);
  t.field("InOtherRoom", &ManiacLogic::InOtherRoom);
  t.field("CanChase", &ManiacLogic::CanChase);
  t.operation("ChaseForPlayer", &ManiacLogic::ChaseForPlayer);
  t.operation("RefreshManiac", &ManiacLogic::RefreshManiac);
  t.operation("StopChase", &ManiacLogic::StopChase);
  t.operation("HardChase", &ManiacLogic::HardChase);
  t.operation("WaitHere", &ManiacLogic::WaitHere);
  t.operation("Kill", &ManiacLogic::Kill);
});

void ManiacLogic::AgainMakedNoise() { Rage = true; }

platform::TimelinePlayer* ManiacLogic::NeedChangeNoise() { return nullptr; }

void ManiacLogic::Say(std::shared_ptr<platform::AudioClip>) {}

void ManiacLogic::StartEnter(const std::vector<platform::Ref<Interactive>>&) {}

void ManiacLogic::ChaseForPlayer() { IsChasing = true; }

void ManiacLogic::RefreshManiac() {}

void ManiacLogic::StopChase() { IsChasing = false; }

bool ManiacLogic::IsManiacSearch() const { return ChoosedTimeline && ChoosedTimeline.get() == TimelineSearching.get(); }

bool ManiacLogic::ManiacNear() const { return IsChasing || (Noise::instance && Noise::instance->makedNoise); }

void ManiacLogic::GamePaused() {}

void ManiacLogic::GameUnpaused() {}

void ManiacLogic::HardChase() {
  PlayTimeline = false;
  IsChasing = true;
}

void ManiacLogic::WaitHere() { PlayTimeline = false; }

void ManiacLogic::Kill() {}
