/*
 * Tests the registry through which types are reached by name: reading and writing fields as
 * Values, calling operations with checked arguments, creating services and finding them by
 * interface, and reporting clashing registrations. Namespace-scope Registration objects describe
 * the sample types to the shared registry before the tests look them up. setField and getField
 * then work on an Instance or a component, and a refused value comes back as a ValueError. The
 * last test makes its clashes in a registry of its own, since it also demands that the shared one
 * has none.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/OperationCall.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

enum class Shade : std::uint8_t { Dim, Bright };
// Gives the values the names under which they are set, read and listed in error messages.
const EnumRegistration<Shade> shadeEnum("Test.Shade", {{"Dim", Shade::Dim}, {"Bright", Shade::Bright}});

// One field of every plain kind a saved value can have.
struct Saved {
  bool flag = false;
  char letter = 'a';
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string text;
  Vec3 where;
  Color tint;
  Shade shade = Shade::Dim;
  std::array<int, 3> slots{};
  std::vector<float> weights;
};

// Nests a record next to a plain int, to try paths such as "saved.u8" and the mistaken
// "own.deeper".
struct Holder {
  Saved saved;
  int own = 0;
};

// The first string is the name used for lookups, separate from the C++ name; the lambda gets a
// builder for the type and ties each field name to a member.
const Registration<Saved> savedType("Test.Saved", [](auto& t) {
  t.field("flag", &Saved::flag);
  t.field("letter", &Saved::letter);
  t.field("i8", &Saved::i8);
  t.field("u8", &Saved::u8);
  t.field("i16", &Saved::i16);
  t.field("u16", &Saved::u16);
  t.field("i32", &Saved::i32);
  t.field("u32", &Saved::u32);
  t.field("i64", &Saved::i64);
  t.field("u64", &Saved::u64);
  t.field("f", &Saved::f);
  t.field("d", &Saved::d);
  t.field("text", &Saved::text);
  t.field("where", &Saved::where);
  t.field("tint", &Saved::tint);
  t.field("shade", &Saved::shade);
  t.field("slots", &Saved::slots);
  t.field("weights", &Saved::weights);
});
const Registration<Holder> holderType("Test.Holder", [](auto& t) {
  t.field("saved", &Holder::saved);
  t.field("own", &Holder::own);
});

// Dereferences the lookup unchecked, so it may be called only once the registration above has run.
const TypeInfo& savedInfo() { return *TypeRegistry::instance().find("Test.Saved"); }

TEST(TypeRegistryTest, EveryPlainKindHasItsFieldKind) {
  const std::pair<const char*, FieldKind> expected[] = {
      {"flag", FieldKind::Bool},   {"letter", FieldKind::Char},  {"i8", FieldKind::Int8},     {"u8", FieldKind::UInt8},
      {"i16", FieldKind::Int16},   {"u16", FieldKind::UInt16},   {"i32", FieldKind::Int32},   {"u32", FieldKind::UInt32},
      {"i64", FieldKind::Int64},   {"u64", FieldKind::UInt64},   {"f", FieldKind::Float},     {"d", FieldKind::Double},
      {"text", FieldKind::String}, {"where", FieldKind::Vec3},   {"tint", FieldKind::Color},  {"shade", FieldKind::Enum},
      {"slots", FieldKind::Array}, {"weights", FieldKind::List}};
  for (auto& [name, kind] : expected) {
    const FieldInfo* f = savedInfo().field(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->type->kind, kind) << name;
  }
  // A fixed array's type carries its length, and its description shows it; a list's description
  // shows only the element type.
  const FieldType& slots = *savedInfo().field("slots")->type;
  EXPECT_EQ(slots.length, 3u);
  EXPECT_EQ(describeFieldType(slots), "Array<int, 3>");
  EXPECT_EQ(describeFieldType(*savedInfo().field("weights")->type), "List<float>");
}

// What the save system does: every field out by name as a Value, and back into a fresh instance.
TEST(TypeRegistryTest, FieldsRoundTripByNameThroughValues) {
  Instance source = savedInfo().create();
  ASSERT_TRUE(source);
  // The sized integers sit at an edge of their range, so a conversion through a narrower or
  // wrongly signed kind would show. 1e300 does the same for double, as no float holds it. The
  // int32 minimum is written as a subtraction because 2147483648 does not fit an int. The
  // enumeration is given by name, and the fractions are exact in binary, so plain equality works
  // later.
  const std::pair<const char*, Value> values[] = {
      {"flag", true},
      {"letter", 'z'},
      {"i8", -128},
      {"u8", 255},
      {"i16", -32768},
      {"u16", 65535},
      {"i32", -2147483647 - 1},
      {"u32", 4294967295u},
      {"i64", std::numeric_limits<std::int64_t>::min()},
      {"u64", std::numeric_limits<std::uint64_t>::max()},
      {"f", 0.25f},
      {"d", 1e300},
      {"text", "note"},
      {"where", Vec3{1, 2, 3}},
      {"tint", Color{0.5f, 0.25f, 1, 1}},
      {"shade", "Bright"},
      {"slots", ValueList{1, 2, 3}},
      {"weights", ValueList{0.5f, 1.5f}}};
  for (auto& [name, value] : values) {
    ValueError e = setField(source, name, value);
    EXPECT_TRUE(e.ok()) << name << ": " << e.message;
  }
  Instance copy = savedInfo().create();
  // Goes over the registered fields and not over the table, so a field registered later is copied
  // too.
  for (const FieldInfo& f : savedInfo().fields) EXPECT_TRUE(setField(copy, f.name, getField(source, f.name)).ok()) << f.name;
  const Saved& s = *copy.as<Saved>();
  EXPECT_EQ(s.letter, 'z');
  EXPECT_EQ(s.u8, 255);
  EXPECT_EQ(s.i64, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(s.u64, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(s.d, 1e300);
  EXPECT_EQ(s.tint, (Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(s.shade, Shade::Bright);
  EXPECT_EQ(s.slots, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(s.weights, (std::vector<float>{0.5f, 1.5f}));
  // Typed reads: enumerations by name, arrays and lists as lists, integers in their own kind.
  EXPECT_EQ(getField(copy, "shade"), Value("Bright"));
  EXPECT_EQ(getField(copy, "u16"), Value(std::uint16_t{65535}));
  EXPECT_EQ(getField(copy, "slots"), Value(ValueList{1, 2, 3}));
}

TEST(TypeRegistryTest, RefusedValuesLeaveTheFieldAsItWas) {
  Instance holder = TypeRegistry::instance().find("Test.Holder")->create();
  // Known contents to compare with after the refusals; ASSERT, because without them the later
  // checks would mean nothing.
  ASSERT_TRUE(setField(holder, "saved.u8", 200).ok());
  ASSERT_TRUE(setField(holder, "saved.slots", ValueList{1, 2, 3}).ok());
  struct Refusal {
    const char* field;
    Value value;
    ValueError::Reason reason;
    const char* message;
  };
  // In the row with 4, 5 and 1e10 two elements fit and the third, index 2, does not; the list must
  // be refused whole, so slots reads 1, 2, 3 afterwards and not 4, 5, 3. The last two rows show
  // that a path cannot go below a plain int and that a record cannot be assigned as one value.
  const Refusal refusals[] = {
      {"saved.u8", 300, ValueError::Reason::OutOfRange, "300 is outside the uint8 range (0 to 255)"},
      {"saved.u8", "many", ValueError::Reason::WrongKind, "expected uint8, got string"},
      {"saved.slots", ValueList{4, 5}, ValueError::Reason::Malformed, "expected 3 values, got 2"},
      {"saved.slots", ValueList{4, 5, 1e10}, ValueError::Reason::OutOfRange, "[2]: 1e+10 is outside the int range"},
      {"saved.shade", "Glowing", ValueError::Reason::Malformed, "expected one of Test.Shade (Dim, Bright)"},
      {"saved.nope", 1, ValueError::Reason::UnknownField, "no field \"nope\" in Test.Saved"},
      {"own.deeper", 1, ValueError::Reason::UnknownField, "not a registered record"},
      {"saved", 1, ValueError::Reason::WrongKind, "set its own fields by name"}};
  for (const Refusal& r : refusals) {
    ValueError e = setField(holder, r.field, r.value);
    EXPECT_EQ(e.reason, r.reason) << r.field << " " << r.value.describe() << ": " << e.message;
    EXPECT_NE(e.message.find(r.message), std::string::npos) << e.message;
  }
  EXPECT_EQ(getField(holder, "saved.u8"), Value(200u));
  EXPECT_EQ(getField(holder, "saved.slots"), Value(ValueList{1, 2, 3}));
  EXPECT_TRUE(getField(holder, "saved").isNone());  // a record is read field by field
}

// ---- private fields ----

class Lamp : public Component {
 public:
  // As a member it may name the private fields and the private setter, which a lambda at namespace
  // scope could not.
  static void describe(TypeBuilder<Lamp>& t);
  float brightness() const { return m_brightness; }
  int flickers() const { return _flickers; }

 private:
  void SetBrightness(float b) { m_brightness = b; }
  float m_brightness = 1;
  int _flickers = 0;
};

void Lamp::describe(TypeBuilder<Lamp>& t) {
  t.field("brightness", &Lamp::m_brightness);
  t.field("flickers", &Lamp::_flickers);
  t.operation("SetBrightness", &Lamp::SetBrightness);
}
// No lambda is passed: the type's own describe() supplies the fields and the operation.
const Registration<Lamp> lampType("Test.Lamp");

TEST(TypeRegistryTest, AComponentDescribesItsPrivateFieldsItself) {
  TestEngine t;
  Lamp& lamp = t->scene().createObject("Lamp").addComponent<Lamp>();
  EXPECT_TRUE(setField(lamp, "brightness", 0.5).ok());
  EXPECT_TRUE(setField(lamp, "flickers", 3).ok());
  EXPECT_EQ(lamp.brightness(), 0.5f);
  EXPECT_EQ(lamp.flickers(), 3);
  EXPECT_EQ(getField(lamp, "flickers"), Value(3));
  const TypeInfo& type = *lamp.typeInfo();
  // Reaches the private setter through the registered operation; self() supplies the object in the
  // form invoke expects, and the int 2 arrives as the float 2.
  type.operation("SetBrightness")->invoke(type.self(lamp), Value(2));
  EXPECT_EQ(lamp.brightness(), 2.0f);
}

// ---- operations ----

class Dial : public Component {
 public:
  // These fields are not registered, so the test reads them directly; only the setters are reached
  // by name.
  std::uint8_t level = 0;
  std::uint64_t ticks = 0;
  double exact = 0;
  char key = ' ';
  Shade shade = Shade::Dim;
  void SetLevel(std::uint8_t l) { level = l; }
  void SetTicks(std::uint64_t t) { ticks = t; }
  void SetExact(double d) { exact = d; }
  void SetKey(char c) { key = c; }
  void SetShade(Shade s) { shade = s; }
};
const Registration<Dial> dialType("Test.Dial", [](auto& t) {
  t.operation("SetLevel", &Dial::SetLevel);
  t.operation("SetTicks", &Dial::SetTicks);
  t.operation("SetExact", &Dial::SetExact);
  t.operation("SetKey", &Dial::SetKey);
  t.operation("SetShade", &Dial::SetShade);
});

TEST(TypeRegistryTest, OperationsTakeAnyPlainKindWithRangeChecks) {
  TestEngine t;
  Dial& dial = t->scene().createObject("Dial").addComponent<Dial>();
  const TypeInfo& type = *dial.typeInfo();
  // Looks the operation up by name and dereferences the result, so `op` has to be registered on
  // Dial.
  auto call = [&](const char* op, const Value& arg) {
    callOperation(dial, type, *type.operation(op), arg, "test");
  };
  call("SetLevel", 200);
  call("SetTicks", std::numeric_limits<std::uint64_t>::max());
  call("SetExact", 0.1);
  call("SetKey", 'q');
  call("SetShade", "Bright");
  EXPECT_EQ(dial.level, 200);
  EXPECT_EQ(dial.ticks, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(dial.exact, 0.1);
  EXPECT_EQ(dial.key, 'q');
  EXPECT_EQ(dial.shade, Shade::Bright);
  EXPECT_EQ(argKindName(type.operation("SetLevel")->arg), "uint8");

  t->log().clear();
  call("SetLevel", 300);
  // 300 is beyond 255: level stays at 200, and the refusal is logged, not thrown.
  EXPECT_EQ(dial.level, 200);
  EXPECT_TRUE(t->log().contains("Test.Dial.SetLevel takes uint8")) << t->log().lines().back().text;
  // The same check without a call: -1 is below the range, while the double 3.0 is accepted for an
  // integer.
  EXPECT_FALSE(argumentSuits(type.operation("SetLevel")->arg, Value(-1)));
  EXPECT_TRUE(argumentSuits(type.operation("SetLevel")->arg, Value(3.0)));
}

// ---- factories and interfaces ----

struct Named {
  virtual ~Named() = default;
  virtual std::string label() const = 0;
};
struct Mixer {
  virtual ~Mixer() = default;
  virtual int channels() const = 0;
};
// Mixer is the second base, so a Mixer* differs from the object's address.
struct MixService : Named, Mixer {
  // Shows at run time which type was built: 2 here, 6 in SurroundService.
  int count = 2;
  std::string label() const override { return "mix"; }
  int channels() const override { return count; }
};
struct SurroundService : MixService {
  SurroundService() { count = 6; }
};
struct Unrelated {
  virtual ~Unrelated() = default;
};

// Lists the interfaces by which the service is looked up below. The `template` keyword is needed
// because the type of t depends on the generic lambda.
const Registration<MixService> mixType("Test.MixService", [](auto& t) {
  t.template implements<Mixer>();
  t.template implements<Named>();
  t.marker("TestService");
  t.field("count", &MixService::count);
});
// Naming the base is enough to bring in its interfaces and the "count" field.
const Registration<SurroundService> surroundType("Test.SurroundService", [](auto& t) {
  t.template base<MixService>();
});

TEST(TypeRegistryTest, AMarkedServiceIsCreatedByNameAndFoundByItsInterface) {
  const TypeInfo* found = nullptr;
  // Keeps the last match, so a second marked Mixer listed later would take its place.
  for (const TypeInfo* type : TypeRegistry::instance().implementers(typeid(Mixer)))
    if (type->hasMarker("TestService")) found = type;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "Test.MixService");

  Instance service = TypeRegistry::instance().find("Test.MixService")->create();
  ASSERT_TRUE(service);
  Mixer* mixer = service.as<Mixer>();
  ASSERT_NE(mixer, nullptr);
  // The object pointer is the start of the MixService, while the Mixer part lies further in, so
  // as<Mixer>() has to shift the address. Without the shift, channels() would be called through
  // the wrong virtual table.
  EXPECT_NE(static_cast<void*>(mixer), service.object.get());
  EXPECT_EQ(mixer, static_cast<Mixer*>(static_cast<MixService*>(service.object.get())));
  EXPECT_EQ(mixer->channels(), 2);
  EXPECT_EQ(service.as<Named>()->label(), "mix");
  EXPECT_EQ(service.as<Unrelated>(), nullptr);

  // A derived type is found as its base's interfaces and keeps its base's fields.
  Instance surround = TypeRegistry::instance().find("Test.SurroundService")->create();
  ASSERT_NE(surround.as<Mixer>(), nullptr);
  EXPECT_EQ(surround.as<Mixer>()->channels(), 6);
  EXPECT_EQ(surround.as<MixService>()->label(), "mix");
  EXPECT_EQ(getField(surround, "count"), Value(6));

  EXPECT_FALSE(TypeRegistry::instance().find("Test.Lamp")->create());  // components are made by createComponent
}

// ---- duplicate names ----

TEST(TypeRegistryTest, ClashingRegistrationsAreReportedNamingBothSides) {
  TypeRegistry registry;
  auto info = [](const char* name, std::type_index type) {
    TypeInfo t;
    t.name = name;
    t.type = type;
    return t;
  };
  registry.add(info("Test.Clash", typeid(Named)));
  registry.add(info("Test.Clash", typeid(Mixer)));
  // The second entry reuses a name for another type, and this one gives Named a second name: one
  // conflict each.
  registry.add(info("Test.Other", typeid(Named)));
  ASSERT_EQ(registry.conflicts().size(), 2u);
  const std::string& twiceNamed = registry.conflicts()[0];
  EXPECT_NE(twiceNamed.find("\"Test.Clash\" is registered twice"), std::string::npos) << twiceNamed;
  EXPECT_NE(twiceNamed.find("Named"), std::string::npos) << twiceNamed;
  EXPECT_NE(twiceNamed.find("Mixer"), std::string::npos) << twiceNamed;
  EXPECT_NE(registry.conflicts()[1].find("as \"Test.Clash\" and as \"Test.Other\""), std::string::npos);
  Log log;
  // Logs the conflicts before throwing, so the log then holds two lines, one for each.
  EXPECT_THROW(registry.requireNoConflicts(log), std::runtime_error);
  EXPECT_TRUE(log.contains("Type registry: type name \"Test.Clash\" is registered twice"));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].level, LogLevel::Error);
  EXPECT_EQ(registry.find("Test.Clash")->type, std::type_index(typeid(Named)));  // the first stays
  // Every registration linked into the game is unique, or no engine would start.
  EXPECT_TRUE(TypeRegistry::instance().conflicts().empty());
}

}  // namespace
