// The newer levels' language choice: on the first start the system's language (Russian, or
// English for any other), later the stored choice; switching to the next language.
#pragma once

#include "platform/core/Component.h"

class LocalizationUtils : public platform::Component {
 public:
  int firtStartGame = 0;
  int languageId = -1;

  void SetLanguage(int value);
  void NextLanguage();
  // Every translator of the level, active or not, translates its labels again.
  void UpdateAll();

  void onLevelStart() override;

 private:
  // 0 on a Russian system, 1 on any other (logged).
  static int systemLanguage();
  void chooseSystemLanguage();
};
