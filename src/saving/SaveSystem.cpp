/*
 * Registers the save service and moves values between the level's components and one store keyed
 * by GUID. Saving runs SaveObject over each component; storeWalk follows its registered fields
 * into m_dataDictionary, which then goes to the file manager. Loading has two stages: Load() reads
 * the file into m_loadedStore and requests a level, and when that level arrives OnLevelLoaded
 * calls reload(), which makes the read store current and fills the new components. InitDeps must
 * run before the file can be reached, and Start before a load can finish.
 */
#include "saving/SaveSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/AppServices.h"
#include "platform/data/LevelManager.h"
#include "saving/ISaveable.h"
#include "saving/SaveableMonobehaviour.h"
#include "saving/SaveableParameters.h"
#include "saving/files/IFileManager.h"
#include "saving/files/SaveFileFormat.h"
#include "services/DefaultImplementation.h"
#include "services/ServiceLocator.h"

using namespace platform;
using Velmora::ServiceLocator::ServiceLocator;

namespace Grimhold::SavingSystem {

static const Registration<ISaveSystem> saveSystemInterface("Grimhold.SavingSystem.ISaveSystem", [](auto&) {});
static const Registration<SaveSystem> saveSystemType(SaveSystem::kFullName, [](auto& t) {
  t.template implements<ISaveSystem>();
  t.template implements<Velmora::ServiceLocator::IService>();
  // The marker repeats the string the interface is registered under above; change both together.
  t.marker(Velmora::ServiceLocator::defaultImplementationOf("Grimhold.SavingSystem.ISaveSystem"));
});

namespace {

constexpr int kGuidHexDigits = 32;
// A dash goes in before the digits at these indexes, giving groups of 8-4-4-4-12 and 36 characters
// in all.
constexpr int kGuidGroupEnds[] = {8, 12, 16, 20};

Log& log() { return engine().log(); }

std::vector<SaveableMonobehaviour*> levelComponents() {
  return engine().scene().findComponents<SaveableMonobehaviour>(true);
}

bool hasField(const TypeInfo& type, const char* name) { return type.field(name) != nullptr; }
bool isParameters(const TypeInfo& type) { return type.type == typeid(Data::SaveableParameters); }

std::string loadObjectMessage(const std::string& name, const std::string& field, const std::string& text) {
  return std::string("[") + SaveSystem::kFullName + ".LoadObject] [" + name + "." + field + "] " + text;
}

}  // namespace

ISaveSystem* saveService(const char* caller) {
  ISaveSystem* s = ServiceLocator::Get<ISaveSystem>();
  if (!s) log().error(std::string("[") + caller + "] There is no save service");
  return s;
}

SaveSystem::~SaveSystem() {
  // The stored pointer is only compared, never followed, so an engine that is gone or replaced is
  // left alone.
  if (m_subscribedTo && hasEngine() && &engine() == m_subscribedTo)
    engine().levels().levelLoaded.unsubscribe(this, &SaveSystem::OnLevelLoaded);
}

std::string SaveSystem::SaveFilePath() { return engine().app().persistentDataPath().string() + "/SomeData/d.snap"; }

void SaveSystem::InitDeps() { fileManager = ServiceLocator::Get<FileSystem::IFileManager>(); }

void SaveSystem::Start() {
  engine().levels().levelLoaded.subscribe(this, &SaveSystem::OnLevelLoaded);
  m_subscribedTo = &engine();
  // Covers components already present, whose level may have loaded before the subscription above.
  subscribeLevel();
}

void SaveSystem::subscribeLevel() {
  std::unordered_set<std::uint64_t> current;
  for (SaveableMonobehaviour* c : levelComponents()) {
    if (!m_subscribed.count(c->creationOrder())) c->SubscribeForSaving(*this);
    current.insert(c->creationOrder());
  }
  // Replacing the whole set also forgets components that are gone.
  m_subscribed = std::move(current);
}

void SaveSystem::OnLevelLoaded(const std::string& level) {
  // Another level arriving first (the requested one failed to switch) takes no saved state.
  const bool reloaded = m_pendingLevel && *m_pendingLevel == level;
  // Any arrival ends the request, so a later ordinary visit to the requested level is not taken
  // for a load.
  m_pendingLevel.reset();
  if (reloaded) reload();
  else subscribeLevel();
}

bool SaveSystem::Save() {
  // Entries are replaced one by one and the store is not cleared first, so values of other levels
  // and of destroyed objects stay in it. It is updated even when the file write below fails.
  for (SaveableMonobehaviour* c : levelComponents()) SaveObject(*c);
  m_dataDictionary.put(kLevelGuid, {kLevelFieldName, nrbf::Value(engine().levels().activeLevel())});
  if (!fileManager) {
    log().error("[SaveSystem.Save] There is no IFileManager service; nothing was written");
    return false;
  }
  if (!fileManager->SaveFile(SaveFilePath(), SaveFileFormat::toGraph(m_dataDictionary))) {
    log().error("[SaveSystem.Save] The save was not written to '" + SaveFilePath() + "'");
    return false;
  }
  m_onDataSaved.raise();
  return true;
}

// Gives nothing when there is no file manager, no graph, or a graph that fromGraph rejects by
// throwing; Load() treats these alike.
std::optional<SaveStore> SaveSystem::readFile() {
  if (!fileManager) return std::nullopt;
  std::optional<nrbf::Value> graph = fileManager->LoadFile(SaveFilePath());
  if (!graph) return std::nullopt;
  try {
    return SaveFileFormat::fromGraph(*graph);
  } catch (const std::exception& e) {
    log().error("[SaveSystem.Load] " + SaveFilePath() + ": " + e.what());
    return std::nullopt;
  }
}

void SaveSystem::Load() {
  m_loadedStore = readFile();
  LevelManager& levels = engine().levels();
  std::string level = levels.activeLevel();
  // With no file or no level entry, the active level is reloaded without an error from here; an
  // entry that is no string or names a level outside the build is logged first.
  if (const SaveData* saved = m_loadedStore ? m_loadedStore->find(kLevelGuid) : nullptr) {
    if (const std::string* name = saved->Data.string(); name && levels.isInBuildList(*name)) level = *name;
    else log().error("[SaveSystem.Load] The saved level is no level of the build; reloading " + level);
  }
  // Set before load() so that the request is already known if levelLoaded is raised inside that
  // call.
  m_pendingLevel = level;
  if (!levels.load(level)) m_pendingLevel.reset();
}

void SaveSystem::reload() {
  // Every component subscribes again, those kept across levels too: their load hooks went
  // with the old subscribers.
  m_onDataLoaded.clear();
  m_subscribed.clear();
  subscribeLevel();
  const std::vector<SaveableMonobehaviour*> components = levelComponents();
  // loadWalk looks values up in m_dataDictionary, so the read store must move there first. If
  // nothing was read, the store becomes empty and values gathered since the last save are dropped.
  m_dataDictionary = m_loadedStore ? std::move(*m_loadedStore) : SaveStore{};
  m_loadedStore.reset();
  for (SaveableMonobehaviour* c : components) LoadObject(*c);
  // Raised last, so subscribers see every component after its own load, not just theirs.
  m_onDataLoaded.raise();
}

std::string SaveSystem::newGuid() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string guid;
  for (int i = 0; i < kGuidHexDigits; ++i) {
    for (int end : kGuidGroupEnds)
      if (i == end) guid += '-';
    guid += kHex[engine().random().range(0, 16)];
  }
  return guid;
}

