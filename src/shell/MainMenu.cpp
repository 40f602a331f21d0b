/*
 * Chooses which menu panels to show from the stored progress, and takes a picked level from its
 * button to activation. Loading is a sequence: it swaps the panels, plays the level's intro line,
 * starts a held load and spins until it is ready, then offers the advert or tap panel. A load that
 * is refused or fails later goes through giveUpLoading, which returns the panels to the level list
 * so that another level can be picked.
 */
#include "shell/MainMenu.h"

#include "ads/AdsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AppServices.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "shell/Settings.h"

using platform::engine;

static const platform::Registration<MainMenu> mainMenuType("MainMenu", [](auto& t) {
  t.field("PanelStartGame", &MainMenu::PanelStartGame);
  t.field("PanelLoading", &MainMenu::PanelLoading);
  t.field("PanelLanguage", &MainMenu::PanelLanguage);
  t.field("PanelPrivacy", &MainMenu::PanelPrivacy);
  t.field("PanelDevelopers", &MainMenu::PanelDevelopers);
  t.field("MainPanel", &MainMenu::MainPanel);
  t.field("Store", &MainMenu::Store);
  t.field("ButtonPrivacy", &MainMenu::ButtonPrivacy);
  t.field("ScenesObj", &MainMenu::ScenesObj);
  t.field("LoadingCircle", &MainMenu::LoadingCircle);
  t.field("TapToContinue", &MainMenu::TapToContinue);
  t.field("ShowAds", &MainMenu::ShowAds);
  t.field("HideForPC", &MainMenu::HideForPC);
  t.field("ShowForPC", &MainMenu::ShowForPC);
  t.field("storePageUrl", &MainMenu::storePageUrl);
  t.field("videoChannelUrl", &MainMenu::videoChannelUrl);
  t.field("secondVideoChannelUrl", &MainMenu::secondVideoChannelUrl);
  t.field("messengerUrl", &MainMenu::messengerUrl);
  t.operation("StartLevel", &MainMenu::StartLevel);
  t.operation("ContinueLevel", &MainMenu::ContinueLevel);
  t.operation("SetLanguage", &MainMenu::SetLanguage);
  t.operation("SetStatisticPref", &MainMenu::SetStatisticPref);
  t.operation("ClosedPrivatePolicy", &MainMenu::ClosedPrivatePolicy);
  t.operation("CloseGame", &MainMenu::CloseGame);
  t.operation("OpenVK", &MainMenu::OpenVK);
  t.operation("OpenYouTube", &MainMenu::OpenYouTube);
  t.operation("OpenEMail", &MainMenu::OpenEMail);
  t.operation("OpenSecondChannel", &MainMenu::OpenSecondChannel);
  t.operation("OpenInst", &MainMenu::OpenInst);
  t.operation("ShowCustomUnit", &MainMenu::ShowCustomUnit);
});

namespace {

constexpr const char* kWinLevelAKey = "WinLevelA";
constexpr const char* kWinLevelBKey = "WinLevelB";
constexpr const char* kEndGameKey = "EndGame";
constexpr const char* kFirstLanguageKey = "FirstLanguage";
constexpr const char* kPrivacyKey = "Privacy";
constexpr const char* kStatisticKey = "Statistic";
constexpr const char* kFirstStartGameKey = "FirstStartGame";
constexpr const char* kUnavailable = "Недоступно";

platform::PreferenceStore& prefs() { return engine().preferences(); }
bool isSet(const char* key) { return prefs().getInt(key, 0) == 1; }

// Accepts null, so level data may leave any of these objects unset.
void show(platform::SceneObject* o, bool shown) {
  if (o) o->setActive(shown);
}

}  // namespace

void MainMenu::onCreate() { claimInstance(this, "More than one MainMenu"); }

// The blocks run in order and later ones override earlier ones, so the language choice can hide a
// main panel that an earlier block left open.
void MainMenu::onLevelStart() {
  for (auto& o : HideForPC) show(o.get(), true);
  for (auto& o : ShowForPC) show(o.get(), false);
  if (engine().clock().time() < kLaunchSeconds) {
    show(MainPanel.get(), false);
    // A menu reached within the first kLaunchSeconds of game time opens on Store; later visits
    // skip this.
    show(Store.get(), true);
  } else if (isSet(kWinLevelAKey) != isSet(kWinLevelBKey)) {
    show(PanelStartGame.get(), true);
    show(MainPanel.get(), false);
  }
  if (isSet(kWinLevelAKey) && isSet(kWinLevelBKey) && isSet(kEndGameKey)) {
    show(MainPanel.get(), false);
    show(Store.get(), false);
    show(PanelDevelopers.get(), true);
    // Reset at once, so the developers panel opens a single time for each stored ending.
    prefs().setInt(kEndGameKey, 0);
  }
  if (prefs().getInt(kFirstLanguageKey, 0) == 0) {
    show(PanelLanguage.get(), true);
    show(MainPanel.get(), false);
  }
  if (prefs().getInt(kPrivacyKey, 0) == 0) show(PanelPrivacy.get(), true);
  show(ButtonPrivacy.get(), true);
  showUnlocks();
}

