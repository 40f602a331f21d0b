/*
 * Describes interleaved floats to GL: the sum of the entries gives one stride for all attributes,
 * while slot and offset advance per entry. Entries {3, 2} give a stride of 20 bytes and offsets 0
 * and 12.
 */
#include "platform/render/gl/VertexLayout.h"

#include <GL/glew.h>

#include <numeric>

namespace platform::gl {

void setFloatAttributes(std::initializer_list<int> floatsPerAttribute, unsigned firstSlot, std::size_t baseBytes,
                        bool perInstance) {
  const auto stride = static_cast<GLsizei>(std::accumulate(floatsPerAttribute.begin(), floatsPerAttribute.end(), 0) *
                                           static_cast<int>(sizeof(float)));
  std::size_t offset = baseBytes;
  unsigned slot = firstSlot;
  for (int floats : floatsPerAttribute) {
    glEnableVertexAttribArray(slot);
    // With an array buffer bound, GL reads this pointer as a byte offset into it, hence the cast.
    glVertexAttribPointer(slot, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(slot, perInstance ? 1 : 0);
    offset += static_cast<std::size_t>(floats) * sizeof(float);
    ++slot;
  }
}

}  // namespace platform::gl
