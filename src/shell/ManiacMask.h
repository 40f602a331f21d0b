// The menu's chooser of one of the maniac's masks (stored under "MaskName").
#pragma once

#include "shell/CosmeticChooser.h"

class ManiacMask : public CosmeticChooser {
 public:
  static constexpr Kind kMask{"MaskName", "GasMask", "Выбрана", "Секретная"};

  std::string MaskName;

 protected:
  const Kind& kind() const override { return kMask; }
  const std::string& cosmeticName() const override { return MaskName; }
  void refreshAllOfKind() const override { refreshAll<ManiacMask>(); }
};
