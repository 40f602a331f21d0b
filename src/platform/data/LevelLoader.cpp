/*
 * Turns JSON text into scene objects in a fixed sequence: parse, measure the entries against the
 * depth and count bounds, build objects and read their fields, then resolve the paths written in
 * them. References and hook calls wait in lists while objects are built, because a path may name
 * an object that comes later in the file. Mistakes go into the caller's error list, and a single
 * one discards everything the build made. Parsed template files outlive a build in a cache the
 * loader owns; the other working state belongs to one Build per call.
 */
#include "platform/data/LevelLoader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "platform/core/Scene.h"
#include "platform/core/Text.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AssetReader.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

struct DataTree {
  json value;
};

// Leaves out the parts that are empty: a full text reads file: object "Door", field "Lock.key":
// message, and a mistake about the whole file reads file: message.
std::string LoadError::text() const {
  std::string out = file;
  if (!object.empty()) out += ": object \"" + object + "\"";
  if (!field.empty()) out += ", field \"" + field + "\"";
  return out + ": " + message;
}

namespace {

// Longest parser explanation kept (it quotes the last token read).
constexpr std::size_t kMaxParseDetailChars = 160;

// "line 3, column 7" (both from 1) of the byte at `offset` in a file's text.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
  // An offset past the end counts as the end, which keeps the iterator in the next line within the
  // text.
  offset = std::min(offset, text.size());
  std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  std::size_t lineStart = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
  std::size_t column = 1 + (lineStart == std::string_view::npos ? offset : offset - lineStart - 1);
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Offset of the first bracket that nests arrays and objects deeper than `maxDepth`, or npos.
// Checked on the text before parsing: copies, dumps and every walk of a tree recurse.
std::size_t tooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash takes the next character with it, so an escaped quote does not end the string.
      // Brackets inside strings are text and are not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2 the text "[[[" returns 2, the offset of the third bracket.
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      // A stray closing bracket can take the count below zero, but the parser stops at such a text
      // with a syntax error anyway.
      --depth;
    }
  }
  return std::string_view::npos;
}

// nlohmann's explanation without its "[json.exception...]" tag and its own position (the
// loader states the place itself).
std::string parseDetail(std::string_view what) {
  if (what.starts_with('['))
    if (std::size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
  if (what.starts_with("parse error"))
    if (std::size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
  return shortened(std::string(what), kMaxParseDetailChars);
}

// Builds the tree as nlohmann's own parser does, but every failure (syntax, a number beyond a
// double's range, bad encoding) comes back with its position instead of as an exception.
class TreeBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  // The false turns off the base class's own throwing on errors.
  explicit TreeBuilder(json& tree) : json_sax_dom_parser(tree, false) {}

  // sax_parse is a template on the handler's type and is given a TreeBuilder, so this function
  // hides the base's without being virtual. Returning false ends the parse and makes sax_parse
  // return false.
  template <class Exception>
  bool parse_error(std::size_t charsRead, const std::string& /*lastToken*/, const Exception& e) {
    // The count includes the character the parser stopped at, so that character's offset is one
    // less: 7 characters read means offset 6.
    m_failedAt = charsRead == 0 ? 0 : charsRead - 1;
    m_failure = parseDetail(e.what());
    return false;
  }
  std::size_t failedAt() const { return m_failedAt; }
  const std::string& failure() const { return m_failure; }

 private:
  std::size_t m_failedAt = 0;
  std::string m_failure;
};

// Whether a resolved path lies inside `folder` once that is resolved too (links followed).
bool insideFolder(const fs::path& resolved, const fs::path& folder) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  // Whole path components are compared, not characters: for the folder "/d/templates" the path
  // "/d/templates/a.json" uses up the folder's components and is inside, while
  // "/d/templates2/a.json" differs at the last of them and is not.
  auto [baseEnd, _] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  return baseEnd == base.end();
}

// What an object entry would build: objects (counted up to just past the bound), the deepest
// level of objects reached in its file's walk, and templates inside templates.
struct Extent {
  std::size_t objects = 0;
  int depth = 0;
  int templateDepth = 0;
};

// Where an entry stands in its file, spelled out only when a mistake is reported.
struct Place {
  // Points at a Place in a calling function's frame, so a chain holds only while the measuring
  // calls that made it are running.
  const Place* parent = nullptr;
  const json* entry = nullptr;
  const char* list = "";  // "objects" or "children"; "" for a template's root
  std::size_t index = 0;

  std::string text() const {
    std::string own;
    // An entry with no usable name is given by its position: the second child of "Door", when
    // nameless, becomes "Door/children[1]".
    if (entry && entry->is_object() && entry->contains("name") && (*entry)["name"].is_string())
      own = shortened((*entry)["name"].get<std::string>());
    else if (*list)
      own = std::string(list) + "[" + std::to_string(index) + "]";
    if (!parent) return own;
    std::string above = parent->text();
    return above.empty() ? own : above + "/" + own;
  }
};

// Objects by name among one object's children or one scope's top objects, for resolving paths
// without scanning siblings; null marks a name written more than once.
using NameIndex = std::unordered_map<std::string_view, SceneObject*>;

// The keys are views, so the strings behind them must neither change nor move while the index is
// in use. A third object of the same name finds the entry null already and leaves it so.
void addName(NameIndex& index, std::string_view name, SceneObject* object) {
  auto [it, fresh] = index.try_emplace(name, object);
  if (!fresh) it->second = nullptr;
}

}  // namespace

// Returns null exactly when it has added an error, and adds one at most, since each failure ends
// the function at once.
std::shared_ptr<const DataTree> LevelLoader::parseFile(const fs::path& file, std::vector<LoadError>& errors) {
  auto text = readFile(file);
  if (!text) {
    errors.push_back({file.string(), "", "", "cannot be read"});
    return nullptr;
  }
  auto failAt = [&](std::size_t offset, const std::string& message) {
    errors.push_back({file.string(), "", "", lineAndColumn(*text, offset) + ": " + message});
    return nullptr;
  };
  if (std::size_t deep = tooDeepAt(*text, kMaxJsonDepth); deep != std::string::npos)
    return failAt(deep, "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  auto tree = std::make_shared<DataTree>();
  TreeBuilder builder(tree->value);
  if (!json::sax_parse(*text, &builder)) return failAt(builder.failedAt(), builder.failure());
  return tree;
}

// Bad entries are reported and left out while the good names still come back in file order, so a
// caller must look at the errors to tell a full list from a partial one. A name listed twice is
// returned twice.
std::vector<std::string> LevelLoader::readLevelList(const fs::path& file, std::vector<LoadError>& errors) {
  std::vector<std::string> names;
  auto tree = parseFile(file, errors);
  if (!tree) return names;
  const json& doc = tree->value;
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
    errors.push_back({file.string(), "", "levels", "expected {\"levels\": [names]}"});
    return names;
  }
  const json& levels = doc["levels"];
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The type is tested first because get<std::string> throws on any other kind of value.
    if (levels[i].is_string() && Resources::isSafePath(levels[i].get<std::string>()))
      names.push_back(levels[i].get<std::string>());
    else
      errors.push_back({file.string(), "", "levels[" + std::to_string(i) + "]", "expected a level name"});
  }
  return names;
}

