// The menu's chooser of one of the maniac's skins (stored under "SkinName").
#pragma once

#include "shell/CosmeticChooser.h"

class ManiacSkin : public CosmeticChooser {
 public:
  static constexpr Kind kSkin{"SkinName", "ClassicSkin", "Выбран", "Секретный"};

  std::string SkinName;

 protected:
  const Kind& kind() const override { return kSkin; }
  const std::string& cosmeticName() const override { return SkinName; }
  void refreshAllOfKind() const override { refreshAll<ManiacSkin>(); }
};
