// Interleaved float vertex data: one call points consecutive attribute slots of the bound
// vertex array at the bound array buffer.
#pragma once

#include <cstddef>
#include <initializer_list>

namespace platform::gl {

// One slot per entry of `floatsPerAttribute`, from `firstSlot`; each vertex (or each copy, when
// `perInstance`) is the sum of the entries wide, and the data starts `baseBytes` into the buffer.
void setFloatAttributes(std::initializer_list<int> floatsPerAttribute, unsigned firstSlot = 0,
                        std::size_t baseBytes = 0, bool perInstance = false);

}  // namespace platform::gl
