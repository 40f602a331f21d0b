#include "localization/Subtitles.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<Subtitles> subtitlesType("Subtitles", [](auto&) {});

void Subtitles::NewSubtitle(const std::shared_ptr<platform::AudioClip>& clip) {
  if (clip) lastLine = clip->name();
}
