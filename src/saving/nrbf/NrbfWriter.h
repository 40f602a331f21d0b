// Writes one object graph in the .NET binary serialisation format, in the layout the .NET
// runtime's own serializer gives it: the root first, objects referred to from members written
// after it in the order they were met, value types (inlined class objects) in place, strings
// where they are used, each library record before the first record that names it, and a
// class's member list once, later instances pointing back to it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "saving/nrbf/NrbfValue.h"

namespace nrbf {

// A graph the format cannot hold (a primitive member given another kind of value, a root
// that is no object).
class WriteError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

std::vector<std::uint8_t> writeGraph(const Value& root);

}  // namespace nrbf
