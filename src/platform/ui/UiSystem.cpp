#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Input must exist first: routing reads it, and it runs before routing in every frame.
UiSystem::UiSystem() { engine().system<Input>(); }

UiSystem& UiSystem::current() { return engine().system<UiSystem>(); }

UiSystem* UiSystem::find() { return hasEngine() ? engine().findSystem<UiSystem>() : nullptr; }

void UiSystem::beginFrame(float) {
  const Input& input = engine().system<Input>();
  m_router.route(*this, input);
  typeIntoFocused();
}

void UiSystem::levelUnloaded(const std::string&) {
  m_router.forgetAll();
  m_focused.reset();
}

std::vector<Canvas*> UiSystem::canvases() {
  std::vector<Canvas*> out;
  m_canvases.forEach([&](Canvas& c) {
    if (!c.destroyPending() && c.isActiveAndEnabled()) out.push_back(&c);
  });
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

namespace {

// Where a graphic is drawn: its canvas's place in draw order, then the path from the canvas
// down to it (each step a child index plus one, then 0 and the component's index on its
// object), so that parents come before children and siblings keep their order.
struct DrawPlace {
  std::size_t canvas;
  std::vector<std::size_t> path;
  Graphic* graphic;
  bool operator<(const DrawPlace& o) const { return canvas != o.canvas ? canvas < o.canvas : path < o.path; }
};

std::size_t indexIn(const std::vector<Transform*>& list, const Transform* t) {
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), t) - list.begin());
}

std::size_t componentIndex(const Graphic& g) {
  const auto& components = g.object().components();
  return static_cast<std::size_t>(
      std::find_if(components.begin(), components.end(), [&](auto& c) { return c.get() == &g; }) - components.begin());
}

std::vector<std::size_t> pathBelow(const SceneObject& canvasObject, const Graphic& g) {
  std::vector<std::size_t> path;
  for (const SceneObject* o = &g.object(); o != &canvasObject; o = o->parentObject())
    path.push_back(indexIn(o->parentObject()->transform().children(), &o->transform()) + 1);
  std::reverse(path.begin(), path.end());
  path.push_back(0);
  path.push_back(componentIndex(g));
  return path;
}

}  // namespace

std::vector<Graphic*> UiSystem::drawList() {
  const std::vector<Canvas*> order = canvases();
  std::vector<DrawPlace> places;
  m_graphics.forEach([&](Graphic& g) {
    if (!g.isActiveAndEnabled()) return;
    // A graphic belongs to the nearest canvas above it, drawn only while that one is.
    auto at = std::find(order.begin(), order.end(), g.canvas());
    if (at == order.end()) return;
    places.push_back({static_cast<std::size_t>(at - order.begin()), pathBelow((*at)->object(), g), &g});
  });
  std::sort(places.begin(), places.end());
  std::vector<Graphic*> out;
  out.reserve(places.size());
  for (const DrawPlace& p : places) out.push_back(p.graphic);
  return out;
}

std::vector<SceneObject*> UiSystem::hitTest(Vec2 screen) {
  std::vector<SceneObject*> out;
  std::vector<Graphic*> graphics = drawList();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    SceneObject* o = &(*it)->object();
    if ((*it)->catchesPointerAt(screen) && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
  }
  return out;
}

bool UiSystem::isUncovered(const SceneObject& widget) {
  const auto* rect = widget.getComponent<RectTransform>();
  if (!rect || !widget.activeInHierarchy()) return false;
  const std::vector<SceneObject*> hits = hitTest(rect->screenBounds().center());
  if (hits.empty()) return false;
  const SceneObject& top = *hits.front();
  return &top == &widget || top.transform().isChildOf(widget.transform());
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