// Resolves a field to a type and address the walks can enter. A record lies inside its owner; a
// component reference leads to the other component, seen as the declared type even if the object
// is of a derived one. Other kinds give an empty slot, which ends the walk there.
SaveSystem::Slot SaveSystem::slotOf(const FieldInfo& field, void* owner) {
  const FieldType& t = *field.type;
  void* address = field.address(owner);
  if (t.kind == FieldKind::Record) return {TypeRegistry::instance().find(t.recordType), address};
  if (t.kind == FieldKind::ComponentRef) {
    const TypeInfo* declared = TypeRegistry::instance().find(t.recordType);
    Object* target = t.getRef(address);
    auto* component = dynamic_cast<Component*>(target);
    return {declared, declared && component ? declared->self(*component) : nullptr};
  }
  return {};
}

void SaveSystem::SaveObject(SaveableMonobehaviour& target) {
  const TypeInfo* type = target.typeInfo();
  if (!type) return;
  void* self = type->self(target);
  for (const FieldInfo& field : type->fields) {
    // Only fields that are saveable values or SaveableParameters bundles start a walk; other
    // fields of the component are passed over.
    const Slot slot = slotOf(field, self);
    if (slot.type && (slot.type->implements(typeid(ISaveable)) || isParameters(*slot.type)))
      storeWalk(target.objectName(), field, self, 0);
  }
}

