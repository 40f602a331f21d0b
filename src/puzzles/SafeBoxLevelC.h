// A code panel of the classic levels (see CodePanel): the wall safe: a new three-digit code on
// every load; the panel hides itself once created.
// The first one created in a level is `instance`; later ones leave it.
#pragma once

#include "platform/core/SingleInstance.h"
#include "puzzles/CodePanel.h"

class SafeBoxLevelC : public CodePanel, public platform::SingleInstance<SafeBoxLevelC> {
 public:
  static constexpr CodePanelKind kKind{3, "", true, true, true};

  SafeBoxLevelC() : CodePanel(kKind) {}

  void onCreate() override {
    claimInstance(this);
    CodePanel::onCreate();
  }
  void onDestroy() override { releaseInstance(this); }
};
