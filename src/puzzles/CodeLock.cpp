/*
 * Settles the lock's code at level start and compares it with what the player typed. A code in the
 * level data comes first, then the generator's PinCode, but a valid code kept in the preferences
 * replaces either. After that the generator is made to show the final code and the code is saved,
 * so loading has to come before saving or the kept one would be overwritten.
 */
#include "puzzles/CodeLock.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "puzzles/PuzzleScreen.h"

using namespace platform;

static const Registration<CodeLock> codeLockType("CodeLock", [](auto& t) {
  t.field("saveName", &CodeLock::saveName);
  t.field("password", &CodeLock::password);
  t.field("passwordField", &CodeLock::passwordField);
  t.field("GenerateCode", &CodeLock::GenerateCode);
  t.field("OnCorrectPassword", &CodeLock::OnCorrectPassword);
  t.field("OnIncorrectPassword", &CodeLock::OnIncorrectPassword);
  t.operation("AddNumberToPassword", &CodeLock::AddNumberToPassword);
  t.operation("DeleteLastNumber", &CodeLock::DeleteLastNumber);
  t.operation("DisplayPassword", &CodeLock::DisplayPassword);
  t.operation("CheckPassword", &CodeLock::CheckPassword);
  t.operation("SkipPassword", &CodeLock::SkipPassword);
  t.operation("LoadPassword", &CodeLock::LoadPassword);
  t.operation("SavePassword", &CodeLock::SavePassword);
});

void CodeLock::onLevelStart() {
  PuzzleScreen::limitTyping(passwordField.get(), kMaxCodeLength);
  // A PinCode of 0 or less is not taken as a code.
  if (password.empty() && GenerateCode && GenerateCode->PinCode > 0) password = std::to_string(GenerateCode->PinCode);
  LoadPassword();
  showOnGenerator();  // a code fixed in the level data
  if (password.empty())
    engine().log().error(describe() + ": it has no code (none in the level data, none drawn): only a skip opens it");
  SavePassword();
}

// With no generator "0427" passes, while "", "12a" and a string of 17 digits fail. A generator can
// narrow this further through canShow.
bool CodeLock::canTake(const std::string& code) const {
  const bool digits = !code.empty() && code.size() <= static_cast<std::size_t>(kMaxCodeLength) &&
                      std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits && (!GenerateCode || GenerateCode->canShow(code));
}

// A code fixed in the level data or kept from an earlier load is not the one the generator drew:
// the pictures must tell the code the lock takes.
void CodeLock::showOnGenerator() {
  // Nothing to do when the pictures already match, which is the case for a code just taken from
  // PinCode.
  if (!GenerateCode || password.empty() || password == std::to_string(GenerateCode->PinCode)) return;
  if (!GenerateCode->ShowCode(password))
    engine().log().error(describe() + ": its generator cannot show its code \"" + password +
                         "\" (one digit per place, each with a picture), so no picture tells it");
}

void CodeLock::AddNumberToPassword(std::string number) {
  // Further keys are ignored once the field is full.
  if (passwordField && passwordField->length() < passwordField->characterLimit) passwordField->type(number);
}

void CodeLock::DeleteLastNumber() {
  if (passwordField) passwordField->deleteLastCharacter();
}

void CodeLock::DisplayPassword() {
  if (passwordField) passwordField->setText(passwordField->text);
}

void CodeLock::CheckPassword() {
  // An empty code is no code: an empty field must not open a lock that has none.
  if (passwordField && !password.empty() && passwordField->text == password) {
    OnCorrectPassword.invoke();
    return;
  }
  OnIncorrectPassword.invoke();
  engine().log().info(describe() + ": the code entered was wrong");
}

// Leaves the field and the code alone, so it also opens a lock that has no code.
void CodeLock::SkipPassword() { OnCorrectPassword.invoke(); }

void CodeLock::LoadPassword() {
  const std::string kept = engine().preferences().getString(preferenceKey());
  // Without a saveName the key would be a bare "_password", the same for all unnamed locks, so a
  // code found there is not used.
  if (kept.empty() || saveName.empty()) return;
  // The preference file is outside input.
  if (!canTake(kept)) {
    const std::string shape = GenerateCode
                                  ? std::to_string(GenerateCode->renderArray.size()) + " digits its pictures show"
                                  : "1 to " + std::to_string(kMaxCodeLength) + " digits";
    engine().log().error(describe() + ": the code kept in \"" + preferenceKey() + "\" is not a code of " + shape +
                         "; the lock keeps its own");
    return;
  }
  password = kept;
  showOnGenerator();
}

void CodeLock::SavePassword() { engine().preferences().setString(preferenceKey(), password); }
