/*
 * Decodes a serialised object graph in two passes. The first walks the records in stream order and
 * files each object by id in a flat table, with links to other objects kept as ids because a link
 * may point to a record further on. The second starts at the root id and turns the table into
 * shared, immutable values. One cursor runs through the bytes, and lengths, counts, depth and
 * object numbers are checked as they are met; a failure throws ReadError with the offset where it
 * was noticed.
 */
#include "saving/nrbf/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nrbf {

ReadError::ReadError(std::size_t offset, const std::string& what)
    : std::runtime_error("offset " + std::to_string(offset) + ": " + what), m_offset(offset) {}

namespace {

// The numbers are the type bytes found in the stream, so they cannot be renumbered. A byte with no
// name here, such as 2 or 3, ends in an error wherever a record is expected.
enum Record : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class ArrayKind : std::uint8_t { Single = 0, Jagged = 1 };

// Each length byte carries 7 bits, so five of them cover a 32-bit length.
constexpr int kMaxLengthPrefixBytes = 5;

// A reference waiting to be resolved, and where it was read.
struct RawRef {
  // The offset serves error messages alone: resolving happens after the stream is read, when the
  // cursor no longer tells where the link stood.
  std::int32_t id;
  std::size_t offset;
};
using RawValue = std::variant<std::monostate, Primitive, RawRef>;

// What a class record declares, shared by the objects that later name its id. Entry i of names
// belongs to entry i of types, and an object's values follow the same order.
struct ClassMeta {
  std::string name;
  std::string library;
  std::vector<std::string> names;
  std::vector<MemberType> types;
};

// An object as read but not yet linked: nested objects appear in values as ids, so the table stays
// flat however deep the graph is.
struct RawObject {
  enum class Kind { String, Class, Array };
  RawObject(Kind k, std::size_t at) : kind(k), offset(at) {}

  Kind kind;
  std::size_t offset;
  std::string text;                          // String
  std::shared_ptr<const ClassMeta> meta;     // Class
  MemberType element;                          // Array
  std::vector<RawValue> values;              // members or elements
};

// Codes 1 to 16 without 4 make fifteen, as many as primitiveValue has cases for. A code let
// through here without a case there would yield a Primitive with no value read.
bool validPrimitive(std::uint8_t t) { return t >= 1 && t <= 16 && t != 4; }

// A lower bound on the bytes one value takes, used to refuse array lengths the stream cannot hold.
// It must not be too high, or good arrays would be refused; it is at least 1, so dividing by it is
// defined.
std::size_t fixedSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: case PrimitiveType::Char:
    case PrimitiveType::Decimal:
      return 1;  // the smallest a Char or a Decimal takes
    case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
    default: return 8;
  }
}

// Serves one read() over one buffer: the cursor and tables are not reset. The buffer is viewed,
// not copied, and must outlive the reader.
class Reader {
 public:
  // The budget ties array elements to the size of the input, because a null run of a few bytes can
  // stand for a huge number of them. With 1000 free elements, 2 per byte and 300 bytes it would be
  // 1600, unless maxElements is lower.
  Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
      : m_bytes(bytes),
        m_limits(limits),
        m_elementBudget(std::min(limits.maxElements, limits.freeElements + limits.elementsPerByte * bytes.size())) {}

  Value read() {
    const std::int32_t rootId = readHeader();
    // Runs until the end record; a stream that stops before one fails in u8() as truncated. Bytes
    // after the end record are not looked at.
    for (;;) {
      const std::size_t at = m_pos;
      const std::uint8_t type = u8();
      if (type == MessageEnd) break;
      if (type == BinaryLibrary) {
        readLibrary();
        continue;
      }
      if (!isObjectRecord(type)) fail(at, "record type " + std::to_string(type) + " cannot stand at the top level");
      readObjectRecord(type, at, 0);
    }
    // Links are followed only now, when the table is complete, so the root or a member may refer
    // to an object that came later in the stream.
    return resolve({rootId, m_rootOffset}, 0);
  }

