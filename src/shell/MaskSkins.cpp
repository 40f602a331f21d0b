/*
 * Reads the stored mask and skin names and switches the objects of two lists on or off to match.
 * The keys and defaults come from the menu choosers' own Kind constants, so level and menu agree
 * on them.
 */
#include "shell/MaskSkins.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "shell/ManiacMask.h"
#include "shell/ManiacSkin.h"

static const platform::Registration<Masks> masksType("Masks", [](auto& t) {
  t.field("Name", &Masks::Name);
  t.field("Target", &Masks::Target);
});

static const platform::Registration<Skins> skinsType("Skins", [](auto& t) {
  t.field("Name", &Skins::Name);
  t.field("Target", &Skins::Target);
});

static const platform::Registration<MaskSkins> maskSkinsType("MaskSkins", [](auto& t) {
  t.field("AllMasks", &MaskSkins::AllMasks);
  t.field("AllSkins", &MaskSkins::AllSkins);
});

namespace {

// Masks and Skins are unrelated structs; the template needs only their Name and Target.
template <class Entry>
void showChosen(const std::vector<Entry>& entries, const CosmeticChooser::Kind& kind) {
  const std::string chosen = platform::engine().preferences().getString(kind.preferenceKey, kind.defaultName);
  // A stored name that matches no entry hides the whole list; entries sharing the name all show.
  for (const Entry& e : entries)
    if (e.Target) e.Target->setActive(e.Name == chosen);
}

}  // namespace

void MaskSkins::ShowChosen(const std::vector<Masks>& masks, const std::vector<Skins>& skins) {
  showChosen(masks, ManiacMask::kMask);
  showChosen(skins, ManiacSkin::kSkin);
}

void MaskSkins::onLevelStart() { ShowChosen(AllMasks, AllSkins); }
