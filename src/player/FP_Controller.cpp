/*
 * Drives the player's capsule and voice. tick reads the controls and eases the crouch height;
 * physicsTick turns the stored input into moveDirection, adds gravity and moves the capsule, and
 * the contact flags of that move set `grounded` for the next step. onCapsuleHit stores the contact
 * point, which tick measures falls from and the ground ray falls back on. onLevelStart has to run
 * first, because it derives the heights, slope limit and ray length the others compare with. Voice
 * lines are swapped for the recording in the current language's folder before they reach Mouth.
 */
#include "player/FP_Controller.h"

#include <cmath>

#include "localization/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"
#include "shell/Settings.h"

using namespace platform;

static const Registration<FP_Controller> fpControllerType("FP_Controller", [](auto& t) {
  t.field("ChangeStateBtn", &FP_Controller::ChangeStateBtn);
  t.field("Mouth", &FP_Controller::Mouth);
  t.field("CrouchAtStart", &FP_Controller::CrouchAtStart);
  t.field("canControl", &FP_Controller::canControl);
  t.field("trapped", &FP_Controller::trapped);
  t.field("gravity", &FP_Controller::gravity);
  t.field("walkSpeed", &FP_Controller::walkSpeed);
  t.field("runSpeed", &FP_Controller::runSpeed);
  t.field("jumpForce", &FP_Controller::jumpForce);
  t.field("crouchSpeed", &FP_Controller::crouchSpeed);
  t.field("crouchHeight", &FP_Controller::crouchHeight);
  t.field("crouchKey", &FP_Controller::crouchKey);
  t.field("runKey", &FP_Controller::runKey);
  t.field("jumpKey", &FP_Controller::jumpKey);
  t.field("airControl", &FP_Controller::airControl);
  t.field("canCrouch", &FP_Controller::canCrouch);
  t.field("canJump", &FP_Controller::canJump);
  t.field("canRun", &FP_Controller::canRun);
  t.field("crouch", &FP_Controller::crouch);
  t.field("antiBunnyHopFactor", &FP_Controller::antiBunnyHopFactor);
  t.field("antiBumpFactor", &FP_Controller::antiBumpFactor);
  t.field("slideSpeed", &FP_Controller::slideSpeed);
  t.operation("SetCantStand", &FP_Controller::SetCantStand);
  t.operation("GamePaused", &FP_Controller::GamePaused);
  t.operation("GameUnpaused", &FP_Controller::GameUnpaused);
  t.operation("ChangeSpeed", &FP_Controller::ChangeSpeed);
  t.operation("BackSpeed", &FP_Controller::BackSpeed);
});

namespace {

// Heights compared at centimetre precision, ties to even.
long centimetres(float value) { return std::lrint(value * 100.0f); }

}  // namespace

void FP_Controller::onCreate() {
  controller = object().getComponent<CharacterCapsule>();
  playerInput = object().getComponent<InputProvider>();
  footSteps = object().getComponent<FootstepPlayer>();
  claimInstance(this, "More than one FP_Controller");
}

void FP_Controller::onLevelStart() {
  // Decoded now on the loader's worker (once every manager of the level exists to name the
  // player), so that saying a line never waits for its decoding.
  engine().resources().preload<AudioClip>(voiceFolder());
  if (!controller) {
    engine().log().error("FP_Controller on " + object().path() + " has no CharacterCapsule");
    return;
  }
  defaultHeight = controller->height;
  // A capsule is no shorter than its two round ends, so a smaller crouchHeight is raised: with a
  // radius of 0.6, a crouchHeight of 1 becomes 1.2.
  minCrouchHeight = crouchHeight > controller->radius * 2 ? crouchHeight : controller->radius * 2;
  // The first values are kept so that BackSpeed can undo any number of ChangeSpeed calls.
  speed = firstSpeed = walkSpeed;
  firstCrouchSpeed = crouchSpeed;
  // Measured once from the standing capsule, before CrouchAtStart shrinks it. A height of 1.8 and
  // a radius of 0.4 give a ray of 1.3.
  rayDistance = controller->height * 0.5f + controller->radius;
  slideLimit = controller->slopeLimit - 0.1f;
  // Starting at the threshold allows a jump on the first grounded step.
  jumpTimer = antiBunnyHopFactor;
  // Where the body starts counts as its last contact: reaching the floor under it is no fall.
  contactPoint = transform().position();
  JumpLandSource = &object().addComponent<AudioSource>();
  crouch = CrouchAtStart;
  if (CrouchAtStart) {
    // The crouched centre the stance change aims for keeps the feet where the standing body
    // had them; lowering it further would start the capsule inside the floor.
    Vec3 centre = controller->center;
    centre.y = kCrouchedCentreY;
    controller->center = centre;
    controller->height = minCrouchHeight;
    // Touch input copies its toggle into `crouch` every frame, so without this the first touch
    // frame would stand the player up again.
    if (playerInput) playerInput->setCrouchToggle(true);
  }
}

