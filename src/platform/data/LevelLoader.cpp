#include "platform/data/LevelLoader.h"

#include <algorithm>
#include <limits>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

std::string LoadError::text() const {
  std::string out = file;
  if (!object.empty()) out += ": object \"" + object + "\"";
  if (!field.empty()) out += ", field \"" + field + "\"";
  return out + ": " + message;
}

std::optional<json> LevelLoader::parseFile(const fs::path& file, std::vector<LoadError>& errors) {
  auto text = readFile(file);
  if (!text) {
    errors.push_back({file.string(), "", "", "cannot be read"});
    return std::nullopt;
  }
  try {
    return json::parse(*text);
  } catch (const json::parse_error& e) {
    // nlohmann reports a byte offset; turn it into a line and column.
    std::size_t offset = std::min<std::size_t>(e.byte, text->size());
    std::size_t line = 1 + static_cast<std::size_t>(std::count(text->begin(), text->begin() + offset, '\n'));
    std::size_t lineStart = text->rfind('\n', offset == 0 ? 0 : offset - 1);
    std::size_t column = lineStart == std::string::npos ? offset : offset - lineStart - 1;
    errors.push_back({file.string(), "", "", "syntax error at line " + std::to_string(line) + ", column " +
                                                 std::to_string(column) + ": " + e.what()});
    return std::nullopt;
  }
}

namespace {

const char* jsonKind(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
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
  std::vector<SceneObject*> roots;
  std::vector<std::string> rootNames;  // as written in the file (a template copy may be renamed)
};

struct Where {
  std::string file;
  SceneObject* object;
  std::string field;
};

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
  HookCall* call;
};

bool readNumbers(const json& v, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

bool readHexColor(const std::string& s, Color& c) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    try {
      channels[i] = static_cast<unsigned>(std::stoul(s.substr(1 + i * 2, 2), nullptr, 16));
    } catch (...) {
      return false;
    }
  }
  c = Color::bytes(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                   static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3]));
  return true;
}

}  // namespace

struct LevelLoader::Build {
  LevelLoader& loader;
  std::vector<LoadError>& errors;
  std::vector<PendingRef> refs;
  std::vector<PendingHookCall> hookCalls;
  std::vector<std::string> templateStack;  // guards against a template that contains itself

  void fail(const Where& w, const std::string& message) {
    errors.push_back({w.file, w.object ? w.object->path() : std::string{}, w.field, message});
  }

  // ---- values ----