// Asset parsers read a parsed file through our own view of it (data/AssetReader.h).
AssetNode AssetNode::root(const DataTree& tree) { return AssetNode(&tree.value); }

// Template files stay parsed while their size and time stamp are unchanged, so copies, spawns
// and later levels neither read them again nor resolve their names again.
struct LevelLoader::TemplateCache {
  struct Stamp {
    fs::file_time_type modified;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Parsed {
    std::shared_ptr<const DataTree> tree;  // null when the file does not parse
    std::vector<LoadError> parseErrors;
    Stamp stamp;
  };
  // Where a name led, checked inside the folder, while the file there keeps its stamp.
  struct Found {
    std::string resolvedPath;
    Stamp stamp;
  };
  std::unordered_map<std::string, Parsed> byResolvedPath;
  std::unordered_map<std::string, Found> byName;

  // Through links, so a file replaced behind a link counts as changed.
  static Stamp stampOf(const fs::path& file) {
    // The error code is ignored on purpose of comparison: for a file that cannot be examined both
    // calls return fixed values, the earliest time and the largest size, so the stamp still
    // compares in a defined way.
    std::error_code ec;
    return {fs::last_write_time(file, ec), fs::file_size(file, ec)};
  }

  // The reference points into the map and survives insertions for other paths, but a call for the
  // same path with a new stamp overwrites the entry, so whoever goes on using the tree holds its
  // shared_ptr. A failed parse is kept with its errors too, and the file is not read again until
  // its stamp changes.
  const Parsed& parsed(const std::string& resolvedPath, const Stamp& stamp) {
    auto [it, fresh] = byResolvedPath.try_emplace(resolvedPath);
    if (fresh || !(it->second.stamp == stamp)) {
      it->second = Parsed{};
      it->second.tree = LevelLoader::parseFile(resolvedPath, it->second.parseErrors);
      it->second.stamp = stamp;
    }
    return it->second;
  }
};

namespace {

const char* jsonKind(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
    // Whole and fractional numbers are named apart, so 1.5 given for a layer is reported as "got
    // number" where an int was expected.
    case json::value_t::number_unsigned: return "integer";
    case json::value_t::number_float: return "number";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    default: return "value";
  }
}

// Where paths written in a file are resolved: a level's top objects, or one template copy.
struct Scope {
  // The two lists run in parallel: rootNames[i] is the name by which paths reach roots[i].
  std::vector<SceneObject*> roots;
  std::vector<std::string> rootNames;  // as written in the file (a template copy may be renamed)
};

// Holds copies of its strings, because a pending entry outlives the local names it was made from.
// The object may be null while none exists yet.
struct Where {
  std::string file;
  SceneObject* object;
  std::string field;
};

// The address points straight into a component's field, so that storage must not move between
// reading and resolveRefs. This is why lists get their full size before an element is read. The
// scope is null for a reference inside a template until bindScope fills it in.
struct PendingRef {
  Where where;
  std::shared_ptr<Scope> scope;
  std::string path;
  void* address;
  const FieldType* type;
};

struct PendingHookCall {
  Where where;
  std::shared_ptr<Scope> scope;
  std::string targetPath;
  std::string argPath;  // Object/Component arguments
  // Points into the hook's list of calls, which readHook sizes before it reads the first one.
  HookCall* call;
};

// A JSON value as a core Value: integers keep their sign and width, arrays become lists.
// Objects have no Value form (records are read field by field) and read as nothing.
Value valueFromJson(const json& v) {
  switch (v.type()) {
    case json::value_t::boolean: return v.get<bool>();
    case json::value_t::number_integer: return v.get<std::int64_t>();
    // The parser stores an integer without a minus sign as unsigned, so 5 arrives here and -5 in
    // the case above. Whether it fits the field is decided by the later conversion.
    case json::value_t::number_unsigned: return v.get<std::uint64_t>();
    case json::value_t::number_float: return v.get<double>();
    case json::value_t::string: return v.get<std::string>();
    case json::value_t::array: {
      ValueList list;
      list.reserve(v.size());
      for (const json& item : v) list.push_back(valueFromJson(item));
      return list;
    }
    // A JSON null ends up here as well as an object.
    default: return {};
  }
}

constexpr int kLastLayer = 31;

// A value as a message quotes it: scalars as written (shortened), arrays and objects by kind,
// so no large or deep value is ever dumped.
std::string quoted(const json& v) {
  if (v.is_array()) return "an array";
  if (v.is_object()) return "an object";
  // The replace handler substitutes bytes that are not valid UTF-8; the default one would throw
  // while a mistake is being reported.
  return shortened(v.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The reason a value was refused, in the file's terms where the registry says what it expected:
// the JSON kind when the kind was wrong, the value as written when the value was.
std::string refusalText(const ValueError& e, const json& v) {
  // With no expectation to quote, the registry's own message has to do.
  if (e.expected.empty()) return e.message;
  const bool wrongKind = e.reason == ValueError::Reason::WrongKind;
  return "expected " + e.expected + ", got " + (wrongKind ? std::string(jsonKind(v)) : quoted(v));
}

}  // namespace

// The state of one build call, used in this order: measure, build, resolveRefs, succeeded. Several
// maps are keyed by pointer; that works because templates holds the measured trees and the pending
// entries hold the scopes for as long as the Build exists.
struct LevelLoader::Build {
  // A template named in this build: looked up, checked and reported once, whatever the copies.
  struct TemplateUse {
    std::string name;
    std::string file;  // as written: data/templates/NAME.json
    std::string resolvedPath;
    std::shared_ptr<const DataTree> tree;  // null when missing, refused or broken (reported)
  };

  LevelLoader& loader;
  std::vector<LoadError>& errors;
  SceneObject* outerParent;        // where the build puts its outermost objects
  std::vector<SceneObject*> built;  // those outermost objects, discarded together on failure
  std::vector<PendingRef> refs;
  std::vector<PendingHookCall> hookCalls;
  // Inserting into this map does not move its elements, so templateStack and references from
  // lookupTemplate may point at them while more templates are found.
  std::unordered_map<std::string, TemplateUse> templates;
  std::vector<const TemplateUse*> templateStack;  // templates being measured, outermost first
  std::unordered_map<const DataTree*, Extent> measured;
  std::unordered_map<const Scope*, NameIndex> topNameIndexes;
  std::unordered_map<const SceneObject*, NameIndex> childNameIndexes;

  void fail(const Where& w, const std::string& message) {
    errors.push_back({w.file, w.object ? w.object->path() : std::string{}, w.field, message});
  }

  // ---- values ----

  void readValue(const FieldType& t, const json& v, void* address, const Where& w, const std::shared_ptr<Scope>& scope) {
    // A mistake in any case is recorded and reading goes on with the next value, so one run lists
    // as many mistakes as it can reach.
    switch (t.kind) {
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        // A null leaves the field with the value it has and queues nothing.
        if (v.is_null()) return;
        if (!v.is_string()) return fail(w, "expected a path or null, got " + std::string(jsonKind(v)));
        // Only queued here, since the target may not be built yet. The queue is worked through in
        // order, so when an override writes a field the template also wrote, the override's path
        // is resolved later and its value stays.
        refs.push_back({w, scope, v.get<std::string>(), address, &t});
        return;
      case FieldKind::Array:
      case FieldKind::List: return readSequence(t, v, address, w, scope);
      case FieldKind::Record: return readRecord(t, v, address, w, scope);
      case FieldKind::Asset:
        if (v.is_null()) return;
        if (!v.is_string()) return fail(w, "expected a resource path or null, got " + std::string(jsonKind(v)));
        // The path is tested before loadAsset gets to see it; after that an empty answer means the
        // asset was loaded, and other text is the mistake.
        if (!Resources::isSafePath(v.get<std::string>()))
          return fail(w, "resource path \"" + v.get<std::string>() + "\" leads outside the resource folder");
        if (std::string problem = t.loadAsset(address, v.get<std::string>()); !problem.empty()) fail(w, problem);
        return;
      case FieldKind::Hook: return readHook(v, *static_cast<EventHook*>(address), w, scope);
      default: {
        // Every plain kind and enumerations: the registry's own checked conversion.
        ValueError e = t.set(address, valueFromJson(v));
        if (!e.ok()) fail(w, refusalText(e, v));
      }
    }
  }

  // A list or hook set again (a template copy's value overridden) is rebuilt: references and
  // calls still waiting inside its old elements would be written to freed memory.
  void forgetPendingInside(const Where& w) {
    // The bracket belongs to the prefix: "Door.targets[" matches "Door.targets[0]" and
    // "Door.targets[1].key" but not "Door.targets2[0]".
    const std::string inside = w.field + "[";
    auto within = [&](const Where& p) { return p.object == w.object && p.field.starts_with(inside); };
    std::erase_if(refs, [&](const PendingRef& r) { return within(r.where); });
    std::erase_if(hookCalls, [&](const PendingHookCall& h) { return within(h.where); });
  }

  // Element by element, so that references and records inside are read and each mistake names its index.
  void readSequence(const FieldType& t, const json& v, void* address, const Where& w, const std::shared_ptr<Scope>& scope) {
    const bool isArray = t.kind == FieldKind::Array;
    if (!v.is_array()) return fail(w, std::string("expected ") + (isArray ? "an array" : "a list") + ", got " + jsonKind(v));
    if (isArray && v.size() != t.length)
      return fail(w, "expected an array of " + std::to_string(t.length) + " values, got " + std::to_string(v.size()));
    // Only a list changes its storage. Entries waiting for the old elements go first, then the
    // list gets its final size, and only then are elements read, so the addresses queued for them
    // stay valid. A fixed array keeps its elements in place and needs none of this.
    if (!isArray) {
      forgetPendingInside(w);
      t.resize(address, v.size());
    }
    for (std::size_t i = 0; i < v.size(); ++i)
      readValue(*t.element, v[i], t.at(address, i), {w.file, w.object, w.field + "[" + std::to_string(i) + "]"}, scope);
  }

  void readRecord(const FieldType& t, const json& v, void* address, const Where& w, const std::shared_ptr<Scope>& scope) {
    const TypeInfo* info = TypeRegistry::instance().find(t.recordType);
    if (!info) return fail(w, "record type is not registered");
    if (!v.is_object()) return fail(w, "expected " + info->name + " (an object), got " + std::string(jsonKind(v)));
    // Fields not mentioned keep the value they have, so an override can set a single field of a
    // record. Names grow with each level: the key "colour" in the field "Lamp.light" is reported
    // as "Lamp.light.colour".
    for (auto& [key, value] : v.items()) {
      const FieldInfo* f = info->field(key);
      Where fw{w.file, w.object, w.field + "." + key};
      if (!f) {
        fail(fw, "unknown field of " + info->name);
        continue;
      }
      readValue(*f->type, value, f->address(address), fw, scope);
    }
  }

  void readHook(const json& v, EventHook& hook, const Where& w, const std::shared_ptr<Scope>& scope) {
    if (!v.is_array()) return fail(w, "expected a list of calls, got " + std::string(jsonKind(v)));
    // The same order as for lists: drop what waits in the old calls, resize, then read, because
    // each pending call keeps a pointer to its element.
    forgetPendingInside(w);
    hook.calls.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      Where cw{w.file, w.object, w.field + "[" + std::to_string(i) + "]"};
      readHookCall(v[i], hook.calls[i], cw, scope);
    }
  }

  // The tests build on each other, so the first missing or unknown part ends the reading, while an
  // unknown key or a bad argument is reported without stopping. A call that passes is queued even
  // when its argument was refused, so a mistake in its target is found in the same run.
  void readHookCall(const json& c, HookCall& call, const Where& w, const std::shared_ptr<Scope>& scope) {
    static const std::set<std::string> keys = {"target", "component", "call", "arg", "dynamic"};
    if (!c.is_object()) return fail(w, "expected a call {target, component, call, arg}");
    for (auto& [key, _] : c.items())
      if (!keys.count(key)) fail(w, "unknown key \"" + key + "\" in a hook call");
    if (!c.contains("target") || !c["target"].is_string()) return fail(w, "a hook call needs a target path");
    if (!c.contains("component") || !c["component"].is_string()) return fail(w, "a hook call needs a component type");
    if (!c.contains("call") || !c["call"].is_string()) return fail(w, "a hook call needs an operation name");
    const TypeInfo* type = TypeRegistry::instance().find(c["component"].get<std::string>());
    if (!type || !type->isComponent) return fail(w, "unknown component type \"" + c["component"].get<std::string>() + "\"");
    const OperationInfo* op = type->operation(c["call"].get<std::string>());
    if (!op) return fail(w, type->name + " has no operation \"" + c["call"].get<std::string>() + "\"");
    call.componentType = type;
    call.operation = op;
    // This has to come before value(), which throws when the member is there with a type that does
    // not convert to bool.
    if (c.contains("dynamic") && !c["dynamic"].is_boolean()) return fail(w, "\"dynamic\" is true or false");
    call.dynamic = c.value("dynamic", false);
    PendingHookCall pending{w, scope, c["target"].get<std::string>(), "", &call};
    bool hasArg = c.contains("arg");
    if (call.dynamic || !op->arg) {
      // An argument in the file is refused in both cases: a dynamic call is given its value by the
      // hook, and an operation without a parameter has nowhere to put one.
      if (hasArg) fail(w, op->name + (call.dynamic ? " takes the hook's own value; remove \"arg\"" : " takes no argument"));
    } else if (!hasArg) {
      fail(w, op->name + " needs an argument (" + argKindName(op->arg) + ")");
    } else {
      readHookArg(*op, c["arg"], call, pending, w);
    }
    hookCalls.push_back(std::move(pending));
  }

  // Reference arguments are only noted as a path in pending.argPath for resolveHookCall to look
  // up; any other argument is final once the parameter's check has accepted it.
  void readHookArg(const OperationInfo& op, const json& a, HookCall& call, PendingHookCall& pending, const Where& w) {
    const FieldType& parameter = *op.arg;
    const std::string takes = op.name + " takes " + argKindName(op.arg);
    if (parameter.kind == FieldKind::ObjectRef || parameter.kind == FieldKind::ComponentRef) {
      if (a.is_null()) {
        // A null reference becomes an empty Ref of the right sort, so the argument still has the
        // type the operation takes. The path stays empty, which tells resolveHookCall to leave the
        // argument alone.
        call.argument = parameter.kind == FieldKind::ObjectRef ? HookArg{Ref<SceneObject>{}} : HookArg{Ref<Component>{}};
        return;
      }
      if (!a.is_string()) return fail(w, takes + ", got " + jsonKind(a));
      pending.argPath = a.get<std::string>();
      return;
    }
    Value value = valueFromJson(a);
    ValueError e = parameter.check(value);
    // The two failures are worded apart: a wrong kind is answered with the kind that was found, a
    // value the parameter refuses with the registry's reason.
    if (e.reason == ValueError::Reason::WrongKind) return fail(w, takes + ", got " + jsonKind(a));
    if (!e.ok()) return fail(w, takes + ": " + e.message);
    call.argument = std::move(value);
  }

  // ---- objects ----

  void readComponentFields(Component& component, const TypeInfo& type, const json& entry, const Where& w,
                           const std::shared_ptr<Scope>& scope) {
    // The key "type" has been dealt with by componentType. The key "enabled" is handled before the
    // registered fields are searched, so it works for a component of whatever type.
    for (auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      Where fw{w.file, w.object, type.name + "." + key};
      if (key == "enabled") {
        if (!value.is_boolean()) fail(fw, "expected bool, got " + std::string(jsonKind(value)));
        else component.setEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = type.field(key);
      if (!f) {
        fail(fw, "unknown field of " + type.name);
        continue;
      }
      readValue(*f->type, value, f->address(type.self(component)), fw, scope);
    }
  }

  // Returns null after reporting the entry. A type it does return is a component with a
  // createComponent function, which readComponents relies on when it calls that function.
  const TypeInfo* componentType(const json& entry, const Where& w) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      fail(w, "a component needs a \"type\"");
      return nullptr;
    }
    const std::string name = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().find(name);
    if (!type || !type->isComponent) {
      fail(w, "unknown component type \"" + name + "\"");
      return nullptr;
    }
    if (!type->createComponent) {
      fail(w, "component type \"" + name + "\" cannot be created from data");
      return nullptr;
    }
    return type;
  }

