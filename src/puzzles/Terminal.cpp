/*
 * Moves a screen from a login page to a controller page, with `IsLoggedIn` deciding which one
 * `opened` shows. `onCreate` obtains the code and spreads it over the clues before the screen may
 * hide itself. `TryLogin` compares the typed text, then either lays the pages out again or counts
 * a failure towards the alarm; a granted skip fills in the code and passes through the same check.
 * The controller buttons act on other interactive objects and report through the console.
 */
#include "puzzles/Terminal.h"

#include "classic/maniac/Noise.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RichTextLabel.h"
#include "player/FP_Controller.h"
#include "shell/Settings.h"

using namespace platform;

static const Registration<Terminal> terminalType("Terminal", [](auto& t) {
  t.template base<PuzzleScreen>();
  t.field("LoginPage", &Terminal::LoginPage);
  t.field("ControllerPage", &Terminal::ControllerPage);
  t.field("ForAds", &Terminal::ForAds);
  t.field("LoginField", &Terminal::LoginField);
  t.field("Alert", &Terminal::Alert);
  t.field("ButtonElevatorSwitchOn", &Terminal::ButtonElevatorSwitchOn);
  t.field("ButtonDoor", &Terminal::ButtonDoor);
  t.field("ElectricalDoor", &Terminal::ElectricalDoor);
  t.field("Power220", &Terminal::Power220);
  t.field("Elevator", &Terminal::Elevator);
  t.field("Console", &Terminal::Console);
  t.field("AdviceForDoorClip", &Terminal::AdviceForDoorClip);
  t.field("RequieredForAdvice", &Terminal::RequieredForAdvice);
  t.field("RequieredItemForAdvice", &Terminal::RequieredItemForAdvice);
  t.field("Numbers", &Terminal::Numbers);
  t.field("NumbersPlace", &Terminal::NumbersPlace);
  t.field("Password", &Terminal::Password);
  t.field("Welcome", &Terminal::Welcome);
  t.field("Open", &Terminal::Open);
  t.field("Close", &Terminal::Close);
  t.field("DoorIsOpened", &Terminal::DoorIsOpened);
  t.field("DoorIsClosed", &Terminal::DoorIsClosed);
  t.field("TryAgainAfter30sec", &Terminal::TryAgainAfter30sec);
  t.field("ElevatorStarted", &Terminal::ElevatorStarted);
  t.field("NoPower", &Terminal::NoPower);
  t.field("IsLoggedIn", &Terminal::IsLoggedIn);
  t.field("TryCount", &Terminal::TryCount);
  t.field("Waiting", &Terminal::Waiting);
  t.operation("TryLogin", &Terminal::TryLogin);
  t.operation("ShowElevatorButton", &Terminal::ShowElevatorButton);
  t.operation("ShowDoorButton", &Terminal::ShowDoorButton);
  t.operation("PressButtonDoor", &Terminal::PressButtonDoor);
  t.operation("PressButtonElevatorSwitchOn", &Terminal::PressButtonElevatorSwitchOn);
  t.operation("SkipPassword", &Terminal::SkipPassword);
  t.operation("ContinueSkipPassword", &Terminal::ContinueSkipPassword);
});

namespace {

void show(const Ref<SceneObject>& o, bool shown) {
  if (o) o->setActive(shown);
}

// A missing object counts as unused: with no `Power220` set, the elevator button only reports that
// there is no power.
bool used(const Ref<Interactive>& i) { return i && i->IsUsed(); }

}  // namespace

void Terminal::onCreate() {
  claimInstance(this);
  if (!TypingField) TypingField = LoginField;
  limitTyping(LoginField.get(), kDigits);
  showCode();
  PuzzleScreen::onCreate();
}

void Terminal::showCode() {
  Password = digit_code::storedOrNewCode(describe(), kDigits, kStoredKey);
  std::vector<SceneObject*> places;
  // A missing clue stays in the list as null, so places[k] still belongs to digit k and the error
  // names the right place.
  for (const auto& clue : NumbersPlace) places.push_back(clue ? &clue->object() : nullptr);
  digit_code::showCode(describe(), Password, Numbers, places);
  // Each clue tells its own digit only: for "4071" the third one says "7". Both lengths are
  // checked because the level may have more or fewer clues than digits.
  for (std::size_t k = 0; k < NumbersPlace.size() && k < Password.size(); ++k)
    if (NumbersPlace[k]) NumbersPlace[k]->InfoMessage = std::string(1, Password[k]);
}

