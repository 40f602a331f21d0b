// The bootstrapper's configuration asset: interface/implementation pairs by full type name
// (a "kind": "BootstrapperConfig" JSON file under data/resources).
#pragma once

#include <string>
#include <vector>

namespace Velmora::ServiceLocator {

struct BSConfigEntry {
  std::string m_Interface;       // "Grimhold.FileSystem.IFileManager"
  std::string m_Implementation;  // "Grimhold.FileSystem.StandaloneFileManager"
};

class BootstrapperConfig {
 public:
  static constexpr const char* kKind = "BootstrapperConfig";

  BootstrapperConfig(std::string assetPath, std::vector<BSConfigEntry> entries)
      : Entries(std::move(entries)), m_assetPath(std::move(assetPath)) {}

  std::vector<BSConfigEntry> Entries;
  const std::string& assetPath() const { return m_assetPath; }

 private:
  std::string m_assetPath;
};

}  // namespace Velmora::ServiceLocator