  // Adds the listed components; with `merge`, an entry whose type the object already has sets its fields.
  void readComponents(SceneObject& object, const json& list, const Where& w, const std::shared_ptr<Scope>& scope, bool merge) {
    if (!list.is_array()) return fail({w.file, &object, "components"}, "expected a list of components");
    for (const json& entry : list) {
      const TypeInfo* type = componentType(entry, {w.file, &object, "components"});
      if (!type) continue;
      Component* target = nullptr;
      // The match is on the exact type, so an entry for a base type does not reach a derived
      // component, and the first of several equal ones is taken. Without merge each valid entry
      // adds a component, even when its type is there already.
      if (merge)
        for (auto& c : object.components())
          if (typeid(*c) == type->type) {
            target = c.get();
            break;
          }
      if (!target) target = &object.addComponent(type->createComponent());
      readComponentFields(*target, *type, entry, {w.file, &object, ""}, scope);
    }
  }

  // A plain value through the registry's checked conversion (a position beyond the float range is refused).
  template <class T>
  bool readPlain(const json& v, T& out, const Where& w) {
    // Callers use the result only when this returns true.
    ValueError e = valueFromJson(v).convertTo(out);
    if (!e.ok()) fail(w, refusalText(e, v));
    return e.ok();
  }

  // Keys left out leave the transform alone, which keeps a template's own values in its copy. The
  // scale may also be one number for all axes: 2 becomes (2, 2, 2).
  void readTransform(SceneObject& object, const json& o, const Where& w) {
    Vec3 position, scale;
    Quat rotation;
    if (o.contains("position") && readPlain(o["position"], position, {w.file, &object, "position"}))
      object.transform().setLocalPosition(position);
    if (o.contains("rotation") && readPlain(o["rotation"], rotation, {w.file, &object, "rotation"}))
      object.transform().setLocalRotation(rotation);
    if (o.contains("scale")) {
      const json& s = o["scale"];
      float uniform = 1;
      if (!s.is_number() && !s.is_array()) fail({w.file, &object, "scale"}, "expected a number or [x, y, z]");
      else if (s.is_number() && readPlain(s, uniform, {w.file, &object, "scale"})) object.transform().setLocalScale(Vec3::one() * uniform);
      else if (s.is_array() && readPlain(s, scale, {w.file, &object, "scale"})) object.transform().setLocalScale(scale);
    }
  }

