/*
 * Links an object's use to a step of the HintManager. The manager is resolved at level start;
 * MarkHint() then reads the manager's variation, looks up this mark's entry for it and passes the
 * entry's step index on.
 */
#include "scene/HintMark.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<ShowHintData> showHintDataType("ShowHintData", [](auto& t) {
  t.field("name", &ShowHintData::name);
  t.field("idHint", &ShowHintData::idHint);
});

static const Registration<HintMark> hintMarkType("HintMark", [](auto& t) {
  t.field("scriptHintManager", &HintMark::scriptHintManager);
  t.field("variations", &HintMark::variations);
  t.field("currentVariation", &HintMark::currentVariation);
  t.operation("MarkHint", &HintMark::MarkHint);
});

void HintMark::onLevelStart() {
  // A manager set in the level data wins over the search.
  if (!scriptHintManager) scriptHintManager = engine().scene().findComponent<HintManager>();
}

void HintMark::MarkHint() {
  if (!scriptHintManager) {
    engine().log().error("[HintMark:MarkHint] " + describe() + ": the level has no HintManager");
    return;
  }
  // Read at each use rather than once at level start, because SetVariation() may change the
  // variation later. The field is overwritten even when the check below fails.
  currentVariation = scriptHintManager->variationIndex;
  if (currentVariation < 0 || static_cast<std::size_t>(currentVariation) >= variations.size()) {
    engine().log().error("[HintMark:MarkHint] " + describe() + ": no entry for variation " +
                         std::to_string(currentVariation) + " (it has " + std::to_string(variations.size()) + ")");
    return;
  }
  // `idHint` is not checked here; MarkStepAsDone() reports one outside the step list.
  scriptHintManager->MarkStepAsDone(variations[static_cast<std::size_t>(currentVariation)].idHint);
}
