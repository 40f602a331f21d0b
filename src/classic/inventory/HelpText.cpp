/*
 * Shows one translated message at a time on the label beside it. ShowText() starts the clock and
 * tick() blanks the label when the shared ShowTime is up.
 */
#include "classic/inventory/HelpText.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "shell/Settings.h"

static const platform::Registration<HelpText> helpTextType("HelpText", [](auto& t) {
  t.field("Waiting", &HelpText::Waiting);
  t.field("IsShowing", &HelpText::IsShowing);
  t.operation("ShowText", &HelpText::ShowText);
});

void HelpText::onCreate() {
  Target = object().getComponent<platform::Label>();
  if (!Target) {
    platform::engine().log().error("HelpText on " + object().path() + " has no text label beside it");
    return;
  }
  TargetColor = Target->color;
}

void HelpText::ShowText(const std::string& NewText) {
  // An empty key also leaves a message already on screen alone, with its time still running.
  if (NewText.empty() || !Target) return;
  Target->setText(Settings::translated(NewText));
  Target->setColor(TargetColor);
  // A new message gets the full time: one arriving 2 seconds into a 3-second message stays 3
  // seconds, not 1.
  Waiting = 0;
  IsShowing = true;
}

void HelpText::tick(float dt) {
  if (!IsShowing) return;
  Waiting += dt;
  // Written so that a time that is not a number ends the message instead of keeping it forever.
  if (Waiting < ShowTime) return;
  if (Target) Target->setText("");
  IsShowing = false;
}