  void readHeader(SceneObject& object, const json& o, const std::string& file) {
    auto field = [&](const char* key, json::value_t kind, const char* expected) -> const json* {
      if (!o.contains(key)) return nullptr;
      const json& v = o[key];
      // Non-negative integers are stored as unsigned, so comparing the type with number_integer
      // alone would refuse 5; is_number_integer accepts both forms. A number written as 3.0 is a
      // float and is refused.
      bool ok = kind == json::value_t::number_integer ? v.is_number_integer() : v.type() == kind;
      if (!ok) {
        fail({file, &object, key}, std::string("expected ") + expected + ", got " + jsonKind(v));
        return nullptr;
      }
      return &v;
    };
    if (auto* v = field("tag", json::value_t::string, "string")) object.tag = v->get<std::string>();
    if (auto* v = field("layer", json::value_t::number_integer, "an int from 0 to 31")) {
      // The conversion gives nothing for a number that does not fit an int, so a huge value fails
      // here and does not wrap into the range. Of those that fit, 31 is the last one accepted, and
      // 32 and -1 are refused.
      std::optional<int> layer = valueFromJson(*v).to<int>();
      if (!layer || *layer < 0 || *layer > kLastLayer)
        fail({file, &object, "layer"}, "expected an int from 0 to 31, got " + v->dump());
      else object.layer = *layer;
    }
    if (auto* v = field("active", json::value_t::boolean, "bool")) object.setActive(v->get<bool>());
    // A false is accepted and does nothing, so it does not undo the true of a template.
    if (auto* v = field("persistent", json::value_t::boolean, "bool"); v && v->get<bool>()) object.keepAcrossLevels();
    readTransform(object, o, {file, &object, ""});
  }

