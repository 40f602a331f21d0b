/*
 * Turns the bytes of a save file into readable text and prints it for the command line. The bytes
 * become an object graph, the graph a store of entries, and each entry one line, built by
 * formatters that call each other for nested values. Decoding errors travel as exceptions up to
 * the printing function, which turns them into a message and status 1.
 */
#include "app/SavePrinter.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "saving/files/SaveFileFormat.h"
#include "saving/files/StandaloneFileManager.h"
#include "saving/nrbf/NrbfReader.h"

namespace app {

namespace {

constexpr std::size_t kMaxShownItems = 16;

// Declared ahead because classes and arrays hold values that come back to this function.
std::string text(const nrbf::Value& v);

// Text from the file as it can be shown in a terminal: control characters (a damaged or
// hostile file may hold any) as \xNN escapes, the rest as written.
std::string shown(const std::string& s) {
  std::string out;
  // Read as unsigned, so bytes from 0x80 up pass unchanged instead of turning negative and failing
  // the range test.
  for (unsigned char c : s) {
    if (c >= 0x20 && c != 0x7f && c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    char escape[8];
    // The backslash is doubled so that a real control byte and the same escape spelled out in the
    // file stay distinct.
    std::snprintf(escape, sizeof escape, c == '\\' ? "\\\\" : "\\x%02x", c);
    out += escape;
  }
  return out;
}

std::string quote(const std::string& s) { return "\"" + shown(s) + "\""; }

std::string classText(const nrbf::ClassObject& c) {
  std::string out = shown(c.name) + " {";
  for (std::size_t i = 0; i < c.members.size(); ++i)
    out += (i ? ", " : "") + shown(c.members[i].name) + ": " + text(c.members[i].value);
  return out + "}";
}

std::string arrayText(const nrbf::ArrayObject& a) {
  std::string out = "[";
  // An array of 20 items shows the first 16 and then ", ... (20 in all)".
  for (std::size_t i = 0; i < a.items.size() && i < kMaxShownItems; ++i) out += (i ? ", " : "") + text(a.items[i]);
  if (a.items.size() > kMaxShownItems) out += ", ... (" + std::to_string(a.items.size()) + " in all)";
  return out + "]";
}

std::string text(const nrbf::Value& v) {
  if (v.isNull()) return "null";
  if (const nrbf::Primitive* p = v.primitive()) return std::string(nrbf::primitiveTypeName(p->type)) + " " + nrbf::primitiveText(*p);
  if (const std::string* s = v.string()) return quote(*s);
  if (const nrbf::ClassObject* c = v.classObject()) return classText(*c);
  // An array is the one kind left here, so a new kind of value needs its own branch above.
  return arrayText(*v.array());
}

}  // namespace

std::string describeSave(std::span<const std::uint8_t> bytes) {
  const auto store = Grimhold::SavingSystem::SaveFileFormat::fromGraph(nrbf::readGraph(bytes));
  std::ostringstream out;
  out << store.size() << " saved values\n";
  for (const auto& [guid, data] : store.entries())
    out << shown(guid) << "  " << shown(data.FieldName) << " = " << text(data.Data) << "\n";
  return out.str();
}

int runCheckSave(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is never loaded; ec comes first because the size
  // means nothing after a failure.
  if (ec || size > Grimhold::FileSystem::StandaloneFileManager::kMaxSaveFileBytes) {
    std::cerr << "grimhold: " << file.string() << ": " << (ec ? ec.message() : "too large for a save file") << "\n";
    return 1;
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    // The whole text is built before anything is printed, so a damaged file leaves no partial
    // listing on stdout.
    const std::string contents = describeSave(bytes);
    std::cout << file.string() << ": " << contents;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "grimhold: " << file.string() << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace app
