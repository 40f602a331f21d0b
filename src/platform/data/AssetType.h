// The asset types the resource loader knows. Each names the file extensions it reads (the
// first one present wins), the function that makes an asset of a file, and what
// `grimhold --check` does with every file of those extensions. A type registers once, next to
// its definition, and is then loaded with `engine().resources().load<T>(path)`:
//
//   static const AssetType<Sprite> spriteAsset({.name = "Sprite", .extensions = {".png", ".jpg", ".jpeg"},
//                                               .parse = decodeSprite});
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/data/LevelLoader.h"

namespace platform {

// What a parser is given: the resource path and the file found for it.
struct AssetFile {
  std::string path;            // "Sounds/Player/jump"
  std::filesystem::path file;  // empty for a type made from its path alone
  // What errors name: the file, or the resource path when there is no file.
  std::string where() const { return file.empty() ? path : file.string(); }
};

using AssetCheck = std::function<void(const AssetFile& file, std::vector<LoadError>& errors)>;

template <class T>
struct AssetFormat {
  std::string name;                     // as messages name the type: "AudioClip"
  std::vector<std::string> extensions;  // by preference; none: made from the path alone (a material of a library)
  std::string kind;                     // JSON assets: the "kind" their files carry
  // The asset, or null with every mistake added to `errors`, naming the file and the place.
  // It runs on the main thread and may load other assets.
  std::function<std::shared_ptr<T>(const AssetFile& file, std::vector<LoadError>& errors)> parse;
  // What `grimhold --check` does with each file; when unset the file is parsed.
  AssetCheck check;
  // Tables of keys (phrases): whether a key is in the table, for fields marked with
  // TypeBuilder::keysIn.
  std::function<bool(const T& table, std::string_view key)> hasKey;
};

// A registered type, its parser taking any asset type.
struct AssetTypeInfo {
  std::type_index type = typeid(void);
  std::string name;
  std::vector<std::string> extensions;
  std::string kind;
  std::function<std::shared_ptr<void>(const AssetFile& file, std::vector<LoadError>& errors)> parse;
  AssetCheck check;
  std::function<bool(const void* table, std::string_view key)> hasKey;
};

// Every registered type, by C++ type, by JSON kind and by extension.
class AssetTypes {
 public:
  static void add(AssetTypeInfo info);
  static const AssetTypeInfo* find(std::type_index type);
  static const AssetTypeInfo* findKind(std::string_view kind);
  // The types that read files with this extension (".png"), in registration order.
  static std::vector<const AssetTypeInfo*> reading(std::string_view extension);
};

template <class T>
class AssetType {
 public:
  explicit AssetType(AssetFormat<T> format) {
    AssetTypeInfo info{typeid(T), std::move(format.name), std::move(format.extensions), std::move(format.kind), {},
                       std::move(format.check)};
    info.parse = [parse = std::move(format.parse)](const AssetFile& file, std::vector<LoadError>& errors) {
      return std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(parse(file, errors)));
    };
    if (!info.check) info.check = [parse = info.parse](const AssetFile& file, std::vector<LoadError>& errors) { parse(file, errors); };
    if (format.hasKey)
      info.hasKey = [hasKey = std::move(format.hasKey)](const void* table, std::string_view key) {
        return hasKey(*static_cast<const T*>(table), key);
      };
    AssetTypes::add(std::move(info));
  }
};

}  // namespace platform
