// Part of `grimhold --check`: the values of fields marked as keys of a table asset
// (TypeBuilder::keysIn, a phrase key in the phrase table), and the shown texts of the labels a
// component translates, are looked up in that table, so a level cannot name a key the table
// lacks. Each table is loaded once per check.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelLoader.h"

namespace platform {

class Resources;
class SceneObject;

class KeyCheck {
 public:
  KeyCheck(Resources& resources, std::vector<LoadError>& errors) : m_resources(resources), m_errors(errors) {}

  // Every component of `root` and its descendants, built from `file`.
  void check(const SceneObject& root, const std::string& file);

 private:
  struct Place {
    const SceneObject* object;
    const std::string* file;
  };
  void checkFields(const TypeInfo& type, void* self, const std::string& prefix, const Place& place);
  void checkField(const FieldInfo& field, const FieldType& type, void* address, const std::string& name,
                  const Place& place);
  void checkKey(const KeyTable& table, const std::string& key, const std::string& name, const Place& place);
  // Every shown text of `object` (when `withObject`) and of its descendants; `by` names what
  // translates them.
  void checkShownTexts(const KeyTable& table, const SceneObject& object, bool withObject, const std::string& by,
                       const std::string& file);
  // The table, or null when it cannot be loaded (reported once).
  const void* table(const KeyTable& table);

  Resources& m_resources;
  std::vector<LoadError>& m_errors;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> m_tables;
  // Labels of the file being checked already looked at, so one under two translated roots is
  // reported once (a later file's objects may reuse the addresses).
  std::set<const void*> m_textsChecked;
  std::string m_textsFile;
};

}  // namespace platform
