/*
 * Serialises a graph breadth-first into one byte vector. The root class or array starts a queue;
 * writing an object emits its values, and a class or array met there for the first time gets an
 * id, leaves a reference in place and joins the queue for a record of its own. Strings, primitives
 * and inlined classes are written where they stand. Objects, strings and libraries draw ids from
 * one counter, so the order of calls decides the bytes.
 */
#include "saving/nrbf/NrbfWriter.h"

#include <cstring>
#include <deque>
#include <map>
#include <utility>

namespace nrbf {

namespace {

enum Record : std::uint8_t {
  SerializedStreamHeader = 0, ClassWithId = 1, SystemClassWithMembersAndTypes = 4, ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6, BinaryArray = 7, MemberPrimitiveTyped = 8, MemberReference = 9, ObjectNull = 10,
  MessageEnd = 11, BinaryLibrary = 12, ObjectNullMultiple256 = 13, ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15, ArraySingleObject = 16, ArraySingleString = 17,
};

constexpr std::int32_t kHeaderId = -1;
constexpr std::size_t kShortNullRun = 255;

class Writer {
 public:
  std::vector<std::uint8_t> write(const Value& root) {
    if (root.isNull() || root.primitive()) throw WriteError("the root of a graph must be a string, class or array");
    u8(SerializedStreamHeader);
    i32(1);  // the root is the first object met
    i32(kHeaderId);
    i32(1);
    i32(0);
    if (const std::string* s = root.string()) {
      writeString(*s);
    } else {
      m_queue.push_back({idOf(root), root});
      while (!m_queue.empty()) {
        // Moved out before the pop destroys the queue's element; v then keeps the object alive
        // while its record is written.
        auto [id, v] = std::move(m_queue.front());
        m_queue.pop_front();
        if (const ClassObject* c = v.classObject()) writeClass(*c, id);
        else writeArray(*v.array(), id);
      }
    }
    u8(MessageEnd);
    return std::move(m_out);
  }

