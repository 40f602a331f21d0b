/*
 * Checks and converts JSON members one at a time, turning each mistake into an entry in an error
 * list owned by the caller. The typed readers look the member up with find, check its type, and
 * write to the output only on success, so a default set beforehand survives a missing or wrong
 * member. Places are built as text by member and element and passed along by the caller. Errors do
 * not stop the reader; the caller decides whether to go on and asks ok at the end.
 */
#include "platform/animation/AssetReader.h"

#include <algorithm>
#include <limits>

namespace platform {

// The list may already hold errors from other files. Its size is noted so that ok judges only what
// was added since; the list is held by reference and must outlive the reader.
AssetReader::AssetReader(std::string file, std::vector<LoadError>& errors)
    : m_file(std::move(file)), m_errors(errors), m_errorsBefore(errors.size()) {}

void AssetReader::fail(const std::string& place, const std::string& message) {
  m_errors.push_back({m_file, "", place, message});
}

// At the top level the place is empty and the key stands alone. Otherwise they are joined:
// "states[2]" and "length" give "states[2].length".
std::string AssetReader::member(const std::string& place, const std::string& key) {
  return place.empty() ? key : place + "." + key;
}

std::string AssetReader::element(const std::string& place, std::size_t index) {
  return place + "[" + std::to_string(index) + "]";
}

// An asset that is no object, or has no "kind" string, fails with its own message before the kinds
// are compared.
bool AssetReader::expectKind(const json& asset, const std::string& kind) {
  if (!expectObject(asset, "")) return false;
  std::string actual;
  if (!readString(asset, "", "kind", actual, true)) return false;
  if (actual != kind) {
    fail("kind", "expected \"" + kind + "\", got \"" + actual + "\"");
    return false;
  }
  return true;
}

bool AssetReader::expectObject(const json& value, const std::string& place) {
  if (value.is_object()) return true;
  wrongType(place, "an object", value);
  return false;
}

// Catches misspelt optional keys, which would otherwise be taken as missing and pass unnoticed. A
// value that is no object has no keys and is left to expectObject to report.
void AssetReader::rejectUnknownKeys(const json& object, const std::string& place, std::initializer_list<const char*> known) {
  if (!object.is_object()) return;
  for (auto& [key, _] : object.items()) {
    bool listed = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
    if (!listed) fail(member(place, key), "unknown key");
  }
}

// Returns a pointer into the given JSON, valid while that JSON lives unchanged. A key whose value
// is null counts as found, so the typed readers report it as a wrong type, not as missing.
const AssetReader::json* AssetReader::find(const json& object, const std::string& place, const char* key, bool required) {
  if (object.is_object()) {
    auto it = object.find(key);
    if (it != object.end()) return &*it;
  }
  if (required) fail(member(place, key), "missing");
  return nullptr;
}

// The offending value is quoted as JSON text, so a list or object appears in the message with all
// its content.
void AssetReader::wrongType(const std::string& place, const char* expected, const json& value) {
  fail(place, std::string("expected ") + expected + ", got " + value.dump());
}

bool AssetReader::readFloat(const json& object, const std::string& place, const char* key, float& out, bool required) {
  const json* v = find(object, place, key, required);
  if (!v) return false;
  // Whole numbers are accepted too, so 2 and 2.0 both work.
  if (!v->is_number()) {
    wrongType(member(place, key), "a number", *v);
    return false;
  }
  out = v->get<float>();
  return true;
}

bool AssetReader::readInt(const json& object, const std::string& place, const char* key, int& out, bool required) {
  const json* v = find(object, place, key, required);
  if (!v) return false;
  // A number written with a fraction part, such as 3.0, is stored as floating point and refused.
  // The limits keep the later conversion to int from cutting the value: 3000000000 is above
  // 2147483647 and is reported.
  if (!v->is_number_integer() || v->get<long long>() < std::numeric_limits<int>::min() ||
      v->get<long long>() > std::numeric_limits<int>::max()) {
    wrongType(member(place, key), "a whole number", *v);
    return false;
  }
  out = v->get<int>();
  return true;
}

bool AssetReader::readBool(const json& object, const std::string& place, const char* key, bool& out, bool required) {
  const json* v = find(object, place, key, required);
  if (!v) return false;
  if (!v->is_boolean()) {
    wrongType(member(place, key), "true or false", *v);
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool AssetReader::readString(const json& object, const std::string& place, const char* key, std::string& out, bool required) {
  const json* v = find(object, place, key, required);
  if (!v) return false;
  if (!v->is_string()) {
    wrongType(member(place, key), "a string", *v);
    return false;
  }
  out = v->get<std::string>();
  return true;
}

// Reads a list of exactly count numbers. It can fail after writing some of them, so callers pass a
// scratch array, not the final output.
static bool readNumbers(const nlohmann::json& v, std::size_t count, float* out) {
  if (!v.is_array() || v.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

bool AssetReader::readVec3(const json& object, const std::string& place, const char* key, Vec3& out, bool required) {
  const json* v = find(object, place, key, required);
  if (!v) return false;
  float n[3];
  if (!readNumbers(*v, 3, n)) {
    wrongType(member(place, key), "[x, y, z]", *v);
    return false;
  }
  out = {n[0], n[1], n[2]};
  return true;
}

bool AssetReader::readRotation(const json& object, const std::string& place, const char* key, Quat& out, bool required) {
  const json* v = find(object, place, key, required);
  if (!v) return false;
  float n[4];
  // The number of elements picks the form: three are Euler angles, four a quaternion. A list of
  // four fails this first test on its size alone.
  if (readNumbers(*v, 3, n)) {
    out = Quat::euler(n[0], n[1], n[2]);
    return true;
  }
  // A quaternion near zero length cannot be normalised, so [0, 0, 0, 0] is refused, while [0, 0,
  // 0, 2] has squared length 4 and becomes [0, 0, 0, 1].
  const bool nonZero = readNumbers(*v, 4, n) && n[0] * n[0] + n[1] * n[1] + n[2] * n[2] + n[3] * n[3] > kEpsilon;
  if (nonZero) {
    out = Quat{n[0], n[1], n[2], n[3]}.normalized();
    return true;
  }
  wrongType(member(place, key), "Euler degrees [x, y, z] or a quaternion [x, y, z, w]", *v);
  return false;
}

bool AssetReader::readTime(const json& object, const std::string& place, const char* key, float& out, bool required) {
  // Read into a local first, so a negative time is reported without touching the output.
  float t = 0;
  if (!readFloat(object, place, key, t, required)) return false;
  if (t < 0) {
    fail(member(place, key), "a time cannot be negative");
    return false;
  }
  out = t;
  return true;
}

const AssetReader::json* AssetReader::readArray(const json& object, const std::string& place, const char* key, bool required) {
  const json* v = find(object, place, key, required);
  if (!v) return nullptr;
  if (!v->is_array()) {
    wrongType(member(place, key), "a list", *v);
    return nullptr;
  }
  return v;
}

bool AssetReader::readArgument(const json& object, const std::string& place, const char* key, HookArg& out) {
  const json* v = find(object, place, key, false);
  if (!v) return false;
  // Whole numbers keep their full width and sign: the operation's parameter type checks the range.
  if (v->is_boolean()) out = v->get<bool>();
  else if (v->is_number_unsigned()) out = v->get<std::uint64_t>();
  else if (v->is_number_integer()) out = v->get<std::int64_t>();
  else if (v->is_number()) out = v->get<double>();
  else if (v->is_string()) out = v->get<std::string>();
  else {
    wrongType(member(place, key), "a bool, a number or a string", *v);
    return false;
  }
  return true;
}

}  // namespace platform
