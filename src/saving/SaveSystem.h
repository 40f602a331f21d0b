// The save service: walks every saveable component of the level, keeps each value's stored
// form in one store by GUID and writes the store to the save file; a load reloads the level
// the save was made in and pushes the stored forms back into the fresh objects by GUID.
// The active level's name travels in the store under a reserved GUID, and the components of
// every level that loads are subscribed, whichever way it was entered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "saving/ISaveSystem.h"
#include "saving/SaveData.h"

namespace platform {
class Engine;
}

namespace Grimhold::FileSystem {
class IFileManager;
}

namespace Grimhold::SavingSystem {

class SaveSystem : public ISaveSystem {
 public:
  static constexpr const char* kFullName = "Grimhold.SavingSystem.SaveSystem";
  // Where the store keeps the name of the level that was saved.
  static constexpr const char* kLevelGuid = "__level";
  static constexpr const char* kLevelFieldName = "SaveSystem.ActiveLevel";
  // The walk goes no deeper into fields than this.
  static constexpr int kMaxWalkDepth = 3;

  ~SaveSystem() override;

  static std::string SaveFilePath();

  void InitDeps() override;
  void Start() override;
  void Clean() override {}

  platform::Event<>& OnDataSaved() override { return m_onDataSaved; }
  platform::Event<>& OnDataLoaded() override { return m_onDataLoaded; }
  bool Save() override;
  void Load() override;
  void SaveObject(SaveableMonobehaviour& target) override;
  void LoadObject(SaveableMonobehaviour& target) override;

  const SaveStore& dataDictionary() const { return m_dataDictionary; }

 private:
  struct Slot {
    const platform::TypeInfo* type = nullptr;  // the declared type (a record or a referenced component)
    void* address = nullptr;                   // null when a reference holds nothing
  };
  static Slot slotOf(const platform::FieldInfo& field, void* owner);

  void storeWalk(const std::string& path, const platform::FieldInfo& field, void* owner, int depth);
  void loadWalk(const std::string& name, const platform::FieldInfo& field, void* owner, int depth);
  void OnLevelLoaded(const std::string& level);
  void subscribeLevel();
  void reload();
  std::optional<SaveStore> readFile();
  std::string newGuid() const;

  platform::Event<> m_onDataSaved;
  platform::Event<> m_onDataLoaded;
  FileSystem::IFileManager* fileManager = nullptr;
  SaveStore m_dataDictionary;
  std::optional<std::string> m_pendingLevel;  // the level Load() asked for, until it loads
  std::optional<SaveStore> m_loadedStore;
  platform::Engine* m_subscribedTo = nullptr;
  // Components already subscribed (by creation order), so that a level holding the bootstrapper
  // is not subscribed twice: once by Start and once by its own loaded notification.
  std::unordered_set<std::uint64_t> m_subscribed;
};

}  // namespace Grimhold::SavingSystem
