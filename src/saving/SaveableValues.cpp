/*
 * Puts every saveable value type into the type registry with one shared description. Each constant
 * below registers its type when it is constructed at program start, after which level data and the
 * save walks can reach the type by name and fields.
 */
#include "saving/SaveableValues.h"

#include "inventory/ItemState.h"
#include "platform/core/TypeRegistry.h"

using platform::Registration;
using platform::TypeBuilder;

namespace Grimhold::SavingSystem::Data {

namespace {

template <class S>
void describeSaveable(TypeBuilder<S>& t) {
  // The save walks ask for "Guid" and "IsSave" by these exact strings.
  t.field("Guid", &S::Guid);
  t.field("Value", &S::Value);
  t.field("IsSave", &S::IsSave);
  // Lets the walks cast a field's address to ISaveable; without it SaveObject would pass the field
  // over.
  t.template implements<ISaveable>();
}

template <class S>
struct SaveableRegistration : Registration<S> {
  // Adds the namespace, so "SaveableInt" is registered as
  // "Grimhold.SavingSystem.Data.SaveableInt".
  explicit SaveableRegistration(const std::string& name)
      : Registration<S>("Grimhold.SavingSystem.Data." + name, [](TypeBuilder<S>& t) { describeSaveable(t); }) {}
};

using InventorySystem::ItemState;

const SaveableRegistration<SaveableBoolean> booleanType("SaveableBoolean");
const SaveableRegistration<SaveableChar> charType("SaveableChar");
const SaveableRegistration<SaveableShort> shortType("SaveableShort");
const SaveableRegistration<SaveableInt> intType("SaveableInt");
const SaveableRegistration<SaveableUInt> uintType("SaveableUInt");
const SaveableRegistration<SaveableLong> longType("SaveableLong");
const SaveableRegistration<SaveableULong> ulongType("SaveableULong");
const SaveableRegistration<SaveableFloat> floatType("SaveableFloat");
const SaveableRegistration<SaveableDouble> doubleType("SaveableDouble");
const SaveableRegistration<SaveableString> stringType("SaveableString");
const SaveableRegistration<SaveableVector2> vector2Type("SaveableVector2");
const SaveableRegistration<SaveableVector3> vector3Type("SaveableVector3");
const SaveableRegistration<SaveableQuaternion> quaternionType("SaveableQuaternion");
// Templates need one line per element type in use.
const SaveableRegistration<SaveableArray<ItemState>> itemStatesType("SaveableArray<Grimhold.InventorySystem.ItemState>");
const SaveableRegistration<SaveableArray<std::int32_t>> intArrayType("SaveableArray<int>");
const SaveableRegistration<SaveableArray<std::string>> stringArrayType("SaveableArray<string>");
// Lists hold the same vector as arrays but have their own stored form, hence separate types and
// names.
const SaveableRegistration<SaveableList<std::int32_t>> intListType("SaveableList<int>");
const SaveableRegistration<SaveableList<std::string>> stringListType("SaveableList<string>");

}  // namespace

}  // namespace Grimhold::SavingSystem::Data