 private:
  [[noreturn]] void fail(std::size_t at, const std::string& what) const { throw ReadError(at, what); }

  std::size_t left() const { return m_bytes.size() - m_pos; }
  // Compares n with what is left instead of adding it to m_pos, so a huge n cannot wrap round. As
  // reads pass through here before moving the cursor, m_pos does not pass the end and left() does
  // not go below zero.
  void need(std::size_t n, const char* what) const {
    if (n > left()) fail(m_pos, std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " +
                                    std::to_string(left()) + " left");
  }
  template <class T>
  T fixed(const char* what) {
    need(sizeof(T), what);
    // Copied byte by byte into a local because the cursor may stand at an address not aligned for
    // T.
    T v;
    std::memcpy(&v, m_bytes.data() + m_pos, sizeof(T));  // the format and the machine are little-endian
    m_pos += sizeof(T);
    return v;
  }
  std::uint8_t u8() { return fixed<std::uint8_t>("a record type"); }
  std::int32_t i32(const char* what) { return fixed<std::int32_t>(what); }

  // A count or length: not negative and, at `minBytesEach` per item, no more than the bytes left.
  std::size_t count(const char* what, std::size_t minBytesEach) {
    const std::size_t at = m_pos;
    const std::int32_t n = i32(what);
    if (n < 0) fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    // Dividing avoids an overflow in n times minBytesEach. With 10 bytes left and 1 byte each, 11
    // is refused before a caller reserves room for it. Array lengths pass 0 to skip this test,
    // since one null record can fill many slots; readArray's budget limits those.
    if (minBytesEach > 0 && static_cast<std::size_t>(n) > left() / minBytesEach)
      fail(at, std::string(what) + " of " + std::to_string(n) + " is more than the " + std::to_string(left()) +
                   " bytes left can hold");
    return static_cast<std::size_t>(n);
  }

