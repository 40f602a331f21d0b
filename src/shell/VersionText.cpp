/*
 * Copies the application's version into a label on the same object when the level starts; with
 * both labels only the rich one changes, with neither nothing happens.
 */
#include "shell/VersionText.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AppServices.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"

static const platform::Registration<VersionText> versionTextType("VersionText", [](auto&) {});

void VersionText::onLevelStart() {
  const std::string version = platform::AppServices::version();
  if (auto* rich = object().getComponent<platform::RichTextLabel>()) rich->setText(version);
  else if (auto* plain = object().getComponent<platform::TextLabel>()) plain->setText(version);
}
