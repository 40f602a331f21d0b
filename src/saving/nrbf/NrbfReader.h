// Reads one object graph in the .NET binary serialisation format from bytes that come from
// outside (a save file): only the records such a graph uses, every length and count checked
// against the bytes left before anything is allocated, nesting and object count bounded.
// Reading stops at the end record; bytes after it are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "saving/nrbf/NrbfValue.h"

namespace nrbf {

// A refused graph; the message names the byte offset where the reader stopped.
class ReadError : public std::runtime_error {
 public:
  ReadError(std::size_t offset, const std::string& what);
  std::size_t offset() const { return m_offset; }

 private:
  std::size_t m_offset;
};

struct ReadLimits {
  std::size_t maxDepth = 32;           // records inside records, and references followed
  std::size_t maxObjects = 1 << 18;    // records with an object id
  std::size_t maxElements = 1 << 20;   // array elements of the whole graph, runs of nulls included
  // A run of nulls takes a few bytes whatever its length, so the graph's elements are also
  // held to this many per byte of input (past a small allowance): a short file cannot claim
  // a large allocation.
  std::size_t elementsPerByte = 8;
  std::size_t freeElements = 4096;
};

// The root object of the graph; throws ReadError.
Value readGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace nrbf