bool FP_Controller::readTouchInput() {
  // isCrouching still holds the previous frame's value here, since tick updates it after the input
  // has been read.
  runState = playerInput->runHeld() && canRun && !isCrouching ? 1 : 0;
  Vec3 move = playerInput->moveInput();
  inputX = move.x;
  inputZ = move.z + static_cast<float>(runState);  // touch running adds a full unit of forward input
  crouch = playerInput->crouchToggle();
  run = playerInput->runHeld();
  return playerInput->jumpHeld();
}

bool FP_Controller::readKeyboardInput() {
  Input& input = engine().system<Input>();
  inputX = input.axis("Horizontal");
  inputZ = input.axis("Vertical");
  if (input.anyKeyDown() && PlayerManager::instance && PlayerManager::instance->IsShowLetter())
    PlayerManager::instance->HideLetter();
  // The key is ignored until the last stance change has finished. CantStand blocks the toggle in
  // both directions, not just standing up.
  if (input.keyDown(crouchKey) && ChangedState && !CantStand) crouch = !crouch;
  run = input.key(runKey);
  return input.key(jumpKey);
}

void FP_Controller::tick(float dt) {
  if (!canControl || !controller) return;
  bool jumpInput = touchInUse() ? readTouchInput() : readKeyboardInput();
  // A press waits for the next physics step: frames without one would lose a short tap.
  if (jumpInput && !jump) jumpPressed = true;
  jump = jumpInput;
  // Arms the landing sound for onCapsuleHit. The distance is a straight line from the last
  // contact, so sideways travel counts as well as height.
  if (distance(transform().position(), contactPoint) > kLandingFallDistance) landTimer = 1;
  isCrouching = crouch && canCrouch;
  // The stance changes on the ground alone; in the air the capsule keeps its height and the change
  // resumes after landing.
  if (grounded) {
    changeStance(dt);
    trackStanceChange();
  }
}

void FP_Controller::changeStance(float dt) {
  // The share of the remaining way covered this frame: 0.25 at 60 frames a second. The clamp stops
  // a frame longer than 1/15 second from overshooting the target.
  float t = clamp01(dt * static_cast<float>(SpeedOfChangeState));
  Vec3 centre = controller->center;
  centre.y = lerp(centre.y, isCrouching ? kCrouchedCentreY : kStandingCentreY, t);
  controller->center = centre;
  controller->height = lerp(controller->height, isCrouching ? minCrouchHeight : defaultHeight, t);
}

void FP_Controller::trackStanceChange() {
  float target = isCrouching ? minCrouchHeight : defaultHeight;
  // The easing closes in on the target without landing exactly on it, so equality is tested in
  // whole centimetres: 1.004 and 1.0 both round to 100.
  bool reached = centimetres(controller->height) == centimetres(target);
  // Acts on the two transitions alone. While ChangedState is false the button takes no hits and
  // the crouch key is ignored, so a change can't be reversed halfway.
  if (ChangedState && !reached) {
    ChangedState = false;
    if (ChangeStateBtn) ChangeStateBtn->hitTestable = false;
  } else if (!ChangedState && reached) {
    ChangedState = true;
    if (ChangeStateBtn) ChangeStateBtn->hitTestable = true;
  }
}