  void readValue(const FieldType& t, const json& v, void* address, const Where& w, const std::shared_ptr<Scope>& scope) {
    auto wrongType = [&](const std::string& expected) {
      fail(w, "expected " + expected + ", got " + jsonKind(v));
    };
    switch (t.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) return wrongType("bool");
        *static_cast<bool*>(address) = v.get<bool>();
        return;
      case FieldKind::Int: {
        bool integral = v.is_number_integer() || (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<long long>(v.get<double>())));
        if (!integral) return wrongType("int");
        double d = v.get<double>();
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return fail(w, "int out of range");
        *static_cast<int*>(address) = static_cast<int>(d);
        return;
      }
      case FieldKind::Float:
        if (!v.is_number()) return wrongType("float");
        *static_cast<float*>(address) = v.get<float>();
        return;
      case FieldKind::Double:
        if (!v.is_number()) return wrongType("double");
        *static_cast<double*>(address) = v.get<double>();
        return;
      case FieldKind::String:
        if (!v.is_string()) return wrongType("string");
        *static_cast<std::string*>(address) = v.get<std::string>();
        return;
      case FieldKind::Vec2: {
        float n[2];
        if (!readNumbers(v, 2, 2, n)) return wrongType("[x, y]");
        *static_cast<Vec2*>(address) = {n[0], n[1]};
        return;
      }
      case FieldKind::Vec3: {
        float n[3];
        if (!readNumbers(v, 3, 3, n)) return wrongType("[x, y, z]");
        *static_cast<Vec3*>(address) = {n[0], n[1], n[2]};
        return;
      }
      case FieldKind::Quat: {
        float n[4];
        if (!readNumbers(v, 3, 4, n)) return wrongType("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        *static_cast<Quat*>(address) = v.size() == 3 ? Quat::euler(n[0], n[1], n[2]) : Quat{n[0], n[1], n[2], n[3]}.normalized();
        return;
      }
      case FieldKind::Color: {
        Color c;
        float n[4] = {1, 1, 1, 1};
        if (v.is_string() ? !readHexColor(v.get<std::string>(), c) : !readNumbers(v, 3, 4, n))
          return wrongType("[r, g, b, a] or \"#RRGGBB\"");
        *static_cast<Color*>(address) = v.is_string() ? c : Color{n[0], n[1], n[2], n[3]};
        return;
      }
      case FieldKind::Enum: return readEnum(t, v, address, w);
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        if (v.is_null()) return;
        if (!v.is_string()) return wrongType("a path or null");
        refs.push_back({w, scope, v.get<std::string>(), address, &t});
        return;
      case FieldKind::List: {
        if (!v.is_array()) return wrongType("a list");
        t.resize(address, v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
          readValue(*t.element, v[i], t.at(address, i), {w.file, w.object, w.field + "[" + std::to_string(i) + "]"}, scope);
        return;
      }
      case FieldKind::Record: return readRecord(t, v, address, w, scope);
      case FieldKind::Asset:
        if (v.is_null()) return;
        if (!v.is_string()) return wrongType("a resource path or null");
        if (!Resources::isSafePath(v.get<std::string>()))
          return fail(w, "resource path \"" + v.get<std::string>() + "\" leads outside the resource folder");
        if (!t.loadAsset(address, v.get<std::string>())) fail(w, "resource \"" + v.get<std::string>() + "\" not found");
        return;
      case FieldKind::Hook: return readHook(v, *static_cast<EventHook*>(address), w, scope);
    }
  }

  void readEnum(const FieldType& t, const json& v, void* address, const Where& w) {
    const EnumInfo* info = TypeRegistry::instance().findEnum(t.enumType);
    if (!info) return fail(w, "enumeration type is not registered");
    if (v.is_string()) {
      if (const int* value = info->valueOf(v.get<std::string>())) return t.setEnum(address, *value);
    } else if (v.is_number_integer() && info->nameOf(v.get<int>())) {
      return t.setEnum(address, v.get<int>());
    }
    std::string names;
    for (auto& [n, _] : info->values) names += (names.empty() ? "" : ", ") + n;
    fail(w, "expected one of " + info->name + " (" + names + "), got " + v.dump());
  }

