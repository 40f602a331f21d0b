// The GPU copies of primitive meshes, one per shape and size, built the first time a shape
// is drawn and kept while the renderer lives.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "platform/render/gl/GpuMesh.h"

namespace platform::gl {

struct MeshKey {
  PrimitiveKind kind = PrimitiveKind::Box;
  Vec3 size = Vec3::one();

  bool operator==(const MeshKey&) const = default;
  bool operator<(const MeshKey& o) const {
    return std::tie(kind, size.x, size.y, size.z) < std::tie(o.kind, o.size.x, o.size.y, o.size.z);
  }
};

class MeshCache {
 public:
  const GpuMesh& get(const MeshKey& key);

 private:
  std::map<MeshKey, std::unique_ptr<GpuMesh>> m_meshes;
};

}  // namespace platform::gl
