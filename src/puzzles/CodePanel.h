// The code panels of the classic levels (`LockBox`, `SafeBox`, `SafeBoxLevelC`): one design in
// three kinds. When created, a panel draws a code of distinct digits (or, for the lock box,
// takes the one kept in the preferences) and shows its digits as pictures at places in the
// level. The right code typed into its field lets the classic object it guards be used.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classic/interactions/Interactive.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "puzzles/DigitCode.h"
#include "puzzles/PuzzleScreen.h"

// What sets the kinds of panel apart.
struct CodePanelKind {
  int digits;
  const char* storedKey;    // preference the code is kept under; "" draws a new code every load
  bool hidesSkipButton;     // hides `ForAds` on opening with mouse and keyboard
  bool playsSuccessSound;
  bool startsHidden;        // the panel hides itself once made, whatever the level data says
};

class CodePanel : public PuzzleScreen {
 public:
  static constexpr float kLockout = 30.0f;  // seconds after `Waiting` during which logins are refused

  // Level data
  platform::Ref<platform::SceneObject> ForAds;
  platform::Ref<platform::InputField> LoginField;
  std::vector<ForNum> Numbers;
  std::vector<platform::Ref<platform::SceneObject>> NumbersPlace;
  platform::Ref<Interactive> UnlockSafeBox;
  std::vector<platform::Ref<platform::SceneObject>> HideAfterRightPassword;
  platform::Ref<platform::AudioSource> PlayAfterSuccess;

  // Working state
  std::string Password;
  int TryCount = 0;
  float Waiting = -kLockout;

  void TryLogin();
  // Bound to nothing: the skip is granted from outside, through ContinueSkipPassword.
  void SkipPassword() {}
  // The granted skip: opens with the code, while logins are refused too.
  void ContinueSkipPassword();

  const CodePanelKind& kind() const { return m_kind; }

  void onCreate() override;

 protected:
  explicit CodePanel(const CodePanelKind& kind) : m_kind(kind) {}
  void opened(bool touch) override;

 private:
  void checkCode();

  const CodePanelKind m_kind;
};

// The fields and operations every kind of panel registers.
template <class Panel>
void describeCodePanel(platform::TypeBuilder<Panel>& t) {
  t.template base<PuzzleScreen>();
  t.field("ForAds", &CodePanel::ForAds);
  t.field("LoginField", &CodePanel::LoginField);
  t.field("Numbers", &CodePanel::Numbers);
  t.field("NumbersPlace", &CodePanel::NumbersPlace);
  t.field("UnlockSafeBox", &CodePanel::UnlockSafeBox);
  t.field("HideAfterRightPassword", &CodePanel::HideAfterRightPassword);
  t.field("PlayAfterSuccess", &CodePanel::PlayAfterSuccess);
  t.field("Password", &CodePanel::Password);
  t.field("TryCount", &CodePanel::TryCount);
  t.field("Waiting", &CodePanel::Waiting);
  t.operation("TryLogin", &CodePanel::TryLogin);
  t.operation("SkipPassword", &CodePanel::SkipPassword);
  t.operation("ContinueSkipPassword", &CodePanel::ContinueSkipPassword);
}
