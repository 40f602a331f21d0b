/*
 * Keeps one Pointer record per mouse button or finger in m_pointers and takes it through move,
 * press and release, in that order, within a frame. Moving first means a press or release works
 * with the current position and hover chain. A press stores which object took it and which would
 * take a drag, and later frames send to those stored objects wherever the pointer has gone. They
 * are held as Ref and tested for null before each later use, since handlers run in between.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

constexpr int kMouseIds[kMouseButtonCount] = {PointerEventData::kMouseLeft, PointerEventData::kMouseRight,
                                              PointerEventData::kMouseMiddle};

// Enabled handlers of a kind on one object, collected before any of them runs.
std::vector<std::pair<Component*, PointerHandler*>> handlersOn(SceneObject& object, PointerEventKind kind) {
  std::vector<std::pair<Component*, PointerHandler*>> out;
  // Component and PointerHandler are separate bases, so the dynamic_cast is a cross-cast that
  // gives null for components that take no pointer events.
  for (auto& c : object.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->handlesPointerEvent(kind))
      out.emplace_back(c.get(), h);
  return out;
}

// Sends to this one object without climbing to its parents; the caller has already chosen the
// target. The result tells whether a handler was there, not whether it used the event.
bool dispatch(PointerEventKind kind, SceneObject* object, PointerEventData& data) {
  if (!object) return false;
  auto handlers = handlersOn(*object, kind);
  for (auto& [component, handler] : handlers) {
    // Cleared per handler, so one handler's used mark is not seen by the next.
    data.resetUsed();
    guarded(*component, "pointer event", [&, h = handler] { h->onPointerEvent(kind, data); });
  }
  return !handlers.empty();
}

// The first object from `start` up through its parents with a handler of the kind.
SceneObject* handlerObject(PointerEventKind kind, SceneObject* start) {
  for (SceneObject* o = start; o; o = o->parentObject())
    if (!handlersOn(*o, kind).empty()) return o;
  return nullptr;
}

// The object comes first and its root last, so front() is the hovered object itself; a null object
// gives an empty chain.
std::vector<Ref<SceneObject>> chainOf(SceneObject* object) {
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = object; o; o = o->parentObject()) chain.emplace_back(o);
  return chain;
}

bool inChain(const std::vector<Ref<SceneObject>>& chain, SceneObject* o) {
  return std::any_of(chain.begin(), chain.end(), [&](auto& r) { return r.get() == o; });
}

SceneObject* topmost(UiSystem& ui, Vec2 position) {
  auto hits = ui.hitTest(position);
  return hits.empty() ? nullptr : hits.front();
}

template <class F>
void eachLiveComponent(SceneObject& object, F&& fn) {
  // The pointers are copied first so that a callback adding a component cannot disturb the loop.
  // The enabled test comes right before each call, so a component switched off by an earlier
  // callback is skipped.
  std::vector<Component*> components;
  for (auto& c : object.components()) components.push_back(c.get());
  for (Component* c : components)
    if (c->isActiveAndEnabled()) fn(*c);
}

}  // namespace

// The address points into a map node: other pointers coming and going leave it valid, but it dies
// when this pointer is erased or forgetAll() runs.
const PointerEventData* PointerRouter::pointer(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : &it->second.data;
}

SceneObject* PointerRouter::worldPressed(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : it->second.worldPressed.get();
}


void PointerRouter::route(UiSystem& ui, const Input& input) {
  routeMouse(ui, input);
  routeTouches(ui, input);
}

void PointerRouter::routeMouse(UiSystem& ui, const Input& input) {
  if (!input.mousePresent()) return;
  const Vec2 position = input.mousePosition();
  for (int b = 0; b < kMouseButtonCount; ++b) {
    const auto button = static_cast<MouseButton>(b);
    const int id = kMouseIds[b];
    // The left button's pointer is the mouse itself: it hovers while no button is held.
    const bool tracksHover = button == MouseButton::Left;
    // Right and middle buttons have no record between presses. The frame of the release must still
    // pass, because release() and the erase below happen in it.
    if (!tracksHover && !input.mouseButton(button) && !input.mouseButtonUp(button)) continue;
    auto [it, added] = m_pointers.try_emplace(id);
    Pointer& p = it->second;
    // A new record starts at the current position, so the first move() yields a zero delta instead
    // of a jump.
    if (added) {
      p.data.pointerId = id;
      p.data.position = position;
    }
    move(ui, p, position, tracksHover);
    // A button that went down and up within one frame runs both calls, so a quick click is not
    // lost.
    if (input.mouseButtonDown(button)) press(ui, p, static_cast<PointerButton>(b));
    if (input.mouseButtonUp(button)) release(ui, p);
    if (!tracksHover && !p.down) m_pointers.erase(id);
  }
}

void PointerRouter::routeTouches(UiSystem& ui, const Input& input) {
  for (const Touch& t : input.touches()) {
    auto [it, added] = m_pointers.try_emplace(t.fingerId);
    Pointer& p = it->second;
    if (added) {
      p.data.pointerId = t.fingerId;
      p.data.position = t.position;
    }
    move(ui, p, t.position, true);
    if (t.phase == TouchPhase::Began) press(ui, p, PointerButton::Left);
    // A lifted finger hovers over nothing, so its whole hover chain gets exit events. This has to
    // come after release() and before the erase, which destroys p.
    if (!t.active()) {
      release(ui, p);
      hover(p, nullptr);
      m_pointers.erase(it);
    }
  }
}

// Only the difference between the old and new chains gets events, exits before enters. Moving from
// an icon to a label inside the same slot sends Exit to the icon and Enter to the label, while the
// slot and its parents hear nothing.
void PointerRouter::hover(Pointer& p, SceneObject* over) {
  p.data.hovered = over;
  SceneObject* was = p.hoverChain.empty() ? nullptr : p.hoverChain.front().get();
  if (was == over && !p.hoverChain.empty()) return;
  std::vector<Ref<SceneObject>> chain = chainOf(over);
  for (auto& old : p.hoverChain)
    if (SceneObject* o = old.get(); o && !inChain(chain, o)) dispatch(PointerEventKind::Exit, o, p.data);
  for (auto& now : chain)
    if (SceneObject* o = now.get(); !inChain(p.hoverChain, o)) dispatch(PointerEventKind::Enter, o, p.data);
  // Replaced only now, because the enter loop above compares against the old chain.
  p.hoverChain = std::move(chain);
}

void PointerRouter::move(UiSystem& ui, Pointer& p, Vec2 position, bool tracksHover) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  if (tracksHover) hover(p, topmost(ui, position));
  if (!p.down) return;
  SceneObject* dragged = p.data.dragged.get();
  if (!dragged) return;
  // Measures the straight distance from the press, not the path travelled. From (100, 100),
  // reaching (106, 107) is about 9.2 and does nothing; (106, 108) is exactly 10 and begins the
  // drag.
  if (!p.data.dragging && (position - p.data.pressPosition).length() >= kDragThreshold) {
    dispatch(PointerEventKind::BeginDrag, dragged, p.data);
    p.data.dragging = true;
    // A press that turns into another object's drag is over for the object that took it.
    if (SceneObject* pressed = p.data.pressed.get(); pressed && pressed != dragged) {
      dispatch(PointerEventKind::Up, pressed, p.data);
      // Clearing pressed keeps release() from sending a second Up. When one object took both press
      // and drag this block is skipped, so a release over it still clicks.
      p.eligibleForClick = false;
      p.data.pressed.reset();
    }
  }
  // The frame that begins a drag also sends its first Drag, carrying only that frame's movement
  // rather than the distance since the press.
  if (p.data.dragging && p.data.delta != Vec2{}) dispatch(PointerEventKind::Drag, dragged, p.data);
}

void PointerRouter::press(UiSystem& ui, Pointer& p, PointerButton button) {
  p.down = true;
  p.data.button = button;
  p.data.delta = {};
  p.data.pressPosition = p.data.position;
  p.data.dragging = false;
  SceneObject* over = topmost(ui, p.data.position);
  p.data.hovered = over;
  InputField* focused = ui.focusedField();
  // Focus survives only if the press lands on the field or something inside it. A press on no
  // widget has an empty chain and so drops it too.
  if (focused && !inChain(chainOf(over), &focused->object())) ui.focus(nullptr);
  if (!over) {
    p.data.pressed.reset();
    p.data.dragged.reset();
    p.eligibleForClick = false;
    pickWorld(p);
    return;
  }
  SceneObject* pressed = handlerObject(PointerEventKind::Down, over);
  // With no Down handler up the chain, the nearest Click handler becomes the pressed object
  // without an event, so that release() can still click it.
  if (pressed) dispatch(PointerEventKind::Down, pressed, p.data);
  else pressed = handlerObject(PointerEventKind::Click, over);
  p.data.pressed = pressed;
  // Looked up separately from the press, so a button inside a draggable list can take the press
  // while the list takes the drag.
  p.data.dragged = handlerObject(PointerEventKind::Drag, over);
  p.eligibleForClick = true;
}

void PointerRouter::release(UiSystem& ui, Pointer& p) {
  if (!p.down) return;
  SceneObject* over = topmost(ui, p.data.position);
  p.data.hovered = over;
  if (SceneObject* pressed = p.data.pressed.get()) {
    dispatch(PointerEventKind::Up, pressed, p.data);
    // The nearest Click handler under the release point must be the pressed object, so sliding off
    // a widget before letting go gives Up but no Click.
    if (p.eligibleForClick && handlerObject(PointerEventKind::Click, over) == pressed)
      dispatch(PointerEventKind::Click, pressed, p.data);
  }
  if (SceneObject* dragged = p.data.dragged.get(); dragged && p.data.dragging)
    dispatch(PointerEventKind::EndDrag, dragged, p.data);
  if (SceneObject* world = p.worldPressed.get())
    eachLiveComponent(*world, [](Component& c) { guarded(c, "onObjectPointerUp", [&] { c.onObjectPointerUp(); }); });
  // State is cleared after the events, so handlers can still read the pressed and dragged objects
  // and the dragging flag from the data.
  p.down = false;
  p.eligibleForClick = false;
  p.data.dragging = false;
  p.data.pressed.reset();
  p.data.dragged.reset();
  p.worldPressed.reset();
}

void PointerRouter::pickWorld(Pointer& p) {
  // Only ids from zero up and the left mouse button can tap into the level.
  const bool primary = p.data.pointerId >= 0 || p.data.pointerId == PointerEventData::kMouseLeft;
  Camera* camera = Camera::main();
  if (!primary || !m_picker || !camera) return;
  Ray ray = camera->screenPointToRay(p.data.position);
  SceneObject* hit = m_picker(ray.origin, ray.direction);
  if (!hit) return;
  // Stored before the callbacks, so worldPressed() already answers inside them.
  p.worldPressed = hit;
  eachLiveComponent(*hit, [](Component& c) { guarded(c, "onObjectPointerDown", [&] { c.onObjectPointerDown(); }); });
}

}  // namespace platform
