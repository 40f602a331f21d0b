/*
 * Decides whether a cosmetic may be chosen, labels its button to match and stores the choice. The
 * stored preference is the only record of what is chosen, and each Refresh reads it anew, so
 * choosers need not know about each other.
 */
#include "shell/CosmeticChooser.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "shell/Settings.h"

using platform::engine;

static const platform::Registration<CosmeticChooser> cosmeticChooserType("CosmeticChooser", [](auto& t) {
  t.field("ChooseText", &CosmeticChooser::ChooseText);
  t.field("ChooseBtn", &CosmeticChooser::ChooseBtn);
  t.field("PlayerPrefForEnable", &CosmeticChooser::PlayerPrefForEnable);
  t.field("AdQuantity", &CosmeticChooser::AdQuantity);
  t.operation("Choose", &CosmeticChooser::Choose);
  t.operation("Refresh", &CosmeticChooser::Refresh);
});

// Any one condition is enough: a positive AdQuantity, no unlock key at all, or a stored value of
// exactly 1.
bool CosmeticChooser::unlocked() const {
  return AdQuantity > 0 || PlayerPrefForEnable.empty() || engine().preferences().getInt(PlayerPrefForEnable, 0) == 1;
}

void CosmeticChooser::Refresh() {
  const Kind& k = kind();
  const bool open = unlocked();
  if (ChooseBtn) ChooseBtn->interactable = open;
  if (!ChooseText) return;
  const char* text = k.lockedText;
  if (open) {
    // With nothing stored yet, the chooser named like the kind's default shows as chosen.
    const bool chosen = engine().preferences().getString(k.preferenceKey, k.defaultName) == cosmeticName();
    text = chosen ? k.chosenText : kChooseText;
  }
  ChooseText->setText(Settings::translated(text));
}

void CosmeticChooser::Choose() {
  if (!unlocked()) return;  // a locked button cannot be pressed, but a level hook could call this
  engine().preferences().setString(kind().preferenceKey, cosmeticName());
  // Must follow the store, since the refresh compares against the stored name; this is also how
  // the previously chosen button loses its label.
  refreshAllOfKind();
}
