/*
 * Works on the hint steps of the one variation that `variationIndex` selects. ShowHint() lights
 * the marker of a step and MarkStepAsDone() puts it out again; both fetch the variation through
 * currentVariation(), which logs a bad index and returns null so that the caller stops.
 * SetVariation() stores its index unchecked, so a bad one is reported at the next use.
 */
#include "scene/HintManager.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<StepsData> stepsDataType("StepsData", [](auto& t) {
  t.field("isDone", &StepsData::isDone);
  t.field("hintMarker", &StepsData::hintMarker);
  t.field("interact", &StepsData::interact);
});

static const Registration<HintManagerData> hintManagerDataType("HintManagerData", [](auto& t) {
  t.field("name", &HintManagerData::name);
  t.field("steps", &HintManagerData::steps);
});

static const Registration<HintManager> hintManagerType("HintManager", [](auto& t) {
  t.field("currentHint", &HintManager::currentHint);
  t.field("variationIndex", &HintManager::variationIndex);
  t.field("Variations", &HintManager::Variations);
  t.operation("ShowHint", &HintManager::ShowHint);
  t.operation("MarkStepAsDone", &HintManager::MarkStepAsDone);
  t.operation("SetVariation", &HintManager::SetVariation);
});

namespace {

// An empty list has no valid index: with count 0, even index 0 fails.
bool inRange(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

void setActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

}  // namespace

// Repeated calls show the same step until it is marked done. With steps done, open, open, the
// search stops at index 1. When no step is open, `currentHint` keeps its old value and no marker
// changes.
void HintManager::ShowHint() {
  HintManagerData* variation = currentVariation("ShowHint");
  if (!variation) return;
  for (std::size_t i = 0; i < variation->steps.size(); ++i) {
    if (variation->steps[i].isDone) continue;
    currentHint = static_cast<int>(i);
    setActive(variation->steps[i].hintMarker, true);
    return;
  }
}

void HintManager::MarkStepAsDone(int stepIndex) {
  HintManagerData* variation = currentVariation("MarkStepAsDone");
  if (!variation) return;
  if (!inRange(stepIndex, variation->steps.size())) {
    reportOutOfRange("MarkStepAsDone", "step", stepIndex, variation->steps.size());
    return;
  }
  // Steps may be completed in any order. The next marker does not light up by itself: that takes
  // another ShowHint().
  StepsData& step = variation->steps[static_cast<std::size_t>(stepIndex)];
  step.isDone = true;
  setActive(step.hintMarker, false);
}

// The pointer reaches into `Variations`, so it must not be kept across a change to that list.
// `operation` only names the caller in the log.
HintManagerData* HintManager::currentVariation(const char* operation) {
  if (inRange(variationIndex, Variations.size())) return &Variations[static_cast<std::size_t>(variationIndex)];
  reportOutOfRange(operation, "variation", variationIndex, Variations.size());
  return nullptr;
}

void HintManager::reportOutOfRange(const char* operation, const std::string& what, int index, std::size_t count) const {
  engine().log().error(std::string("[HintManager:") + operation + "] " + describe() + ": no " + what + " " +
                       std::to_string(index) + " (it has " + std::to_string(count) + ")");
}