  void readRecord(const FieldType& t, const json& v, void* address, const Where& w, const std::shared_ptr<Scope>& scope) {
    const TypeInfo* info = TypeRegistry::instance().find(t.recordType);
    if (!info) return fail(w, "record type is not registered");
    if (!v.is_object()) return fail(w, "expected " + info->name + " (an object), got " + std::string(jsonKind(v)));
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
    hook.calls.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      Where cw{w.file, w.object, w.field + "[" + std::to_string(i) + "]"};
      readHookCall(v[i], hook.calls[i], cw, scope);
    }
  }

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
    if (c.contains("dynamic") && !c["dynamic"].is_boolean()) return fail(w, "\"dynamic\" is true or false");
    call.dynamic = c.value("dynamic", false);
    PendingHookCall pending{w, scope, c["target"].get<std::string>(), "", &call};
    bool hasArg = c.contains("arg");
    if (call.dynamic || op->arg == ArgKind::None) {
      if (hasArg) fail(w, op->name + (call.dynamic ? " takes the hook's own value; remove \"arg\"" : " takes no argument"));
    } else if (!hasArg) {
      fail(w, op->name + " needs an argument (" + argKindName(op->arg) + ")");
    } else {
      readHookArg(*op, c["arg"], call, pending, w);
    }
    hookCalls.push_back(std::move(pending));
  }

  void readHookArg(const OperationInfo& op, const json& a, HookCall& call, PendingHookCall& pending, const Where& w) {
    auto wrong = [&] { fail(w, op.name + " takes " + std::string(argKindName(op.arg)) + ", got " + jsonKind(a)); };
    switch (op.arg) {
      case ArgKind::Bool:
        if (!a.is_boolean()) return wrong();
        call.argument = a.get<bool>();
        return;
      case ArgKind::Int:
        if (!a.is_number_integer()) return wrong();
        call.argument = a.get<int>();
        return;
      case ArgKind::Float:
        if (!a.is_number()) return wrong();
        call.argument = a.get<float>();
        return;
      case ArgKind::String:
        if (!a.is_string()) return wrong();
        call.argument = a.get<std::string>();
        return;
      case ArgKind::Object:
      case ArgKind::Component:
        if (a.is_null()) {
          call.argument = op.arg == ArgKind::Object ? HookArg{Ref<SceneObject>{}} : HookArg{Ref<Component>{}};
          return;
        }
        if (!a.is_string()) return wrong();
        pending.argPath = a.get<std::string>();
        return;
      case ArgKind::None: return;
    }
  }

  // ---- objects ----

  void readComponentFields(Component& component, const TypeInfo& type, const json& entry, const Where& w,
                           const std::shared_ptr<Scope>& scope) {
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

  void readTransform(SceneObject& object, const json& o, const Where& w) {
    float n[4];
    if (o.contains("position")) {
      if (readNumbers(o["position"], 3, 3, n)) object.transform().setLocalPosition({n[0], n[1], n[2]});
      else fail({w.file, &object, "position"}, "expected [x, y, z]");
    }
    if (o.contains("rotation")) {
      if (readNumbers(o["rotation"], 3, 4, n))
        object.transform().setLocalRotation(o["rotation"].size() == 3 ? Quat::euler(n[0], n[1], n[2]) : Quat{n[0], n[1], n[2], n[3]});
      else fail({w.file, &object, "rotation"}, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
    if (o.contains("scale")) {
      const json& s = o["scale"];
      if (s.is_number()) object.transform().setLocalScale(Vec3::one() * s.get<float>());
      else if (readNumbers(s, 3, 3, n)) object.transform().setLocalScale({n[0], n[1], n[2]});
      else fail({w.file, &object, "scale"}, "expected a number or [x, y, z]");
    }
  }

  void readHeader(SceneObject& object, const json& o, const std::string& file) {
    auto field = [&](const char* key, json::value_t kind, const char* expected) -> const json* {
      if (!o.contains(key)) return nullptr;
      const json& v = o[key];
      bool ok = kind == json::value_t::number_integer ? v.is_number_integer() : v.type() == kind;
      if (!ok) {
        fail({file, &object, key}, std::string("expected ") + expected + ", got " + jsonKind(v));
        return nullptr;
      }
      return &v;
    };
    if (auto* v = field("tag", json::value_t::string, "string")) object.tag = v->get<std::string>();
    if (auto* v = field("layer", json::value_t::number_integer, "an int from 0 to 31")) {
      int layer = v->get<int>();
      if (layer < 0 || layer > 31) fail({file, &object, "layer"}, "expected an int from 0 to 31");
      else object.layer = layer;
    }
    if (auto* v = field("active", json::value_t::boolean, "bool")) object.setActive(v->get<bool>());
    if (auto* v = field("persistent", json::value_t::boolean, "bool"); v && v->get<bool>()) object.keepAcrossLevels();
    readTransform(object, o, {file, &object, ""});
  }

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
      object = instantiateTemplate(o["template"].get<std::string>(), parent, {file, nullptr, where});
      if (!object) return nullptr;
      if (o.contains("name")) {
        if (o["name"].is_string()) object->name = o["name"].get<std::string>();
        else fail({file, object, "name"}, "expected string");
      }
    } else {
      if (!o.contains("name") || !o["name"].is_string()) {
        errors.push_back({file, where, "name", "an object needs a name"});
        return nullptr;
      }
      object = &loader.m_scene.createObject(o["name"].get<std::string>(), parent, false);
    }
    if (scope && !parent) {
      scope->roots.push_back(object);
      scope->rootNames.push_back(object->name);
    }
    for (auto& [key, _] : o.items())
      if (!keys.count(key)) fail({file, object, key}, "unknown key");
    readHeader(*object, o, file);
    if (o.contains("components")) readComponents(*object, o["components"], {file, object, ""}, scope, o.contains("template"));
    if (o.contains("children")) {
      if (!o["children"].is_array()) fail({file, object, "children"}, "expected a list of objects");
      else
        for (std::size_t i = 0; i < o["children"].size(); ++i)
          buildObject(o["children"][i], object, file, scope, object->path() + "/children[" + std::to_string(i) + "]");
    }
    if (o.contains("overrides")) readOverrides(*object, o["overrides"], file, scope);
    return object;
  }

  // "overrides": {"Child/Path": [components...]}, paths from the template copy's root ("" is the root).
  void readOverrides(SceneObject& root, const json& overrides, const std::string& file, const std::shared_ptr<Scope>& scope) {
    if (!overrides.is_object()) return fail({file, &root, "overrides"}, "expected {\"Child/Path\": [components]}");
    for (auto& [path, components] : overrides.items()) {
      Transform* t = path.empty() ? &root.transform() : root.transform().find(path);
      if (!t) {
        fail({file, &root, "overrides"}, "no child \"" + path + "\"");
        continue;
      }
      readComponents(t->object(), components, {file, &t->object(), ""}, scope, true);
    }
  }

  SceneObject* instantiateTemplate(const std::string& name, SceneObject* parent, const Where& w) {
    auto whereText = [&] { return w.object ? w.object->path() : w.field; };
    if (!Resources::isSafePath(name)) {
      errors.push_back({w.file, whereText(), "template", "template name \"" + name + "\" leads outside data/templates"});
      return nullptr;
    }
    if (std::find(templateStack.begin(), templateStack.end(), name) != templateStack.end()) {
      errors.push_back({w.file, whereText(), "template", "template \"" + name + "\" contains itself"});
      return nullptr;
    }
    fs::path file = loader.m_dataRoot / "templates" / (name + ".json");
    auto cached = loader.m_templateCache.find(name);
    if (cached == loader.m_templateCache.end()) {
      std::vector<LoadError> parseErrors;
      std::optional<json> doc;
      if (fs::exists(file)) doc = LevelLoader::parseFile(file, parseErrors);
      else parseErrors.push_back({w.file, whereText(), "template", "no template \"" + name + "\" (" + file.string() + ")"});
      errors.insert(errors.end(), parseErrors.begin(), parseErrors.end());
      cached = loader.m_templateCache.emplace(name, std::move(doc)).first;
    }
    if (!cached->second) {
      if (fs::exists(file)) errors.push_back({w.file, whereText(), "template", "template \"" + name + "\" is broken"});
      return nullptr;
    }
    templateStack.push_back(name);
    SceneObject* root = buildTemplateRoot(*cached->second, file.string(), parent);
    templateStack.pop_back();
    return root;
  }

  SceneObject* buildTemplateRoot(const json& object, const std::string& file, SceneObject* parent) {
    auto scope = std::make_shared<Scope>();
    SceneObject* root = buildObject(object, parent, file, nullptr, "");
    if (root) {
      scope->roots.push_back(root);
      const bool named = object.contains("name") && object["name"].is_string();
      scope->rootNames.push_back(named ? object["name"].get<std::string>() : root->name);
      rebindScope(root, scope);
    }
    return root;
  }

  // References built inside a template copy resolve against that copy.
  void rebindScope(SceneObject* root, const std::shared_ptr<Scope>& scope) {
    for (auto& r : refs)
      if (!r.scope && r.where.object && r.where.object->transform().isChildOf(root->transform())) r.scope = scope;
    for (auto& h : hookCalls)
      if (!h.scope && h.where.object && h.where.object->transform().isChildOf(root->transform())) h.scope = scope;
  }

  // ---- references ----

  SceneObject* resolvePath(const std::string& path, SceneObject* holder, const Scope& scope, std::string& problem) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      std::size_t slash = path.find('/', start);
      parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    SceneObject* current = nullptr;
    std::size_t i = 0;
    if (parts[0] == "." || parts[0] == "..") {
      current = holder;
    } else {
      std::vector<SceneObject*> matches;
      for (std::size_t r = 0; r < scope.roots.size(); ++r)
        if (scope.rootNames[r] == parts[0]) matches.push_back(scope.roots[r]);
      if (matches.empty()) return problem = "no object \"" + parts[0] + "\"", nullptr;
      if (matches.size() > 1) return problem = "duplicate name \"" + parts[0] + "\" makes the path ambiguous", nullptr;
      current = matches[0];
      i = 1;
    }
    for (; i < parts.size(); ++i) {
      const std::string& part = parts[i];
      if (part == "." || part.empty()) continue;
      if (part == "..") {
        current = current ? current->parentObject() : nullptr;
        if (!current) return problem = "\"..\" goes above the top", nullptr;
        continue;
      }
      std::vector<SceneObject*> matches;
      for (Transform* c : current->transform().children())
        if (c->object().name == part) matches.push_back(&c->object());
      if (matches.empty()) return problem = "no object \"" + part + "\" under \"" + current->path() + "\"", nullptr;
      if (matches.size() > 1) return problem = "duplicate name \"" + part + "\" under \"" + current->path() + "\"", nullptr;
      current = matches[0];
    }
    return current;
  }

  void resolveRefs() {
    for (auto& r : refs) {
      std::string problem;
      SceneObject* target = r.scope ? resolvePath(r.path, r.where.object, *r.scope, problem) : nullptr;
      if (!target) {
        fail(r.where, "dangling reference \"" + r.path + "\": " + problem);
        continue;
      }
      Object* value = target;
      if (r.type->kind == FieldKind::ComponentRef) {
        value = r.type->findOn(*target);
        if (!value) {
          fail(r.where, "\"" + r.path + "\" has no " + registeredName(r.type->recordType));
          continue;
        }
      }
      if (!r.type->setRef(r.address, value)) fail(r.where, "\"" + r.path + "\" is not a " + describeFieldType(*r.type));
    }
    for (auto& h : hookCalls) resolveHookCall(h);
  }

  void resolveHookCall(PendingHookCall& h) {
    std::string problem;
    SceneObject* target = h.scope ? resolvePath(h.targetPath, h.where.object, *h.scope, problem) : nullptr;
    if (!target) return fail(h.where, "dangling hook target \"" + h.targetPath + "\": " + problem);
    h.call->target = target;
    bool hasComponent = std::any_of(target->components().begin(), target->components().end(),
                                    [&](auto& c) { return h.call->componentType->isInstance(*c); });
    if (!hasComponent) return fail(h.where, "hook target \"" + h.targetPath + "\" has no " + h.call->componentType->name);
    if (h.argPath.empty()) return;
    SceneObject* arg = resolvePath(h.argPath, h.where.object, *h.scope, problem);
    if (!arg) return fail(h.where, "dangling hook argument \"" + h.argPath + "\": " + problem);
    if (h.call->operation->arg == ArgKind::Object) {
      h.call->argument = Ref<SceneObject>(arg);
      return;
    }
    for (auto& c : arg->components())
      if (h.call->operation->acceptsComponent(*c)) {
        h.call->argument = Ref<Component>(c.get());
        return;
      }
    fail(h.where, "hook argument \"" + h.argPath + "\" has no component that " + h.call->operation->name + " takes");
  }
};