  // The length comes first in groups of 7 bits, lowest group first, with the high bit saying that
  // another byte follows. The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300. The text is copied as it
  // stands, with no check of its encoding.
  std::string string(const char* what) {
    const std::size_t at = m_pos;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      if (i == kMaxLengthPrefixBytes) fail(at, std::string("the length of ") + what + " is malformed");
      const std::uint8_t b = fixed<std::uint8_t>(what);
      length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > 0x7fffffffu) fail(at, std::string("the length of ") + what + " is too large");
    need(length, what);
    std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
    m_pos += length;
    return s;
  }

  std::int32_t readHeader() {
    const std::size_t at = m_pos;
    if (u8() != SerializedStreamHeader) fail(at, "not a serialised object graph (no header record)");
    // Kept so that a root id naming no object is reported at the place where that id was read.
    m_rootOffset = m_pos;
    const std::int32_t root = i32("the root id");
    // Read only to move the cursor past it.
    i32("the header id");
    const std::int32_t major = i32("the major version");
    const std::int32_t minor = i32("the minor version");
    if (major != 1 || minor != 0)
      fail(at, "version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    return root;
  }

  // A library record can stand between top-level records or just before a nested one, so both
  // read() and memberRecord() call this. It has to come before the first class that names its id.
  void readLibrary() {
    const std::size_t at = m_pos;
    const std::int32_t id = i32("a library id");
    std::string name = string("a library name");
    if (!m_libraries.emplace(id, std::move(name)).second) fail(at, "library id " + std::to_string(id) + " defined twice");
  }

  const std::string& library(std::int32_t id, std::size_t at) const {
    auto it = m_libraries.find(id);
    if (it == m_libraries.end()) fail(at, "library id " + std::to_string(id) + " was never defined");
    return it->second;
  }

  // The list must match the cases of readObjectRecord: a type added to one needs adding to the
  // other.
  static bool isObjectRecord(std::uint8_t t) {
    switch (t) {
      case ClassWithId: case SystemClassWithMembersAndTypes: case ClassWithMembersAndTypes: case BinaryObjectString:
      case BinaryArray: case ArraySinglePrimitive: case ArraySingleObject: case ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  // Called once an object's contents are read, so nested objects enter the table before the one
  // that holds them. A repeated id is refused, as links to it would be ambiguous.
  RawObject& define(std::int32_t id, std::size_t at, RawObject object) {
    if (m_objects.size() >= m_limits.maxObjects) fail(at, "more than " + std::to_string(m_limits.maxObjects) + " objects");
    auto [it, fresh] = m_objects.emplace(id, std::move(object));
    if (!fresh) fail(at, "object id " + std::to_string(id) + " defined twice");
    return it->second;
  }

  // Both passes recurse once or more per level, and this limit keeps a deeply nested graph from
  // exhausting the call stack. A depth equal to maxDepth still passes.
  void checkDepth(std::size_t depth, std::size_t at) const {
    if (depth > m_limits.maxDepth) fail(at, "nested deeper than " + std::to_string(m_limits.maxDepth) + " levels");
  }

  // One record with an object id (its type byte already read); returns the id.
  std::int32_t readObjectRecord(std::uint8_t type, std::size_t at, std::size_t depth) {
    checkDepth(depth, at);
    switch (type) {
      case BinaryObjectString: {
        const std::int32_t id = i32("an object id");
        RawObject o(RawObject::Kind::String, at);
        o.text = string("a string");
        define(id, at, std::move(o));
        return id;
      }
      case ClassWithId: {
        const std::int32_t id = i32("an object id");
        const std::size_t metaAt = m_pos;
        const std::int32_t metaId = i32("a metadata id");
        auto it = m_metas.find(metaId);
        if (it == m_metas.end()) fail(metaAt, "metadata id " + std::to_string(metaId) + " names no earlier class record");
        // it->second is passed by reference while nested records may add to m_metas. That holds
        // because an unordered_map does not move its elements when it grows.
        return readClassValues(id, at, it->second, depth);
      }
      case SystemClassWithMembersAndTypes:
      case ClassWithMembersAndTypes: {
        const std::int32_t id = i32("an object id");
        auto meta = std::make_shared<ClassMeta>();
        meta->name = string("a class name");
        // Each name takes at least its length byte, so a count of 1 byte each bounds the reserve
        // below.
        const std::size_t n = count("the member count", 1);
        meta->names.reserve(n);
        for (std::size_t i = 0; i < n; ++i) meta->names.push_back(string("a member name"));
        need(n, "the member types");
        std::vector<BinaryType> kinds;
        // The stream holds the kind bytes of the members together, and after them the extra
        // details of those kinds that have some. Reading both in one loop would take the second
        // member's kind for the first one's detail.
        for (std::size_t i = 0; i < n; ++i) kinds.push_back(binaryType());
        for (BinaryType k : kinds) meta->types.push_back(typeInfo(k));
        if (type == ClassWithMembersAndTypes) {
          const std::size_t libAt = m_pos;
          meta->library = library(i32("a library id"), libAt);
        }
        // Entered before the values are read, so that a nested object of the same class can
        // already refer to this id.
        m_metas.emplace(id, meta);
        return readClassValues(id, at, meta, depth);
      }
      case BinaryArray: {
        const std::int32_t id = i32("an object id");
        const std::size_t kindAt = m_pos;
        const std::uint8_t kind = fixed<std::uint8_t>("an array kind");
        // A jagged array is read like a single one; its elements are simply arrays themselves.
        if (kind != static_cast<std::uint8_t>(ArrayKind::Single) && kind != static_cast<std::uint8_t>(ArrayKind::Jagged))
          fail(kindAt, "array kind " + std::to_string(kind) + " (only single-dimension arrays are read)");
        const std::size_t rankAt = m_pos;
        if (i32("the array rank") != 1) fail(rankAt, "an array of more than one dimension");
        const std::size_t length = count("the array length", 0);
        MemberType element = typeInfo(binaryType());
        return readArray(id, at, std::move(element), length, depth);
      }
      case ArraySinglePrimitive: {
        const std::int32_t id = i32("an object id");
        const std::size_t lengthAt = m_pos;
        const std::size_t length = count("the array length", 0);
        const PrimitiveType p = primitiveType();
        // Can be tested only after the type byte, which gives the size: ten Int32 values with 39
        // bytes left are refused, as 39 / 4 is 9.
        if (length > left() / fixedSize(p))
          fail(lengthAt, "the array length of " + std::to_string(length) + " is more than the " +
                             std::to_string(left()) + " bytes left can hold");
        return readArray(id, at, MemberType::of(p), length, depth);
      }
      case ArraySingleObject:
      case ArraySingleString: {
        const std::int32_t id = i32("an object id");
        const std::size_t length = count("the array length", 0);
        return readArray(id, at, type == ArraySingleString ? MemberType::string() : MemberType::object(), length, depth);
      }
      default:
        fail(at, "record type " + std::to_string(type) + " is not read");
    }
  }

  BinaryType binaryType() {
    const std::size_t at = m_pos;
    const std::uint8_t b = fixed<std::uint8_t>("a member type");
    // The cast below is valid only for known kinds, so the range is checked first.
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) fail(at, "member type " + std::to_string(b) + " is unknown");
    return static_cast<BinaryType>(b);
  }

  PrimitiveType primitiveType() {
    const std::size_t at = m_pos;
    const std::uint8_t b = fixed<std::uint8_t>("a primitive type");
    if (!validPrimitive(b)) fail(at, "primitive type " + std::to_string(b) + " is unknown");
    return static_cast<PrimitiveType>(b);
  }

  // Reads just the details that the kind carries. The kinds under default take no further bytes,
  // and reading too many or too few here would shift everything after it.
  MemberType typeInfo(BinaryType kind) {
    MemberType t;
    t.kind = kind;
    switch (kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = primitiveType();
        break;
      case BinaryType::SystemClass:
        t.className = string("a class name");
        break;
      case BinaryType::Class: {
        t.className = string("a class name");
        const std::size_t at = m_pos;
        t.library = library(i32("a library id"), at);
        break;
      }
      default:
        break;
    }
    return t;
  }

  std::int32_t readClassValues(std::int32_t id, std::size_t at, const std::shared_ptr<const ClassMeta>& meta, std::size_t depth) {
    std::vector<RawValue> values;
    // Values carry no names or count of their own; the class's types alone say how many to read
    // and in which form.
    for (const MemberType& t : meta->types) values.push_back(memberValue(t, depth));
    RawObject o(RawObject::Kind::Class, at);
    o.meta = meta;
    o.values = std::move(values);
    define(id, at, std::move(o));
    return id;
  }

  std::int32_t readArray(std::int32_t id, std::size_t at, MemberType element, std::size_t length, std::size_t depth) {
    // Subtracting is sound because m_elements does not pass the budget: with 1000 allowed and 900
    // used, a length of 101 is refused and 100 fits.
    if (length > m_elementBudget - m_elements)
      fail(at, "more than " + std::to_string(m_elementBudget) + " array elements in a graph of " +
                   std::to_string(m_bytes.size()) + " bytes");
    m_elements += length;
    // Grows as elements arrive instead of reserving length, which the bytes may turn out not to
    // back.
    std::vector<RawValue> values;
    const bool primitive = element.kind == BinaryType::Primitive;
    while (values.size() < length) {
      if (primitive) {
        values.emplace_back(primitiveValue(element.primitive));
        continue;
      }
      const std::size_t recordAt = m_pos;
      const std::uint8_t type = u8();
      if (type == ObjectNullMultiple256 || type == ObjectNullMultiple) {
        const std::size_t nulls = type == ObjectNullMultiple256 ? fixed<std::uint8_t>("a null count") : count("a null count", 0);
        // A run must fit in the slots still open: in an array of 10 with 2 values read, 8 nulls
        // complete it and 9 are refused.
        if (nulls > length - values.size())
          fail(recordAt, std::to_string(nulls) + " nulls overrun an array of " + std::to_string(length));
        // New slots start as monostate, the first alternative of RawValue, which value() turns
        // into null.
        values.resize(values.size() + nulls);
        continue;
      }
      values.push_back(memberRecord(type, recordAt, depth));
    }
    RawObject o(RawObject::Kind::Array, at);
    o.element = std::move(element);
    o.values = std::move(values);
    define(id, at, std::move(o));
    return id;
  }

  RawValue memberValue(const MemberType& t, std::size_t depth) {
    if (t.kind == BinaryType::Primitive) return primitiveValue(t.primitive);
    // Taken before u8() moves the cursor, so an error points to the record's type byte.
    const std::size_t at = m_pos;
    return memberRecord(u8(), at, depth);
  }

  // The record that stands for a member or an element (its type byte already read).
  RawValue memberRecord(std::uint8_t type, std::size_t at, std::size_t depth) {
    // Library records before the value are filed and skipped, and at moves along so that errors
    // name the record that follows.
    while (type == BinaryLibrary) {
      readLibrary();
      at = m_pos;
      type = u8();
    }
    switch (type) {
      case ObjectNull: return std::monostate{};
      case MemberReference: return RawRef{i32("a referenced id"), at};
      // Used where the declared type does not say which primitive is held, so the record brings
      // its own type byte.
      case MemberPrimitiveTyped: return primitiveValue(primitiveType());
      default:
        if (!isObjectRecord(type)) fail(at, "record type " + std::to_string(type) + " is not read here");
        // A nested object is filed in the table and leaves just its id here, so it looks the same
        // as a link to an object elsewhere.
        return RawRef{readObjectRecord(type, at, depth + 1), at};
    }
  }

  // Decodes one to three bytes, the most a single UTF-16 unit needs: 0xC3 0xA9 gives (0x03 << 6) |
  // 0x29 = 0xE9. Longer sequences would need two units and are refused, as is a continuation byte
  // in first place.
  char16_t utf8Char() {
    const std::size_t at = m_pos;
    const std::uint8_t b0 = fixed<std::uint8_t>("a character");
    if (b0 < 0x80) return b0;
    const int extra = (b0 & 0xe0) == 0xc0 ? 1 : (b0 & 0xf0) == 0xe0 ? 2 : -1;
    if (extra < 0) fail(at, "a character is not one UTF-16 unit in UTF-8");
    std::uint32_t c = b0 & (extra == 1 ? 0x1f : 0x0f);
    for (int i = 0; i < extra; ++i) {
      const std::uint8_t b = fixed<std::uint8_t>("a character");
      if ((b & 0xc0) != 0x80) fail(at, "a character is malformed UTF-8");
      c = (c << 6) | (b & 0x3f);
    }
    return static_cast<char16_t>(c);
  }

  Primitive primitiveValue(PrimitiveType t) {
    // The C++ type stored must go with the type tag: PrimitiveForm::load checks the tag and then
    // calls std::get<T>, which throws if the variant holds something else. TimeSpan and DateTime
    // keep their raw 64 bits, and a Decimal stays text.
    Primitive p{t};
    switch (t) {
      case PrimitiveType::Boolean: {
        const std::size_t at = m_pos;
        const std::uint8_t b = fixed<std::uint8_t>("a boolean");
        if (b > 1) fail(at, "a boolean of " + std::to_string(b));
        p.value = b == 1;
        break;
      }
      case PrimitiveType::Byte: p.value = fixed<std::uint8_t>("a byte"); break;
      case PrimitiveType::SByte: p.value = fixed<std::int8_t>("a byte"); break;
      case PrimitiveType::Char: p.value = utf8Char(); break;
      case PrimitiveType::Decimal: p.value = string("a decimal"); break;
      case PrimitiveType::Double: p.value = fixed<double>("a double"); break;
      case PrimitiveType::Single: p.value = fixed<float>("a single"); break;
      case PrimitiveType::Int16: p.value = fixed<std::int16_t>("an Int16"); break;
      case PrimitiveType::UInt16: p.value = fixed<std::uint16_t>("a UInt16"); break;
      case PrimitiveType::Int32: p.value = fixed<std::int32_t>("an Int32"); break;
      case PrimitiveType::UInt32: p.value = fixed<std::uint32_t>("a UInt32"); break;
      case PrimitiveType::Int64: case PrimitiveType::TimeSpan: p.value = fixed<std::int64_t>("an Int64"); break;
      case PrimitiveType::UInt64: case PrimitiveType::DateTime: p.value = fixed<std::uint64_t>("a UInt64"); break;
    }
    return p;
  }

  // References become shared objects; a reference to an object still being resolved is a
  // cycle, which a save never holds.
  Value resolve(RawRef ref, std::size_t depth) {
    checkDepth(depth, ref.offset);
    // An object is built once and then shared, so two members that link to one id get the same
    // object, and one with many links costs no repeated work.
    if (auto done = m_resolved.find(ref.id); done != m_resolved.end()) return done->second;
    auto it = m_objects.find(ref.id);
    if (it == m_objects.end()) fail(ref.offset, "reference to object id " + std::to_string(ref.id) + ", which is not defined");
    // Holds the ids on the current path. If object 1 links to 2 and 2 links back to 1, the second
    // insert of 1 fails; without this the recursion would run on to the depth limit and report the
    // wrong cause.
    if (!m_resolving.insert(ref.id).second)
      fail(ref.offset, "reference to object id " + std::to_string(ref.id) + " makes a cycle");
    const RawObject& raw = it->second;
    Value out;
    switch (raw.kind) {
      case RawObject::Kind::String:
        out = Value(raw.text);
        break;
      case RawObject::Kind::Class: {
        auto c = std::make_shared<ClassObject>();
        c->name = raw.meta->name;
        c->library = raw.meta->library;
        // Negative ids mark value types held inside their owner, which is what SaveFileFormat sets
        // on its pairs.
        c->inlined = ref.id < 0;
        for (std::size_t i = 0; i < raw.values.size(); ++i)
          c->members.push_back({raw.meta->names[i], raw.meta->types[i], value(raw.values[i], depth)});
        out = Value(std::shared_ptr<const ClassObject>(std::move(c)));
        break;
      }
      case RawObject::Kind::Array: {
        auto a = std::make_shared<ArrayObject>();
        a->element = raw.element;
        a->items.reserve(raw.values.size());
        for (const RawValue& v : raw.values) a->items.push_back(value(v, depth));
        out = Value(std::shared_ptr<const ArrayObject>(std::move(a)));
        break;
      }
    }
    // Leaves the path before the result is stored, so a later link to this id is a shared object
    // and not a cycle.
    m_resolving.erase(ref.id);
    m_resolved.emplace(ref.id, out);
    return out;
  }

  // A primitive is copied, a link goes one level deeper, and what remains is a null.
  Value value(const RawValue& raw, std::size_t depth) {
    if (auto* p = std::get_if<Primitive>(&raw)) return *p;
    if (auto* r = std::get_if<RawRef>(&raw)) return resolve(*r, depth + 1);
    return {};
  }

  std::span<const std::uint8_t> m_bytes;
  ReadLimits m_limits;
  std::size_t m_pos = 0;
  std::size_t m_rootOffset = 0;
  std::size_t m_elementBudget;
  // Counts elements over the whole graph, not per array, so many small arrays draw on the same
  // budget as one large one.
  std::size_t m_elements = 0;
  std::unordered_map<std::int32_t, std::string> m_libraries;
  // Keyed by the id of the object whose record declared the class, since later records refer to
  // the class through that object.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> m_metas;
  std::unordered_map<std::int32_t, RawObject> m_objects;
  std::unordered_map<std::int32_t, Value> m_resolved;
  std::unordered_set<std::int32_t> m_resolving;
};

}  // namespace

// A new Reader for each call means that ids from one graph cannot meet those of another. The
// result owns copies of its texts and numbers, so the caller may free the bytes afterwards, as
// LoadFile does with its temporary buffer.
Value readGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Reader(bytes, limits).read();
}

}  // namespace nrbf
