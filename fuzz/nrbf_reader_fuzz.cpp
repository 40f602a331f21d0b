// libFuzzer target for the save file's reader: any input either reads or is refused with a
// ReadError. Built by tools/fuzz.sh (clang), outside the default build.
#include <cstddef>
#include <cstdint>
#include <span>

#include "saving/nrbf/NrbfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nrbf::Value root = nrbf::readGraph(std::span<const std::uint8_t>(data, size));
    (void)root;
  } catch (const nrbf::ReadError&) {
  }
  return 0;
}
