// A code panel of the classic levels (see CodePanel): the attic safe: a new four-digit code on
// every load; its skip button stays on screen.
// The first one created in a level is `instance`; later ones leave it.
#pragma once

#include "platform/core/SingleInstance.h"
#include "puzzles/CodePanel.h"

class SafeBox : public CodePanel, public platform::SingleInstance<SafeBox> {
 public:
  static constexpr CodePanelKind kKind{4, "", false, false, false};

  SafeBox() : CodePanel(kKind) {}

  void onCreate() override {
    claimInstance(this);
    CodePanel::onCreate();
  }
  void onDestroy() override { releaseInstance(this); }
};
