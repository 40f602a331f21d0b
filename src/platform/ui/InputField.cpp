/*
 * Edits a UTF-8 string under a character limit and a digit rule. setText() and type() filter the
 * whole result through allowed(), deleteLastCharacter() cuts one character, and all three end in
 * change(), which stores the text and runs onValueChanged only if it differs. The UiSystem holds
 * the focused field; this class asks it and sets it.
 */
#include "platform/ui/InputField.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace platform {

static const Registration<InputField> inputFieldType("InputField", [](auto& t) {
  t.template base<Selectable>();
  t.field("text", &InputField::text);
  t.field("characterLimit", &InputField::characterLimit);
  t.field("digitsOnly", &InputField::digitsOnly);
  t.field("onValueChanged", &InputField::onValueChanged);
  t.field("onSubmit", &InputField::onSubmit);
  t.operation("SetText", &InputField::setText);
});

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the UTF-8 character that starts at `at`.
std::size_t characterBytes(const std::string& s, std::size_t at) {
  // Counts the first byte unchecked, so even a stray continuation byte moves the caller's loop on.
  std::size_t end = at + 1;
  while (end < s.size() && continuationByte(s[end])) ++end;
  return end - at;
}

int characterCount(const std::string& s) {
  int n = 0;
  for (char c : s)
    if (!continuationByte(c)) ++n;
  return n;
}

}  // namespace

int InputField::length() const { return characterCount(text); }

// The characters of `value` the field keeps, up to the limit.
std::string InputField::allowed(const std::string& value) const {
  std::string out;
  int count = 0;
  for (std::size_t i = 0; i < value.size();) {
    std::size_t n = characterBytes(value, i);
    bool digit = n == 1 && value[i] >= '0' && value[i] <= '9';
    bool control = n == 1 && static_cast<unsigned char>(value[i]) < 0x20;
    if (!control && (digit || !digitsOnly)) {
      // Tested only for characters that would be kept, so dropped ones do not use up the limit:
      // with digitsOnly and a limit of 3, "1a2b34" becomes "123".
      if (characterLimit > 0 && count >= characterLimit) break;
      out.append(value, i, n);
      ++count;
    }
    i += n;
  }
  return out;
}

void InputField::change(std::string newText) {
  if (newText == text) return;
  // Stored before the hook runs, so a handler that reads the field sees the new text.
  text = std::move(newText);
  onValueChanged.invoke(HookArg{text});
}

void InputField::setText(const std::string& value) { change(allowed(value)); }

void InputField::type(const std::string& typed) {
  // The existing text is filtered again too, so typing after the limit was lowered also trims what
  // was already there.
  if (!typed.empty()) change(allowed(text + typed));
}

void InputField::deleteLastCharacter() {
  if (text.empty()) return;
  // Steps back to the lead byte, so a two-byte Cyrillic letter goes as a whole.
  std::size_t at = text.size() - 1;
  while (at > 0 && continuationByte(text[at])) --at;
  change(text.substr(0, at));
}

bool InputField::focused() const { return UiSystem::current().focusedField() == this; }

void InputField::setFocused(bool focused) {
  UiSystem& ui = UiSystem::current();
  // Gaining focus needs an interactable field; giving it up does not, but it must be this field's
  // own focus, or another field would lose the keyboard.
  if (focused && isInteractable()) ui.focus(this);
  else if (!focused && ui.focusedField() == this) ui.focus(nullptr);
}

void InputField::submit() {
  // Focus goes first, so an onSubmit handler can focus another field and have that last.
  setFocused(false);
  onSubmit.invoke(HookArg{text});
}

void InputField::onDisable() {
  Selectable::onDisable();
  setFocused(false);
}

void InputField::onPointer(PointerEventKind kind, PointerEventData& data) {
  if (kind == PointerEventKind::Click && data.button == PointerButton::Left) setFocused(true);
}

}  // namespace platform
