/*
 * Keeps the player's options in the preference store: a handler writes the new value and applies
 * it at once, and onLevelStart applies the stored values again in the next level. Moving between
 * levels goes through the store too. NextLevel writes a level name and loads the menu, where the
 * Settings object created there reads it in onCreate and has the menu start that level.
 * RefreshLevel likewise leaves the active level's name for the restart screen. Phrase lookup needs
 * the table that onCreate loads, and until then it works with an empty one.
 */
#include "shell/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "localization/LocalizationUtils.h"
#include "shell/LoadingScene.h"
#include "shell/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AppServices.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

using platform::engine;

static const platform::Registration<Settings> settingsType("Settings", [](auto& t) {
  t.field("ForTranslate", &Settings::ForTranslate).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
  t.field("SubtitlesToggle", &Settings::SubtitlesToggle);
  t.field("Gamma", &Settings::Gamma);
  t.field("GammaSlider", &Settings::GammaSlider);
  t.field("FPSToggle", &Settings::FPSToggle);
  t.field("ShadowsToggle", &Settings::ShadowsToggle);
  t.field("AddHashtag", &Settings::AddHashtag);
  t.field("scriptLocalizationUtils", &Settings::scriptLocalizationUtils);
  t.field("SubtitlesObj", &Settings::SubtitlesObj);
  t.field("feedbackLink", &Settings::feedbackLink);
  t.field("scriptMainMenu", &Settings::scriptMainMenu);
  t.operation("SetSubtitles", &Settings::SetSubtitles);
  t.operation("ChangeLanguage", &Settings::ChangeLanguage);
  t.operation("SetLanguage", &Settings::SetLanguage);
  t.operation("ChangeGamma", &Settings::ChangeGamma);
  t.operation("ActiveFPS", &Settings::ActiveFPS);
  t.operation("ActiveShadows", &Settings::ActiveShadows);
  t.operation("RefreshLevel", &Settings::RefreshLevel);
  t.operation("ShowAdForStart", &Settings::ShowAdForStart);
  t.operation("ShowAdForRestart", &Settings::ShowAdForRestart);
  t.operation("QuitToMenu", &Settings::QuitToMenu);
  t.operation("NextLevel", &Settings::NextLevel);
  t.operation("ResetAutoStart", &Settings::ResetAutoStart);
  t.operation("OpenFeedback", &Settings::OpenFeedback);
  t.operation("TranslateAllChilds", &Settings::TranslateAllChilds);
});

namespace {

constexpr const char* kLanguageNumKey = "LanguageNum";
constexpr const char* kSubtitlesKey = "Subtitles";
constexpr const char* kSubtitlesObjKey = "isSubtitlesObj";
constexpr const char* kFpsKey = "FPS";
constexpr const char* kShadowsKey = "Shadows";
constexpr const char* kGammaKey = "Gamma";
constexpr const char* kNameLevelKey = "NameLevel";
constexpr const char* kLoadLevelKey = "LoadLevel";
constexpr int kGammaSteps = 256;
constexpr float kGammaFullScale = 255.0f;

platform::PreferenceStore& prefs() { return engine().preferences(); }
int flag(bool on) { return on ? 1 : 0; }

}  // namespace

// The fallback goes through the same comparison as a stored value, so the result is 0 or 1
// whatever the store holds: a stored 7 gives 0.
int Settings::LanguageNum(int whenAbsent) {
  return prefs().getInt(kLanguageNumKey, whenAbsent) == kEnglish ? kEnglish : kRussian;
}

std::string Settings::GetFolderLocalization() { return LanguageNum() == kEnglish ? "Eng" : "Rus"; }

// Other components can call this without holding a Settings object.
std::string Settings::translated(std::string_view phrase) {
  return instance ? instance->GetTranslatedPhrase(phrase) : std::string(phrase);
}