 private:
  void u8(std::uint8_t b) { m_out.push_back(b); }
  template <class T>
  void fixed(T v) {
    // The bytes go out in the machine's own order, and the format is little-endian, so this relies
    // on a little-endian machine.
    const std::size_t at = m_out.size();
    m_out.resize(at + sizeof(T));
    std::memcpy(m_out.data() + at, &v, sizeof(T));
  }
  void i32(std::int32_t v) { fixed(v); }
  void text(const std::string& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    // The length counts bytes and goes out seven bits at a time, lowest first, with the top bit
    // set while more follow: 300 becomes 0xAC 0x02. Testing at the end gives an empty string its
    // single zero byte.
    do {
      std::uint8_t b = n & 0x7f;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    m_out.insert(m_out.end(), s.begin(), s.end());
  }

  std::int32_t nextId() { return m_nextId++; }

  // The id of a referenced object, given when it is first met.
  std::int32_t idOf(const Value& v) {
    const void* key = v.classObject() ? static_cast<const void*>(v.classObject()) : static_cast<const void*>(v.array());
    // The zero is a placeholder: an id is drawn only when the address is new, so looking up a
    // known object uses none up.
    auto [it, fresh] = m_ids.emplace(key, 0);
    if (fresh) it->second = nextId();
    return it->second;
  }

  void writeString(const std::string& s) {
    u8(BinaryObjectString);
    i32(nextId());
    text(s);
  }

  // A library's record must come before the first record that names its id, so callers run this
  // before starting their own record. Later calls with the same name write nothing.
  void library(const std::string& name) {
    if (name.empty() || m_libraries.count(name)) return;
    const std::int32_t id = nextId();
    m_libraries.emplace(name, id);
    u8(BinaryLibrary);
    i32(id);
    text(name);
  }

  void librariesOf(const ClassObject& c) {
    for (const Member& m : c.members)
      if (m.type.kind == BinaryType::Class) library(m.type.library);
    library(c.library);
  }

  void typeInfo(const MemberType& t) {
    switch (t.kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: u8(static_cast<std::uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: text(t.className); break;
      case BinaryType::Class:
        text(t.className);
        i32(m_libraries.at(t.library));
        break;
      default: break;
    }
  }

  void writeClass(const ClassObject& c, std::int32_t id) {
    librariesOf(c);
    const auto key = std::make_pair(c.name, c.library);
    // A class seen before names the id of the earlier instance that carried its metadata.
    // Instances sharing a name and library must therefore have the same members in the same order,
    // since only their values follow.
    if (auto known = m_metas.find(key); known != m_metas.end()) {
      u8(ClassWithId);
      i32(id);
      i32(known->second);
    } else {
      m_metas.emplace(key, id);
      u8(c.library.empty() ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes);
      i32(id);
      text(c.name);
      i32(static_cast<std::int32_t>(c.members.size()));
      for (const Member& m : c.members) text(m.name);
      for (const Member& m : c.members) u8(static_cast<std::uint8_t>(m.type.kind));
      for (const Member& m : c.members) typeInfo(m.type);
      if (!c.library.empty()) i32(m_libraries.at(c.library));
    }
    for (const Member& m : c.members) memberValue(m.type, m.value);
  }

  void primitive(const Primitive& p) {
    std::visit(
        [&](const auto& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<X, bool>) u8(x ? 1 : 0);
          else if constexpr (std::is_same_v<X, std::string>) text(x);
          else if constexpr (std::is_same_v<X, char16_t>) utf8(x);
          else fixed(x);
        },
        p.value);
  }

  // Each UTF-16 unit is encoded by itself, in at most three bytes: 0xE9 becomes 0xC3 0xA9.
  void utf8(char16_t c) {
    if (c < 0x80) {
      u8(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
      u8(static_cast<std::uint8_t>(0xc0 | (c >> 6)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
    } else {
      u8(static_cast<std::uint8_t>(0xe0 | (c >> 12)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3f)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
    }
  }

  void memberValue(const MemberType& t, const Value& v) {
    if (t.kind == BinaryType::Primitive) {
      const Primitive* p = v.primitive();
      // A declared primitive is written bare, with no record byte or type, so a value of another
      // type would shift everything read after it. A null is refused here too.
      if (!p || p->type != t.primitive)
        throw WriteError(std::string("a member declared ") + primitiveTypeName(t.primitive) + " holds another kind of value");
      return primitive(*p);
    }
    if (v.isNull()) return u8(ObjectNull);
    if (const Primitive* p = v.primitive()) {
      // The declared type does not fix the primitive's type here, so the type byte goes along:
      // Int32 5 in an Object member is 8, 8, then four value bytes.
      u8(MemberPrimitiveTyped);
      u8(static_cast<std::uint8_t>(p->type));
      return primitive(*p);
    }
    if (const std::string* s = v.string()) return writeString(*s);
    if (const ClassObject* c = v.classObject(); c && c->inlined) {
      // Inlined instances take a negative id but still advance the counter: at 5 this one gets -5
      // and the next id is 6. They never enter m_ids, so each use is written in full.
      const std::int32_t id = -nextId();  // taken before the libraries the value type names
      return writeClass(*c, id);
    }
    // Must be tested before idOf, which registers the object. Queuing only fresh objects gives
    // each one record and lets cycles end.
    const bool fresh = !m_ids.count(v.classObject() ? static_cast<const void*>(v.classObject()) : v.array());
    const std::int32_t id = idOf(v);
    u8(MemberReference);
    i32(id);
    if (fresh) m_queue.push_back({id, v});
  }

  void nulls(std::size_t run) {
    // One null takes one byte, 2 to 255 take two, and longer runs take five.
    if (run == 1) {
      u8(ObjectNull);
    } else if (run <= kShortNullRun) {
      u8(ObjectNullMultiple256);
      u8(static_cast<std::uint8_t>(run));
    } else {
      u8(ObjectNullMultiple);
      i32(static_cast<std::int32_t>(run));
    }
  }

  void writeArray(const ArrayObject& a, std::int32_t id) {
    const std::int32_t length = static_cast<std::int32_t>(a.items.size());
    switch (a.element.kind) {
      case BinaryType::Primitive:
        u8(ArraySinglePrimitive);
        i32(id);
        i32(length);
        u8(static_cast<std::uint8_t>(a.element.primitive));
        for (const Value& v : a.items) memberValue(a.element, v);
        // Returns early because primitive items have no null records to group.
        return;
      case BinaryType::String:
      case BinaryType::Object:
        u8(a.element.kind == BinaryType::String ? ArraySingleString : ArraySingleObject);
        i32(id);
        i32(length);
        break;
      default:
        if (a.element.kind == BinaryType::Class) library(a.element.library);
        u8(BinaryArray);
        i32(id);
        u8(0);  // a single-dimension array
        i32(1);
        i32(length);
        u8(static_cast<std::uint8_t>(a.element.kind));
        typeInfo(a.element);
        break;
    }
    for (std::size_t i = 0; i < a.items.size();) {
      // Adjacent nulls collapse into one record: null, null, null, x gives a run of 3, then x at
      // index 3. The declared length still counts every null.
      std::size_t run = 0;
      while (i + run < a.items.size() && a.items[i + run].isNull()) ++run;
      if (run > 0) {
        nulls(run);
        i += run;
        continue;
      }
      memberValue(a.element, a.items[i]);
      ++i;
    }
  }

  std::vector<std::uint8_t> m_out;
  std::int32_t m_nextId = 1;
  // Keyed by address, which stays unique because the caller's root keeps the objects alive
  // throughout the write.
  std::map<const void*, std::int32_t> m_ids;
  std::map<std::string, std::int32_t> m_libraries;
  // Class name and library, mapped to the id of the first instance written.
  std::map<std::pair<std::string, std::string>, std::int32_t> m_metas;
  std::deque<std::pair<std::int32_t, Value>> m_queue;
};

}  // namespace

// A new Writer for each call, so ids, libraries and class metadata start afresh with every graph.
std::vector<std::uint8_t> writeGraph(const Value& root) { return Writer().write(root); }

}  // namespace nrbf