  // Builds one entry with everything below it. It returns null only when no object could be made;
  // later mistakes leave a partly filled object, which the top-level caller drops through
  // succeeded. The scope is null inside a template, and the last argument gives the place for
  // messages while there is no object to take a path from.
  SceneObject* buildObject(const json& o, SceneObject* parent, const std::string& file, const std::shared_ptr<Scope>& scope,
                           const std::string& where) {
    static const std::set<std::string> keys = {"name", "tag", "layer", "active", "persistent", "position", "rotation",
                                               "scale", "components", "children", "template", "overrides"};
    if (!o.is_object()) {
      errors.push_back({file, where, "", "expected an object"});
      return nullptr;
    }
    SceneObject* object = nullptr;
    if (o.contains("template")) {
      if (!o["template"].is_string()) {
        errors.push_back({file, where, "template", "expected a template name"});
        return nullptr;
      }
      // With no object to name yet, the place travels in the field of the Where, and
      // instantiateTemplate takes it from there.
      object = instantiateTemplate(o["template"].get<std::string>(), parent, {file, nullptr, where});
      if (!object) return nullptr;
      if (o.contains("name")) {
        // By now the template's own references are bound to a scope that holds the name written in
        // its file, so renaming the copy does not break them.
        if (o["name"].is_string()) object->name = o["name"].get<std::string>();
        else fail({file, object, "name"}, "expected string");
      }
    } else {
      if (!o.contains("name") || !o["name"].is_string()) {
        errors.push_back({file, where, "name", "an object needs a name"});
        return nullptr;
      }
      object = &loader.m_scene.createObject(o["name"].get<std::string>(), parent, false);
      // Only outermost objects are listed, since the others hang below them. The root of a copy is
      // listed by the nested call that created it, so the branch above must not add it again.
      if (parent == outerParent) built.push_back(object);
    }
    // This comes after the renaming, so a copy of "Door" named "Gate" is found as "Gate" by the
    // level's paths. A template root has no scope at this point and is entered by
    // buildTemplateRoot.
    if (scope && !parent) {
      scope->roots.push_back(object);
      scope->rootNames.push_back(object->name);
    }
    for (auto& [key, _] : o.items())
      if (!keys.count(key)) fail({file, object, key}, "unknown key");
    // For a copy, what the entry says is laid over what the template set: header values replace
    // the template's, and a component of a type it already has is changed, not added.
    readHeader(*object, o, file);
    if (o.contains("components")) readComponents(*object, o["components"], {file, object, ""}, scope, o.contains("template"));
    if (o.contains("children")) {
      if (!o["children"].is_array()) fail({file, object, "children"}, "expected a list of objects");
      else
        for (std::size_t i = 0; i < o["children"].size(); ++i)
          buildObject(o["children"][i], object, file, scope, object->path() + "/children[" + std::to_string(i) + "]");
    }
    // Comes last so that its paths can reach the children listed here as well as those the
    // template brought.
    if (o.contains("overrides")) readOverrides(*object, o["overrides"], file, scope);
    return object;
  }

  // "overrides": {"Child/Path": [components...]}, paths from the template copy's root ("" is the root).
  void readOverrides(SceneObject& root, const json& overrides, const std::string& file, const std::shared_ptr<Scope>& scope) {
    if (!overrides.is_object()) return fail({file, &root, "overrides"}, "expected {\"Child/Path\": [components]}");
    for (auto& [path, components] : overrides.items()) {
      // A missing child is reported and the remaining paths are still read.
      Transform* t = path.empty() ? &root.transform() : root.transform().find(path);
      if (!t) {
        fail({file, &root, "overrides"}, "no child \"" + path + "\"");
        continue;
      }
      // The scope is that of the file holding the override, so a path written here is looked up
      // among that file's objects and not inside the copy being changed.
      readComponents(t->object(), components, {file, &t->object(), ""}, scope, true);
    }
  }

  // ---- templates ----

  // The template NAME, found, checked and parsed once per build (and once per file change across
  // builds); what is wrong with it is reported at the first place that names it.
  const TemplateUse& lookupTemplate(const std::string& name, const std::string& file,
                                    const std::function<std::string()>& place) {
    // The entry exists before the tests run, so a refused name stays in the map with a null tree.
    // Later copies find it there and are left out without the same error again.
    auto [it, fresh] = templates.try_emplace(name);
    TemplateUse& use = it->second;
    if (!fresh) return use;
    use.name = name;
    auto refuse = [&](const std::string& message) -> const TemplateUse& {
      errors.push_back({file, place(), "template", message});
      return use;
    };
    const std::string quotedName = "\"" + shortened(name) + "\"";
    // The name is tested before it is joined to the folder and used on the file system.
    if (!Resources::isSafePath(name)) return refuse("template name " + quotedName + " leads outside data/templates");
    const fs::path folder = loader.m_dataRoot / "templates";
    const fs::path written = folder / (name + ".json");
    use.file = written.string();
    TemplateCache& cache = *loader.m_templates;
    // The stamp is taken before the file is read. If the file changes in between, the cache holds
    // the older stamp, and the next build sees the difference and parses again.
    const TemplateCache::Stamp stamp = TemplateCache::stampOf(written);
    auto found = cache.byName.find(name);
    if (found == cache.byName.end() || !(found->second.stamp == stamp)) {
      std::error_code ec;
      const fs::path resolved = fs::weakly_canonical(written, ec);
      // weakly_canonical also succeeds for a path that does not exist, so it is the file test that
      // finds a missing template. A refusal is not entered in byName, so the next build looks
      // again.
      if (ec || !fs::is_regular_file(resolved, ec)) return refuse("no template " + quotedName + " (" + use.file + ")");
      if (!insideFolder(resolved, folder))
        return refuse("template " + quotedName + " is a link leading outside data/templates");
      found = cache.byName.insert_or_assign(name, TemplateCache::Found{resolved.string(), stamp}).first;
    }
    use.resolvedPath = found->second.resolvedPath;
    const TemplateCache::Parsed& parsed = cache.parsed(use.resolvedPath, stamp);
    if (!parsed.tree) {
      reportParseErrors(parsed, use.file);
      return refuse("template " + quotedName + " is broken");
    }
    use.tree = parsed.tree;
    return use;
  }

