/*
 * Owns the scene's objects and drives them and their components through activation, start, ticking
 * and destruction. Destruction has two phases: destroy only marks and queues, then flushDestroyed
 * runs the callbacks and frees the memory. discard goes straight to the freeing step, without the
 * onDisable and onDestroy calls made in teardown. The component list holds plain pointers into
 * objects, so entries must leave it and the tick lists before their owner is erased.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

namespace platform {

Scene::~Scene() { destroyEverything(); }

// The object is owned through a pointer, so the returned reference survives growth of the list.
// Activation callbacks are not run here; activate does that.
SceneObject& Scene::createObject(std::string name, SceneObject* parent, bool live) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *object;
  o.m_live = live;
  m_objects.push_back(std::move(object));
  if (parent) {
    o.transform().setParent(&parent->transform(), false);
    o.m_activeInHierarchy = parent->activeInHierarchy();
  }
  return o;
}

// Works from parent to child because each child's state is computed from its parent's. An object
// under an inactive parent still becomes live, but its activation is not run.
void Scene::activate(SceneObject& root) {
  const SceneObject* parent = root.parentObject();
  root.m_live = true;
  root.m_activeInHierarchy = root.m_activeSelf && (!parent || parent->m_activeInHierarchy);
  if (root.m_activeInHierarchy) root.runActivation();
  for (std::size_t i = 0; i < root.transform().childCount(); ++i) activate(root.transform().child(i)->object());
}


// The object stays usable until the flush, and repeated calls queue it only once.
void Scene::destroy(SceneObject& object) {
  if (object.m_destroyPending) return;
  object.m_destroyPending = true;
  m_doomedObjects.emplace_back(&object);
}

void Scene::destroy(Component& component) {
  if (component.m_destroyPending) return;
  component.m_destroyPending = true;
  m_doomedComponents.emplace_back(&component);
}

void Scene::registerComponent(Component& c) {
  c.m_creationOrder = m_nextCreationOrder++;
  m_components.push_back(&c);
}

// Brings the tick lists in line with the started, enabled and pending flags, so it must be called
// after one of them changes. The remembered state makes repeated calls harmless.
void Scene::refreshTicking(Component& c) {
  const bool ticks = c.m_started && c.m_enabledNow && !c.m_destroyPending;
  if (ticks == c.m_ticking) return;
  c.m_ticking = ticks;
  for (int s = 0; s < kTickStageCount; ++s) {
    if (!(c.m_tickStages & stageBit(static_cast<TickStage>(s)))) continue;
    if (ticks) m_ticking[s].add(c);
    else m_ticking[s].remove(c);
  }
}

// The component leaves the tick lists before its callbacks run. Sequences are stopped after
// onDisable, which also catches those started there, and onDestroy runs only if the component was
// created.
void Scene::tearDownComponent(Component& c) {
  c.m_destroyPending = true;
  refreshTicking(c);
  if (c.m_enabledNow) {
    c.m_enabledNow = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
  }
  c.stopAllSequences();
  if (c.m_created) guarded(c, "onDestroy", [&] { c.onDestroy(); });
}

// Callbacks run for the whole subtree, parents before children, before eraseObjects frees it.
// Sizes are re-read on each pass because a callback may change the lists.
void Scene::tearDown(SceneObject& object) {
  object.m_destroyPending = true;
  for (std::size_t i = 0; i < object.m_components.size(); ++i) tearDownComponent(*object.m_components[i]);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) tearDown(object.transform().child(i)->object());
}

static void collectSubtree(SceneObject& o, std::unordered_set<const SceneObject*>& out) {
  out.insert(&o);
  for (Transform* child : o.transform().children()) collectSubtree(child->object(), out);
}

void Scene::eraseObjects(const std::vector<SceneObject*>& doomedRoots) {
  std::unordered_set<const SceneObject*> doomed;
  for (SceneObject* root : doomedRoots) {
    collectSubtree(*root, doomed);
    // Detaching comes after the subtree is collected and keeps a surviving parent from holding a
    // pointer to freed memory.
    root->transform().setParent(nullptr, false);
  }
  std::unordered_set<const Component*> doomedComponents;
  for (const SceneObject* o : doomed)
    for (auto& c : o->components()) {
      // Needed for discarded objects, which skip teardown and could otherwise still be in the tick
      // lists.
      c->m_destroyPending = true;
      refreshTicking(*c);
      doomedComponents.insert(c.get());
    }
  std::erase_if(m_components, [&](Component* c) { return doomedComponents.count(c) > 0; });
  std::erase_if(m_objects, [&](const std::unique_ptr<SceneObject>& o) { return doomed.count(o.get()) > 0; });
}

void Scene::flushDestroyed() {
  // Callbacks may queue further destroys; these land in the emptied lists and are handled by
  // another pass of the same flush.
  while (!m_doomedObjects.empty() || !m_doomedComponents.empty()) {
    auto components = std::move(m_doomedComponents);
    m_doomedComponents.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      // The component may already have gone with its object since it was queued.
      if (!c) continue;
      tearDownComponent(*c);
      auto& list = c->object().m_components;
      std::erase(m_components, c);
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objects = std::move(m_doomedObjects);
    m_doomedObjects.clear();
    std::vector<SceneObject*> roots;
    for (auto& ref : objects)
      if (SceneObject* o = ref.get()) {
        // A child destroyed with its parent goes with the parent.
        bool underDoomedParent = false;
        // All ancestors are checked, not just the direct parent. If A holds B, B holds C, and both
        // A and C are queued, only A becomes a root, so C is torn down once.
        for (SceneObject* p = o->parentObject(); p; p = p->parentObject())
          if (std::any_of(objects.begin(), objects.end(), [p](auto& r) { return r.get() == p; })) underDoomedParent = true;
        if (!underDoomedParent) roots.push_back(o);
      }
    for (SceneObject* root : roots) tearDown(*root);
    eraseObjects(roots);
  }
}

void Scene::discard(SceneObject& root) { eraseObjects({&root}); }

void Scene::discard(const std::vector<SceneObject*>& roots) { eraseObjects(roots); }

// Only the root's own flag counts: a persistent object below a non-persistent root is destroyed
// with it. Destroys queued earlier are flushed too.
void Scene::destroyAllExceptPersistent() {
  for (SceneObject* root : rootObjects())
    if (!root->persistent()) destroy(*root);
  flushDestroyed();
}

void Scene::destroyEverything() {
  for (SceneObject* root : rootObjects()) destroy(*root);
  flushDestroyed();
}

std::vector<SceneObject*> Scene::rootObjects() const {
  std::vector<SceneObject*> roots;
  for (auto& o : m_objects)
    if (!o->transform().parent()) roots.push_back(o.get());
  return roots;
}

// For "A/B/C" the first part must name a root and "B/C" is looked up beneath it; if that fails,
// the next root of the same name is tried. A plain name matches at any depth. Inactive and pending
// objects are not returned.
SceneObject* Scene::find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& o : m_objects) {
      if (o->transform().parent() || o->name != rootName || o->destroyPending()) continue;
      if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1)); t && t->object().activeInHierarchy())
        return &t->object();
    }
    return nullptr;
  }
  for (auto& o : m_objects)
    if (o->name == nameOrPath && o->activeInHierarchy() && !o->destroyPending()) return o.get();
  return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
  for (auto& o : m_objects)
    if (o->tag == tag && o->activeInHierarchy() && !o->destroyPending()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : m_objects)
    if (o->tag == tag && o->activeInHierarchy() && !o->destroyPending()) out.push_back(o.get());
  return out;
}

void Scene::runPendingStarts() {
  // Components queued by an onLevelStart callback are started in a further round of the same call.
  while (!m_pendingStart.empty()) {
    auto batch = std::move(m_pendingStart);
    m_pendingStart.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      // Skipped entries are dropped, so a component that is disabled now must be queued again to
      // start later.
      if (!c || c->m_started || c->m_destroyPending || !c->isActiveAndEnabled()) continue;
      // Set before the callback so that a duplicate entry cannot start the component twice.
      c->m_started = true;
      refreshTicking(*c);
      guarded(*c, "onLevelStart", [&] { c->onLevelStart(); });
    }
  }
}

}  // namespace platform
