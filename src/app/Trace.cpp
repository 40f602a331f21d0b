/*
 * Writes a snapshot of the running game as one line of JSON per call. Small readers each gather
 * one part of the state, from the engine's scene and systems or from the instance pointers of the
 * game's classes. A missing instance or camera gives null, while a search that finds nothing gives
 * an empty array. The frame writer joins these parts, adds the log lines not yet written and puts
 * the text in the file. Between calls it keeps just the open file and a count of log lines seen.
 */
#include "app/Trace.h"

#include <nlohmann/json.hpp>

#include "classic/inventory/Inventory.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/MaxLogic.h"
#include "classic/maniac/Noise.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraLook.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "player/Climbing.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"
#include "puzzles/CodePanel.h"
#include "puzzles/Terminal.h"
#include "scene/Generator.h"
#include "scene/Generator_V2.h"

namespace app {

// Mode "w" empties a file that already exists. A failed open leaves the pointer null, which ok()
// reports; writeFrame then does nothing and the destructor has nothing to close.
Trace::Trace(const std::filesystem::path& file) : m_file(std::fopen(file.c_str(), "w")) {}

Trace::~Trace() {
  if (m_file) std::fclose(m_file);
}

static nlohmann::json positionsOfTag(platform::Engine& engine, const char* tag) {
  // Starts as an array, so a tag nobody carries gives [] and not null; several objects may share a
  // tag, and each adds its own triple.
  nlohmann::json out = nlohmann::json::array();
  for (platform::SceneObject* o : engine.scene().findAllWithTag(tag)) {
    platform::Vec3 p = o->transform().position();
    out.push_back({p.x, p.y, p.z});
  }
  return out;
}

// Where the main camera looks: the bots steer by it.
static nlohmann::json mainCameraForward() {
  const platform::Camera* camera = platform::Camera::main();
  // Null and not zeros, so a reader can tell a missing camera from a real vector.
  if (!camera) return nullptr;
  platform::Vec3 f = camera->transform().forward();
  return {f.x, f.y, f.z};
}

static nlohmann::json cursorState(platform::Engine& engine) {
  const platform::Input& input = engine.system<platform::Input>();
  // A braced list made up of pairs that start with a string becomes a JSON object, while the three
  // bare numbers of a vector become an array.
  return {{"visible", input.cursorVisible()}, {"locked", input.cursorLocked()}};
}

static nlohmann::json mainCameraPosition() {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return nullptr;
  platform::Vec3 p = camera->transform().position();
  return {p.x, p.y, p.z};
}

// What can be heard: the clip of every source that plays (a paused one is silent).
static nlohmann::json soundingClips(platform::Engine& engine) {
  nlohmann::json out = nlohmann::json::array();
  // A source without a clip has no path to give and is skipped. Two sources playing the same clip
  // list its path twice.
  for (const platform::AudioSource* source : engine.scene().findComponents<platform::AudioSource>())
    if (source->isPlaying() && source->clip) out.push_back(source->clip->assetPath());
  return out;
}

// The first label text at or under a widget, depth first.
static const platform::Label* labelOf(const platform::SceneObject& widget) {
  // The widget's own label wins over those beneath it. After that each child's whole subtree is
  // searched before the next sibling.
  if (const auto* label = widget.getComponent<platform::Label>()) return label;
  for (const platform::Transform* child : widget.transform().children())
    if (const auto* label = labelOf(child->object())) return label;
  return nullptr;
}

// The buttons a player can reach now (nothing covers them), whether they respond, and their text.
static nlohmann::json reachableButtons(platform::Engine& engine) {
  nlohmann::json out = nlohmann::json::array();
  auto* ui = platform::UiSystem::find();
  if (!ui) return out;
  for (platform::Button* b : engine.scene().findComponents<platform::Button>()) {
    // A button that is shown but does not respond stays in the list with interactable false; this
    // test drops just the inactive and the covered ones.
    if (!b->isActiveAndEnabled() || !ui->isUncovered(b->object())) continue;
    const platform::Label* label = labelOf(b->object());
    out.push_back({{"path", b->object().path()},
                   {"label", label ? label->text : std::string()},
                   {"interactable", b->isInteractable()}});
  }
  return out;
}

static nlohmann::json alertState() {
  const Noise* noise = Noise::instance;
  if (!noise) return nullptr;
  // The names stand in the order of the enum's values, since the outcome is used directly as the
  // index: 0 gives None, 2 gives Chase. A new outcome needs its name added here at the same place.
  static constexpr const char* kOutcomes[] = {"None", "Search", "Chase"};
  return {{"running", noise->makedNoise},
          {"timeLeft", noise->alertTimeLeft()},
          {"safe", noise->Safe},
          {"outcome", kOutcomes[static_cast<int>(noise->lastOutcome())]}};
}

static nlohmann::json maniacState() {
  const ManiacLogic* maniac = ManiacLogic::instance;
  if (!maniac) return nullptr;
  // An unset animator or timeline gives an empty string, so the same keys are present whenever the
  // maniac exists. The breakingDoor flag is derived: it is true while Waiting is above zero.
  return {{"chasing", maniac->IsChasing},
          {"searching", maniac->PlayTimeline},
          {"state", maniac->Anim ? maniac->Anim->currentStateInfo().name : std::string()},
          {"timeline", maniac->ChoosedTimeline ? maniac->ChoosedTimeline->object().name : std::string()},
          {"breakingDoor", maniac->Waiting > 0},
          {"rage", maniac->Rage},
          {"delivered", maniac->Delivered},
          {"inOtherRoom", maniac->InOtherRoom},
          {"smoothPunch", maniac->SmoothPunch},
          {"maxHasLever", maniac->MaxHasLever},
          {"maxNoised", maniac->MaxNoised}};
}

// The companion of the cold store: whether one of his escape timelines plays, and which.
static nlohmann::json maxState() {
  const MaxLogic* max = MaxLogic::instance;
  if (!max) return nullptr;
  // As with the maniac, an empty name means no timeline has been chosen, while null for the whole
  // group means Max is not there.
  return {{"escaping", max->IsPlaying},
          {"timeline", max->ChoosedTimeline ? max->ChoosedTimeline->object().name : std::string()}};
}

// Climbing is looked up on the controller's own object. A missing controller or component counts
// as not climbing, so the field is a plain boolean and never null.
static bool playerClimbing() {
  if (!FP_Controller::instance) return false;
  const Climbing* climbing = FP_Controller::instance->object().getComponent<Climbing>();
  return climbing && climbing->isClimbing;
}

static nlohmann::json playerState() {
  const PlayerManager* manager = PlayerManager::instance;
  if (!manager) return nullptr;
  // The group as a whole depends on PlayerManager. A missing FP_Controller does not make it null;
  // it just turns climbing and trapped to false.
  return {{"BloodCounter", manager->BloodCounter}, {"IsDead", manager->IsDead},
          {"FinishedGame", manager->FinishedGame}, {"disabled", PlayerHead::playerDisabled()},
          {"climbing", playerClimbing()}, {"respawns", manager->DeathCounter},
          {"bloodOverlay", manager->bloodOverlayShown()},
          {"trapped", FP_Controller::instance && FP_Controller::instance->trapped}};
}

static nlohmann::json windowsShown() {
  const PlayerManager* manager = PlayerManager::instance;
  if (!manager) return nullptr;
  return {{"lose", manager->loseWindowShown()},
          {"win", manager->winWindowShown()},
          {"letter", manager->IsShowLetter()},
          {"ending", manager->endingShown()}};
}

static nlohmann::json entriesActive(const PlayerManager::Deaths& deaths) {
  nlohmann::json out = nlohmann::json::array();
  for (const PlayerManager::Point& point : deaths.list) {
    nlohmann::json entry = nlohmann::json::array();
    // An unset reference is written as false instead of being skipped, so the positions still
    // match the lists in the manager. Two entries with two objects and one object give a shape
    // like [[true, false], [true]].
    for (const platform::Ref<platform::SceneObject>& o : point.list) entry.push_back(o && o->activeSelf());
    out.push_back(std::move(entry));
  }
  return out;
}

static nlohmann::json afterDeathState() {
  const PlayerManager* manager = PlayerManager::instance;
  if (!manager) return nullptr;
  return {{"hide", entriesActive(manager->HideAfterDeath)}, {"show", entriesActive(manager->ShowAfterDeath)}};
}

// The item numbers in the inventory's cells, in screen order (free cells left out).
static nlohmann::json inventoryItems() {
  const Inventory* inventory = Inventory::instance;
  if (!inventory) return nullptr;
  nlohmann::json out = nlohmann::json::array();
  // Unset and free cells are skipped, so a position in the result is not a cell number: cells
  // holding 3, nothing and 7 give [3, 7].
  for (const platform::Ref<ItemCell>& cell : inventory->Cells)
    if (cell && !cell->IsFree()) out.push_back(cell->ID());
  return out;
}

// The code each classic code panel and terminal drew: what its digit pictures in the level show.
static nlohmann::json panelCodes(platform::Engine& engine) {
  nlohmann::json out = nlohmann::json::array();
  // Panels come first and terminals after them in one shared list; the path tells which object a
  // code belongs to.
  for (const CodePanel* panel : engine.scene().findComponents<CodePanel>(true))
    out.push_back({{"path", panel->object().path()}, {"code", panel->Password}});
  for (const Terminal* terminal : engine.scene().findComponents<Terminal>(true))
    out.push_back({{"path", terminal->object().path()}, {"code", terminal->Password}});
  return out;
}

// The layout each generator chose: the names of its active children.
static nlohmann::json chosenVariations(platform::Engine& engine) {
  nlohmann::json out = nlohmann::json::array();
  // Direct children alone are looked at, not deeper ones. The names of all generators go into one
  // flat list, so an entry does not say which generator it came from.
  for (const Generator* generator : engine.scene().findComponents<Generator>(true))
    for (const platform::Transform* child : generator->transform().children())
      if (child->object().activeSelf()) out.push_back(child->object().name);
  return out;
}

// The player's heading in degrees (0 looks along +z, 90 along +x).
static nlohmann::json playerYaw() {
  // The heading is read from a CameraLook on the controller's object; if either is missing the
  // result is null, since 0 is a real heading.
  const auto* look = FP_Controller::instance ? FP_Controller::instance->object().getComponent<platform::CameraLook>() : nullptr;
  return look ? nlohmann::json(look->yaw()) : nlohmann::json();
}

// The layout Generator_V2 chose, by its index.
static nlohmann::json chosenVariant() {
  // Index 0 is a valid choice, so a missing generator has to be null and not a number.
  return Generator_V2::instance ? nlohmann::json(Generator_V2::instance->ChoosedIndex) : nlohmann::json();
}

// The preference keys that keep the classic game's progress (null: not set yet).
static nlohmann::json progressKeys(platform::Engine& engine) {
  nlohmann::json out = nlohmann::json::object();
  // Presence is asked first, so a stored 0 and a key that was never set stay apart.
  for (const char* key : {"WinLevelA", "WinLevelB", "WinLevelC", "WinLevelD", "EndGame", "MaxAlive"})
    out[key] = engine.preferences().hasKey(key) ? nlohmann::json(engine.preferences().getInt(key)) : nlohmann::json();
  return out;
}

// Builds one object from the readers above and writes it as one record. The state is read afresh
// at each call; the log part alone depends on earlier calls, through m_logLinesSeen.
void Trace::writeFrame(platform::Engine& engine) {
  if (!m_file) return;
  nlohmann::json line;
  line["frame"] = engine.clock().frameCount();
  line["time"] = engine.clock().time();
  line["level"] = engine.levels().activeLevel();
  line["timeScale"] = engine.clock().timeScale();
  line["Player"] = positionsOfTag(engine, "Player");
  line["Maniac"] = positionsOfTag(engine, "Maniac");
  line["Max"] = positionsOfTag(engine, "Max");
  line["Camera"] = mainCameraPosition();
  line["cameraForward"] = mainCameraForward();
  line["cursor"] = cursorState(engine);
  line["sounds"] = soundingClips(engine);
  line["Buttons"] = reachableButtons(engine);
  line["alert"] = alertState();
  line["maniac"] = maniacState();
  line["player"] = playerState();
  line["windows"] = windowsShown();
  line["afterDeath"] = afterDeathState();
  line["items"] = inventoryItems();
  line["panels"] = panelCodes(engine);
  line["variations"] = chosenVariations(engine);
  line["max"] = maxState();
  line["variant"] = chosenVariant();
  line["yaw"] = playerYaw();
  line["progress"] = progressKeys(engine);
  auto& lines = engine.log().lines();
  // A count past the end would make the loop below skip every line. With 1000 lines seen and 501
  // left, it restarts at 0 and writes all 501, though some may have been written before.
  if (m_logLinesSeen > lines.size()) m_logLinesSeen = 0;  // the log dropped its oldest half
  nlohmann::json log = nlohmann::json::array();
  // Only the Error level is told apart; lines of every other level get the "info: " prefix.
  for (std::size_t i = m_logLinesSeen; i < lines.size(); ++i)
    log.push_back((lines[i].level == platform::LogLevel::Error ? "error: " : "info: ") + lines[i].text);
  // Moved to the end of the log after copying, so the next call starts with the first line added
  // after this one.
  m_logLinesSeen = lines.size();
  line["log"] = std::move(log);
  // Log lines carry paths and names as they came; bytes that are not UTF-8 become U+FFFD
  // instead of throwing out of the run.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The dump has no indentation and escapes line breaks inside strings, so the newline added here
  // is the only one in the record and one line stays one frame.
  std::fputs((text + "\n").c_str(), m_file);
}

}  // namespace app