// Stores one field and then walks its sub-fields. For an object "Door", saveableParameters is
// entered at depth 0 and its Position at depth 1 is stored with the path
// "Door.saveableParameters.Position". Depths 0 to 3 are visited, which also ends the walk when
// component references form a circle.
void SaveSystem::storeWalk(const std::string& path, const FieldInfo& field, void* owner, int depth) {
  if (depth > kMaxWalkDepth) return;
  const Slot slot = slotOf(field, owner);
  if (!slot.type) return;
  const TypeInfo& type = *slot.type;
  if (hasField(type, "Guid")) {
    if (!slot.address) return;
    std::string guid = type.getField(slot.address, "Guid").to<std::string>().value_or("");
    if (guid.empty()) {
      guid = newGuid();
      // Written back to the live object, so its next save replaces the same entry instead of
      // adding another.
      type.setField(slot.address, "Guid", Value(guid));
    }
    // A Guid without IsSave marks a bundle: SaveableParameters is entered without an entry of its
    // own, and other such types are skipped.
    if (!hasField(type, "IsSave")) {
      if (!isParameters(type)) return;
    } else {
      if (!type.getField(slot.address, "IsSave").to<bool>().value_or(false)) return;
      if (auto* value = static_cast<ISaveable*>(type.cast(slot.address, typeid(ISaveable))))
        m_dataDictionary.put(guid, {path + "." + field.name, value->Save()});
    }
  }
  if (!slot.address) return;
  for (const FieldInfo& sub : type.fields) storeWalk(path + "." + field.name, sub, slot.address, depth + 1);
}

void SaveSystem::LoadObject(SaveableMonobehaviour& target) {
  if (const TypeInfo* type = target.typeInfo()) {
    void* self = type->self(target);
    for (const FieldInfo& field : type->fields) loadWalk(target.objectName(), field, self, 0);
  }
  // Called even when no value was found or some failed, so overrides must cope with level-data
  // values.
  target.OnObjectLoaded();
}

// Follows the same path as storeWalk but reads from the store by GUID. The dotted name serves
// messages only, so renaming an object does not lose its values.
void SaveSystem::loadWalk(const std::string& name, const FieldInfo& field, void* owner, int depth) {
  if (depth > kMaxWalkDepth) return;
  const Slot slot = slotOf(field, owner);
  if (!slot.type) return;
  const TypeInfo& type = *slot.type;
  auto* value = slot.address ? static_cast<ISaveable*>(type.cast(slot.address, typeid(ISaveable))) : nullptr;
  // A value loaded once is skipped with its sub-fields, so a repeated LoadObject does not
  // overwrite what play has changed since.
  if (value && value->IsLoaded()) return;
  if (hasField(type, "Guid")) {
    if (!slot.address) {
      // An empty reference directly on the component is accepted silently; one deeper down is
      // logged.
      if (depth > 0)
        log().error("[SaveSystem.LoadFieldRecursive] Trying to get a value from null field. Field:'" + name + "'");
      return;
    }
    const std::string guid = type.getField(slot.address, "Guid").to<std::string>().value_or("");
    if (guid.empty()) {
      log().error(loadObjectMessage(name, field.name, "has no Guid assigned. WTF?!"));
      return;
    }
    if (!hasField(type, "IsSave")) {
      if (!isParameters(type)) return;
    } else {
      if (!type.getField(slot.address, "IsSave").to<bool>().value_or(false)) return;
      // Only a successful Load marks the value loaded. After a missing entry or a refused form the
      // value is unmarked, so another LoadObject tries it again.
      if (const SaveData* entry = m_dataDictionary.find(guid); !entry) {
        log().error(std::string("[") + kFullName + ".LoadObject] Tried to load a [" + name + "." + field.name +
                    "] that wasn't previously saved. Mark it saveable and re-save");
      } else if (!value) {
        return;
      } else if (std::string problem = value->Load(entry->Data); !problem.empty()) {
        // A file written when the field had another type: this value keeps its level-data value.
        log().error(loadObjectMessage(name, field.name, "cannot take its saved form (GUID " + guid + "): " + problem));
      } else {
        value->SetIsLoaded(true);
      }
    }
  } else if (!slot.address) {
    return;
  }
  for (const FieldInfo& sub : type.fields) loadWalk(name + "." + field.name, sub, slot.address, depth + 1);
}

}  // namespace Grimhold::SavingSystem
