// The subtitle display of the classic levels. Only what the speaking components call so far:
// it keeps the name of the last line it was asked to show.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class Subtitles : public platform::Component, public platform::SingleInstance<Subtitles> {
 public:
  std::string lastLine;

  void NewSubtitle(const std::shared_ptr<platform::AudioClip>& clip);

  void onCreate() override { claimInstance(this, "More than one SubtitlesManager"); }
  void onDestroy() override { releaseInstance(this); }
};
