/*
 * Turns a bootstrapper configuration asset into a BootstrapperConfig, through the asset format
 * registered at the bottom. Problems gather in the reader while parsing goes on to the end, and
 * one check then decides between the finished object and null.
 */
#include "services/BootstrapperConfig.h"

#include <memory>

#include "platform/data/AssetReader.h"
#include "platform/data/AssetType.h"

namespace Velmora::ServiceLocator {

namespace {

std::shared_ptr<BootstrapperConfig> readConfig(const platform::AssetNode& asset, platform::AssetReader& reader,
                                               const std::string& assetPath) {
  reader.rejectUnknownKeys(asset, "", {"kind", "Entries"});
  std::vector<BSConfigEntry> entries;
  if (auto list = reader.readArray(asset, "", "Entries", true)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const platform::AssetNode entry = (*list)[i];
      const std::string place = platform::AssetReader::element("Entries", i);
      if (!reader.expectObject(entry, place)) continue;
      reader.rejectUnknownKeys(entry, place, {"m_Interface", "m_Implementation"});
      BSConfigEntry e;
      reader.readString(entry, place, "m_Interface", e.m_Interface, true);
      reader.readString(entry, place, "m_Implementation", e.m_Implementation, true);
      entries.push_back(std::move(e));
    }
  }
  // An entry is pushed above even when one of its strings could not be read, so this check must
  // come before the result is built: it drops the whole list rather than hand on half-filled
  // pairs.
  if (!reader.ok()) return nullptr;
  return std::make_shared<BootstrapperConfig>(assetPath, std::move(entries));
}

}  // namespace

static const platform::AssetType<BootstrapperConfig> configAsset(
    platform::jsonAssetFormat<BootstrapperConfig>("BootstrapperConfig", BootstrapperConfig::kKind, readConfig));

}  // namespace Velmora::ServiceLocator