bool FP_Controller::CanSlide() const {
  if (!controller) return false;
  Vec3 v = controller->velocity();
  // Height is left out of the speed. With a walkSpeed of 6 the limit is 3, and a slide at the
  // default slideSpeed of 2 stays under it, so sliding doesn't cancel itself.
  return Vec3{v.x, 0, v.z}.length() < walkSpeed * 0.5f;
}

void FP_Controller::castGroundRay() {
  PhysicsWorld& physics = engine().system<PhysicsWorld>();
  const Vec3 down{0, -1, 0};
  // The ground under the body: solid colliders only, never the body's own.
  const QueryFilter ground{LayerMask::everything(), TriggerQuery::Ignore, &object()};
  auto below = physics.raycast(transform().position(), down, rayDistance, ground);
  // When the short ray finds nothing, as at an edge, a second one starts one unit above the last
  // contact and has no length limit.
  if (!below) below = physics.raycast(contactPoint + Vec3{0, 1, 0}, down, kUnlimitedDistance, ground);
  hit = below.value_or(RayHit{});
}

void FP_Controller::groundedMove() {
  sliding = false;
  castGroundRay();
  if (angleBetween(hit.normal, Vec3::up()) > slideLimit && CanSlide()) sliding = true;

  if (isCrouching) speed = crouchSpeed;
  else if (run && canRun) speed = runSpeed;
  else speed = walkSpeed;
  if (centimetres(controller->height) == centimetres(defaultHeight))
    speed = touchInUse() ? walkSpeed * kTouchWalkFactor : walkSpeed;

  if (sliding) {
    hitNormal = hit.normal.normalized();
    // Mirrors the normal's height. A normal of (0.6, 0.8, 0) gives (0.6, -0.8, 0), which the next
    // step turns into (0.8, -0.6, 0), pointing downhill at right angles to the normal.
    Vec3 slide{hitNormal.x, -hitNormal.y, hitNormal.z};
    // Ortho-normalise against the normal: the slide runs down along the surface.
    slide = (slide - hitNormal * dot(slide, hitNormal)).normalized();
    moveDirection = slide * slideSpeed;
    // Stays false if the body slides off an edge, so the player can't steer in the air until a
    // step on the ground without sliding.
    playerControl = false;
  } else {
    // The downward part presses the body to the floor so that the move keeps reporting contact
    // below. It scales with speed: at 6 and a factor of 0.75 it is 4.5 units per second.
    moveDirection = toWorld({inputX * inputModifyFactor, -antiBumpFactor, inputZ * inputModifyFactor}) * speed;
    playerControl = true;
  }

  if (!jump && !jumpPressed) {
    // Counts grounded steps with the jump control released. A jump resets the count, so holding
    // the control down doesn't make the player hop again and again.
    ++jumpTimer;
  } else if (canJump && jumpTimer >= antiBunnyHopFactor) {
    // Replaces the downward push rather than adding to it, so the take-off speed is the same at
    // any walking speed.
    moveDirection.y = jumpForce;
    jumpTimer = 0;
    ++jumpState;
    PlaySound(footSteps ? footSteps->jumpClip() : nullptr, JumpLandSource.get());
  }
}

// Replaces the horizontal motion with the current input, at the speed chosen on the last grounded
// step, and keeps y so that the jump and gravity carry on.
void FP_Controller::applyAirControl() {
  Vec3 local{inputX * speed * inputModifyFactor, 0, inputZ * speed * inputModifyFactor};
  Vec3 world = toWorld(local);
  moveDirection = {world.x, moveDirection.y, world.z};
}

