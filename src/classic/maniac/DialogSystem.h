// The companions' dialogue player: a dialogue is a branch of lines, each spoken on its
// speaker's source one after the other. While the maniac is about the dialogue holds still:
// the line that plays is not cut, no further line starts, and once he has gone the held line
// is heard again from its start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace platform {
template <class T>
class TypeBuilder;
}

struct Dialog {
  platform::Ref<platform::AudioSource> AudioSrc;  // the speaker's
  std::shared_ptr<platform::AudioClip> Clip;
  std::string TalkerName;      // the speaker's voice folder
  bool NeedTranslate = false;  // the line in the chosen language, with its subtitle
};

struct DialogBranch {
  std::vector<Dialog> Branch;
};

class DialogSystem : public platform::Component, public platform::SingleInstance<DialogSystem> {
 public:
  // Level data
  std::vector<DialogBranch> Dialogs;

  // Working state
  int DialogNum = 0;       // the running dialogue
  int CurrentReplic = 0;   // its line
  bool IsTalking = false;
  bool Interrapt = false;  // held back by the maniac

  // A number that names no dialogue is reported and starts nothing.
  void StartDialog(int Num);
  void GamePaused();
  void GameUnPaused();

  // The line being spoken, or null when none is (no dialogue, or an index outside the lists).
  const Dialog* currentLine() const;

  void onCreate() override { claimInstance(this); }
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

  static void describe(platform::TypeBuilder<DialogSystem>& t);

 private:
  void startLine();
  void nextLine();
  // The maniac is about; without him in the level, an alert alone holds the dialogue.
  static bool maniacAbout();
  static bool alertRunning();
  // The clip to speak: the chosen language's recording, or the clip itself.
  static std::shared_ptr<platform::AudioClip> spokenClip(const Dialog& line);
};