// Only ever locks: a button whose entry is unlocked keeps the state and text the level gave it.
void MainMenu::showUnlocks() const {
  for (const SceneList& entry : ScenesObj) {
    if (entry.unlocked()) continue;
    if (entry.ForStart) entry.ForStart->interactable = false;
    if (entry.ForStartText) entry.ForStartText->setText(Settings::translated(kUnavailable));
  }
}

void MainMenu::tick(float) {
  // A level let in by ContinueLevel can still fail to be built, after loadLevel has already
  // finished.
  if (m_loading && NewScene.failed()) giveUpLoading();
}

void MainMenu::StartLevel(std::string Name) {
  if (m_loading) {
    engine().log().info("MainMenu: \"" + Name + "\" not started, a level is already loading");
    return;
  }
  // Set before the sequence starts and cleared only by giveUpLoading, so a second press cannot
  // start another load.
  m_loading = true;
  startSequence(loadLevel(std::move(Name)));
}

// Takes the name by value because it is read again after the first wait, when the caller's string
// may be gone. A name without an entry in ScenesObj still loads, just without its picture and
// intro.
platform::Sequence MainMenu::loadLevel(std::string name) {
  show(PanelStartGame.get(), false);
  show(PanelLoading.get(), true);
  if (const SceneList* entry = entryNamed(name)) {
    show(entry->Obj.get(), true);
    playIntro(*entry);
  }
  // Lets a frame pass with the loading panel up before the load begins.
  co_await platform::nextFrame();
  if (!NewScene.start(name)) {
    giveUpLoading();
    co_return;
  }
  while (!NewScene.ready()) {
    HeldLevelLoad::spin(LoadingCircle.get(), engine().clock().unscaledDeltaTime());
    co_await platform::nextFrame();
  }
  show(LoadingCircle.get(), false);
  // While the first-start preference is 0 the player gets the plain tap panel; any other value
  // brings the advert panel instead.
  const bool firstStartDone = prefs().getInt(kFirstStartGameKey, 0) != 0;
  show(ShowAds.get(), firstStartDone);
  show(TapToContinue.get(), !firstStartDone);
}

const SceneList* MainMenu::entryNamed(const std::string& name) const {
  for (const SceneList& entry : ScenesObj)
    if (entry.Name == name) return &entry;
  return nullptr;
}

// The clip set in the level serves by its name: the spoken line is looked up under character and
// language folder, so a clip named "intro" for character "A" in folder "B" gives "Voice
// acting/A/B/intro".
void MainMenu::playIntro(const SceneList& entry) {
  AudioSrc = entry.AudioSrc;
  if (!AudioSrc || !AudioSrc->clip) return;
  const std::string path = "Voice acting/" + entry.Character + "/" + Settings::GetFolderLocalization() + "/" +
                           AudioSrc->clip->name();
  // The path has to be built before this, since the assignment replaces the clip it takes the name
  // from. If nothing is found the source is left without a clip, and a later call returns at the
  // check above without logging.
  AudioSrc->clip = engine().resources().loadIfPresent<platform::AudioClip>(path);
  if (!AudioSrc->clip) {
    engine().log().error("MainMenu: no intro line \"" + path + "\" for \"" + entry.Name + "\"");
    return;
  }
  AudioSrc->play();
}

void MainMenu::giveUpLoading() {
  engine().log().error("MainMenu: level loading stopped; back to the level list");
  m_loading = false;
  NewScene.forget();
  // Hides the picture of every entry, which saves remembering which one loadLevel showed.
  for (const SceneList& entry : ScenesObj) show(entry.Obj.get(), false);
  show(ShowAds.get(), false);
  show(TapToContinue.get(), false);
  // Shown again because loadLevel hides the spinner once a level is ready, and the next attempt
  // expects it visible.
  show(LoadingCircle.get(), true);
  show(PanelLoading.get(), false);
  show(PanelStartGame.get(), true);
}

void MainMenu::ContinueLevel() { NewScene.allowActivation(); }

// The preference is written even without a Settings instance, so the language panel does not
// return on the next visit.
void MainMenu::SetLanguage(int Num) {
  if (Settings::instance) Settings::instance->SetLanguage(Num);
  prefs().setInt(kFirstLanguageKey, 1);
  show(PanelLanguage.get(), false);
}

void MainMenu::SetStatisticPref(int Num) { prefs().setInt(kStatisticKey, Num); }

// Brings back the main panel, which onLevelStart may have hidden behind the language choice.
void MainMenu::ClosedPrivatePolicy() { show(MainPanel.get(), true); }

void MainMenu::CloseGame() { engine().app().quit(); }

// Shared by links whose addresses come from level data; an empty one is logged and nothing is
// opened.
void MainMenu::open(const std::string& url) const {
  if (url.empty()) {
    engine().log().error("MainMenu: this link has no address in the menu's settings");
    return;
  }
  engine().app().openUrl(url);
}

void MainMenu::ShowCustomUnit() {
  if (auto* ads = Ads::AdsManager::Instance())
    ads->ShowCustomUnit();
  else
    engine().log().error("MainMenu: no advert manager (it comes from the boot level)");
}
