#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"

namespace platform {

// A tap into the level lands on the first collider along the camera's ray, trigger volumes
// included: an object may be made tappable by a trigger around it.
static SceneObject* pickWithPhysics(Vec3 origin, Vec3 direction) {
  auto hit = engine().system<PhysicsWorld>().raycast(origin, direction);
  return hit ? hit->object : nullptr;
}

// Input must exist first: routing reads it, and it runs before routing in every frame.
UiSystem::UiSystem() {
  engine().system<Input>();
  m_router.setWorldPicker(pickWithPhysics);
}

UiSystem& UiSystem::current() { return engine().system<UiSystem>(); }

void UiSystem::beginFrame(float) {
  const Input& input = engine().system<Input>();
  m_router.route(*this, input);
  typeIntoFocused();
}

void UiSystem::levelUnloaded(const std::string&) {
  m_router.forgetAll();
  m_focused.reset();
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : engine().scene().findComponents<Canvas>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

// Graphics of one canvas, parents before children, siblings in order; a canvas below is its own.
static void collectGraphics(const SceneObject& object, std::vector<Graphic*>& out) {
  for (Graphic* g : object.getComponents<Graphic>())
    if (g->drawn()) out.push_back(g);
  for (Transform* child : object.transform().children()) {
    const SceneObject& c = child->object();
    if (c.activeInHierarchy() && !c.getComponent<Canvas>()) collectGraphics(c, out);
  }
}

std::vector<Graphic*> UiSystem::drawList() const {
  std::vector<Graphic*> out;
  for (Canvas* canvas : canvases()) collectGraphics(canvas->object(), out);
  return out;
}

std::vector<SceneObject*> UiSystem::hitTest(Vec2 screen) const {
  std::vector<SceneObject*> out;
  std::vector<Graphic*> graphics = drawList();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    SceneObject* o = &(*it)->object();
    if ((*it)->catchesPointerAt(screen) && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
  }
  return out;
}

InputField* UiSystem::focusedField() const { return m_focused.get(); }

void UiSystem::focus(InputField* field) { m_focused.reset(field); }

void UiSystem::typeIntoFocused() {
  InputField* field = m_focused.get();
  if (!field) return;
  if (!field->isInteractable()) {
    m_focused.reset();
    return;
  }
  const Input& input = engine().system<Input>();
  field->type(input.text());
  if (input.keyDown(Key::Backspace)) field->deleteLastCharacter();
  if (input.keyDown(Key::Enter)) field->submit();
}

}  // namespace platform
