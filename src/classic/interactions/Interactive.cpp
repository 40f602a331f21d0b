#include "classic/interactions/Interactive.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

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
  t.field("Used", &Interactive::Used);
  t.operation("Use", &Interactive::Use);
  t.operation("ResetAnim", &Interactive::ResetAnim);
});

void Interactive::Use(bool) { Used = true; }

void Interactive::ResetAnim() { Used = false; }
