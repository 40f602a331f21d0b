#include "classic/interactions/Interactive.h"

#include "classic/inventory/Item.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputProvider.h"
#include "platform/render/Camera.h"
#include "player/FP_Controller.h"
#include "player/FP_Lookpad.h"
#include "player/PlayerHead.h"

static const platform::EnumRegistration<MethodUseEnum> methodUseNames("MethodUseEnum", {
    {"PlayAnim", MethodUseEnum::PlayAnim},
    {"Item", MethodUseEnum::Item},
    {"ShowLetter", MethodUseEnum::ShowLetter},
    {"ShowMesh", MethodUseEnum::ShowMesh},
    {"PlayAnimAndActiveObj", MethodUseEnum::PlayAnimAndActiveObj},
    {"ShowMessage", MethodUseEnum::ShowMessage},
    {"DropItem", MethodUseEnum::DropItem},
    {"DisactiveObj", MethodUseEnum::DisactiveObj},
    {"ActiveObj", MethodUseEnum::ActiveObj},
    {"SwitchObj", MethodUseEnum::SwitchObj},
    {"ShowMessageAndSwitchObj", MethodUseEnum::ShowMessageAndSwitchObj},
    {"PlayAnimAndActivePhisics", MethodUseEnum::PlayAnimAndActivePhisics},
    {"PlayAnimAndActiveEmission", MethodUseEnum::PlayAnimAndActiveEmission},
    {"Destruction", MethodUseEnum::Destruction},
    {"ActivePhysics", MethodUseEnum::ActivePhysics},
    {"PlayAnimAndDisactiveObj", MethodUseEnum::PlayAnimAndDisactiveObj},
    {"ActiveObjAndChangeMaterial", MethodUseEnum::ActiveObjAndChangeMaterial},
    {"Trap", MethodUseEnum::Trap},
    {"PlayAnimAndDisactiveParticle", MethodUseEnum::PlayAnimAndDisactiveParticle},
    {"PlaySound", MethodUseEnum::PlaySound},
    {"InvokeEvent", MethodUseEnum::InvokeEvent},
});

static const platform::Registration<Interactive> interactiveType("Interactive", [](auto& t) {
  t.field("MethodUse", &Interactive::MethodUse);
  t.field("RequiereItem", &Interactive::RequiereItem);
  t.field("InfoMessage", &Interactive::InfoMessage);
  t.field("Used", &Interactive::Used);
  t.operation("Use", &Interactive::Use);
  t.operation("PowerUse", &Interactive::PowerUse);
  t.operation("ResetAnim", &Interactive::ResetAnim);
});

void Interactive::Use(bool) {
  if (MethodUse != MethodUseEnum::Item) {
    Used = true;
    return;
  }
  // A full inventory leaves the item where it lies.
  Item* item = object().getComponent<Item>();
  if (item && item->TakeItem()) Used = true;
}

// A door, the one kind the terminal works, toggles.
void Interactive::PowerUse() { Used = !Used; }

void Interactive::ResetAnim() { Used = false; }

void Interactive::onObjectPointerDown() {
  Waiting = 0;
  IsPressed = true;
}

void Interactive::tick(float dt) {
  if (IsPressed) Waiting += dt;
}

void Interactive::onObjectPointerUp() {
  if (!IsPressed) return;
  IsPressed = false;
  if (tapCounts()) Use(false);
}

bool Interactive::tapCounts() const {
  const bool touchInUse = FP_Controller::instance && FP_Controller::instance->playerInput &&
                          FP_Controller::instance->playerInput->touchInUse();
  if (!touchInUse || (FP_Lookpad::instance && FP_Lookpad::instance->IsDragged())) return false;
  if (!(Waiting <= kLongestTap) || PlayerHead::playerDisabled()) return false;
  const platform::Transform* head = PlayerHead::instance ? &PlayerHead::instance->transform() : nullptr;
  if (!head && platform::Camera::main()) head = &platform::Camera::main()->transform();
  return head && platform::distance(head->position(), transform().position()) <= kTapReach;
}

void Interactive::GamePaused() {}

void Interactive::GameUnpaused() {}
