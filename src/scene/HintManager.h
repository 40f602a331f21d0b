// The newer levels' hints: for each layout variation of a level, an ordered list of steps,
// each with a marker that points the player at it. ShowHint() shows the marker of the first
// step not done; marking a step done hides its marker.
#pragma once

#include <string>
#include <vector>

#include "interactions/Interactable.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

struct StepsData {
  bool isDone = false;
  platform::Ref<platform::SceneObject> hintMarker;
  platform::Ref<Grimhold::Interactions::Interactable> interact;  // for the level designer only
};

struct HintManagerData {
  std::string name;
  std::vector<StepsData> steps;
};

class HintManager : public platform::Component {
 public:
  int currentHint = 0;
  int variationIndex = 0;
  std::vector<HintManagerData> Variations;

  // A variation or step index outside its list is a level-data mistake: it is reported and
  // nothing changes.
  void ShowHint();
  void MarkStepAsDone(int stepIndex);
  void SetVariation(int index) { variationIndex = index; }

 private:
  HintManagerData* currentVariation(const char* operation);
  void reportOutOfRange(const char* operation, const std::string& what, int index, std::size_t count) const;
};
