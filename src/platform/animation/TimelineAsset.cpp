/*
 * Builds a timeline from its asset node. read() passes each entry of "tracks" to readTrack, which
 * chooses a reader by the track's type and keeps the track only if that reader succeeds; errors
 * collect in the shared AssetReader and decide at the end whether a timeline is returned. The
 * default duration and the sorted cue list are derived from the kept tracks, so they are worked
 * out after the last one is read. Cues point to tracks and their entries by index, so a change to
 * the tracks would need gatherCues to run again.
 */
#include "platform/animation/TimelineAsset.h"

#include <algorithm>

#include "platform/animation/OperationCall.h"
#include "platform/animation/WaypointPath.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AssetReader.h"
#include "platform/data/Resources.h"

namespace platform {

static const Registration<TimelineAsset> timelineType("TimelineAsset", [](auto&) {});
static const AssetType<TimelineAsset> timelineAsset(jsonAssetFormat<TimelineAsset>("TimelineAsset", TimelineAsset::kKind, TimelineAsset::read));

// Tests each span, so spans may overlap or stand in any order. Spans of 1 to 3 and 3 to 5 leave no
// gap at 3, because both ends count.
bool TimelineTrack::activeAt(float time) const {
  return std::any_of(spans.begin(), spans.end(), [&](const ActivationSpan& s) { return time >= s.start && time <= s.end; });
}

// Returns the index of the first track with the name, or -1. readTrack also uses it during
// loading, when it sees only the tracks kept so far.
int TimelineAsset::findTrack(std::string_view name) const {
  for (std::size_t i = 0; i < m_tracks.size(); ++i)
    if (m_tracks[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<TimelineAsset> TimelineAsset::read(const AssetNode& asset, AssetReader& reader, const std::string& assetPath) {
  if (!reader.expectKind(asset, kKind)) return nullptr;
  reader.rejectUnknownKeys(asset, "", {"kind", "duration", "tracks"});
  auto timeline = std::make_shared<TimelineAsset>();
  timeline->m_assetPath = assetPath;
  if (std::optional<AssetNode> tracks = reader.readArray(asset, "", "tracks", true))
    for (std::size_t i = 0; i < tracks->size(); ++i) timeline->readTrack((*tracks)[i], reader, AssetReader::element("tracks", i));
  // Serves as both the default duration and its lower limit. If the last key is at 4 s and the
  // last signal at 6 s, no "duration" gives 6, a duration of 5 is an error, and 12 leaves 6 s
  // after the last signal.
  const float last = timeline->lastMoment();
  timeline->m_duration = last;
  if (reader.readTime(asset, "", "duration", timeline->m_duration) && timeline->m_duration < last)
    reader.fail("duration", "a key, span or cue lies beyond the duration (the last is at " + std::to_string(last) + " s)");
  timeline->gatherCues();
  // An error in one track refuses the whole asset, although that track was merely left out above.
  return reader.ok() ? timeline : nullptr;
}

void TimelineAsset::readTrack(const AssetNode& t, AssetReader& reader, const std::string& place) {
  if (!reader.expectObject(t, place)) return;
  TimelineTrack track;
  std::string type;
  // Both members are read before either result is tested, so an entry lacking both has both
  // reported.
  const bool hasName = reader.readString(t, place, "name", track.name, true);
  const bool hasType = reader.readString(t, place, "type", type, true);
  if (!hasName || !hasType) return;
  // Reading goes on after a repeated name so that other faults in the track are reported too; the
  // error already keeps the asset from loading.
  if (findTrack(track.name) >= 0) reader.fail(AssetReader::member(place, "name"), "a second track \"" + track.name + "\"");
  bool ok = true;
  if (type == "transform") {
    track.type = TimelineTrackType::Transform;
    // The presence of "waypoints" selects the form of the track, and with it the allowed members:
    // "speed" belongs only to a walk.
    const bool walk = t.contains("waypoints");
    if (walk) reader.rejectUnknownKeys(t, place, {"name", "type", "space", "interpolation", "speed", "waypoints"});
    else reader.rejectUnknownKeys(t, place, {"name", "type", "space", "interpolation", "keys"});
    std::string space = "world";
    if (reader.readString(t, place, "space", space) && space != "world" && space != "local") {
      reader.fail(AssetReader::member(place, "space"), "expected \"world\" or \"local\", got \"" + space + "\"");
      ok = false;
    }
    track.worldSpace = space == "world";
    if (walk && t.contains("keys")) {
      reader.fail(AssetReader::member(place, "keys"), "a transform track has \"keys\" or \"waypoints\", not both");
      ok = false;
    } else if (walk) {
      // The interpolation is read first, and a wrong one leaves the waypoints unread. `ok` comes
      // last so that a wrong space stops neither step.
      ok = track.path.readInterpolation(t, reader, place) && WaypointPath::read(t, reader, place, track.path) && ok;
    } else {
      // readKeys reads the interpolation itself, so no separate call is needed here.
      ok = track.path.readKeys(t, reader, place) && ok;
    }
  } else if (type == "activation") {
    track.type = TimelineTrackType::Activation;
    reader.rejectUnknownKeys(t, place, {"name", "type", "spans"});
    ok = readSpans(t, reader, place, track);
  } else if (type == "animation") {
    track.type = TimelineTrackType::Animation;
    reader.rejectUnknownKeys(t, place, {"name", "type", "states"});
    ok = readStates(t, reader, place, track);
  } else if (type == "audio") {
    track.type = TimelineTrackType::Audio;
    reader.rejectUnknownKeys(t, place, {"name", "type", "sounds"});
    ok = readSounds(t, reader, place, track);
  } else if (type == "signal") {
    track.type = TimelineTrackType::Signal;
    reader.rejectUnknownKeys(t, place, {"name", "type", "component", "signals"});
    ok = readSignals(t, reader, place, track);
  } else {
    reader.fail(AssetReader::member(place, "type"),
                "expected \"transform\", \"activation\", \"animation\", \"audio\" or \"signal\", got \"" + type + "\"");
    return;
  }
  if (ok) m_tracks.push_back(std::move(track));
}

// Each entry of `list` in `t` is an object read by `readEntry(entry, place)`; false when any is wrong.
template <class ReadEntry>
static bool readEntries(const AssetNode& t, AssetReader& reader, const std::string& place, const char* list, ReadEntry&& readEntry) {
  std::optional<AssetNode> entries = reader.readArray(t, place, list, true);
  if (!entries) return false;
  bool ok = true;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const std::string at = AssetReader::element(AssetReader::member(place, list), i);
    // The entry is read before `ok` is consulted, so later entries are still checked after one has
    // failed. `&&` keeps readEntry from seeing an entry that is not an object.
    ok = (reader.expectObject((*entries)[i], at) && readEntry((*entries)[i], at)) && ok;
  }
  // An empty list passes, unlike an empty "keys" list, and gives a track without entries.
  return ok;
}

bool TimelineAsset::readSpans(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track) {
  return readEntries(t, reader, place, "spans", [&](const AssetNode& s, const std::string& at) {
    reader.rejectUnknownKeys(s, at, {"start", "end"});
    ActivationSpan span;
    const bool hasStart = reader.readTime(s, at, "start", span.start, true);
    const bool hasEnd = reader.readTime(s, at, "end", span.end, true);
    if (!hasStart || !hasEnd) return false;
    // Equal ends are allowed: a span from 2 to 2 is active only at exactly 2 s.
    if (span.end < span.start) {
      reader.fail(AssetReader::member(at, "end"), "a span cannot end before it starts");
      return false;
    }
    track.spans.push_back(span);
    return true;
  });
}

bool TimelineAsset::readStates(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track) {
  return readEntries(t, reader, place, "states", [&](const AssetNode& s, const std::string& at) {
    reader.rejectUnknownKeys(s, at, {"time", "state", "normalizedTime"});
    AnimationCue cue;
    const bool hasTime = reader.readTime(s, at, "time", cue.time, true);
    const bool hasState = reader.readString(s, at, "state", cue.state, true);
    if (!hasTime || !hasState) return false;
    // Optional, so the result is not tested; without the member the cue keeps its default of 0.
    reader.readTime(s, at, "normalizedTime", cue.normalizedTime);
    track.states.push_back(std::move(cue));
    return true;
  });
}

bool TimelineAsset::readSounds(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track) {
  return readEntries(t, reader, place, "sounds", [&](const AssetNode& s, const std::string& at) {
    reader.rejectUnknownKeys(s, at, {"time", "clip", "volume"});
    AudioCue cue;
    std::string clip;
    const bool hasTime = reader.readTime(s, at, "time", cue.time, true);
    const bool hasClip = reader.readString(s, at, "clip", clip, true);
    if (!hasTime || !hasClip) return false;
    // Read into a local so that cue.volume stays empty when the member is absent, which differs
    // from a given volume of 1.
    float volume = 1;
    if (reader.readFloat(s, at, "volume", volume)) {
      if (volume < 0 || volume > 1) {
        reader.fail(AssetReader::member(at, "volume"), "a volume lies between 0 and 1");
        return false;
      }
      cue.volume = volume;
    }
    std::vector<LoadError> clipErrors;
    // The clip is loaded along with the timeline, and the cue shares its ownership. The cast is
    // unchecked and relies on load() returning the type asked for. Load errors go to a list of
    // their own so that each can be reported at this cue's "clip" member.
    cue.clip = std::static_pointer_cast<AudioClip>(engine().resources().load(typeid(AudioClip), clip, clipErrors));
    for (const LoadError& e : clipErrors) reader.fail(AssetReader::member(at, "clip"), e.text());
    if (!cue.clip) return false;
    track.sounds.push_back(std::move(cue));
    return true;
  });
}

bool TimelineAsset::readSignals(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track) {
  std::string component;
  if (!reader.readString(t, place, "component", component, true)) return false;
  // The component type must be known before the signals are read, because each "call" is looked up
  // among its operations.
  track.component = TypeRegistry::instance().find(component);
  if (!track.component || !track.component->isComponent) {
    reader.fail(AssetReader::member(place, "component"), "unknown component type \"" + component + "\"");
    return false;
  }
  return readEntries(t, reader, place, "signals", [&](const AssetNode& s, const std::string& at) {
    reader.rejectUnknownKeys(s, at, {"time", "call", "arg"});
    SignalCue cue;
    std::string call;
    const bool hasTime = reader.readTime(s, at, "time", cue.time, true);
    const bool hasCall = reader.readString(s, at, "call", call, true);
    if (!hasTime || !hasCall) return false;
    // Points into the type's registration without owning it, so the registration must outlive the
    // timeline.
    cue.operation = track.component->operation(call);
    if (!cue.operation) {
      reader.fail(AssetReader::member(at, "call"), component + " has no operation \"" + call + "\"");
      return false;
    }
    const bool argGiven = s.contains("arg");
    if (argGiven && !reader.readArgument(s, at, "arg", cue.argument)) return false;
    // callOperation makes the same check when it calls; doing it here reports a mismatch at load
    // time. Without "arg" the default argument is tested, and the error names the signal itself,
    // as there is no member to point to.
    if (!argumentSuits(cue.operation->arg, cue.argument)) {
      reader.fail(argGiven ? AssetReader::member(at, "arg") : at,
                  component + "." + call + " takes " + argKindName(cue.operation->arg));
      return false;
    }
    track.signals.push_back(std::move(cue));
    return true;
  });
}

// Goes through every list of every track; those that do not belong to a track's type are empty and
// add nothing. A sound counts by its start, not its length: one starting at 10 s asks for a
// duration of 10 even if it sounds for longer.
float TimelineAsset::lastMoment() const {
  float last = 0;
  for (const TimelineTrack& t : m_tracks) {
    last = std::max(last, t.path.endTime());
    for (const ActivationSpan& s : t.spans) last = std::max(last, s.end);
    for (const AnimationCue& c : t.states) last = std::max(last, c.time);
    for (const AudioCue& c : t.sounds) last = std::max(last, c.time);
    for (const SignalCue& c : t.signals) last = std::max(last, c.time);
  }
  return last;
}

void TimelineAsset::gatherCues() {
  m_cues.clear();
  for (std::size_t t = 0; t < m_tracks.size(); ++t) {
    const TimelineTrack& track = m_tracks[t];
    // readTrack fills at most one of these three lists per track, so the track's type tells which
    // list the index refers to.
    for (std::size_t i = 0; i < track.states.size(); ++i) m_cues.push_back({track.states[i].time, t, i});
    for (std::size_t i = 0; i < track.sounds.size(); ++i) m_cues.push_back({track.sounds[i].time, t, i});
    for (std::size_t i = 0; i < track.signals.size(); ++i) m_cues.push_back({track.signals[i].time, t, i});
  }
  // Entries within a track need not be in time order in the asset. The sort must be stable to keep
  // track order at equal times: with track 0 at 4 s and track 1 at 0 and 4 s, the result is track
  // 1 at 0, track 0 at 4, then track 1 at 4.
  std::stable_sort(m_cues.begin(), m_cues.end(), [](const TimelineCue& a, const TimelineCue& b) { return a.time < b.time; });
}

}  // namespace platform