  // A broken file's mistakes, named by the path it was asked for.
  void reportParseErrors(const TemplateCache::Parsed& parsed, const std::string& file) {
    // Each error is copied, because the cached ones name the resolved path and must serve later
    // builds unchanged.
    for (LoadError e : parsed.parseErrors) {
      e.file = file;
      errors.push_back(std::move(e));
    }
  }

  // Measuring runs before building: a level or copy over a bound is refused before any object
  // is made. Each template is measured once per build however many copies there are. Missing
  // or broken templates measure as nothing; building reports them.

  void reportAt(const std::string& file, const Place& place, const char* field, const std::string& message) {
    errors.push_back({file, place.text(), field, message});
  }

  // Joins the names from a position in the stack to the new one: with Camp and Tent on the stack
  // and Camp named again, the text is "Camp > Tent > Camp". Starting at the repeated template
  // leaves out those that merely lead to the loop.
  std::string templateChain(std::vector<const TemplateUse*>::const_iterator from, const std::string& last) const {
    std::string chain;
    for (auto it = from; it != templateStack.end(); ++it) chain += shortened((*it)->name) + " > ";
    return chain + shortened(last);
  }

  // Null means a bound or a loop was reported and measuring must stop. An empty Extent means there
  // is nothing to build, and its cause has been reported by lookupTemplate.
  std::optional<Extent> measureTemplate(const std::string& name, const std::string& file, const Place& place) {
    const TemplateUse& use = lookupTemplate(name, file, [&] { return place.text(); });
    if (!use.tree) return Extent{};
    // Resolved paths are compared instead of names, so a loop through two names that lead to the
    // same file is caught too. Without this test the recursion would go on until the depth bound
    // stopped it with a less exact message.
    auto earlier = std::find_if(templateStack.begin(), templateStack.end(),
                                [&](const TemplateUse* t) { return t->resolvedPath == use.resolvedPath; });
    if (earlier != templateStack.end()) {
      reportAt(file, place, "template", "template \"" + shortened(name) + "\" includes itself: " + templateChain(earlier, name));
      return std::nullopt;
    }
    auto known = measured.find(use.tree.get());
    // A template already measured is not walked again, so its stored nesting is added to the
    // stack: two templates open and a known depth of 3 make 5. One not yet measured counts as 1,
    // and those inside it are tested when the walk gets to them.
    const int depth = static_cast<int>(templateStack.size()) + (known == measured.end() ? 1 : known->second.templateDepth);
    if (depth > kMaxTemplateDepth) {
      reportAt(file, place, "template",
               "templates nested deeper than " + std::to_string(kMaxTemplateDepth) + ": " +
                   templateChain(templateStack.begin(), name) + (known == measured.end() ? "" : " > ..."));
      return std::nullopt;
    }
    if (known != measured.end()) return known->second;
    templateStack.push_back(&use);
    // Its root is taken to stand at level 1 wherever the copy is, which makes the result usable
    // for every copy; measureObject shifts it to the real level.
    std::optional<Extent> extent = measureObject(use.tree->value, use.file, Place{nullptr, &use.tree->value}, 1);
    templateStack.pop_back();
    if (!extent) return std::nullopt;
    // Counts the template itself: one with no templates inside ends up with 1, and one holding a
    // copy of that with 2.
    extent->templateDepth += 1;
    measured[use.tree.get()] = *extent;
    return extent;
  }

  // An entry that buildObject would refuse for its shape counts as nothing and is left for it to
  // report. Null is passed up unchanged from wherever a bound was broken.
  std::optional<Extent> measureObject(const json& o, const std::string& file, const Place& place, int depth) {
    if (!o.is_object()) return Extent{};
    Extent extent{1, depth, 0};
    if (auto t = o.find("template"); t != o.end()) {
      if (!t->is_string()) return Extent{};
      std::optional<Extent> copy = measureTemplate(t->get<std::string>(), file, place);
      if (!copy) return std::nullopt;
      if (copy->objects == 0) return Extent{};  // nothing is built where a template is missing
      // The copy's root takes the place of this entry, so one level is shared: a template 3 levels
      // deep at depth 4 covers levels 4, 5 and 6, and 4 - 1 + 3 = 6.
      extent = {copy->objects, depth - 1 + copy->depth, copy->templateDepth};
      if (extent.depth > kMaxObjectDepth) {
        reportAt(file, place, "template",
                 "a copy of \"" + shortened(t->get<std::string>()) + "\" here nests objects deeper than " +
                     std::to_string(kMaxObjectDepth) + " levels");
        return std::nullopt;
      }
    }
    // Children written beside a template are added to those the copy brings, one level below this
    // entry.
    if (auto c = o.find("children"); c != o.end() && c->is_array())
      if (!measureList(*c, "children", &place, file, depth + 1, extent)) return std::nullopt;
    return extent;
  }