// Runs on opening and again from `checkCode` after a login, so it sets both pages each time. The
// two controller buttons start hidden until one of them is asked for.
void Terminal::opened(bool touch) {
  show(ForAds, touch && TryCount >= kFailuresBeforeSkip);
  show(LoginPage, !IsLoggedIn);
  show(ControllerPage, IsLoggedIn);
  if (IsLoggedIn) say(Welcome);
  show(ButtonElevatorSwitchOn, false);
  show(ButtonDoor, false);
}

// After an alarm at 100 seconds, logins are refused up to and including 130. `Waiting` starts at
// -30, so a new terminal takes logins as soon as the clock has passed 0.
bool Terminal::lockedOut() const { return engine().clock().time() <= Waiting + kLockout; }

// A try during the lockout is dropped before the check, so it neither counts as a failure nor
// prolongs the wait.
void Terminal::TryLogin() {
  if (!lockedOut()) checkCode();
}

void Terminal::checkCode() {
  if (!LoginField) return;
  if (LoginField->text != Password) {
    failLogin();
    return;
  }
  IsLoggedIn = true;
  opened(touchInUse());
}

void Terminal::failLogin() {
  // Neither a lockout nor a login sets the count back, so once the alarm has sounded, one more
  // wrong code after the wait locks the login again.
  ++TryCount;
  if (TryCount >= kFailuresBeforeSkip && touchInUse()) show(ForAds, true);
  if (TryCount < kFailuresBeforeAlarm) return;
  Waiting = static_cast<float>(engine().clock().time());
  soundAlarm();
  if (Noise::instance) Noise::instance->MakeNoise(false, true, true);
  say(TryAgainAfter30sec);
}

void Terminal::soundAlarm() {
  if (!Alert) return;
  if (auto* clip = Alert->getComponent<ClipPlayer>()) clip->play();
  if (auto* sound = Alert->getComponent<AudioSource>()) sound->play();
}

void Terminal::say(const std::string& phrase) {
  if (Console) Console->setText(Settings::translated(phrase));
}

void Terminal::ShowElevatorButton() {
  show(ButtonElevatorSwitchOn, true);
  show(ButtonDoor, false);
}

void Terminal::ShowDoorButton() {
  show(ButtonDoor, true);
  show(ButtonElevatorSwitchOn, false);
  labelDoorButton();
}

// The label names what the next press will do, the reverse of the console's phrase: a used door
// reads `Close` here while the console says `DoorIsOpened`.
void Terminal::labelDoorButton() {
  if (!ButtonDoor) return;
  Transform* labelHolder = ButtonDoor->transform().child(0);
  if (!labelHolder) return;
  if (auto* label = labelHolder->object().getComponent<RichTextLabel>())
    label->setText(Settings::translated(used(ElectricalDoor) ? Close : Open));
}

void Terminal::PressButtonDoor() {
  if (ElectricalDoor) ElectricalDoor->PowerUse();
  // Label and phrase both read the door after `PowerUse`, so a door that did not change is
  // reported as it stands.
  labelDoorButton();
  say(used(ElectricalDoor) ? DoorIsOpened : DoorIsClosed);
}

void Terminal::PressButtonElevatorSwitchOn() {
  if (!used(Power220)) {
    say(NoPower);
    return;
  }
  // An elevator already in use ends here, so the noise, the phrase and the hint are not repeated.
  if (!Elevator || Elevator->IsUsed()) return;
  Elevator->Use(false);
  if (Noise::instance) Noise::instance->MakeNoise(false, true, true);
  say(ElevatorStarted);
  adviseIfReady();
}

void Terminal::adviseIfReady() {
  // Every listed object must be used before the hint is said; a missing entry counts as unused and
  // holds it back, while an empty list asks for nothing. An item still active in the level holds
  // it back too.
  for (const auto& needed : RequieredForAdvice)
    if (!used(needed)) return;
  if (RequieredItemForAdvice && RequieredItemForAdvice->activeInHierarchy()) return;
  if (AdviceForDoorClip && FP_Controller::instance)
    FP_Controller::instance->SayWithDelay(AdviceForDoorClip, kAdviceDelay);
}

// The player watched an advert for this skip: the lockout does not throw it away.
void Terminal::ContinueSkipPassword() {
  // Calls `checkCode` directly, past the `lockedOut` test. The field then holds exactly
  // `Password`, so the comparison succeeds; without a field nothing happens.
  if (putCode(LoginField.get(), Password)) checkCode();
}
