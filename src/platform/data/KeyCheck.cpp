/*
 * Walks an object tree and its registered fields, and looks up each string marked as a key in the
 * table asset it belongs to. Fields lead to keys in two ways: a marked string is itself a key,
 * while a marked object reference, or a component type that translates what is under it, makes the
 * shown texts of a subtree keys. Tables are loaded on first need and kept for the life of the
 * checker.
 */
#include "platform/data/KeyCheck.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Text.h"
#include "platform/data/AssetType.h"
#include "platform/data/Resources.h"

namespace platform {

void KeyCheck::check(const SceneObject& root, const std::string& file) {
  // The recursion below passes the same file on, so the set is emptied once per file and not once
  // per object.
  if (file != m_textsFile) {
    m_textsChecked.clear();
    m_textsFile = file;
  }
  const Place place{&root, &file};
  for (const auto& component : root.components())
    if (const TypeInfo* type = component->typeInfo()) {
      checkFields(*type, type->self(*component), type->name, place);
      // A translating component covers the texts on its own object too, hence true; a marked
      // reference covers only what is below its target.
      if (type->textsUnderItAreKeysOf) checkShownTexts(*type->textsUnderItAreKeysOf, root, true, type->name, file);
    }
  for (Transform* child : root.transform().children()) check(child->object(), file);
}

void KeyCheck::checkFields(const TypeInfo& type, void* self, const std::string& prefix, const Place& place) {
  for (const FieldInfo& field : type.fields)
    checkField(field, *field.type, field.address(self), prefix + "." + field.name, place);
}

void KeyCheck::checkField(const FieldInfo& field, const FieldType& type, void* address, const std::string& name,
                          const Place& place) {
  switch (type.kind) {
    case FieldKind::String:
      if (field.keysOf) checkKey(*field.keysOf, *static_cast<const std::string*>(address), name, place);
      return;
    case FieldKind::ObjectRef:
      if (field.keysOf)
        if (const SceneObject* target = static_cast<const Ref<SceneObject>*>(address)->get())
          checkShownTexts(*field.keysOf, *target, false, name, *place.file);
      return;
    case FieldKind::List:
    case FieldKind::Array:
      // The field goes along unchanged while the type becomes the element's, so a mark on a list
      // holds for each element, named like "Door.keys[2]".
      for (std::size_t i = 0; i < type.size(address); ++i)
        checkField(field, *type.element, type.at(address, i), name + "[" + std::to_string(i) + "]", place);
      return;
    case FieldKind::Record:
      if (const TypeInfo* record = TypeRegistry::instance().find(type.recordType)) checkFields(*record, address, name, place);
      return;
    default:
      return;
  }
}

void KeyCheck::checkKey(const KeyTable& keys, const std::string& key, const std::string& name, const Place& place) {
  if (key.empty()) return;  // an empty key shows nothing
  const void* found = table(keys);
  const AssetTypeInfo* info = AssetTypes::find(keys.asset);
  // A table that did not load has already been reported by table(), so its keys are passed over
  // without an error of their own.
  if (!found || !info || !info->hasKey || info->hasKey(found, key)) return;
  m_errors.push_back({*place.file, place.object->path(), name,
                      "\"" + shortened(key) + "\" is not in the " + info->name + " \"" + keys.path + "\""});
}

void KeyCheck::checkShownTexts(const KeyTable& keys, const SceneObject& object, bool withObject, const std::string& by,
                               const std::string& file) {
  const Place place{&object, &file};
  if (withObject)
    for (const auto& component : object.components()) {
      const TypeInfo* type = component->typeInfo();
      if (!type) continue;
      void* self = type->self(*component);
      for (const FieldInfo& field : type->fields) {
        if (!field.shownText || field.type->kind != FieldKind::String) continue;
        void* text = field.address(self);
        // The field's address identifies the label, so the first translating root to reach it is
        // the one named in the message.
        if (m_textsChecked.insert(text).second)
          checkKey(keys, *static_cast<const std::string*>(text), type->name + "." + field.name + " (translated by " + by + ")", place);
      }
    }
  for (Transform* child : object.transform().children()) checkShownTexts(keys, child->object(), true, by, file);
}

const void* KeyCheck::table(const KeyTable& keys) {
  auto slot = std::pair{keys.asset, keys.path};
  if (auto it = m_tables.find(slot); it != m_tables.end()) return it->second.get();
  auto loaded = m_resources.load(keys.asset, keys.path, m_errors);
  // A failed load is stored as null as well, which keeps its error from being added again for the
  // next key.
  return m_tables.emplace(std::move(slot), std::move(loaded)).first->second.get();
}

}  // namespace platform
