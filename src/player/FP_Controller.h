// The player's body in the classic levels: walking, running, crouching, jumping, sliding
// down steep slopes, gravity and landing, under touch controls or the keyboard; the jump and
// landing sounds; and the player's mouth, through which every voice line is spoken.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/input/Key.h"
#include "platform/kit/FootstepPlayer.h"
#include "platform/kit/InputProvider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"

// Keeps the tuning values beside the working state that the frame and physics callbacks hand to
// each other: input and stance are written per frame and used per physics step, while contact
// results go the other way. PlayerHead reaches the body through the shared instance, reading
// playerInput and setting canControl. The instance is claimed in onCreate and given up in
// onDestroy.
class FP_Controller : public platform::Component, public platform::SingleInstance<FP_Controller> {
 public:
  // A rate per second: each frame covers this times dt of the remaining height difference.
  static constexpr int SpeedOfChangeState = 15;

  // Level data
  platform::Ref<platform::Image> ChangeStateBtn;
  platform::Ref<platform::AudioSource> Mouth;
  bool CrouchAtStart = false;
  // While false, tick skips input, fall detection and stance changes.
  bool canControl = true;
  // Unlike canControl, this leaves input and stance running and just holds the capsule where it
  // is.
  bool trapped = false;
  float gravity = 20;
  float walkSpeed = 6;
  float runSpeed = 11;
  float jumpForce = 8;
  float crouchSpeed = 2;
  float crouchHeight = 1;
  platform::Key crouchKey = platform::Key::LeftControl;
  platform::Key runKey = platform::Key::LeftShift;
  platform::Key jumpKey = platform::Key::Space;
  bool airControl = true;
  bool canCrouch = true;
  bool canJump = true;
  bool canRun = true;
  bool crouch = false;

  // Working state
  platform::Ref<platform::CharacterCapsule> controller;
  platform::Vec3 moveDirection;
  // Written on each reported contact; the origin for the fall distance and for the second ground
  // ray.
  platform::Vec3 contactPoint;
  platform::Vec3 hitNormal;
  platform::Ref<platform::AudioSource> JumpLandSource;
  platform::Ref<platform::FootstepPlayer> footSteps;
  platform::Ref<platform::InputProvider> playerInput;
  platform::RayHit hit;
  // Cleared by a slide and set by an ordinary grounded step; air control needs it.
  bool playerControl = false;
  // The stance in force: `crouch` is the request, which canCrouch can veto.
  bool isCrouching = false;
  bool grounded = false;
  bool sliding = false;
  bool jump = false;         // the jump control is held
  bool jumpPressed = false;  // it went down since the last physics step
  bool run = false;
  // True while the capsule has its target height, false during a change of stance.
  bool ChangedState = true;
  bool CantStand = false;
  // Grounded physics steps with the jump control released that must pass before the next jump.
  int antiBunnyHopFactor = 1;
  int jumpTimer = 0;
  // A flag rather than a clock: 1 once the body is far from its last contact, 0 again on touching
  // something.
  int landTimer = 0;
  // Jumps since the last contact.
  int jumpState = 0;
  int runState = 0;
  // The downward part of a grounded move, as a multiple of speed.
  float antiBumpFactor = 0.75f;
  float inputModifyFactor = 1;
  float slideSpeed = 2;
  float minCrouchHeight = 0;
  float inputX = 0;
  float inputZ = 0;
  float defaultHeight = 0;
  float rayDistance = 0;
  // Slightly under the capsule's own limit: 44.9 for a limit of 45.
  float slideLimit = 0;
  float speed = 0;
  float firstSpeed = 0;
  float firstCrouchSpeed = 0;
  std::string surfaceTag;

  bool IsGrounded() const { return grounded; }
  bool IsCrouching() const { return crouch; }
  bool IsRunning() const { return run; }
  std::string SurfaceTag() const { return surfaceTag; }
  bool CanStand() const { return true; }
  bool CanSlide() const;

  void SetCantStand(bool Flag);
  void GamePaused();
  void GameUnpaused();
  void Say(std::shared_ptr<platform::AudioClip> Clip);
  void SayWithDelay(std::shared_ptr<platform::AudioClip> NewClip, float Delay);
  void ChangeSpeed(float Multiplier);
  void BackSpeed();
  void PlaySound(std::shared_ptr<platform::AudioClip> audio, platform::AudioSource* source);

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void physicsTick(float dt) override;
  void onCapsuleHit(const platform::CapsuleHit& touch) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  static constexpr float kLandingFallDistance = 2.0f;
  // The feet lie at the centre minus half the height. A crouch height of 1 gives 0.4 - 0.5 = -0.1,
  // the same as 0.9 - 1.0 for a standing height of 2; other heights move the feet.
  static constexpr float kCrouchedCentreY = 0.4f;
  static constexpr float kStandingCentreY = 0.9f;
  // One over the square root of two.
  static constexpr float kDiagonalFactor = 0.7071f;
  static constexpr float kTouchWalkFactor = 1.35f;

  bool touchInUse() const { return playerInput && playerInput->touchInUse(); }
  bool readTouchInput();
  bool readKeyboardInput();
  void changeStance(float dt);
  void trackStanceChange();
  void groundedMove();
  void castGroundRay();
  void applyAirControl();
  platform::Vec3 toWorld(platform::Vec3 local) const { return transform().transformDirection(local); }
  // The player's lines in the language "LanguageNum" picks ("Voice acting/Alan/Eng").
  std::string voiceFolder() const;
  // The two language copies of a line; the one "LanguageNum" picks.
  std::shared_ptr<platform::AudioClip> voiceLine(const platform::AudioClip& line) const;
  // Takes the clip by value, so the coroutine shares its ownership throughout the wait.
  platform::Sequence sayAfter(std::shared_ptr<platform::AudioClip> line, float delay);
};