void Settings::onCreate() {
  engine().clock().setMaximumDeltaTime(kMaximumFrameTime);
  // Must come before startStoredLevel, which decides by nameLevel.
  nameLevel = prefs().getString(kNameLevelKey, "");
  startStoredLevel();
  claimInstance(this, "More than one Settings");
  // Writes the normalised value back: an absent key or a stored 7 becomes 0. From then on the key
  // exists, and the differing defaults of its readers no longer matter.
  prefs().setInt(kLanguageNumKey, LanguageNum());
  auto table = engine().resources().load<PhraseTable>(PhraseTable::kResourcePath);
  // A table that fails to load is replaced by an empty one, so Parsed is not null after this.
  Parsed = table ? std::move(table) : std::make_shared<const PhraseTable>();
}

void Settings::onLevelStart() {
  auto& clock = engine().clock();
  if (clock.timeScale() != 1) clock.setTimeScale(1);
  const bool fps = prefs().getInt(kFpsKey, 1) == 1;
  platform::UiSystem::current().setFrameRateShown(fps);
  // The controls are set without notifying, so showing a stored value is not taken for a change by
  // the player.
  if (FPSToggle) FPSToggle->setOnWithoutNotify(fps);
  const bool shadows = prefs().getInt(kShadowsKey, 1) == 1;
  platform::RenderSettings::current().shadows = shadows;
  if (ShadowsToggle) ShadowsToggle->setOnWithoutNotify(shadows);
  translateForTranslate();
  if (SubtitlesToggle) SubtitlesToggle->setOnWithoutNotify(prefs().getInt(kSubtitlesKey, 1) == 1);
  if (SubtitlesObj) SubtitlesObj->setActive(prefs().getInt(kSubtitlesObjKey, 0) == 1);
  const int gamma = prefs().getInt(kGammaKey, 0);
  if (GammaSlider) GammaSlider->setValueWithoutNotify(static_cast<float>(gamma));
  applyGamma(gamma);
}

std::string Settings::GetTranslatedPhrase(std::string_view Phrase) const {
  static const PhraseTable empty;
  // Asks for English when "LanguageNum" is absent, unlike the other calls here, which fall back to
  // Russian.
  return (Parsed ? *Parsed : empty).translate(Phrase, LanguageNum(kEnglish), AddHashtag);
}

// The label's present text is the lookup key and is then overwritten, so after a language change
// the next pass looks up the phrase the last pass wrote. Empty labels are skipped, and a null
// parent, such as an unset entry of ForTranslate, does nothing.
void Settings::TranslateAllChilds(platform::SceneObject* Parent) const {
  if (!Parent) return;
  for (platform::Transform* child : Parent->transform().children()) {
    platform::SceneObject& o = child->object();
    if (auto* plain = o.getComponent<platform::TextLabel>(); plain && !plain->text.empty())
      plain->setText(GetTranslatedPhrase(plain->text));
    if (auto* rich = o.getComponent<platform::RichTextLabel>(); rich && !rich->text.empty())
      rich->setText(GetTranslatedPhrase(rich->text));
    TranslateAllChilds(&o);
  }
}

void Settings::translateForTranslate() const {
  for (const auto& root : ForTranslate) TranslateAllChilds(root.get());
}

void Settings::SetSubtitles(bool Flag) {
  prefs().setInt(kSubtitlesKey, flag(Flag));
  if (SubtitlesObj) SubtitlesObj->setActive(Flag);
  prefs().setInt(kSubtitlesObjKey, flag(Flag));
}

void Settings::ChangeLanguage() {
  if (scriptLocalizationUtils) scriptLocalizationUtils->NextLanguage();
  // "LanguageNum" decides the switch: 1 gives 0, while 0 or an absent key gives 1. The same number
  // then goes to scriptLocalizationUtils. It has to be stored before the texts are translated,
  // because GetTranslatedPhrase reads the language from the store.
  const int next = LanguageNum() == kEnglish ? kRussian : kEnglish;
  prefs().setInt(kLanguageNumKey, next);
  if (scriptLocalizationUtils) scriptLocalizationUtils->SetLanguage(next);
  translateForTranslate();
}

void Settings::SetLanguage(int Num) {
  // An unknown number leaves both the stored language and the texts as they were.
  if (Num != kRussian && Num != kEnglish) {
    engine().log().error("Settings.SetLanguage: " + std::to_string(Num) + " is no language (0 Russian, 1 English)");
    return;
  }
  prefs().setInt(kLanguageNumKey, Num);
  translateForTranslate();
}

