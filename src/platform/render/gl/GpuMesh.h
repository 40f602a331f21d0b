// A triangle mesh uploaded to the GPU (positions, normals, texture coordinates, indices),
// drawn many times at once with one world matrix per copy.
#pragma once

#include <cstddef>

#include "platform/render/Primitive.h"

namespace platform::gl {

class GpuMesh {
 public:
  // First attribute slot of the per-copy data (world matrix, then normal matrix).
  static constexpr unsigned kInstanceAttribute = 3;
  // Floats per copy: a 4x4 world matrix and a 3x3 normal matrix.
  static constexpr int kInstanceFloats = 16 + 9;

  explicit GpuMesh(const TriangleMesh& mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Draws `count` copies whose data starts at `firstInstance` in the bound instance buffer.
  void drawInstances(unsigned instanceBuffer, std::size_t firstInstance, int count) const;
  int indexCount() const { return m_indexCount; }

 private:
  unsigned m_vao = 0;
  unsigned m_vertexBuffer = 0;
  unsigned m_indexBuffer = 0;
  int m_indexCount = 0;
};

}  // namespace platform::gl
