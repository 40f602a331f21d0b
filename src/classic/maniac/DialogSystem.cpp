/*
 * Plays branches of spoken lines one at a time, with DialogNum and CurrentReplic as the position
 * and IsTalking as the switch. StartDialog sets the position and startLine plays it; tick then
 * polls the speaker's source and moves on through nextLine once it is neither playing nor paused.
 * The running line is looked up through currentLine, whose null result ends the dialogue in
 * startLine, nextLine and tick. Interrapt marks a hold, during which tick advances nothing.
 */
#include "classic/maniac/DialogSystem.h"

#include <string>

#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/Noise.h"
#include "localization/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"
#include "shell/Settings.h"

using namespace platform;

static const Registration<Dialog> dialogType("Dialog", [](auto& t) {
  t.field("AudioSrc", &Dialog::AudioSrc);
  t.field("Clip", &Dialog::Clip);
  t.field("TalkerName", &Dialog::TalkerName);
  t.field("NeedTranslate", &Dialog::NeedTranslate);
});

static const Registration<DialogBranch> dialogBranchType("DialogBranch", [](auto& t) {
  t.field("Branch", &DialogBranch::Branch);
});

static const Registration<DialogSystem> dialogSystemType("DialogSystem");

void DialogSystem::describe(TypeBuilder<DialogSystem>& t) {
  t.field("Dialogs", &DialogSystem::Dialogs);
  t.field("DialogNum", &DialogSystem::DialogNum);
  t.field("CurrentReplic", &DialogSystem::CurrentReplic);
  t.field("IsTalking", &DialogSystem::IsTalking);
  t.field("Interrapt", &DialogSystem::Interrapt);
  t.operation("StartDialog", &DialogSystem::StartDialog);
  t.operation("GamePaused", &DialogSystem::GamePaused);
  t.operation("GameUnPaused", &DialogSystem::GameUnPaused);
}

namespace {

// Neither playing nor held by the pause: a paused line is not a finished one.
bool finished(const AudioSource* source) { return !source || (!source->isPlaying() && !source->isPaused()); }

}  // namespace

void DialogSystem::StartDialog(int Num) {
  if (Num < 0 || Num >= static_cast<int>(Dialogs.size())) {
    engine().log().error("[DialogSystem:StartDialog] " + object().path() + " has no dialogue " + std::to_string(Num) +
                         " (it has " + std::to_string(Dialogs.size()) + ")");
    return;
  }
  IsTalking = true;
  // Clearing the hold lets the first line start even during an alert; the next tick then sets it
  // again while that line plays on.
  Interrapt = false;
  DialogNum = Num;
  CurrentReplic = 0;
  startLine();
}

const Dialog* DialogSystem::currentLine() const {
  // IsTalking is tested first, so indexes left over from a finished dialogue name no line. In a
  // branch of 3 lines, CurrentReplic 0 to 2 gives a line and 3 gives null, which is how nextLine
  // sees the end.
  if (!IsTalking || DialogNum < 0 || DialogNum >= static_cast<int>(Dialogs.size())) return nullptr;
  const std::vector<Dialog>& lines = Dialogs[DialogNum].Branch;
  if (CurrentReplic < 0 || CurrentReplic >= static_cast<int>(lines.size())) return nullptr;
  return &lines[CurrentReplic];
}

std::shared_ptr<AudioClip> DialogSystem::spokenClip(const Dialog& line) {
  if (!line.NeedTranslate || !line.Clip) return line.Clip;
  // Both recordings load, as the chosen one may change before the next line.
  Resources& resources = engine().resources();
  // The clip's own name picks the recording: talker "A" and clip "x" give "Voice acting/A/Rus/x"
  // and "Voice acting/A/Eng/x". Any setting other than "Eng" selects the Russian one.
  const std::string folder = "Voice acting/" + line.TalkerName + "/";
  auto russian = resources.loadIfPresent<AudioClip>(folder + "Rus/" + line.Clip->name());
  auto english = resources.loadIfPresent<AudioClip>(folder + "Eng/" + line.Clip->name());
  return Settings::GetFolderLocalization() == "Eng" ? english : russian;
}

void DialogSystem::startLine() {
  const Dialog* line = currentLine();
  if (!line) {
    IsTalking = false;  // an empty dialogue ends at once
    return;
  }
  if (!line->AudioSrc) return;  // a line without a speaker passes at the next frame
  auto clip = spokenClip(*line);
  line->AudioSrc->stop();
  line->AudioSrc->clip = clip;
  line->AudioSrc->play();
  if (line->NeedTranslate && clip && Subtitles::instance) Subtitles::instance->NewSubtitle(clip);
}

void DialogSystem::nextLine() {
  ++CurrentReplic;
  if (currentLine()) startLine();
  else IsTalking = false;
}

bool DialogSystem::alertRunning() { return Noise::instance && Noise::instance->makedNoise; }

bool DialogSystem::maniacAbout() {
  return ManiacLogic::instance ? ManiacLogic::instance->ManiacNear() : alertRunning();
}

void DialogSystem::tick(float) {
  if (!IsTalking) return;
  if (Interrapt) {
    // An alert begins the hold, but maniacAbout decides when it ends, so the dialogue can stay
    // held after the alert is over. CurrentReplic does not move meanwhile, so even a line that
    // played to its end during the hold is repeated.
    if (maniacAbout()) return;
    Interrapt = false;
    startLine();  // from its start
    return;
  }
  if (alertRunning()) {
    Interrapt = true;
    return;
  }
  const Dialog* line = currentLine();
  if (!line) {
    IsTalking = false;  // the lists changed under the running dialogue
    return;
  }
  if (finished(line->AudioSrc.get())) nextLine();
}

void DialogSystem::GamePaused() {
  if (const Dialog* line = currentLine(); line && line->AudioSrc) line->AudioSrc->pause();
}

void DialogSystem::GameUnPaused() {
  if (const Dialog* line = currentLine(); line && line->AudioSrc) line->AudioSrc->unpause();
}
