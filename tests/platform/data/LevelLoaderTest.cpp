/*
 * Feeds level, template and resource JSON to an engine held by a test fixture, then inspects the
 * scene that results or the log that explains a refusal. Probe supplies registered fields of many
 * kinds and operations that record their calls; the registrations at namespace scope give the
 * names the JSON uses. Files have to be written before the load that reads them, and a level's
 * name must be in the list the fixture writes. Refusal tests first load a good level, so they can
 * show that a failed load leaves it in place. The later fixtures build on the first one, adding
 * parameters or helpers for template chains.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EventHook.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelLoader.h"
#include "platform/data/LevelManager.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Levels give these by registered name; the refusal text lists the names in the order of the
// registration below.
enum class Mood { Calm, Angry };

// A plain struct used as a list element, so that field paths such as notes[0].text and references
// inside elements are exercised.
struct Note {
  std::string text;
  int count = 0;
  Ref<SceneObject> where;
};

// A component whose registered fields are set from JSON and whose operations are called through
// hooks. Operations write to members a test can read afterwards, so each call leaves a trace.
class Probe : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec3 offset;
  Color tint;
  Mood mood = Mood::Calm;
  Ref<SceneObject> target;
  Ref<Probe> partner;
  std::vector<Ref<SceneObject>> list;
  std::vector<Note> notes;
  // The length is part of the type: a JSON list of two or four values cannot fill it, unlike the
  // vectors above.
  std::array<int, 3> slots{};
  // Tests store 18446744073709551615 here. A double cannot hold that number exactly, so a detour
  // through double would show.
  std::uint64_t big = 0;
  // Narrower than int, to check that the range of the field's own type is enforced: 255 is taken,
  // -1 is refused.
  std::uint8_t level = 0;
  EventHook onFire;

  // This and the next two members are not registered, so JSON cannot set them and a change can
  // only come from the operations below.
  int fired = 0;
  SceneObject* touched = nullptr;
  Probe* paired = nullptr;
  void Fire() { ++fired; }
  void SetCount(int c) { count = c; }
  void SetLabel(const std::string& l) { label = l; }
  // Touch takes an object and Pair a component, so the same JSON argument "Button" has to resolve
  // to two different pointers, depending on the parameter type.
  void Touch(SceneObject* o) { touched = o; }
  void Pair(Probe* p) { paired = p; }
  void SetLevel(std::uint8_t l) { level = l; }
};

// These registrations are namespace-scope objects, so their constructors run before main starts
// any test. Within this file they are initialised from top to bottom, which puts Mood and Note
// ahead of Probe.
const EnumRegistration<Mood> moodEnum("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
const Registration<Note> noteType("Test.Note", [](auto& t) {
  t.field("text", &Note::text);
  t.field("count", &Note::count);
  t.field("where", &Note::where);
});
// "Test.Probe" is both the "type" that JSON names and the prefix of field paths in messages. The
// strings are independent of the C++ member names, so changing one means changing the JSON and the
// expected messages too.
const Registration<Probe> probeType("Test.Probe", [](auto& t) {
  t.field("count", &Probe::count);
  t.field("speed", &Probe::speed);
  t.field("flag", &Probe::flag);
  t.field("label", &Probe::label);
  t.field("offset", &Probe::offset);
  t.field("tint", &Probe::tint);
  t.field("mood", &Probe::mood);
  t.field("target", &Probe::target);
  t.field("partner", &Probe::partner);
  t.field("list", &Probe::list);
  t.field("notes", &Probe::notes);
  t.field("slots", &Probe::slots);
  t.field("big", &Probe::big);
  t.field("level", &Probe::level);
  t.field("onFire", &Probe::onFire);
  t.operation("Fire", &Probe::Fire);
  t.operation("SetCount", &Probe::SetCount);
  t.operation("SetLabel", &Probe::SetLabel);
  t.operation("Touch", &Probe::Touch);
  t.operation("Pair", &Probe::Pair);
  t.operation("SetLevel", &Probe::SetLevel);
});

// GoogleTest constructs a new fixture for each test, so tests do not share the engine object or
// what was loaded into it.
class LevelLoaderTest : public ::testing::Test {
 protected:
  // The list holds names only; no level file exists until a test writes one. "Broken" is listed so
  // that its load gets past the name check and fails on its contents.
  void SetUp() override { t.writeLevelList({"First", "Second", "Broken"}); }

  // Writes the file and loads it in one go, returning false when the load is refused. The name
  // must be one of those listed in SetUp. Called between frames, it has taken effect by the time
  // it returns.
  bool loadLevel(const std::string& name, const std::string& json) {
    t.writeData("levels/" + name + ".json", json);
    // The level list is read before the lookup, since load refuses a name that is not in it.
    t->levels().readBuildList();
    return t->levels().load(name);
  }
  // For use after a load that is known to have succeeded: the path must lead to an object that has
  // a Probe, because the result is dereferenced.
  Probe& probeOn(const std::string& path) {
    SceneObject* o = t->scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<Probe>();
  }

  TestEngine t;
};

// Object A refers to B and B/Child, which come later in the file, so references can only be
// resolved once the objects exist. The test also sets the top values of uint64 and uint8.
TEST_F(LevelLoaderTest, FieldsOfEveryKindAndReferencesAreSet) {
  ASSERT_TRUE(loadLevel("First", R"({"objects": [
    {"name": "A", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
     "components": [{"type": "Test.Probe", "count": 4, "speed": 1.5, "flag": true, "label": "hi",
                     "offset": [1, 0, 0], "tint": "#FF000080", "mood": "Angry", "target": "B/Child",
                     "partner": "B", "list": ["A", "B", "B/Child"], "notes": [{"text": "n", "count": 2, "where": "."}],
                     "slots": [7, 8, 9], "big": 18446744073709551615, "level": 255}]},
    {"name": "B", "components": [{"type": "Test.Probe", "enabled": false}],
     "children": [{"name": "Child", "active": false}]}
  ]})"));
  Probe& a = probeOn("A");
  EXPECT_EQ(a.count, 4);
  EXPECT_FLOAT_EQ(a.speed, 1.5f);
  EXPECT_TRUE(a.flag);
  EXPECT_EQ(a.label, "hi");
  EXPECT_EQ(a.offset, Vec3(1, 0, 0));
  // In the eight-digit form the last pair is alpha: hex 80 is 128.
  EXPECT_EQ(a.tint, Color::bytes(255, 0, 0, 128));
  EXPECT_EQ(a.mood, Mood::Angry);
  ASSERT_TRUE(a.target);
  EXPECT_EQ(a.target->path(), "B/Child");
  // An inactive object is still a valid reference target, and the same holds for the disabled
  // component checked below.
  EXPECT_FALSE(a.target->activeSelf());
  // The JSON names only the object "B"; the field's type, Ref<Probe>, decides which component is
  // looked up on it.
  EXPECT_EQ(a.partner.get(), &probeOn("B"));
  EXPECT_FALSE(a.partner->enabled());
  ASSERT_EQ(a.list.size(), 3u);
  EXPECT_EQ(a.list[2]->name, "Child");
  ASSERT_EQ(a.notes.size(), 1u);
  // The path "." stands for the object that holds the component, even from inside a list element.
  EXPECT_EQ(a.notes[0].where.get(), &a.object());
  EXPECT_EQ(a.slots, (std::array<int, 3>{7, 8, 9}));
  EXPECT_EQ(a.big, 18446744073709551615ull);
  EXPECT_EQ(a.level, 255);
  EXPECT_EQ(a.object().tag, "Player");
  EXPECT_EQ(a.object().layer, 3);
  // Compared with a tolerance because getting Euler angles back from a rotation can round.
  EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 1e-3f);
  // A single number for "scale" is applied to the three axes.
  EXPECT_EQ(a.transform().localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(t->levels().activeLevel(), "First");
}

// The hook's entries run in the order they are listed, which matters here because two of them
// write to the same count.
TEST_F(LevelLoaderTest, HookCallsOperationsWithTheirArguments) {
  ASSERT_TRUE(loadLevel("First", R"({"objects": [
    {"name": "Button", "components": [{"type": "Test.Probe", "onFire": [
      {"target": "Door", "component": "Test.Probe", "call": "Fire"},
      {"target": "Door", "component": "Test.Probe", "call": "SetCount", "arg": 7},
      {"target": "Door", "component": "Test.Probe", "call": "SetLabel", "arg": "open"},
      {"target": "Door", "component": "Test.Probe", "call": "Touch", "arg": "Button"},
      {"target": "Door", "component": "Test.Probe", "call": "Pair", "arg": "Button"},
      {"target": "Door", "component": "Test.Probe", "call": "SetLevel", "arg": 200},
      {"target": "Door", "component": "Test.Probe", "call": "SetCount", "dynamic": true}
    ]}]},
    {"name": "Door", "components": [{"type": "Test.Probe"}]}
  ]})"));
  Probe& button = probeOn("Button");
  Probe& door = probeOn("Door");
  // The raised 11 reaches the entry marked dynamic; the entries with an "arg" keep the value from
  // the file. So count becomes 7 and then 11.
  button.onFire.invoke(HookArg{11});
  EXPECT_EQ(door.fired, 1);
  EXPECT_EQ(door.count, 11);  // the dynamic call ran last with the hook's value
  EXPECT_EQ(door.label, "open");
  EXPECT_EQ(door.touched, &button.object());
  EXPECT_EQ(door.paired, &button);
  EXPECT_EQ(door.level, 200);
  // A raised value the operation's parameter cannot take is logged; the other calls still run.
  t->log().clear();
  // 2.5 has no int form, so the dynamic SetCount is skipped for this invoke.
  button.onFire.invoke(HookArg{2.5});
  // Count stood at 11 before this invoke. Reading 7 shows that the fixed SetCount ran again and
  // that the dynamic one wrote nothing.
  EXPECT_EQ(door.count, 7);
  EXPECT_TRUE(t->log().contains("expected a whole number for int, got 2.5")) << t->log().lines().back().text;
}

// Paths inside a template start with the template's own root name, "Cabinet", while the copies are
// called Left and Right. That leading name therefore has to be bound to each copy, not searched
// for in the scene.
TEST_F(LevelLoaderTest, TemplateCopiesResolveTheirReferencesToThemselves) {
  t.writeData("templates/Cabinet.json", R"({"name": "Cabinet",
    "components": [{"type": "Test.Probe", "target": "Cabinet/Drawer", "onFire": [
      {"target": "Cabinet/Drawer", "component": "Test.Probe", "call": "Fire"}]}],
    "children": [{"name": "Drawer", "components": [{"type": "Test.Probe", "target": "Cabinet"}]}]})");
  // Right names a component type the template already has, so its values are laid over that Probe:
  // count is added and the template's target stays. The keys of "overrides" are paths below the
  // copy's root, hence "Drawer" and not "Cabinet/Drawer".
  ASSERT_TRUE(loadLevel("First", R"({"objects": [
    {"name": "Left", "template": "Cabinet", "position": [-1, 0, 0]},
    {"name": "Right", "template": "Cabinet", "components": [{"type": "Test.Probe", "count": 5, "partner": "Left"}],
     "overrides": {"Drawer": [{"type": "Test.Probe", "label": "stuck"}]}}
  ]})"));
  Probe& left = probeOn("Left");
  Probe& right = probeOn("Right");
  EXPECT_EQ(left.target.get(), t->scene().find("Left/Drawer"));
  EXPECT_EQ(right.target.get(), t->scene().find("Right/Drawer"));
  // The reverse direction: a child's path naming the template root resolves to the root of its own
  // copy.
  EXPECT_EQ(probeOn("Right/Drawer").target.get(), &right.object());
  EXPECT_EQ(right.count, 5);
  // This reference was written in the level, so it is looked up among the level's objects and may
  // lead outside the copy.
  EXPECT_EQ(right.partner.get(), &left);
  EXPECT_EQ(probeOn("Right/Drawer").label, "stuck");
  // Hook targets are bound per copy as well. A target shared between copies would show up as a
  // count on Left's drawer.
  right.onFire.invoke();
  EXPECT_EQ(probeOn("Right/Drawer").fired, 1);
  EXPECT_EQ(probeOn("Left/Drawer").fired, 0);

  // Spawning at run time has to bind paths in the same way as loading does. The drawer is reached
  // as a child of the spawned object, so Left's and Right's drawers cannot be confused with it.
  SceneObject* spawned = spawnTemplate("Cabinet", {0, 0, 9}, Quat::identity());
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->getComponent<Probe>()->target.get(), &spawned->transform().child(0)->object());
  EXPECT_EQ(spawned->transform().position(), Vec3(0, 0, 9));
}

// One faulty level: `level` is the complete file text and `expected` a piece of the log. Both are
// std::string because some rows are assembled at run time by the helpers below.
struct BrokenCase {
  const char* name;
  std::string level;
  std::string expected;
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// An object "A" with children "A" nested `depth` deep around `innermost`.
std::string childrenNested(int depth, const std::string& innermost = R"({"name": "Leaf"})") {
  // Each step opens an object and a list, so a depth of n adds 2n levels of JSON nesting but only
  // n levels of objects. The closing "]}" is repeated as often as the opening, which keeps the
  // text well formed.
  return repeated(R"({"name": "A", "children": [)", depth) + innermost + repeated("]}", depth);
}

// The wrapper adds two more JSON levels. A depth of 100 gives 202, plus one for the leaf, which
// stays under the parser's 256 and so reaches the limit of 64 objects. A depth of 20000 hits the
// parser's limit first: 13 characters of wrapper and 127 steps of 27 characters fill 256 levels,
// so the next brace, at column 3443, is one too many.
std::string levelWithChildrenNested(int depth, const std::string& innermost = R"({"name": "Leaf"})") {
  return R"({"objects": [)" + childrenNested(depth, innermost) + "]}";
}

// The value is pasted in as raw JSON, so a caller that wants a string has to bring the quotes.
std::string levelWithMood(const std::string& value) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "mood": )" + value + "}]}]}";
}

// Messages quote at most a short piece of the data, never a whole value.
constexpr std::size_t kLongestLog = 2048;

// LevelLoaderTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BrokenLevelTest : public LevelLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevelTest, IsRefusedWithFileObjectAndFieldNamed) {
  // Gives the refused load something to leave alone; the last checks look for this object.
  ASSERT_TRUE(loadLevel("First", R"({"objects": [{"name": "Keep", "components": [{"type": "Test.Probe"}]}]})"));
  // Drops the messages of the good load, so that the text search and the length limit below see
  // only the refusal.
  t->log().clear();
  EXPECT_FALSE(loadLevel("Broken", GetParam().level));
  std::string all;
  // The lines are joined because the file name and the expected piece need not be in the same log
  // entry.
  for (auto& l : t->log().lines()) all += l.text + "\n";
  EXPECT_NE(all.find("Broken.json"), std::string::npos) << all;
  EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
  EXPECT_TRUE(t->log().contains("Level \"Broken\" was not loaded")) << all;
  EXPECT_LT(all.size(), kLongestLog) << all;
  // The current level stays, and nothing of the broken one is left behind.
  EXPECT_EQ(t->levels().activeLevel(), "First");
  EXPECT_NE(t->scene().find("Keep"), nullptr);
  // The count catches what a lookup by name would miss, such as objects built before the mistake
  // was reached.
  EXPECT_EQ(t->scene().objectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BrokenLevelTest,
    ::testing::Values(
        BrokenCase{"Syntax", "{\"objects\": [\n {\"name\": \"A\",, }]}",
                   "Broken.json: line 2, column 15: syntax error while parsing object key"},
        BrokenCase{"NumberBeyondADouble", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
                   "Broken.json: line 1, column 45: number overflow parsing '1e400'"},
        BrokenCase{"BadEncoding", "{\"objects\": [{\"name\": \"\xff\"}]}",
                   "Broken.json: line 1, column 24: syntax error while parsing value - invalid string: ill-formed UTF-8"},
        BrokenCase{"ChildrenTwentyThousandDeep", levelWithChildrenNested(20000),
                   "Broken.json: line 1, column 3443: arrays and objects nested deeper than 256 levels"},
        BrokenCase{"ChildrenPastTheObjectBound", levelWithChildrenNested(100),
                   repeated("A/", 64) + "A\": objects nested deeper than 64 levels"},
        BrokenCase{"DeepValueQuoted", levelWithMood(repeated("[", 200) + repeated("]", 200)),
                   "field \"Test.Probe.mood\": expected one of Mood (Calm, Angry), got an array"},
        BrokenCase{"LongValueQuoted", levelWithMood("\"" + std::string(100000, 'z') + "\""),
                   "got \"zzzzzzzzzz"},
        BrokenCase{"NotALevel", R"([1, 2])", "a level is an object with a list \"objects\""},
        BrokenCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "object \"A\", field \"components\": unknown component type \"Nope\""},
        BrokenCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "nope": 1}]}]})",
                   "object \"A\", field \"Test.Probe.nope\": unknown field of Test.Probe"},
        BrokenCase{"WrongType", R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "count": "three"}]}]})",
                   "field \"Test.Probe.count\": expected int, got string"},
        BrokenCase{"NestedWrongType",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "notes": [{"text": 3}]}]}]})",
                   "field \"Test.Probe.notes[0].text\": expected string, got integer"},
        BrokenCase{"BadEnum", R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "mood": "Sleepy"}]}]})",
                   "expected one of Mood (Calm, Angry)"},
        BrokenCase{"DanglingReference",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "target": "Missing/Thing"}]}]})",
                   "field \"Test.Probe.target\": dangling reference \"Missing/Thing\": no object \"Missing\""},
        BrokenCase{"DuplicateNameOnPath",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "target": "A/Twin"}],
                       "children": [{"name": "Twin"}, {"name": "Twin"}]}]})",
                   "duplicate name \"Twin\" under \"A\""},
        BrokenCase{"ComponentMissingOnTarget",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "partner": "B"}]}, {"name": "B"}]})",
                   "\"B\" has no Test.Probe"},
        BrokenCase{"UnknownOperation",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "onFire": [
                       {"target": "A", "component": "Test.Probe", "call": "Explode"}]}]}]})",
                   "Test.Probe has no operation \"Explode\""},
        BrokenCase{"WrongHookArgument",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "onFire": [
                       {"target": "A", "component": "Test.Probe", "call": "SetCount", "arg": "x"}]}]}]})",
                   "SetCount takes int, got string"},
        BrokenCase{"DynamicFlagNotABool",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "onFire": [
                       {"target": "A", "component": "Test.Probe", "call": "SetCount", "dynamic": "yes"}]}]}]})",
                   "field \"Test.Probe.onFire[0]\": \"dynamic\" is true or false"},
        BrokenCase{"HookTargetWithoutComponent",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "onFire": [
                       {"target": "B", "component": "Test.Probe", "call": "Fire"}]}]}, {"name": "B"}]})",
                   "hook target \"B\" has no Test.Probe"},
        BrokenCase{"MissingTemplate", R"({"objects": [{"template": "Ghost"}]})", "no template \"Ghost\""},
        BrokenCase{"TemplateOutsideFolder", R"({"objects": [{"template": "../levels/First"}]})",
                   "leads outside data/templates"},
        BrokenCase{"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 40}]})",
                   "field \"layer\": expected an int from 0 to 31"},
        BrokenCase{"LayerBeyondInt", R"({"objects": [{"name": "A", "layer": 4294967301}]})",
                   "field \"layer\": expected an int from 0 to 31, got 4294967301"},
        BrokenCase{"IntBeyondItsRange",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "count": 4294967301}]}]})",
                   "field \"Test.Probe.count\": 4294967301 is outside the int range"},
        BrokenCase{"Uint8BelowZero",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "level": -1}]}]})",
                   "field \"Test.Probe.level\": -1 is outside the uint8 range (0 to 255)"},
        BrokenCase{"FloatBeyondItsRange",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "speed": 1e39}]}]})",
                   "field \"Test.Probe.speed\": 1e+39 is outside the float range"},
        BrokenCase{"PositionBeyondFloat", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
                   "field \"position\": 1e+39 is outside the float range"},
        BrokenCase{"PositionNotAList", R"({"objects": [{"name": "A", "position": "up"}]})",
                   "field \"position\": expected [x, y, z], got string"},
        BrokenCase{"HexColourFiveDigits",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "tint": "#12345"}]}]})",
                   "field \"Test.Probe.tint\": expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
        BrokenCase{"HexColourNotHex",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "tint": "#GG0000"}]}]})",
                   "got \"#GG0000\""},
        BrokenCase{"ArrayOfWrongLength",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "slots": [1, 2]}]}]})",
                   "field \"Test.Probe.slots\": expected an array of 3 values, got 2"},
        BrokenCase{"ArrayElementWrongType",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "slots": [1, 2, "x"]}]}]})",
                   "field \"Test.Probe.slots[2]\": expected int, got string"},
        BrokenCase{"HookArgumentOutOfRange",
                   R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "onFire": [
                       {"target": "A", "component": "Test.Probe", "call": "SetLevel", "arg": 300}]}]}]})",
                   "SetLevel takes uint8: 300 is outside the uint8 range (0 to 255)"},
        BrokenCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})",
                   "object \"A\", field \"colour\": unknown key"},
        BrokenCase{"NamelessObject", R"({"objects": [{"tag": "Player"}]})", "an object needs a name"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the ways to ask for a level: by name, by an index past the three listed, and in the
// background, where the refusal is a null operation and not one that fails later.
TEST_F(LevelLoaderTest, NamesOutsideTheLevelListAreRefused) {
  EXPECT_FALSE(t->levels().load("Level_Z"));
  EXPECT_TRUE(t->log().contains("Level \"Level_Z\" is not in the level list"));
  EXPECT_FALSE(t->levels().load(99));
  EXPECT_EQ(t->levels().loadInBackground("Level_Z"), nullptr);
}

// Follows one background load through its phases: parsing, holding while activation is forbidden,
// then the switch within a single frame.
TEST_F(LevelLoaderTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(loadLevel("First", R"({"objects": [{"name": "Old"}, {"name": "Kept", "persistent": true}]})"));
  t.writeData("levels/Second.json", R"({"objects": [{"name": "New"}]})");
  std::vector<std::string> events;
  // Subscribed after First was loaded, so its own "loaded" event is not recorded and the list
  // below starts with its unloading.
  t->levels().levelUnloaded.subscribe([&](const std::string& l) { events.push_back("unloaded " + l); });
  t->levels().levelLoaded.subscribe([&](const std::string& l) { events.push_back("loaded " + l); });

  auto op = t->levels().loadInBackground("Second");
  ASSERT_NE(op, nullptr);
  // Must be cleared before the first step; otherwise the level could be activated as soon as
  // parsing ends and the hold would not be seen.
  op->allowActivation = false;
  // Parsing runs on a worker thread: give it wall-clock time.
  for (int i = 0; i < 5000 && op->progress() < 0.9f; ++i) {
    t.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Ten more frames must change nothing: progress stays at 0.9 and First remains active for as
  // long as activation is forbidden.
  t.step(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(t->levels().activeLevel(), "First");

  op->allowActivation = true;
  // The parsed level is already waiting, so one frame is enough to activate it.
  t.step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(t->levels().activeLevel(), "Second");
  // The order matters to listeners: the old level is reported as unloaded before the new one is
  // reported as loaded.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded First", "loaded Second"}));
  EXPECT_EQ(t->scene().find("Old"), nullptr);
  EXPECT_NE(t->scene().find("New"), nullptr);
  // "Kept" was marked persistent in First, so it outlives the switch that removes "Old".
  EXPECT_NE(t->scene().find("Kept"), nullptr);
}

// A component asks for another level from inside its own tick. Switching at once would destroy the
// object whose method is still running.
TEST_F(LevelLoaderTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
  ASSERT_TRUE(loadLevel("First", R"({"objects": [{"name": "Old"}]})"));
  t.writeData("levels/Second.json", R"({"objects": [{"name": "New"}]})");
  // Not registered, since it is added from C++ by type and no JSON has to name it.
  struct Switcher : Component {
    void tick(float) override {
      engine().levels().load("Second");
      stillHere = engine().scene().find("Old") != nullptr;
    }
    bool stillHere = false;
  };
  // Created after the load but not persistent, so it belongs to what First's unloading removes.
  auto& s = t->scene().createObject("Switcher").addComponent<Switcher>();
  // The reference can be tested once its object has been destroyed; the plain `s` would dangle
  // after the step.
  Ref<Switcher> ref(&s);
  // One frame covers both the tick that makes the request and the switch at the end of the frame.
  t.step();
  EXPECT_FALSE(ref);  // gone with the old level, after its tick finished
  EXPECT_EQ(t->levels().activeLevel(), "Second");
}

// Checks the data without loading a level. The files hold an unknown type in a level, a wrong
// value in a template that no level uses and a cut-off resource, while the listed level "Broken"
// has no file.
TEST_F(LevelLoaderTest, CheckModeReportsEveryBrokenFile) {
  t.writeData("levels/First.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  t.writeData("levels/Second.json", R"({"objects": []})");
  t.writeData("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Test.Probe", "speed": "fast"}]})");
  // The text ends after nine characters, so the error is expected at column 10. This resource only
  // shares its file name with the missing level.
  t.writeData("resources/Settings/Broken.json", R"({"kind": )");
  t->levels().readBuildList();
  auto errors = t->levels().checkAll();
  std::string all;
  for (auto& e : errors) all += e.text() + "\n";
  EXPECT_NE(all.find("no level file for \"Broken\""), std::string::npos) << all;
  EXPECT_NE(all.find("unknown component type \"Nope\""), std::string::npos) << all;
  EXPECT_NE(all.find("Test.Probe.speed\": expected float"), std::string::npos) << all;
  EXPECT_NE(all.find("Broken.json: line 1, column 10: syntax error"), std::string::npos) << all;
  // The exact number shows that no problem is reported twice and that the valid, empty Second adds
  // none.
  EXPECT_EQ(errors.size(), 4u) << all;
}

// Counts every construction, so a test can tell that nothing was built.
class Counted : public Component {
 public:
  // Static, so it keeps its value across tests and loads; a test has to set it to zero before it
  // measures.
  static inline int made = 0;
  Counted() { ++made; }
};
// Has no fields to register; the name alone lets template files include the component.
const Registration<Counted> countedType("Test.Counted", [](auto&) {});

// Adds helpers for refused loads and generated template files. The refusal helper reuses the level
// name "Broken" and overwrites its file, so one test can call it repeatedly.
class TemplateLoadTest : public LevelLoaderTest {
 protected:
  std::string logText() {
    std::string all;
    for (auto& l : t->log().lines()) all += l.text + "\n";
    return all;
  }
  // Loads `level` as "Broken" over a loaded "First": it must be refused with `expected` logged.
  void expectRefused(const std::string& level, const std::string& expected) {
    // A failed ASSERT returns from this helper only, not from the test that called it. Reloading
    // First each time also gives every call the same starting scene of one object.
    ASSERT_TRUE(loadLevel("First", R"({"objects": [{"name": "Keep"}]})"));
    t->log().clear();
    EXPECT_FALSE(loadLevel("Broken", level));
    EXPECT_NE(logText().find(expected), std::string::npos) << logText();
    EXPECT_EQ(t->levels().activeLevel(), "First");
    EXPECT_EQ(t->scene().objectCount(), 1u);
  }
  // T0 .. T{count-1}, each holding `copies` copies of the next; the last is one object.
  void writeTemplateChain(int count, int copies) {
    // File i refers to file i + 1, so the number of objects multiplies by `copies` at each step.
    // With count 2 and copies 2, T0 and T1 hold two entries each and T2 is the leaf: 1 + 2 + 4 = 7
    // objects from three small files.
    for (int i = 0; i < count; ++i) {
      std::string entries;
      // The separator is put before every entry but the first, as JSON allows no stray comma.
      for (int c = 0; c < copies; ++c) entries += std::string(c ? ", " : "") + R"({"template": "T)" + std::to_string(i + 1) + "\"}";
      t.writeData("templates/T" + std::to_string(i) + ".json", R"({"name": "T)" + std::to_string(i) +
                  R"(", "components": [{"type": "Test.Counted"}], "children": [)" + entries + "]}");
    }
    // Ends the chain: this file includes no further template. It is named T{count}, although the
    // object inside is called "Leaf".
    t.writeData("templates/T" + std::to_string(count) + ".json", R"({"name": "Leaf", "components": [{"type": "Test.Counted"}]})");
  }
};

// Small files can describe huge scenes, so nesting and object count have to be worked out from the
// files before the first object is created.
TEST_F(TemplateLoadTest, BoundsAreCheckedBeforeAnythingIsBuilt) {
  struct Case {
    const char* name;
    // Run only when its case comes up, because the cases write different contents to the same file
    // names.
    std::function<void()> write;
    std::string level;
    std::string expected;
  };
  // The first chain breaks at T15, the 16th template deep, whose child would be the 17th. The
  // second would give 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 objects; each copy under T0
  // counts 11111, so nine of them and T0 make exactly 100000 and the tenth, children[9], goes
  // over. In the third, 30 objects in the level and 41 in the template fit on their own but make
  // 71 together, above 64.
  const std::vector<Case> cases = {
      {"two copies of the next in each of 23 files", [&] { writeTemplateChain(23, 2); },
       R"({"objects": [{"template": "T0"}]})",
       "T15.json: object \"T15/children[0]\", field \"template\": templates nested deeper than 16: T0 > T1 > T2"},
      {"ten copies of the next in each of 5 files", [&] { writeTemplateChain(5, 10); },
       R"({"objects": [{"template": "T0"}]})",
       "T0.json: object \"T0/children[9]\": more than 100000 objects to build (counted up to here)"},
      {"a tall template deep in the level",
       [&] { t.writeData("templates/Tall.json", childrenNested(40)); }, levelWithChildrenNested(30, R"({"template": "Tall"})"),
       "field \"template\": a copy of \"Tall\" here nests objects deeper than 64 levels"},
  };
  // Files of an earlier case stay on disk. The second case rewrites T0 to T5, and since T5 is now
  // a leaf, nothing leads to the older T6 and up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write();
    // Reset just before the load. The good level loaded first contains no Counted, so a later
    // count could only come from the refused one.
    Counted::made = 0;
    expectRefused(c.level, c.expected);
    // Zero shows that nothing was constructed at all; a scene that was built and then cleaned up
    // would pass the object count but not this check.
    EXPECT_EQ(Counted::made, 0);
  }
}

// Covers a cycle through two files, a template that includes itself further down its own tree, and
// a cycle entered through a link.
TEST_F(TemplateLoadTest, TemplateIncludingItselfIsACycle) {
  t.writeData("templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})");
  t.writeData("templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
  t.writeData("templates/Self.json", R"({"name": "Self", "children": [{"name": "Inner", "children": [{"template": "Self"}]}]})");
  // The link's target is relative, so it is resolved from the templates folder, where Self.json
  // was written just before.
  std::filesystem::create_symlink("Self.json", t.dataRoot() / "templates" / "Alias.json");
  // The chain in the message starts with the name the level used, which is why the last one begins
  // with Alias although the repeated file is Self.
  const std::pair<const char*, const char*> cases[] = {
      {"A", "B.json: object \"B/children[0]\", field \"template\": template \"A\" includes itself: A > B > A"},
      {"Self", "Self.json: object \"Self/Inner/children[0]\", field \"template\": template \"Self\" includes itself: Self > Self"},
      // A link is the file it leads to.
      {"Alias", "template \"Self\" includes itself: Alias > Self"},
  };
  for (auto [name, expected] : cases) {
    SCOPED_TRACE(name);
    expectRefused(std::string(R"({"objects": [{"template": ")") + name + "\"}]}", expected);
  }
}

// A template name must stay inside the templates folder even after links are followed. A link that
// stays inside is accepted.
TEST_F(TemplateLoadTest, LinksLeadingOutOfTheTemplateFolderAreRefused) {
  namespace fs = std::filesystem;
  // Lies in the test's own folder but not under data/templates, so files there can be reached only
  // through a link.
  const fs::path outside = t.folder() / "outside";
  fs::create_directories(outside);
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(outside / "Thing.json") << R"({"name": "Thing"})";
  // No template has been written yet in this test, so the folder has to be created before links
  // can be placed in it.
  fs::create_directories(t.dataRoot() / "templates");
  fs::create_symlink(outside / "Thing.json", t.dataRoot() / "templates" / "Evil.json");
  // Here the directory is the link and Thing.json itself is an ordinary file. Looking only at the
  // last part of the path would let it through.
  fs::create_directory_symlink(outside, t.dataRoot() / "templates" / "Linked");
  t.writeData("templates/Real.json", R"({"name": "Real"})");
  fs::create_symlink("Real.json", t.dataRoot() / "templates" / "Alias.json");

  expectRefused(R"({"objects": [{"template": "Evil"}]})", "template \"Evil\" is a link leading outside data/templates");
  expectRefused(R"({"objects": [{"template": "Linked/Thing"}]})",
                "template \"Linked/Thing\" is a link leading outside data/templates");
  // The accepted case: the link leads to Real.json, and the object takes its name from that file,
  // not from the link.
  ASSERT_TRUE(loadLevel("Second", R"({"objects": [{"template": "Alias"}]})"));
  EXPECT_NE(t->scene().find("Real"), nullptr);
  std::string all;
  // Broken.json refers to Linked/Thing by now, so "Evil" can only be reported because the check
  // goes through the template folder itself.
  for (auto& e : t->levels().checkAll()) all += e.text() + "\n";
  EXPECT_NE(all.find("template \"Evil\" is a link leading outside data/templates"), std::string::npos) << all;
}

// A template already used must not keep being served from its first reading: each spawn has to
// reflect the file as it is at that moment.
TEST_F(TemplateLoadTest, SpawnsFollowTheTemplateFileWhenItChanges) {
  ASSERT_TRUE(loadLevel("First", R"({"objects": []})"));
  t.writeData("templates/Lamp.json", R"({"name": "Lamp"})");
  ASSERT_NE(spawnTemplate("Lamp"), nullptr);
  t.writeData("templates/Lamp.json", R"({"name": "Lamp", "children": [{"name": "Bulb"}]})");
  SceneObject* changed = spawnTemplate("Lamp");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->transform().childCount(), 1u);
  t.writeData("templates/Lamp.json", R"({"name": )");
  // A file that has become unreadable gives null and a logged error; the last good version is not
  // used in its place.
  EXPECT_EQ(spawnTemplate("Lamp"), nullptr);
  EXPECT_NE(logText().find("Lamp.json: line 1, column 10: syntax error"), std::string::npos) << logText();
}

// Templates kept under resources follow the same path rule as those under templates: "Box/Lid"
// means the lid of this copy.
TEST_F(TemplateLoadTest, ResourceTemplateCopiesResolveTheirPathsToThemselves) {
  ASSERT_TRUE(loadLevel("First", R"({"objects": []})"));
  t.writeData("resources/Props/Box.json",
              R"({"name": "Box", "components": [{"type": "Test.Probe", "target": "Box/Lid"}], "children": [{"name": "Lid"}]})");
  SceneObject* box = spawnResourceTemplate("Props/Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getComponent<Probe>()->target.get(), &box->transform().child(0)->object());
  // A missing resource gives null, so callers have to check the result.
  EXPECT_EQ(spawnResourceTemplate("Props/Missing"), nullptr);
}

}  // namespace

#include "platform/data/ObjectCloner.h"

namespace {

// A reference to something inside the copied tree has to move to the copy's counterpart, while one
// to an object outside keeps its target. The level holds both sorts, in plain fields, lists,
// nested structs and a hook.
TEST_F(LevelLoaderTest, CopyOfALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
  ASSERT_TRUE(loadLevel("First", R"({"objects": [
    {"name": "Outside", "components": [{"type": "Test.Probe"}]},
    {"name": "Original", "position": [1, 2, 3], "active": false,
     "components": [{"type": "Test.Probe", "count": 3, "slots": [4, 5, 6], "big": 18446744073709551615,
                     "target": "Original/Part", "partner": "Outside",
                     "list": ["Original", "Outside"], "notes": [{"where": "Original/Part"}],
                     "onFire": [{"target": "Original/Part", "component": "Test.Probe", "call": "Fire"}]}],
     "children": [{"name": "Part", "components": [{"type": "Test.Probe", "partner": "Original"}]}]}
  ]})"));
  // Taken by its position among the roots, where it is the second object of the file; the name
  // check that follows guards that assumption.
  SceneObject& original = *t->scene().find("Outside")->scene().rootObjects()[1];
  ASSERT_EQ(original.name, "Original");
  SceneObject* copy = ObjectCloner::clone(original);
  ASSERT_NE(copy, nullptr);
  copy->setActive(true);
  Probe& p = *copy->getComponent<Probe>();
  // Reached from the copy itself, so it cannot be mistaken for the Part of the original.
  SceneObject& part = copy->transform().child(0)->object();
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.slots, (std::array<int, 3>{4, 5, 6}));
  EXPECT_EQ(p.big, 18446744073709551615ull);
  EXPECT_EQ(p.target.get(), &part);
  // Outside is not part of the copied tree, so the copy shares this target with the original.
  EXPECT_EQ(p.partner.get(), &probeOn("Outside"));
  EXPECT_EQ(p.list[0].get(), copy);
  EXPECT_EQ(p.notes[0].where.get(), &part);
  // The child refers back to the root's component, so both must exist before this reference can be
  // moved.
  EXPECT_EQ(part.getComponent<Probe>()->partner.get(), &p);
  EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
  // The call must land on the copy's own Part. A hook still bound to the old tree would raise the
  // count checked last, on the original's Part.
  p.onFire.invoke();
  EXPECT_EQ(part.getComponent<Probe>()->fired, 1);
  EXPECT_EQ(original.transform().child(0)->object().getComponent<Probe>()->fired, 0);
}

}  // namespace

namespace {

// A copy that sets a list or a hook its template already set rebuilds it: what the template
// had left to resolve in the old elements must not be written to them.
TEST_F(TemplateLoadTest, ACopyOverridingAListOrHookOfItsTemplateGetsItsOwnValues) {
  // Each of the three fields gets one element here, fewer than the copy sets, and each element
  // holds a path that waits to be resolved.
  t.writeData("templates/Rack.json", R"({"name": "Rack", "components": [{"type": "Test.Probe",
      "list": ["Rack/Shelf"], "notes": [{"where": "Rack/Shelf"}],
      "onFire": [{"target": "Rack", "component": "Test.Probe", "call": "Fire"}]}],
      "children": [{"name": "Shelf"}]})");
  // The level's entries use the copy's own name, "Copy", where the template's paths say "Rack".
  ASSERT_TRUE(loadLevel("First", R"({"objects": [{"name": "Lamp", "components": [{"type": "Test.Probe"}]},
      {"template": "Rack", "name": "Copy", "components": [{"type": "Test.Probe", "list": ["Lamp", "Copy", "Lamp"],
        "notes": [{"text": "a"}, {"text": "b"}, {"where": "Lamp"}],
        "onFire": [{"target": "Lamp", "component": "Test.Probe", "call": "Fire"}, {"target": "Copy", "component": "Test.Probe", "call": "Fire"}]}]}]})"))
      << logText();
  Probe& copy = probeOn("Copy");
  SceneObject* lamp = t->scene().find("Lamp");
  // Three elements and not four: the copy's list replaces the template's and is not appended to
  // it.
  ASSERT_EQ(copy.list.size(), 3u);
  EXPECT_EQ(copy.list[0].get(), lamp);
  EXPECT_EQ(copy.list[1].get(), &copy.object());
  ASSERT_EQ(copy.notes.size(), 3u);
  // The copy's first note has no "where". The template's first note pointed at the shelf, so a
  // leftover resolution from the template would turn up exactly here.
  EXPECT_EQ(copy.notes[0].where.get(), nullptr);
  EXPECT_EQ(copy.notes[2].where.get(), lamp);
  ASSERT_EQ(copy.onFire.calls.size(), 2u);
  // The template's first call was aimed at the copy's root; finding the lamp shows that the
  // overriding entry was not overwritten afterwards.
  EXPECT_EQ(copy.onFire.calls[0].target.get(), lamp);
}

}  // namespace
