/*
 * Reads fields from a parsed JSON asset and reports problems with their file and place.
 * readJsonAsset parses the file, then hands a root AssetNode and an AssetReader to the callback
 * that builds the asset. An AssetNode is a view into the JSON tree, and the reader's methods check
 * its type before they take a value. Those that fill an out parameter return true only when they
 * read a value and otherwise leave it unchanged, so a caller can put its default there first.
 */
#include "platform/data/AssetReader.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"
#include "platform/data/LevelLoader.h"

namespace platform {

using nlohmann::json;

// The pointer must lead to a json in a tree that is still alive; the cast can check neither.
static const json& valueOf(const void* value) { return *static_cast<const json*>(value); }

bool AssetNode::isObject() const { return valueOf(m_value).is_object(); }
bool AssetNode::isArray() const { return valueOf(m_value).is_array(); }
bool AssetNode::isString() const { return valueOf(m_value).is_string(); }
bool AssetNode::isNumber() const { return valueOf(m_value).is_number(); }
bool AssetNode::contains(std::string_view key) const { return find(key).has_value(); }

std::optional<AssetNode> AssetNode::find(std::string_view key) const {
  const json& v = valueOf(m_value);
  if (!v.is_object()) return std::nullopt;
  auto it = v.find(key);
  if (it == v.end()) return std::nullopt;
  return AssetNode(&*it);
}

std::size_t AssetNode::size() const {
  const json& v = valueOf(m_value);
  return v.is_array() || v.is_object() ? v.size() : 0;
}

// Unlike find, this throws when the value is not an array or the index is past the end. Check
// isArray first, because size also counts the members of an object.
AssetNode AssetNode::operator[](std::size_t index) const { return AssetNode(&valueOf(m_value).at(index)); }

std::string AssetNode::string() const {
  const json& v = valueOf(m_value);
  return v.is_string() ? v.get<std::string>() : std::string();
}

float AssetNode::number() const {
  const json& v = valueOf(m_value);
  return v.is_number() ? v.get<float>() : 0.0f;
}

std::string AssetNode::quoted() const {
  const json& v = valueOf(m_value);
  if (v.is_array()) return "an array";
  if (v.is_object()) return "an object";
  // By default dump throws on invalid UTF-8, which would turn an error message into an exception;
  // the replace handler avoids that. Strings keep their JSON quotes.
  return shortened(v.dump(-1, ' ', false, json::error_handler_t::replace));
}

void AssetNode::forEachMember(const std::function<void(const std::string& key, const AssetNode& value)>& visit) const {
  const json& v = valueOf(m_value);
  if (!v.is_object()) return;
  for (auto& [key, member] : v.items()) visit(key, AssetNode(&member));
}

std::shared_ptr<void> readJsonAsset(const AssetFile& file, std::vector<LoadError>& errors, const JsonAssetRead& read) {
  auto tree = LevelLoader::parseFile(file.file, errors);
  if (!tree) return nullptr;
  // Nodes point into the tree, which is held here only until read returns, so the asset must copy
  // what it needs.
  AssetReader reader(file.where(), errors);
  return read(AssetNode::root(*tree), reader, file.path);
}

// The error list is shared and may already hold entries, so its size at the start marks where this
// reader's own begin.
AssetReader::AssetReader(std::string file, std::vector<LoadError>& errors)
    : m_file(std::move(file)), m_errors(errors), m_errorsBefore(errors.size()) {}

void AssetReader::fail(const std::string& place, const std::string& message) {
  m_errors.push_back({m_file, "", place, message});
}

// An empty place stands for the root: member("", "kind") gives "kind", while member("tracks[2]",
// "time") gives "tracks[2].time".
std::string AssetReader::member(const std::string& place, const std::string& key) {
  return place.empty() ? key : place + "." + key;
}

std::string AssetReader::element(const std::string& place, std::size_t index) {
  return place + "[" + std::to_string(index) + "]";
}

// Stops at the first problem, so a wrong asset gets one error here: not an object, "kind" missing
// or not a string, or a different kind.
bool AssetReader::expectKind(const AssetNode& asset, const std::string& kind) {
  if (!expectObject(asset, "")) return false;
  std::string actual;
  if (!readString(asset, "", "kind", actual, true)) return false;
  if (actual != kind) {
    fail("kind", "expected \"" + kind + "\", got \"" + actual + "\"");
    return false;
  }
  return true;
}

bool AssetReader::expectObject(const AssetNode& value, const std::string& place) {
  if (value.isObject()) return true;
  wrongType(place, "an object", value);
  return false;
}

// Goes through the whole object and reports each unlisted key. Without this a misspelt optional
// key would pass unnoticed, since find reports only missing required ones.
void AssetReader::rejectUnknownKeys(const AssetNode& object, const std::string& place, std::initializer_list<const char*> known) {
  object.forEachMember([&](const std::string& key, const AssetNode&) {
    bool listed = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
    if (!listed) fail(member(place, key), "unknown key");
  });
}

std::optional<AssetNode> AssetReader::find(const AssetNode& object, const std::string& place, const char* key, bool required) {
  auto found = object.find(key);
  if (!found && required) fail(member(place, key), "missing");
  return found;
}

void AssetReader::wrongType(const std::string& place, const char* expected, const AssetNode& value) {
  fail(place, std::string("expected ") + expected + ", got " + value.quoted());
}

// An empty result means absent or refused. An absent key is an error only when required, but a
// present one that fails accepts is an error even when optional. A JSON null counts as present.
std::optional<AssetNode> AssetReader::findAccepted(const AssetNode& object, const std::string& place, const char* key,
                                                   bool required, const char* expected,
                                                   const std::function<bool(const AssetNode&)>& accepts) {
  auto node = find(object, place, key, required);
  if (node && !accepts(*node)) {
    wrongType(member(place, key), expected, *node);
    return std::nullopt;
  }
  return node;
}

bool AssetReader::readFloat(const AssetNode& object, const std::string& place, const char* key, float& out, bool required) {
  auto node = findAccepted(object, place, key, required, "a number", [](const AssetNode& n) { return n.isNumber(); });
  if (node) out = node->number();
  return node.has_value();
}

bool AssetReader::readInt(const AssetNode& object, const std::string& place, const char* key, int& out, bool required) {
  // Goes by how the number was parsed: 3.0 is floating point in the tree and is refused, unlike in
  // Value::toSigned.
  auto node = findAccepted(object, place, key, required, "a whole number", [](const AssetNode& n) {
    const json& v = valueOf(n.m_value);
    return v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
           v.get<long long>() <= std::numeric_limits<int>::max();
  });
  if (node) out = valueOf(node->m_value).get<int>();
  return node.has_value();
}

bool AssetReader::readBool(const AssetNode& object, const std::string& place, const char* key, bool& out, bool required) {
  auto node = findAccepted(object, place, key, required, "true or false",
                           [](const AssetNode& n) { return valueOf(n.m_value).is_boolean(); });
  if (node) out = valueOf(node->m_value).get<bool>();
  return node.has_value();
}

bool AssetReader::readString(const AssetNode& object, const std::string& place, const char* key, std::string& out, bool required) {
  auto node = findAccepted(object, place, key, required, "a string", [](const AssetNode& n) { return n.isString(); });
  if (node) out = node->string();
  return node.has_value();
}

// On failure out may be partly filled, so callers pass a local array. The size must match exactly,
// which lets readRotation try three numbers and then four on the same value.
static bool readNumbers(const json& v, std::size_t count, float* out) {
  if (!v.is_array() || v.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

bool AssetReader::readVec3(const AssetNode& object, const std::string& place, const char* key, Vec3& out, bool required) {
  auto node = find(object, place, key, required);
  if (!node) return false;
  float n[3];
  if (!readNumbers(valueOf(node->m_value), 3, n)) {
    wrongType(member(place, key), "[x, y, z]", *node);
    return false;
  }
  out = {n[0], n[1], n[2]};
  return true;
}

bool AssetReader::readRotation(const AssetNode& object, const std::string& place, const char* key, Quat& out, bool required) {
  auto node = find(object, place, key, required);
  if (!node) return false;
  const json& v = valueOf(node->m_value);
  float n[4];
  if (readNumbers(v, 3, n)) {
    out = Quat::euler(n[0], n[1], n[2]);
    return true;
  }
  // A quaternion of zero length cannot be scaled to unit length, so it is refused. [0, 0, 0, 2]
  // has a squared length of 4 and becomes [0, 0, 0, 1], while [0, 0, 0, 0] gets the error below.
  const bool nonZero = readNumbers(v, 4, n) && n[0] * n[0] + n[1] * n[1] + n[2] * n[2] + n[3] * n[3] > kEpsilon;
  if (nonZero) {
    out = Quat{n[0], n[1], n[2], n[3]}.normalized();
    return true;
  }
  wrongType(member(place, key), "Euler degrees [x, y, z] or a quaternion [x, y, z, w]", *node);
  return false;
}

bool AssetReader::readTime(const AssetNode& object, const std::string& place, const char* key, float& out, bool required) {
  // Read into a local first, so that a negative time does not reach out. Zero is accepted.
  float t = 0;
  if (!readFloat(object, place, key, t, required)) return false;
  if (t < 0) {
    fail(member(place, key), "a time cannot be negative");
    return false;
  }
  out = t;
  return true;
}

std::optional<AssetNode> AssetReader::readArray(const AssetNode& object, const std::string& place, const char* key, bool required) {
  auto node = find(object, place, key, required);
  if (!node) return std::nullopt;
  if (!node->isArray()) {
    wrongType(member(place, key), "a list", *node);
    return std::nullopt;
  }
  return node;
}

bool AssetReader::readArgument(const AssetNode& object, const std::string& place, const char* key, HookArg& out) {
  auto node = find(object, place, key, false);
  if (!node) return false;
  // The order of the tests matters, because is_number_integer is also true for unsigned values and
  // is_number for every number. The parser stores 5 as unsigned and -5 as signed, so 5 arrives as
  // a uint64, -5 as an int64 and 5.0 as a double. A null, an array or an object is refused.
  const json& v = valueOf(node->m_value);
  // Whole numbers keep their full width and sign: the operation's parameter type checks the range.
  if (v.is_boolean()) out = v.get<bool>();
  else if (v.is_number_unsigned()) out = v.get<std::uint64_t>();
  else if (v.is_number_integer()) out = v.get<std::int64_t>();
  else if (v.is_number()) out = v.get<double>();
  else if (v.is_string()) out = v.get<std::string>();
  else {
    wrongType(member(place, key), "a bool, a number or a string", *node);
    return false;
  }
  return true;
}

}  // namespace platform
