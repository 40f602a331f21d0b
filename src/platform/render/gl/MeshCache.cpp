/*
 * Finds a primitive mesh by its kind and size, building and storing it on first request.
 */
#include "platform/render/gl/MeshCache.h"

namespace platform::gl {

const GpuMesh& MeshCache::get(const MeshKey& key) {
  auto it = m_meshes.find(key);
  if (it == m_meshes.end())
    it = m_meshes.emplace(key, std::make_unique<GpuMesh>(buildPrimitiveMesh(key.kind, key.size))).first;
  return *it->second;
}

}  // namespace platform::gl
