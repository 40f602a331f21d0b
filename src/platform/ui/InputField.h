// A text field the player types into (a code panel's login field): a click gives it the
// keyboard; typed text is appended within `characterLimit` characters (0 = no limit) and,
// with `digitsOnly`, only digits are kept; Backspace removes the last character and Enter
// submits. Every change runs `onValueChanged` and Enter runs `onSubmit`, both with the
// text (a string for dynamic calls).
#pragma once

#include <string>

#include "platform/core/EventHook.h"
#include "platform/ui/Selectable.h"

namespace platform {

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;
  bool digitsOnly = false;
  EventHook onValueChanged;
  EventHook onSubmit;

  // Sets the text as far as the limit and the digit rule allow; runs onValueChanged on a change.
  void setText(const std::string& value);
  // Appends typed text as far as the rules allow.
  void type(const std::string& typed);
  void deleteLastCharacter();
  void submit();
  // Characters (not bytes) of the text.
  int length() const;

  // Whether typed text comes here (one field at a time has the keyboard).
  bool focused() const;
  void setFocused(bool focused);

  void onDisable() override;

 protected:
  unsigned extraPointerEvents() const override { return pointerKindBit(PointerEventKind::Click); }
  void onPointer(PointerEventKind kind, PointerEventData& data) override;

 private:
  std::string allowed(const std::string& value) const;
  void change(std::string newText);
};

}  // namespace platform
