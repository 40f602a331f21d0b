// The classic levels' hint system: the hint button points the player at the next object to
// deal with in the level's current variation (an item still lying, or an object not used yet)
// and says so; using an object hides its marker. One per level.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"

class HintManager;

struct ObjAndMarker {
  platform::Ref<platform::SceneObject> Object;  // to deal with
  platform::Ref<platform::SceneObject> Marker;  // points at it
};

// A variation of the level, in play while the object of `Var` is active.
struct ListOfVariations {
  platform::Ref<platform::SceneObject> Var;
  std::vector<ObjAndMarker> Objects;
};

// A variation by the level generator's choice.
struct ListOfVariations_V2 {
  int Index = 0;
  std::vector<ObjAndMarker> Objects;
};

class Helper : public platform::Component, public platform::SingleInstance<Helper> {
 public:
  static constexpr const char* kHelpHintKey = "HelpHint";
  static constexpr const char* kNextObjectPhrase = "H1";
  static constexpr const char* kNothingPhrase = "H2";  // also during an alert

  // Level data
  std::vector<ListOfVariations> ListOfVar;
  std::vector<ListOfVariations_V2> ListOfVar_V2;
  bool Activate_V2 = false;
  platform::Ref<platform::SceneObject> HelpHint;  // the first-time explanation of hints
  platform::Ref<HintManager> scriptHintManager;

  void ContinueActiveHelp();
  void CheckUsedHelp(platform::SceneObject* UsedObj);

  void onCreate() override;
  void onDestroy() override { releaseInstance(this); }

 private:
  // The records of the variation in play, or null when none is.
  std::vector<ObjAndMarker>* currentObjects();
  bool pending(const platform::SceneObject& o) const;
};
