// Reads the JSON of an animation data asset (controller, clip, timeline) member by member,
// adding an error with the file and the place ("states[2].length") for every mistake, so the
// game's loader and `grimhold --check` report the same messages.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/HookArg.h"
#include "platform/core/Math.h"
#include "platform/data/LevelLoader.h"

namespace platform {

class AssetReader {
 public:
  using json = nlohmann::json;

  AssetReader(std::string file, std::vector<LoadError>& errors);

  const std::string& file() const { return m_file; }
  // No error was added since this reader was made.
  bool ok() const { return m_errors.size() == m_errorsBefore; }
  void fail(const std::string& place, const std::string& message);

  static std::string member(const std::string& place, const std::string& key);
  static std::string element(const std::string& place, std::size_t index);

  // The asset is an object of the wanted kind.
  bool expectKind(const json& asset, const std::string& kind);
  bool expectObject(const json& value, const std::string& place);
  // Adds an error for each key of `object` that is not listed.
  void rejectUnknownKeys(const json& object, const std::string& place, std::initializer_list<const char*> known);

  // Each reads `object[key]` into `out`. A missing member is an error only when required;
  // a member of the wrong type always is. They return whether `out` was set.
  bool readFloat(const json& object, const std::string& place, const char* key, float& out, bool required = false);
  bool readInt(const json& object, const std::string& place, const char* key, int& out, bool required = false);
  bool readBool(const json& object, const std::string& place, const char* key, bool& out, bool required = false);
  bool readString(const json& object, const std::string& place, const char* key, std::string& out, bool required = false);
  bool readVec3(const json& object, const std::string& place, const char* key, Vec3& out, bool required = false);
  // Euler degrees [x, y, z] or a quaternion [x, y, z, w].
  bool readRotation(const json& object, const std::string& place, const char* key, Quat& out, bool required = false);
  // A time in seconds, not negative.
  bool readTime(const json& object, const std::string& place, const char* key, float& out, bool required = false);
  // A list member; null when it is missing (and not required) or not a list.
  const json* readArray(const json& object, const std::string& place, const char* key, bool required = false);
  // An operation argument: a bool, a whole number, a number or a string.
  bool readArgument(const json& object, const std::string& place, const char* key, HookArg& out);

 private:
  const json* find(const json& object, const std::string& place, const char* key, bool required);
  void wrongType(const std::string& place, const char* expected, const json& value);

  std::string m_file;
  std::vector<LoadError>& m_errors;
  std::size_t m_errorsBefore;
};

}  // namespace platform
