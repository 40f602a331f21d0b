// What the mask and skin choosers of the menu share: a button that is open when its cosmetic
// is unlocked, labelled chosen, choose or secret, and a choice kept in the preferences that
// re-labels every chooser of the same kind.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

class CosmeticChooser : public platform::Component {
 public:
  // How one kind of cosmetic is kept and labelled (phrase keys of the phrase table).
  struct Kind {
    const char* preferenceKey;
    const char* defaultName;
    const char* chosenText;
    const char* lockedText;
  };
  static constexpr const char* kChooseText = "Выбрать";

  // Level data
  platform::Ref<platform::TextLabel> ChooseText;
  platform::Ref<platform::Button> ChooseBtn;
  std::string PlayerPrefForEnable;
  // Positive: available without its unlock key (a sponsor's cosmetic).
  int AdQuantity = 0;

  bool unlocked() const;
  // The button and label for the stored choice.
  void Refresh();
  // Stores this cosmetic as the choice and refreshes every chooser of its kind in the level.
  void Choose();

  void onEnable() override { Refresh(); }
  void onLevelStart() override { Refresh(); }

 protected:
  virtual const Kind& kind() const = 0;
  virtual const std::string& cosmeticName() const = 0;
  // Every chooser of the same kind in the level, shown or not.
  virtual void refreshAllOfKind() const = 0;

  template <class T>
  static void refreshAll() {
    for (T* chooser : platform::engine().scene().findComponents<T>(true)) chooser->Refresh();
  }
};
