// The subtitle line of the classic levels (the behaviour-tree voice nodes use it too): a voice
// clip that starts playing shows its line, looked up by the clip's name in the level's table
// and translated, for a time that grows with the line's length; a ready text shows the same
// way. One line at a time; a new one replaces it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/RichTextLabel.h"

class Subtitles : public platform::Component, public platform::SingleInstance<Subtitles> {
 public:
  static constexpr float TimePerSymbol = 0.07f;
  static constexpr float kShortestLine = 1.0f;

  // One line of the level's table: the clip (only its name counts) and its phrase.
  struct Texts {
    std::shared_ptr<platform::AudioClip> Clip;
    std::string Subtitle;
  };

  platform::Ref<platform::RichTextLabel> SubtitlesText;
  platform::Ref<platform::SceneObject> SubtitlesMain;
  std::vector<Texts> TextsArray;
  float Waiting = 0;

  // Seconds a text stays up: TimePerSymbol per character (not per byte), at least kShortestLine.
  static float shownFor(const std::string& text);

  // The line of a clip that has just started playing; nothing while "Subtitles" is 0 or
  // without a clip. A clip the table lacks shows "#" and its name.
  void NewSubtitle(const std::shared_ptr<platform::AudioClip>& NewClip);
  // A text already translated by the caller, whatever the "Subtitles" switch says.
  void NewAdvice(const std::string& text);

  void onCreate() override { claimInstance(this, "More than one SubtitlesManager"); }
  void onLevelStart() override;
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  std::string lineOf(const platform::AudioClip& clip) const;
  void show(const std::string& text);
};
