// The saveable value family: one class per kind of value, each registered under its full
// name with the fields "Guid", "Value" and "IsSave" so that level data sets them and the
// save walk finds them. Their stored forms are those of StoredForm.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "saving/SaveableBase.h"

namespace Grimhold::SavingSystem::Data {

struct SaveableBoolean : SaveableBase<bool> {};
struct SaveableChar : SaveableBase<char16_t> {};
struct SaveableShort : SaveableBase<std::int16_t> {};
struct SaveableInt : SaveableBase<std::int32_t> {};
struct SaveableUInt : SaveableBase<std::uint32_t> {};
struct SaveableLong : SaveableBase<std::int64_t> {};
struct SaveableULong : SaveableBase<std::uint64_t> {};
struct SaveableFloat : SaveableBase<float> {};
struct SaveableDouble : SaveableBase<double> {};
struct SaveableString : SaveableBase<std::string> {};

struct SaveableVector2 : SaveableBase<platform::Vec2> {};
struct SaveableVector3 : SaveableBase<platform::Vec3> {};
// Converts to its rotation through the base's conversion to its value.
struct SaveableQuaternion : SaveableBase<platform::Quat> {};

inline platform::Vec2 operator*(const SaveableVector2& v, float k) { return v.Value * k; }
inline platform::Vec2 operator*(float k, const SaveableVector2& v) { return v.Value * k; }
inline platform::Vec3 operator*(const SaveableVector3& v, float k) { return v.Value * k; }
inline platform::Vec3 operator*(float k, const SaveableVector3& v) { return v.Value * k; }
inline platform::Vec3 operator*(const SaveableQuaternion& q, platform::Vec3 v) { return q.Value * v; }

template <class T>
struct SaveableArray : SaveableBase<std::vector<T>> {};
template <class T>
struct SaveableList : SaveableBase<std::vector<T>, ListForm<T>> {};

}  // namespace Grimhold::SavingSystem::Data
