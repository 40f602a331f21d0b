#include "platform/render/gl/GpuMesh.h"

#include <GL/glew.h>

#include <stdexcept>
#include <vector>

namespace platform::gl {

namespace {

constexpr int kVertexFloats = 3 + 3 + 2;

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GpuMesh::GpuMesh(const TriangleMesh& mesh) : m_indexCount(static_cast<int>(mesh.indices.size())) {
  const std::size_t n = mesh.positions.size();
  if (mesh.normals.size() != n || mesh.uvs.size() != n)
    throw std::invalid_argument("a mesh needs one normal and one texture coordinate per position");
  for (std::uint32_t i : mesh.indices)
    if (i >= n) throw std::invalid_argument("mesh index " + std::to_string(i) + " is past its " + std::to_string(n) + " vertices");
  std::vector<float> vertices;
  vertices.reserve(n * kVertexFloats);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 p = mesh.positions[i], nm = mesh.normals[i];
    const Vec2 uv = mesh.uvs[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y});
  }
  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vertexBuffer);
  glGenBuffers(1, &m_indexBuffer);
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = kVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(6 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &m_indexBuffer);
  glDeleteBuffers(1, &m_vertexBuffer);
  glDeleteVertexArrays(1, &m_vao);
}

void GpuMesh::drawInstances(unsigned instanceBuffer, std::size_t firstInstance, int count) const {
  if (count <= 0 || m_indexCount == 0) return;
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Point the per-copy attributes at this batch's slice: four columns of the world matrix,
  // three of the normal matrix.
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const std::size_t base = firstInstance * static_cast<std::size_t>(stride);
  for (unsigned c = 0; c < 4; ++c) {
    const unsigned slot = kInstanceAttribute + c;
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + c * 4 * sizeof(float)));
    glVertexAttribDivisor(slot, 1);
  }
  for (unsigned c = 0; c < 3; ++c) {
    const unsigned slot = kInstanceAttribute + 4 + c;
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(base + (16 + c * 3) * sizeof(float)));
    glVertexAttribDivisor(slot, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
}

}  // namespace platform::gl