  // Adds what a list of object entries would build to `total`; false once a bound is passed.
  bool measureList(const json& list, const char* listName, const Place* parent, const std::string& file, int depth,
                   Extent& total) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Place place{parent, &list[i], listName, i};
      // Tested per entry, so an empty list just past the deepest level is still accepted.
      if (depth > kMaxObjectDepth) {
        reportAt(file, place, "", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return false;
      }
      std::optional<Extent> entry = measureObject(list[i], file, place, depth);
      if (!entry) return false;
      // One above the bound is enough to show that it was passed, so the sum is held there. Copies
      // add their stored count without a new walk: 20 copies of 50 objects add 1000.
      total.objects = std::min(total.objects + entry->objects, kMaxObjects + 1);
      total.depth = std::max(total.depth, entry->depth);
      total.templateDepth = std::max(total.templateDepth, entry->templateDepth);
      if (total.objects > kMaxObjects) {
        reportAt(file, place, "", "more than " + std::to_string(kMaxObjects) + " objects to build (counted up to here)");
        return false;
      }
    }
    return true;
  }

  SceneObject* instantiateTemplate(const std::string& name, SceneObject* parent, const Where& w) {
    // The build gets the very entry that measuring looked up, so what was measured is what is
    // built, even if the file changes meanwhile.
    const TemplateUse& use = lookupTemplate(name, w.file, [&] { return w.object ? w.object->path() : w.field; });
    return use.tree ? buildTemplateRoot(use.tree->value, use.file, parent) : nullptr;
  }

  SceneObject* buildTemplateRoot(const json& object, const std::string& file, SceneObject* parent) {
    // The list sizes mark where this copy's entries begin. Lists set again while it is built drop
    // only entries of its own objects, which lie behind the marks, so the marks stay right.
    const std::size_t firstRef = refs.size();
    const std::size_t firstHookCall = hookCalls.size();
    // The null scope makes the references read in this call wait unbound. They get a scope below,
    // once the root they are resolved from exists.
    SceneObject* root = buildObject(object, parent, file, nullptr, "");
    if (root) {
      auto scope = std::make_shared<Scope>();
      scope->roots.push_back(root);
      const bool named = object.contains("name") && object["name"].is_string();
      // The caller has not renamed the copy yet. Keeping the name here lets paths inside the
      // template go on starting with it, whatever the copy is called later.
      scope->rootNames.push_back(named ? object["name"].get<std::string>() : root->name);
      bindScope(firstRef, firstHookCall, scope);
    }
    return root;
  }

  // References written inside a template copy resolve against that copy; copies nested in it
  // bound theirs already, and those written before it belong to others.
  void bindScope(std::size_t firstRef, std::size_t firstHookCall, const std::shared_ptr<Scope>& scope) {
    for (std::size_t i = firstRef; i < refs.size(); ++i)
      if (!refs[i].scope) refs[i].scope = scope;
    for (std::size_t i = firstHookCall; i < hookCalls.size(); ++i)
      if (!hookCalls[i].scope) hookCalls[i].scope = scope;
  }

  // Whether the build went without a mistake; what it built is discarded otherwise.
  bool succeeded(std::size_t firstError) {
    // Compared with the count at the start, so errors the caller already had in the list do not
    // fail this build.
    if (errors.size() == firstError) return true;
    loader.m_scene.discard(built);
    return false;
  }

  // ---- references ----

  // Name indexes are made on first use, after building, when no name changes any more.
  const NameIndex& topNames(const Scope& scope) {
    // Keyed by scope, so each copy of a template has an index of its own and equal root names in
    // two copies do not clash.
    auto [it, fresh] = topNameIndexes.try_emplace(&scope);
    if (fresh)
      for (std::size_t r = 0; r < scope.roots.size(); ++r) addName(it->second, scope.rootNames[r], scope.roots[r]);
    return it->second;
  }

  const NameIndex& childNamesOf(const SceneObject& object) {
    // Below the top the objects' present names count, so a nested copy that was renamed is found
    // by its new name.
    auto [it, fresh] = childNameIndexes.try_emplace(&object);
    if (fresh)
      for (Transform* c : object.transform().children()) addName(it->second, c->object().name, &c->object());
    return it->second;
  }

  // The first part picks the starting object: "." or ".." start from the object holding the
  // reference, and any other name is looked up among the scope's top objects. "../Lamp" is thus a
  // sibling of the holder, while "Lamp" is a top object. A failure returns null with the reason in
  // problem.
  SceneObject* resolvePath(const std::string& path, SceneObject* holder, const Scope& scope, std::string& problem) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      std::size_t slash = path.find('/', start);
      // Splits at each slash and keeps empty parts, so there is always at least one: an empty path
      // gives one empty part, which is then looked up as a top object's name.
      parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    SceneObject* current = nullptr;
    std::size_t i = 0;
    if (parts[0] == "." || parts[0] == "..") {
      // The index stays at 0, so the loop below deals with the leading "." or ".." like any other.
      current = holder;
    } else {
      const NameIndex& names = topNames(scope);
      auto found = names.find(parts[0]);
      // The comma operator sets the reason and then returns the null after it; the returns below
      // work the same way.
      if (found == names.end()) return problem = "no object \"" + parts[0] + "\"", nullptr;
      if (!found->second) return problem = "duplicate name \"" + parts[0] + "\" makes the path ambiguous", nullptr;
      current = found->second;
      i = 1;
    }
    for (; i < parts.size(); ++i) {
      const std::string& part = parts[i];
      // Empty parts are skipped here, so "Door//Lock" and "Door/Lock/" lead to the same object as
      // "Door/Lock".
      if (part == "." || part.empty()) continue;
      if (part == "..") {
        // This follows the real parents and not the scope, so it can lead from a template copy to
        // the object the copy was put under.
        current = current ? current->parentObject() : nullptr;
        if (!current) return problem = "\"..\" goes above the top", nullptr;
        continue;
      }
      const NameIndex& names = childNamesOf(*current);
      auto found = names.find(part);
      if (found == names.end()) return problem = "no object \"" + part + "\" under \"" + current->path() + "\"", nullptr;
      if (!found->second) return problem = "duplicate name \"" + part + "\" under \"" + current->path() + "\"", nullptr;
      current = found->second;
    }
    return current;
  }

  void resolveRefs() {
    // A path that fails does not stop the loop, so all dangling references of a build are listed
    // together.
    for (auto& r : refs) {
      std::string problem;
      SceneObject* target = r.scope ? resolvePath(r.path, r.where.object, *r.scope, problem) : nullptr;
      if (!target) {
        fail(r.where, "dangling reference \"" + r.path + "\": " + problem);
        continue;
      }
      Object* value = target;
      if (r.type->kind == FieldKind::ComponentRef) {
        // The file names only the object; which of its components is meant follows from the
        // field's type.
        value = r.type->findOn(*target);
        if (!value) {
          fail(r.where, "\"" + r.path + "\" has no " + registeredName(r.type->recordType));
          continue;
        }
      }
      if (!r.type->setRef(r.address, value)) fail(r.where, "\"" + r.path + "\" is not a " + describeFieldType(*r.type));
    }
    // Hook calls need only finished objects and not the references set above, so their place after
    // the loop affects just the order of messages.
    for (auto& h : hookCalls) resolveHookCall(h);
  }

  void resolveHookCall(PendingHookCall& h) {
    std::string problem;
    SceneObject* target = h.scope ? resolvePath(h.targetPath, h.where.object, *h.scope, problem) : nullptr;
    if (!target) return fail(h.where, "dangling hook target \"" + h.targetPath + "\": " + problem);
    h.call->target = target;
    // Besides the target, the component type named in the call has to be there. isInstance decides
    // this, unlike the exact type comparison used when components are merged.
    bool hasComponent = std::any_of(target->components().begin(), target->components().end(),
                                    [&](auto& c) { return h.call->componentType->isInstance(*c); });
    if (!hasComponent) return fail(h.where, "hook target \"" + h.targetPath + "\" has no " + h.call->componentType->name);
    // An empty path means readHookCall has already settled the argument, or there is none.
    if (h.argPath.empty()) return;
    // Resolved from the same holder and scope as the target. The scope cannot be null here, since
    // a call without one was turned away above.
    SceneObject* arg = resolvePath(h.argPath, h.where.object, *h.scope, problem);
    if (!arg) return fail(h.where, "dangling hook argument \"" + h.argPath + "\": " + problem);
    const FieldType& parameter = *h.call->operation->arg;
    if (parameter.kind == FieldKind::ObjectRef) {
      h.call->argument = Ref<SceneObject>(arg);
      return;
    }
    // The component is chosen by the operation's parameter type, as the path leads no further than
    // the object.
    if (Component* c = parameter.findOn(*arg)) {
      h.call->argument = Ref<Component>(c);
      return;
    }
    fail(h.where, "hook argument \"" + h.argPath + "\" has no component that " + h.call->operation->name + " takes");
  }
};

