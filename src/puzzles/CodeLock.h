// The keypad lock of the newer levels: the player types a code on its keys; the right one fires
// `OnCorrectPassword`, a wrong one `OnIncorrectPassword`. The code is fixed in the level data
// or drawn by its generator, and may be kept in the preferences under `saveName` + "_password"
// so it stays the same on later loads. Whatever the code, the generator's pictures show it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/ui/InputField.h"
#include "puzzles/GenerateSpriteCode.h"

class CodeLock : public platform::Component {
 public:
  // The longest code a field without its own limit takes, and the longest one kept.
  static constexpr int kMaxCodeLength = 16;

  // Level data
  std::string saveName;
  std::string password;
  platform::Ref<platform::InputField> passwordField;
  platform::Ref<GenerateSpriteCode> GenerateCode;
  platform::EventHook OnCorrectPassword;
  platform::EventHook OnIncorrectPassword;

  void AddNumberToPassword(std::string number);
  void DeleteLastNumber();
  void DisplayPassword();
  void CheckPassword();
  void SkipPassword();
  void LoadPassword();
  void SavePassword();

  std::string preferenceKey() const { return saveName + "_password"; }
  // Whether `code` can be this lock's: digits only, at most kMaxCodeLength, and one the
  // generator, if any, can show.
  bool canTake(const std::string& code) const;

  void onLevelStart() override;

 private:
  void showOnGenerator();
};