LevelLoader::LevelLoader(Scene& scene, fs::path dataRoot) : m_scene(scene), m_dataRoot(std::move(dataRoot)) {}

LevelLoader::~LevelLoader() = default;

// A value of an unexpected shape deep in a document must not escape as an exception.
template <class F>
static void guardedBuild(std::vector<LoadError>& errors, const std::string& file, F&& build) {
  try {
    build();
  } catch (const std::exception& e) {
    errors.push_back({file, "", "", e.what()});
  }
}

static void discardAll(Scene& scene, const std::vector<SceneObject*>& roots) {
  for (SceneObject* r : roots) scene.discard(*r);
}

bool LevelLoader::buildLevel(const json& document, const std::string& file, std::vector<SceneObject*>& roots,
                             std::vector<LoadError>& errors) {
  std::size_t firstError = errors.size();
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    errors.push_back({file, "", "", "a level is an object with a list \"objects\""});
    return false;
  }
  for (auto& [key, _] : document.items())
    if (key != "objects" && key != "description") errors.push_back({file, "", key, "unknown key"});
  Build build{*this, errors};
  auto scope = std::make_shared<Scope>();
  const json& objects = document["objects"];
  guardedBuild(errors, file, [&] {
    for (std::size_t i = 0; i < objects.size(); ++i)
      build.buildObject(objects[i], nullptr, file, scope, "objects[" + std::to_string(i) + "]");
    build.resolveRefs();
  });
  if (errors.size() > firstError) {
    discardAll(m_scene, scope->roots);
    return false;
  }
  roots = scope->roots;
  return true;
}

