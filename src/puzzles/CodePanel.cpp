#include "puzzles/CodePanel.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

void CodePanel::onCreate() {
  if (!TypingField) TypingField = LoginField;
  limitTyping(LoginField.get(), m_kind.digits);
  // A code is its digits alone: what level data left in the field is no part of it, since no
  // picture would ever show it.
  Password = digit_code::storedOrNewCode(describe(), m_kind.digits, m_kind.storedKey);
  std::vector<SceneObject*> places;
  for (const auto& place : NumbersPlace) places.push_back(place.get());
  digit_code::showCode(describe(), Password, Numbers, places);
  if (m_kind.startsHidden) HiddenAtStart = true;
  PuzzleScreen::onCreate();
}

void CodePanel::opened(bool touch) {
  if (!touch && m_kind.hidesSkipButton && ForAds) ForAds->setActive(false);
}

void CodePanel::TryLogin() {
  if (engine().clock().time() > Waiting + kLockout) checkCode();
}

void CodePanel::checkCode() {
  if (!LoginField) return;
  if (LoginField->text != Password) {
    ++TryCount;
    return;
  }
  if (UnlockSafeBox) UnlockSafeBox->RequiereItem = -1;
  for (const auto& o : HideAfterRightPassword)
    if (o) o->setActive(false);
  HideTerminal();
  if (m_kind.playsSuccessSound && PlayAfterSuccess) PlayAfterSuccess->play();
}

// The player watched an advert for this skip: a lockout does not throw it away.
void CodePanel::ContinueSkipPassword() {
  if (putCode(LoginField.get(), Password)) checkCode();
}
