// Reads the JSON of a data asset with a "kind" (material library, controller, clip, timeline)
// member by member, adding an error with the file and the place ("states[2].length") for every
// mistake, so the game's loader and `grimhold --check` report the same messages. Parsers see
// the document through AssetNode, so neither they nor their headers need the JSON library.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/HookArg.h"
#include "platform/core/Math.h"
#include "platform/data/AssetType.h"
#include "platform/data/LevelLoader.h"

namespace platform {

class AssetReader;
struct DataTree;

// One value of a parsed document, valid while the document is (for the length of a parse).
class AssetNode {
 public:
  // The root of a file parsed by LevelLoader::parseFile (defined with DataTree, in LevelLoader.cpp).
  static AssetNode root(const DataTree& tree);

  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isNumber() const;
  bool contains(std::string_view key) const;
  // A member of an object; nullopt when there is none.
  std::optional<AssetNode> find(std::string_view key) const;
  // Lists: the element count and an element; objects: the member count.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  AssetNode operator[](std::size_t index) const;
  // The value of a string or a number; "" and 0 for anything else.
  std::string string() const;
  float number() const;
  // Each member of an object in the document's order of keys.
  void forEachMember(const std::function<void(const std::string& key, const AssetNode& value)>& visit) const;
  // The value as a message quotes it: a scalar as written (shortened), an array or object by
  // its kind, so a message never dumps a large or deep value.
  std::string quoted() const;

 private:
  friend class AssetReader;
  explicit AssetNode(const void* value) : m_value(value) {}
  const void* m_value;  // a value of the JSON library, kept out of this header
};

class AssetReader {
 public:
  AssetReader(std::string file, std::vector<LoadError>& errors);

  const std::string& file() const { return m_file; }
  // No error was added since this reader was made.
  bool ok() const { return m_errors.size() == m_errorsBefore; }
  void fail(const std::string& place, const std::string& message);

  static std::string member(const std::string& place, const std::string& key);
  static std::string element(const std::string& place, std::size_t index);

  // The asset is an object of the wanted kind.
  bool expectKind(const AssetNode& asset, const std::string& kind);
  bool expectObject(const AssetNode& value, const std::string& place);
  // Adds an error for each key of `object` that is not listed.
  void rejectUnknownKeys(const AssetNode& object, const std::string& place, std::initializer_list<const char*> known);

  // Each reads `object[key]` into `out`. A missing member is an error only when required;
  // a member of the wrong type always is. They return whether `out` was set.
  bool readFloat(const AssetNode& object, const std::string& place, const char* key, float& out, bool required = false);
  bool readInt(const AssetNode& object, const std::string& place, const char* key, int& out, bool required = false);
  bool readBool(const AssetNode& object, const std::string& place, const char* key, bool& out, bool required = false);
  bool readString(const AssetNode& object, const std::string& place, const char* key, std::string& out, bool required = false);
  bool readVec3(const AssetNode& object, const std::string& place, const char* key, Vec3& out, bool required = false);
  // Euler degrees [x, y, z] or a quaternion [x, y, z, w].
  bool readRotation(const AssetNode& object, const std::string& place, const char* key, Quat& out, bool required = false);
  // A time in seconds, not negative.
  bool readTime(const AssetNode& object, const std::string& place, const char* key, float& out, bool required = false);
  // A list member; nullopt when it is missing (and not required) or not a list.
  std::optional<AssetNode> readArray(const AssetNode& object, const std::string& place, const char* key, bool required = false);
  // An operation argument: a bool, a whole number, a number or a string.
  bool readArgument(const AssetNode& object, const std::string& place, const char* key, HookArg& out);
  // Adds "expected ..., got <the value>".
  void wrongType(const std::string& place, const char* expected, const AssetNode& value);

 private:
  std::optional<AssetNode> find(const AssetNode& object, const std::string& place, const char* key, bool required);
  // `object[key]` when it is there and `accepts` it; a member `accepts` refuses is reported as
  // not being `expected`.
  std::optional<AssetNode> findAccepted(const AssetNode& object, const std::string& place, const char* key, bool required,
                                        const char* expected, const std::function<bool(const AssetNode&)>& accepts);

  std::string m_file;
  std::vector<LoadError>& m_errors;
  std::size_t m_errorsBefore;
};

using JsonAssetRead = std::function<std::shared_ptr<void>(const AssetNode& asset, AssetReader& reader, const std::string& assetPath)>;
// Parses the file (a syntax mistake names its line and column) and reads it with `read`.
std::shared_ptr<void> readJsonAsset(const AssetFile& file, std::vector<LoadError>& errors, const JsonAssetRead& read);

// The registration of a JSON asset type whose files carry `kind`, read by `read`.
template <class T>
AssetFormat<T> jsonAssetFormat(std::string name, std::string kind,
                           std::shared_ptr<T> (*read)(const AssetNode& asset, AssetReader& reader, const std::string& assetPath)) {
  return {.name = std::move(name),
          .extensions = {".json"},
          .kind = std::move(kind),
          .parse = [read](const AssetFile& file, std::vector<LoadError>& errors) {
            return std::static_pointer_cast<T>(readJsonAsset(file, errors, [read](const AssetNode& a, AssetReader& r, const std::string& p) {
              return std::static_pointer_cast<void>(read(a, r, p));
            }));
          }};
}

}  // namespace platform