void FP_Controller::physicsTick(float dt) {
  if (!controller) return;
  // Full input on both axes has a length of about 1.414; the factor brings it back to 1, so
  // diagonals are no faster.
  inputModifyFactor = inputX != 0 && inputZ != 0 ? kDiagonalFactor : 1.0f;
  if (grounded) groundedMove();
  else if (airControl && playerControl) applyAirControl();
  // Cleared in the air too, so a tap made and released during a jump is dropped rather than saved
  // for the landing.
  jumpPressed = false;
  moveDirection.y -= gravity * dt;
  if (PlayerHead::playerDisabled() || trapped) return;
  const MoveFlags touched = controller->move(moveDirection * dt);
  // Read by the next step, which picks between ground movement and air control.
  grounded = any(touched & MoveFlags::Below);
  // The head met a ceiling: the rise ends there instead of pressing the body against it.
  if (any(touched & MoveFlags::Above) && moveDirection.y > 0) moveDirection.y = 0;
}

void FP_Controller::onCapsuleHit(const CapsuleHit& touch) {
  // Plays when the body was in the air and tick saw it far enough from its last contact. Clearing
  // landTimer afterwards keeps further contacts of the same landing silent.
  if (!grounded && landTimer == 1) PlaySound(footSteps ? footSteps->landClip() : nullptr, JumpLandSource.get());
  landTimer = 0;
  jumpState = 0;
  contactPoint = touch.point;
  surfaceTag = touch.collider ? touch.collider->tag() : std::string("Untagged");
}

// Hides the whole button, apart from trackStanceChange, which just switches its hit testing;
// neither undoes the other.
void FP_Controller::SetCantStand(bool Flag) {
  CantStand = Flag;
  if (ChangeStateBtn) ChangeStateBtn->object().setActive(!Flag);
}

void FP_Controller::GamePaused() {
  if (Mouth) Mouth->pause();
}

void FP_Controller::GameUnpaused() {
  if (Mouth) Mouth->unpause();
}

// Calls compound: two calls with 0.5 take a walkSpeed of 6 to 1.5. runSpeed is left alone.
void FP_Controller::ChangeSpeed(float Multiplier) {
  walkSpeed *= Multiplier;
  crouchSpeed *= Multiplier;
}

void FP_Controller::BackSpeed() {
  walkSpeed = firstSpeed;
  crouchSpeed = firstCrouchSpeed;
}

// A null clip still replaces the source's clip but starts nothing.
void FP_Controller::PlaySound(std::shared_ptr<AudioClip> audio, AudioSource* source) {
  if (!source) return;
  source->clip = audio;
  if (audio) source->play();
}

std::string FP_Controller::voiceFolder() const {
  return "Voice acting/" + PlayerManager::playerName() + "/" + Settings::GetFolderLocalization();
}

// The given clip serves as a name: its counterpart is looked up under that name in the player's
// language folder.
std::shared_ptr<AudioClip> FP_Controller::voiceLine(const AudioClip& line) const {
  return engine().resources().loadIfPresent<AudioClip>(voiceFolder() + "/" + line.name());
}

static void showSubtitle(const std::shared_ptr<AudioClip>& clip) {
  if (Subtitles::instance) Subtitles::instance->NewSubtitle(clip);
}

void FP_Controller::Say(std::shared_ptr<AudioClip> Clip) {
  if (!Clip || !Mouth) return;
  auto line = voiceLine(*Clip);
  if (!line) return;  // no recording in this language: nothing is said
  // The same line already playing is left to finish; a different one cuts it off. Paths are
  // compared, so two clip objects of one recording count as the same line.
  if (Mouth->isPlaying() && Mouth->clip && Mouth->clip->assetPath() == line->assetPath()) return;
  Mouth->clip = line;
  Mouth->play();
  showSubtitle(Mouth->clip);
}

void FP_Controller::SayWithDelay(std::shared_ptr<AudioClip> NewClip, float Delay) {
  startSequence(sayAfter(std::move(NewClip), Delay));
}

Sequence FP_Controller::sayAfter(std::shared_ptr<AudioClip> line, float delay) {
  co_await wait(delay);
  // Checked after the wait, because the player may have died or Mouth may have gone in the
  // meantime.
  if (PlayerManager::playerIsDead() || !line || !Mouth) co_return;
  auto copy = voiceLine(*line);
  if (!copy) co_return;
  Mouth->clip = copy;
  Mouth->play();
  showSubtitle(line);
}