LevelLoader::LevelLoader(Scene& scene, fs::path dataRoot)
    : m_scene(scene), m_dataRoot(std::move(dataRoot)), m_templates(std::make_unique<TemplateCache>()) {}

// Defaulted here, where TemplateCache is a complete type and can be destroyed.
LevelLoader::~LevelLoader() = default;

// A value of an unexpected shape deep in a document must not escape as an exception.
template <class F>
static void guardedBuild(std::vector<LoadError>& errors, const std::string& file, F&& build) {
  // The exception becomes an ordinary error, so the succeeded call that follows sees it and
  // discards what was built up to then.
  try {
    build();
  } catch (const std::exception& e) {
    errors.push_back({file, "", "", e.what()});
  }
}

// The caller's roots are written only on success and keep their old content after a failure.
// Unknown keys at the top do not stop the work, so further mistakes are found, but they make the
// level fail in the end.
bool LevelLoader::buildLevel(const DataTree& tree, const std::string& file, std::vector<SceneObject*>& roots,
                             std::vector<LoadError>& errors) {
  const json& document = tree.value;
  std::size_t firstError = errors.size();
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    errors.push_back({file, "", "", "a level is an object with a list \"objects\""});
    return false;
  }
  for (auto& [key, _] : document.items())
    if (key != "objects" && key != "description") errors.push_back({file, "", key, "unknown key"});
  Build build{*this, errors, nullptr};
  const json& objects = document["objects"];
  Extent extent;
  // No object exists yet, so this can return without discarding anything.
  if (!build.measureList(objects, "objects", nullptr, file, 1, extent)) return false;
  auto scope = std::make_shared<Scope>();
  guardedBuild(errors, file, [&] {
    for (std::size_t i = 0; i < objects.size(); ++i)
      build.buildObject(objects[i], nullptr, file, scope, "objects[" + std::to_string(i) + "]");
    // Has to wait for the last object: a path in the first entry may name the last one, and the
    // name indexes are filled once and not updated afterwards.
    build.resolveRefs();
  });
  if (!build.succeeded(firstError)) return false;
  roots = scope->roots;
  return true;
}

SceneObject* LevelLoader::buildTemplate(const std::string& name, SceneObject* parent, std::vector<LoadError>& errors) {
  std::size_t firstError = errors.size();
  Build build{*this, errors, parent};
  // No file names this template, so its own name stands in the messages about looking it up. A
  // missing template gets through as empty, and the error lookupTemplate added makes succeeded
  // return false below.
  if (!build.measureTemplate(name, name, Place{})) return nullptr;
  SceneObject* root = nullptr;
  guardedBuild(errors, name, [&] {
    root = build.instantiateTemplate(name, parent, {name, nullptr, ""});
    build.resolveRefs();
  });
  return build.succeeded(firstError) ? root : nullptr;
}

SceneObject* LevelLoader::buildTemplateFile(const fs::path& file, SceneObject* parent, std::vector<LoadError>& errors) {
  std::size_t firstError = errors.size();
  Build build{*this, errors, parent};
  std::error_code ec;
  // Shares the parse cache with the named templates, so spawning the same file repeatedly reads it
  // again only after a change. The cache key is the resolved path, while messages use the path as
  // given.
  const TemplateCache::Parsed& parsed = m_templates->parsed(fs::weakly_canonical(file, ec).string(), TemplateCache::stampOf(file));
  if (!parsed.tree) {
    build.reportParseErrors(parsed, file.string());
    return nullptr;
  }
  std::shared_ptr<const DataTree> tree = parsed.tree;  // kept while building, whatever the cache does
  // This file is not on templateStack, so the nesting bound counts only the templates it names.
  if (!build.measureObject(tree->value, file.string(), Place{nullptr, &tree->value}, 1)) return nullptr;
  SceneObject* root = nullptr;
  guardedBuild(errors, file.string(), [&] {
    root = build.buildTemplateRoot(tree->value, file.string(), parent);
    build.resolveRefs();
  });
  return build.succeeded(firstError) ? root : nullptr;
}

// The last step of each spawn function: logs the errors and activates the root. A build with
// errors returns null, so an object that gets here was built without any.
static SceneObject* goLive(SceneObject* root, const std::vector<LoadError>& errors) {
  for (auto& e : errors) engine().log().error(e.text());
  if (root) engine().scene().activate(*root);
  return root;
}

SceneObject* spawnTemplate(const std::string& name, SceneObject* parent) {
  std::vector<LoadError> errors;
  // The error list is passed by reference, so goLive reads it after the build has filled it,
  // whichever argument is evaluated first.
  return goLive(engine().levels().loader().buildTemplate(name, parent, errors), errors);
}

SceneObject* spawnTemplate(const std::string& name, Vec3 position, Quat rotation, SceneObject* parent) {
  std::vector<LoadError> errors;
  SceneObject* root = engine().levels().loader().buildTemplate(name, parent, errors);
  // Placed before goLive, so the object is already in position when it is activated. This replaces
  // the position and rotation the template gives its root.
  if (root) root->transform().setPositionAndRotation(position, rotation);
  return goLive(root, errors);
}

// Finds the file through the resource folders instead of data/templates. A path that leads to no
// file is logged here, as there is no build to report it.
SceneObject* spawnResourceTemplate(const std::string& resourcePath, SceneObject* parent) {
  auto file = engine().resources().locate(resourcePath, {".json"});
  if (!file) {
    engine().log().error("Template resource \"" + shortened(resourcePath) + "\" not found");
    return nullptr;
  }
  std::vector<LoadError> errors;
  return goLive(engine().levels().loader().buildTemplateFile(*file, parent, errors), errors);
}

}  // namespace platform
