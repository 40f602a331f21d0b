/*
 * Turns a JSON document into a LocalizationData asset and remembers the newest one. The asset type
 * registered below hands documents to readData, which walks the Audios array and has readClip load
 * the clip of each language through the resources. Problems are reported to the reader with their
 * place while the loop goes on, so one pass can report several entries.
 */
#include "localization/LocalizationData.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/AssetReader.h"
#include "platform/data/Resources.h"

using platform::AssetNode;
using platform::AssetReader;

namespace {

// Weak, so this keeps no asset alive: Default gives null once the last owner of the newest asset
// has let go, even if an older asset is still in use.
std::weak_ptr<const LocalizationData>& lastLoaded() {
  static std::weak_ptr<const LocalizationData> data;
  return data;
}

std::shared_ptr<platform::AudioClip> readClip(const AssetNode& entry, AssetReader& reader, const std::string& place,
                                              const char* key) {
  std::string path;
  if (!reader.readString(entry, place, key, path, true)) return nullptr;
  std::vector<platform::LoadError> errors;
  auto clip = platform::engine().resources().load(typeid(platform::AudioClip), path, errors);
  // The clip's own load errors are filed under this entry's key, so the message names the entry
  // that asked for the clip.
  for (const platform::LoadError& e : errors) reader.fail(AssetReader::member(place, key), e.text());
  // The cast rests on the typeid passed to load above; a null clip stays null.
  return std::static_pointer_cast<platform::AudioClip>(clip);
}

std::shared_ptr<LocalizationData> readData(const AssetNode& document, AssetReader& reader, const std::string& assetPath) {
  if (!reader.expectKind(document, LocalizationData::kKind)) return nullptr;
  reader.rejectUnknownKeys(document, "", {"kind", "Audios", "description"});
  auto entries = reader.readArray(document, "", "Audios", true);
  if (!entries) return nullptr;
  std::vector<LocalizedAudio> audios;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const std::string place = AssetReader::element("Audios", i);
    const AssetNode entry = (*entries)[i];
    // A skipped entry leaves no gap, so later entries can have a lower index in Audios than in the
    // document.
    if (!reader.expectObject(entry, place)) continue;
    reader.rejectUnknownKeys(entry, place, {"id", "RU", "ENG"});
    LocalizedAudio audio;
    reader.readString(entry, place, "id", audio.id, true);
    audio.RU = readClip(entry, reader, place, "RU");
    audio.ENG = readClip(entry, reader, place, "ENG");
    // The entry is kept even when its id or a clip could not be read, so RU and ENG may be null.
    audios.push_back(std::move(audio));
  }
  auto data = std::make_shared<LocalizationData>(assetPath, std::move(audios));
  lastLoaded() = data;
  return data;
}

const platform::AssetType<LocalizationData> localizationDataAsset(
    platform::jsonAssetFormat<LocalizationData>("LocalizationData", LocalizationData::kKind, readData));

}  // namespace

LocalizationData::LocalizationData(std::string assetPath, std::vector<LocalizedAudio> audios)
    : Audios(std::move(audios)), m_assetPath(std::move(assetPath)) {}

std::shared_ptr<const LocalizationData> LocalizationData::Default() { return lastLoaded().lock(); }

// Searches in order, so the first of two equal ids wins. The pointer leads into Audios and lasts
// only as long as this object and its unchanged vector.
const LocalizedAudio* LocalizationData::find(const std::string& id) const {
  auto it = std::find_if(Audios.begin(), Audios.end(), [&](const LocalizedAudio& a) { return a.id == id; });
  return it == Audios.end() ? nullptr : &*it;
}
