/*
 * Shows a line on a panel and hides it when its time runs out. NewSubtitle and NewAdvice both end
 * in show, which turns the panel on, sets the text and restarts Waiting; tick counts Waiting down
 * and turns the panel off.
 */
#include "localization/Subtitles.h"

#include <algorithm>

#include "localization/PhraseTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Text.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "shell/Settings.h"

static const platform::Registration<Subtitles::Texts> subtitlesTextsType("Subtitles.Texts", [](auto& t) {
  t.field("Clip", &Subtitles::Texts::Clip);
  t.field("Subtitle", &Subtitles::Texts::Subtitle).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
});

static const platform::Registration<Subtitles> subtitlesType("Subtitles", [](auto& t) {
  t.field("SubtitlesText", &Subtitles::SubtitlesText);
  t.field("SubtitlesMain", &Subtitles::SubtitlesMain);
  t.field("TextsArray", &Subtitles::TextsArray);
  t.operation("NewAdvice", &Subtitles::NewAdvice);
});

namespace {
constexpr const char* kSubtitlesKey = "Subtitles";
}  // namespace

float Subtitles::shownFor(const std::string& text) {
  // Ten characters would give 0.7 seconds and are raised to 1; forty give 2.8.
  return std::max(static_cast<float>(platform::codePointCount(text)) * TimePerSymbol, kShortestLine);
}

void Subtitles::onLevelStart() {
  if (SubtitlesMain) SubtitlesMain->setActive(false);
}

void Subtitles::tick(float dt) {
  // Waiting stays at or below zero after a line ends, so the panel is switched off once and not on
  // every tick.
  if (Waiting <= 0) return;
  Waiting -= dt;
  if (Waiting <= 0 && SubtitlesMain) SubtitlesMain->setActive(false);
}

std::string Subtitles::lineOf(const platform::AudioClip& clip) const {
  // Compares names and not pointers, so another clip object of the same name matches too; the
  // first matching entry wins.
  for (const Texts& entry : TextsArray)
    if (entry.Clip && entry.Clip->name() == clip.name()) return Settings::translated(entry.Subtitle);
  return "#" + clip.name();
}

void Subtitles::NewSubtitle(const std::shared_ptr<platform::AudioClip>& NewClip) {
  // The default of 1 shows subtitles until a 0 is stored.
  if (!NewClip || platform::engine().preferences().getInt(kSubtitlesKey, 1) == 0) return;
  show(lineOf(*NewClip));
}

void Subtitles::NewAdvice(const std::string& text) { show(text); }

void Subtitles::show(const std::string& text) {
  if (SubtitlesMain) SubtitlesMain->setActive(true);
  if (SubtitlesText) SubtitlesText->setText(text);
  // Set and not added to, so a line that replaces another gets its own full time.
  Waiting = shownFor(text);
}
