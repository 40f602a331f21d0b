/*
 * Opens and closes the pause menu on Escape and holds the game still in between. OpenMenu() shows
 * the pause panel, then disables the player, sets the time scale to 0 and pauses the sounds;
 * CloseMenu() undoes this. Both go by m_paused, so moving between panels doesn't pause twice and
 * closing an unopened menu does nothing. The player's earlier state and the list of paused objects
 * are kept from opening to closing.
 */
#include "classic/maniac/Menu.h"

#include "classic/interactions/Interactive.h"
#include "classic/maniac/DialogSystem.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/MusicManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"

using namespace platform;

static const Registration<Menu> menuType("Menu", [](auto& t) {
  t.field("MainFone", &Menu::MainFone);
  t.field("MenuPause", &Menu::MenuPause);
  t.field("Options", &Menu::Options);
  t.field("Restart", &Menu::Restart);
  t.field("QuitMenu", &Menu::QuitMenu);
  t.field("BlockEscapeIfActive", &Menu::BlockEscapeIfActive);
  t.field("PauseIfPaused", &Menu::PauseIfPaused);
  t.field("pauseGame", &Menu::pauseGame);
  t.field("resumeGame", &Menu::resumeGame);
  t.operation("OpenMenu", &Menu::OpenMenu);
  t.operation("CloseMenu", &Menu::CloseMenu);
  t.operation("OpenOptions", &Menu::OpenOptions);
  t.operation("SetPlayerState", &Menu::SetPlayerState);
});

namespace {

void setShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

bool isShown(const Ref<SceneObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

void Menu::onCreate() { newInputs = engine().scene().findComponent<InputProvider>(true); }

// True for the pause panel alone, not for the options or a confirmation, which showOnly() puts in
// its place.
bool Menu::shown() const { return isShown(MainFone) && isShown(MenuPause); }

bool Menu::escapeBlocked() const {
  for (const Ref<SceneObject>& screen : BlockEscapeIfActive)
    if (isShown(screen)) return true;
  return false;
}

void Menu::tick(float) {
  // Last frame's state counts too: a screen that closes on this same Escape press may already be
  // hidden here, and the press would then open the menu as well.
  if (!Input::current().keyDown(Key::Escape) || m_blockedLastFrame || escapeBlocked()) return;
  // From the options, shown() is false, so Escape leads to OpenMenu(), which goes back to the
  // pause panel; a second press closes the menu.
  if (shown()) CloseMenu();
  else OpenMenu();
}

void Menu::lateTick(float) { m_blockedLastFrame = escapeBlocked(); }

bool Menu::touchInput() const {
  // The classic body's input where there is one, else the newer levels'.
  FP_Controller* body = FP_Controller::instance;
  // A body without playerInput falls through to newInputs, and with neither the answer is no
  // touch, so the cursor is handled.
  if (body && body->playerInput) return body->playerInput->touchInUse();
  return newInputs && newInputs->touchInUse();
}

void Menu::showCursor(bool shown) const {
  if (touchInput()) return;
  Input& input = Input::current();
  input.setCursorVisible(shown);
  input.setCursorLocked(!shown);
}

void Menu::showOnly(SceneObject* panel) {
  setShown(MainFone, true);
  // At most one panel matches and the rest are hidden. A null panel matches no set reference,
  // which leaves the background by itself.
  for (const Ref<SceneObject>& each : {MenuPause, Options, Restart, QuitMenu}) setShown(each, each.get() == panel);
}

void Menu::OpenMenu() {
  pauseGame.invoke();
  if (PlayerManager::playerIsDead()) return;
  showOnly(MenuPause.get());
  // From the options or a confirmation the game is paused already; only the panel changes.
  if (m_paused) return;
  m_paused = true;
  // Read before SetPlayerState(false) and only on the opening that pauses. Taken later, it would
  // record the menu's own disabling, and CloseMenu() would leave the player without control.
  m_playerWasDisabled = PlayerHead::playerDisabled();
  showCursor(true);
  SetPlayerState(false);
  engine().clock().setTimeScale(0);
  pauseSounds();
}

void Menu::CloseMenu() {
  if (!m_paused) return;
  m_paused = false;
  resumeGame.invoke();
  // Hiding the background is enough to make shown() false, whatever panel was last active; the
  // next showOnly() sets the panels afresh.
  setShown(MainFone, false);
  showCursor(false);
  SetPlayerState(!m_playerWasDisabled);
  engine().clock().setTimeScale(1);
  resumeSounds();
}

void Menu::onDestroy() {
  // The time scale is set on the engine's clock, not on the menu, so a menu destroyed while open
  // would otherwise leave time stopped at 0.
  if (m_paused) engine().clock().setTimeScale(1);
}

void Menu::OpenOptions() { showOnly(Options.get()); }

void Menu::SetPlayerState(bool state) {
  if (PlayerManager::instance) PlayerManager::instance->SetPlayerState(state);
}

void Menu::pauseSounds() {
  if (MusicManager::instance) MusicManager::instance->GamePaused();
  // The objects paused now are the ones resumed, even if others show up or go in between.
  m_pausedObjects.clear();
  for (Interactive* object : engine().scene().findComponents<Interactive>()) {
    object->GamePaused();
    m_pausedObjects.emplace_back(object);
  }
  for (const Ref<AudioSource>& source : PauseIfPaused)
    if (source) source->pause();
  if (FP_Controller::instance) FP_Controller::instance->GamePaused();
  if (ManiacLogic::instance) ManiacLogic::instance->GamePaused();
  if (DialogSystem::instance) DialogSystem::instance->GamePaused();
}

void Menu::resumeSounds() {
  if (MusicManager::instance) MusicManager::instance->GameUnpaused();
  // The references are tested one by one because an object may have gone during the pause; the
  // list is then emptied so that no entry is resumed by a later closing.
  for (const Ref<Interactive>& object : m_pausedObjects)
    if (object) object->GameUnpaused();
  m_pausedObjects.clear();
  for (const Ref<AudioSource>& source : PauseIfPaused)
    if (source) source->unpause();
  if (FP_Controller::instance) FP_Controller::instance->GameUnpaused();
  if (ManiacLogic::instance) ManiacLogic::instance->GameUnpaused();
  if (DialogSystem::instance) DialogSystem::instance->GameUnPaused();
}