SceneObject* LevelLoader::buildTemplate(const std::string& name, SceneObject* parent, std::vector<LoadError>& errors) {
  std::size_t firstError = errors.size();
  Build build{*this, errors};
  SceneObject* root = nullptr;
  guardedBuild(errors, name, [&] {
    root = build.instantiateTemplate(name, parent, {name, nullptr, ""});
    build.resolveRefs();
  });
  if (errors.size() > firstError) {
    if (root) m_scene.discard(*root);
    return nullptr;
  }
  return root;
}

SceneObject* LevelLoader::buildTemplate(const json& object, const std::string& file, SceneObject* parent,
                                        std::vector<LoadError>& errors) {
  std::size_t firstError = errors.size();
  Build build{*this, errors};
  SceneObject* root = nullptr;
  guardedBuild(errors, file, [&] {
    root = build.buildTemplateRoot(object, file, parent);
    build.resolveRefs();
  });
  if (errors.size() > firstError) {
    if (root) m_scene.discard(*root);
    return nullptr;
  }
  return root;
}

static SceneObject* goLive(SceneObject* root, const std::vector<LoadError>& errors) {
  for (auto& e : errors) engine().log().error(e.text());
  if (root) engine().scene().activate(*root);
  return root;
}

SceneObject* spawnTemplate(const std::string& name, SceneObject* parent) {
  std::vector<LoadError> errors;
  LevelLoader loader(engine().scene(), engine().options().dataRoot);
  return goLive(loader.buildTemplate(name, parent, errors), errors);
}

SceneObject* spawnTemplate(const std::string& name, Vec3 position, Quat rotation, SceneObject* parent) {
  std::vector<LoadError> errors;
  LevelLoader loader(engine().scene(), engine().options().dataRoot);
  SceneObject* root = loader.buildTemplate(name, parent, errors);
  if (root) root->transform().setPositionAndRotation(position, rotation);
  return goLive(root, errors);
}

SceneObject* spawnResourceTemplate(const std::string& resourcePath, SceneObject* parent) {
  auto doc = engine().resources().loadData(resourcePath);
  if (!doc) return nullptr;
  std::vector<LoadError> errors;
  LevelLoader loader(engine().scene(), engine().options().dataRoot);
  return goLive(loader.buildTemplate(*doc, "resources/" + resourcePath, parent, errors), errors);
}

}  // namespace platform
