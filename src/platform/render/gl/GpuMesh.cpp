/*
 * Interleaves a mesh's vertices into one buffer, puts its indices in another and records the
 * layout in a vertex array. Each draw then points that vertex array at a slice of an instance
 * buffer supplied by the caller, so copies share geometry and differ only in their matrices.
 * Construction, drawing and destruction all need a current GL context.
 */
#include "platform/render/gl/GpuMesh.h"

#include "platform/render/gl/VertexLayout.h"

#include <GL/glew.h>

#include <stdexcept>
#include <vector>

namespace platform::gl {

namespace {

constexpr int kVertexFloats = 3 + 3 + 2;

}  // namespace

GpuMesh::GpuMesh(const TriangleMesh& mesh) : m_indexCount(static_cast<int>(mesh.indices.size())) {
  // Validation comes before any GL object exists: a constructor that throws never reaches the
  // destructor, so names generated earlier would leak.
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
  setFloatAttributes({3, 3, 2});  // position, normal, texture coordinate
  // The vertex array stores this binding, so it must be made while m_vao is bound; drawInstances
  // then needs only the vertex array to find the indices.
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
  const std::size_t base = firstInstance * kInstanceFloats * sizeof(float);
  // The slice is chosen by byte offset because GL 3.3 has no base-instance draw call. With 25
  // floats per copy, firstInstance 10 starts at 10 * 25 * 4 = 1000 bytes.
  setFloatAttributes({4, 4, 4, 4, 3, 3, 3}, kInstanceAttribute, base, true);
  glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
}

}  // namespace platform::gl
