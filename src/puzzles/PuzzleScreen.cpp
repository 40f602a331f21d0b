#include "puzzles/PuzzleScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "player/PlayerHead.h"

using namespace platform;

static const Registration<PuzzleScreen> puzzleScreenType("PuzzleScreen", [](auto& t) {
  t.field("ForHide", &PuzzleScreen::ForHide);
  t.field("HiddenAtStart", &PuzzleScreen::HiddenAtStart);
  t.field("TypingField", &PuzzleScreen::TypingField);
  t.field("OnEnterKey", &PuzzleScreen::OnEnterKey);
  t.field("OnBackspaceKey", &PuzzleScreen::OnBackspaceKey);
  t.field("LastCloseTime", &PuzzleScreen::LastCloseTime);
  t.operation("HideTerminal", &PuzzleScreen::HideTerminal);
  t.operation("TypeText", &PuzzleScreen::TypeText);
  t.operation("DeleteLast", &PuzzleScreen::DeleteLast);
});

InputProvider* PuzzleScreen::touchProvider() { return engine().scene().findComponent<InputProvider>(); }

bool PuzzleScreen::touchInUse() const {
  const InputProvider* provider = touchProvider();
  return provider && provider->touchInUse();
}

void PuzzleScreen::limitTyping(InputField* field, int longest) {
  if (field && field->characterLimit <= 0) field->characterLimit = longest;
}

bool PuzzleScreen::putCode(InputField* field, const std::string& code) {
  if (!field) return false;
  field->setText(code);
  // A field that takes fewer characters than the code is the level's mistake; the skip still opens.
  if (field->text != code) field->text = code;
  return true;
}

void PuzzleScreen::HideTerminal() { object().setActive(false); }

void PuzzleScreen::TypeText(std::string text) {
  if (TypingField) TypingField->type(text);
}

void PuzzleScreen::DeleteLast() {
  if (TypingField) TypingField->deleteLastCharacter();
}

void PuzzleScreen::onCreate() {
  if (HiddenAtStart) object().setActive(false);
}

void PuzzleScreen::onEnable() {
  const float now = static_cast<float>(engine().clock().time());
  if (now < LastCloseTime + kReopenGuard || !touchProvider()) {
    object().setActive(false);
    return;
  }
  m_open = true;
  const bool touch = touchInUse();
  if (!touch) setPointerFree(true);
  opened(touch);
  m_hidden.clear();
  for (const auto& o : ForHide)
    if (o && o->activeSelf()) {
      o->setActive(false);
      m_hidden.push_back(o);
    }
  if (PlayerHead::instance) PlayerHead::instance->DisablePlayer(true);
  keepKeyboard();
}

// Only a screen that opened gives back what it took: one turned away at once (the closing tap,
// no touch-input provider) never froze the player, who may be held by someone else.
void PuzzleScreen::onDisable() {
  if (!m_open) return;
  m_open = false;
  if (!touchProvider()) return;
  if (!touchInUse()) setPointerFree(false);
  // Only what opening hid: touch controls that were never shown (mouse and keyboard) stay hidden.
  for (const auto& o : m_hidden)
    if (o) o->setActive(true);
  m_hidden.clear();
  if (PlayerHead::instance) PlayerHead::instance->DisablePlayer(false);
  LastCloseTime = static_cast<float>(engine().clock().time());
}

void PuzzleScreen::tick(float) {
  if (!m_open) return;
  const Input& input = engine().system<Input>();
  if (input.keyDown(Key::Escape)) {
    HideTerminal();
    return;
  }
  if (!TypingField) {
    if (input.keyDown(Key::Enter)) OnEnterKey.invoke();
    if (input.keyDown(Key::Backspace)) OnBackspaceKey.invoke();
  }
  keepKeyboard();
}

void PuzzleScreen::setPointerFree(bool free) const {
  Input& input = engine().system<Input>();
  input.setCursorVisible(free);
  input.setCursorLocked(!free);
}

// Typed digits go to the screen's field even after Enter or a tap on a key took its focus away.
void PuzzleScreen::keepKeyboard() const {
  if (TypingField && TypingField->isActiveAndEnabled() && !TypingField->focused()) TypingField->setFocused(true);
}
