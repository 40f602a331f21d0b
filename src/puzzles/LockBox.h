// A code panel of the classic levels (see CodePanel): the lock box of the compressor room: a
// three-digit code kept in "LockBoxPassword", so it stays the same across restarts until the
// preferences are cleared.
// The first one created in a level is `instance`; later ones leave it.
#pragma once

#include "platform/core/SingleInstance.h"
#include "puzzles/CodePanel.h"

class LockBox : public CodePanel, public platform::SingleInstance<LockBox> {
 public:
  static constexpr CodePanelKind kKind{3, "LockBoxPassword", true, true, false};

  LockBox() : CodePanel(kKind) {}

  void onCreate() override {
    claimInstance(this);
    CodePanel::onCreate();
  }
  void onDestroy() override { releaseInstance(this); }
};
