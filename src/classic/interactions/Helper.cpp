/*
 * Guides the player to the next unfinished object by showing its marker and a line of advice. The
 * list of objects follows the layout in play, taken either from the generator's index or from
 * whichever variation is active. Asking for help marks the first pending record, and reporting an
 * object as used hides its marker again. Both go through the same list lookup and do nothing
 * without a list.
 */
#include "classic/interactions/Helper.h"

#include <string>

#include "classic/interactions/Interactive.h"
#include "classic/inventory/Item.h"
#include "classic/maniac/Noise.h"
#include "localization/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "scene/Generator_V2.h"
#include "scene/HintManager.h"
#include "shell/Settings.h"

static const platform::Registration<ObjAndMarker> objAndMarkerType("ObjAndMarker", [](auto& t) {
  t.field("Object", &ObjAndMarker::Object);
  t.field("Marker", &ObjAndMarker::Marker);
});

static const platform::Registration<ListOfVariations> listOfVariationsType("ListOfVariations", [](auto& t) {
  t.field("Var", &ListOfVariations::Var);
  t.field("Objects", &ListOfVariations::Objects);
});

static const platform::Registration<ListOfVariations_V2> listOfVariationsV2Type("ListOfVariations_V2", [](auto& t) {
  t.field("Index", &ListOfVariations_V2::Index);
  t.field("Objects", &ListOfVariations_V2::Objects);
});

static const platform::Registration<Helper> helperType("Helper", [](auto& t) {
  t.field("ListOfVar", &Helper::ListOfVar);
  t.field("ListOfVar_V2", &Helper::ListOfVar_V2);
  t.field("Activate_V2", &Helper::Activate_V2);
  t.field("HelpHint", &Helper::HelpHint);
  t.field("scriptHintManager", &Helper::scriptHintManager);
  t.operation("ContinueActiveHelp", &Helper::ContinueActiveHelp);
});

void Helper::onCreate() {
  if (!claimInstance(this, "More than one HelperManager")) return;
  auto& preferences = platform::engine().preferences();
  // The stored key makes the hint appear once per set of preferences, not once per level.
  if (preferences.getInt(kHelpHintKey, 0) != 0) return;
  preferences.setInt(kHelpHintKey, 1);
  if (HelpHint) HelpHint->setActive(true);
}

// The result points into this component's own lists, so it must not be kept across a change to
// them.
std::vector<ObjAndMarker>* Helper::currentObjects() {
  if (Activate_V2) {
    const int chosen = Generator_V2::instance ? Generator_V2::instance->ChoosedIndex : -1;
    // A missing generator gives -1 and fails the same test as an index past the end; with three
    // entries, 0 to 2 pass.
    if (chosen < 0 || chosen >= static_cast<int>(ListOfVar_V2.size())) {
      platform::engine().log().error("[Helper] " + describe() + ": no entry of ListOfVar_V2 for the generator's choice " +
                                     std::to_string(chosen) + " (it has " + std::to_string(ListOfVar_V2.size()) + ")");
      return nullptr;
    }
    return &ListOfVar_V2[static_cast<std::size_t>(chosen)].Objects;
  }
  for (ListOfVariations& variation : ListOfVar)
    if (variation.Var && variation.Var->activeInHierarchy()) return &variation.Objects;
  return nullptr;
}

bool Helper::pending(const platform::SceneObject& o) const {
  if (!o.activeSelf()) return false;
  // Without Activate_V2 an active Item is pending even if its Interactive was used.
  if (!Activate_V2 && o.getComponent<Item>()) return true;
  const Interactive* interactive = o.getComponent<Interactive>();
  return interactive && !interactive->WasUsedOneTime;
}

void Helper::ContinueActiveHelp() {
  // A hint manager, when set, takes over completely, and no marker is touched.
  if (scriptHintManager) {
    scriptHintManager->ShowHint();
    return;
  }
  std::vector<ObjAndMarker>* objects = currentObjects();
  if (!objects) return;
  // Markers are cleared first, so at most one is showing afterwards.
  for (ObjAndMarker& record : *objects)
    if (record.Marker) record.Marker->setActive(false);

  const char* phrase = kNothingPhrase;
  // While a noise is running no object is pointed out and the advice stays at the nothing phrase.
  if (!(Noise::instance && Noise::instance->makedNoise)) {
    for (ObjAndMarker& record : *objects) {
      if (!record.Object || !pending(*record.Object)) continue;
      if (record.Marker) record.Marker->setActive(true);
      phrase = kNextObjectPhrase;
      // List order is the order of help: the first pending record wins.
      break;
    }
  }
  if (Subtitles::instance) Subtitles::instance->NewAdvice(Settings::translated(phrase));
}

void Helper::CheckUsedHelp(platform::SceneObject* UsedObj) {
  std::vector<ObjAndMarker>* objects = currentObjects();
  if (!objects || !UsedObj) return;
  for (ObjAndMarker& record : *objects) {
    if (record.Object.get() != UsedObj) continue;
    if (record.Marker) record.Marker->setActive(false);
    return;
  }
}