void Settings::ChangeGamma(float NewGamma) {
  if (!std::isfinite(NewGamma)) return;  // a slider's NaN would be no number to store
  const double up = std::ceil(static_cast<double>(NewGamma));
  // Fractions were rounded up, so 12.3 is stored as 13. The clamp is done in double, which holds
  // both int limits exactly, because converting an out-of-range value to int is undefined.
  const int gamma = static_cast<int>(std::clamp(up, double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()}));
  prefs().setInt(kGammaKey, gamma);
  applyGamma(gamma);
}

void Settings::applyGamma(int gamma) {
  if (!Gamma) return;
  // Wraps any int into 0..255. In C++ the remainder keeps the sign, so -1 % 256 is -1, and the
  // added 256 makes it 255; 300 becomes 44, and the second remainder keeps it there.
  const int step = ((gamma % kGammaSteps) + kGammaSteps) % kGammaSteps;
  Gamma->setColor({1, 1, 1, static_cast<float>(step) / kGammaFullScale});
}

void Settings::ActiveFPS(bool Flag) {
  prefs().setInt(kFpsKey, flag(Flag));
  platform::UiSystem::current().setFrameRateShown(Flag);
}

void Settings::ActiveShadows(bool Flag) {
  prefs().setInt(kShadowsKey, flag(Flag));
  platform::RenderSettings::current().shadows = Flag;
}

// Returns a level that can be loaded: with "LoadLevel" absent and "Level_A" as the fallback, the
// answer is "Level_A" if the build holds it. Empty and "menu" lead to the menu without a log line,
// since they are ordinary values.
std::string Settings::storedLevel(std::string_view key, std::string_view whenAbsent) {
  const std::string name = prefs().getString(key, std::string(whenAbsent));
  if (name.empty() || name == kMenuMark) return kMenuLevel;
  if (engine().levels().isInBuildList(name)) return name;
  engine().log().error("Settings: preference \"" + std::string(key) + "\" names \"" + name +
                       "\", which is no level of this build; going to the menu");
  return kMenuLevel;
}

void Settings::startStoredLevel() {
  if (!scriptMainMenu || nameLevel.empty() || nameLevel == kMenuMark) return;
  const std::string level = storedLevel(kNameLevelKey, "");
  // A stored "MainMenu" ends here as well, so the menu does not start itself.
  if (level == kMenuLevel) return;  // a name of no level, logged
  engine().log().info("0111111111111111111");
  scriptMainMenu->StartLevel(level);
  if (scriptMainMenu->MainPanel) scriptMainMenu->MainPanel->setActive(false);
}

void Settings::RefreshLevel() {
  // The name must be stored before the load, since the restart screen finds the level to load
  // under this key.
  prefs().setString(kLoadLevelKey, engine().levels().activeLevel());
  engine().levels().load(kRestartLevel);
}

// Only passes the press on to the menu, and does nothing in a level that has none.
void Settings::ShowAdForStart() {
  if (MainMenu::instance) MainMenu::instance->ContinueLevel();
}

void Settings::ShowAdForRestart() {
  if (LoadingScene::instance) LoadingScene::instance->ContinueLevel();
}

void Settings::QuitToMenu() {
  // Without this, a name left by an earlier NextLevel, say "Level_B", would make the menu start
  // that level instead of staying open.
  ResetAutoStart();
  engine().levels().load(kMenuLevel);
}

// The name is not checked here; storedLevel does that once the menu is up. startStoredLevel does
// not clear it, so later visits to the menu start the same level until ResetAutoStart or another
// NextLevel replaces it.
void Settings::NextLevel(std::string name) {
  nameLevel = std::move(name);
  prefs().setString(kNameLevelKey, nameLevel);
  engine().levels().load(kMenuLevel);
}

void Settings::ResetAutoStart() {
  nameLevel = kMenuMark;
  prefs().setString(kNameLevelKey, nameLevel);
}

void Settings::OpenFeedback() {
  if (!feedbackLink.empty()) engine().app().openUrl(feedbackLink);
}
