// Ticks a hint step off when its object is dealt with: MarkHint(), bound to the object's use,
// completes the step this mark names for the variation the level is in.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "scene/HintManager.h"

struct ShowHintData {
  std::string name;
  int idHint = 0;  // the step this mark completes in that variation
};

class HintMark : public platform::Component {
 public:
  platform::Ref<HintManager> scriptHintManager;  // found when the level starts, if unset
  std::vector<ShowHintData> variations;
  int currentVariation = 0;

  void onLevelStart() override;
  // Without a hint manager, or without an entry for the current variation, the mistake is
  // reported and nothing is marked.
  void MarkHint();
};
