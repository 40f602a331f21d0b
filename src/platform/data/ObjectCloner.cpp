/*
 * Duplicates an object tree in two passes that share one map from each original to its copy. The
 * first pass creates all objects and components and fills the map; the second copies field values
 * and looks up each reference in the finished map. A reference may point to any place in the tree,
 * even to a part created later, so fields cannot be copied while the structure is still growing.
 * The copy is activated last, with its fields already filled in.
 */
#include "platform/data/ObjectCloner.h"

#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {

struct CopyPass {
  std::unordered_map<const Object*, Object*> map;  // original object or component -> its copy

  // Targets outside the copied tree have no entry and come back unchanged, so a copy still refers
  // to the same outside objects as its original. Null passes through the same way.
  Object* remap(Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }

  SceneObject& copyStructure(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = engine().scene().createObject(original.name, parent, false);
    map[&original] = &copy;
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.setActive(original.activeSelf());
    const Transform& from = original.transform();
    copy.transform().setLocalPosition(from.localPosition());
    copy.transform().setLocalRotation(from.localRotation());
    copy.transform().setLocalScale(from.localScale());
    for (auto& c : original.components()) {
      // A component skipped here gets no map entry, which is why copyFields can use the type
      // without testing it.
      const TypeInfo* type = c->typeInfo();
      if (!type || !type->createComponent) {
        engine().log().error("Cannot copy " + c->describe() + ": its type is not registered");
        continue;
      }
      Component& cc = copy.addComponent(type->createComponent());
      cc.setEnabled(c->enabled());
      map[c.get()] = &cc;
    }
    for (Transform* child : original.transform().children()) copyStructure(child->object(), &copy);
    return copy;
  }

  // Walks nested types down to single values. A list of three references is resized to three, then
  // each element is remapped on its own; a plain assignment would leave them pointing into the
  // original.
  void copyField(const FieldType& t, void* dst, const void* src) const {
    switch (t.kind) {
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        t.setRef(dst, remap(t.getRef(src)));
        return;
      case FieldKind::Array:
      case FieldKind::List: {
        std::size_t n = t.size(src);
        if (t.kind == FieldKind::List) t.resize(dst, n);
        for (std::size_t i = 0; i < n; ++i) copyField(*t.element, t.at(dst, i), t.at(const_cast<void*>(src), i));
        return;
      }
      case FieldKind::Record:
        if (const TypeInfo* record = TypeRegistry::instance().find(t.recordType))
          for (const FieldInfo& f : record->fields)
            copyField(*f.type, f.address(dst), f.address(const_cast<void*>(src)));
        return;
      case FieldKind::Hook: {
        // The calls are copied whole first, then targets and reference arguments are redirected in
        // the copy; other arguments keep their assigned values.
        t.assign(dst, src);
        for (HookCall& call : static_cast<EventHook*>(dst)->calls) remapCall(call);
        return;
      }
      default: t.assign(dst, src);
    }
  }

  void remapCall(HookCall& call) const {
    if (SceneObject* target = call.target.get()) call.target = static_cast<SceneObject*>(remap(target));
    if (auto* o = call.argument.getIf<Ref<SceneObject>>(); o && o->get())
      call.argument = Ref<SceneObject>(static_cast<SceneObject*>(remap(o->get())));
    else if (auto* c = call.argument.getIf<Ref<Component>>(); c && c->get())
      call.argument = Ref<Component>(static_cast<Component*>(remap(c->get())));
  }

  void copyFields() const {
    for (auto& [from, to] : map) {
      // The map holds scene objects too; their few properties were set in the first pass, so only
      // components go on.
      auto* original = dynamic_cast<const Component*>(from);
      if (!original) continue;
      const TypeInfo* type = original->typeInfo();
      auto& copy = *static_cast<Component*>(to);
      void* src = type->self(const_cast<Component&>(*original));
      void* dst = type->self(copy);
      for (const FieldInfo& f : type->fields) copyField(*f.type, f.address(dst), f.address(src));
    }
  }
};

}  // namespace

SceneObject* ObjectCloner::clone(const SceneObject& original, SceneObject* parent) {
  CopyPass pass;
  SceneObject& copy = pass.copyStructure(original, parent);
  pass.copyFields();
  // Under a parent the local values are kept. At the top the copy takes the original's world pose:
  // with an unrotated, unscaled parent at x = 10 and local x = 2, the copy stands at x = 12. Scale
  // stays the local one.
  if (!parent) copy.transform().setPositionAndRotation(original.transform().position(), original.transform().rotation());
  engine().scene().activate(copy);
  return &copy;
}

}  // namespace platform
