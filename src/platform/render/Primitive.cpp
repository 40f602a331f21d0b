/*
 * Builds each primitive by appending pieces to one TriangleMesh: quads for flat faces, a lathe
 * about y for round sides and discs for the cylinder's caps. buildPrimitiveMesh() chooses the
 * pieces and passes the mesh through them. Each piece offsets its indices by the vertex count it
 * finds, so pieces can follow one another in any order. Pieces share no vertices, which lets each
 * keep its own normals along a common edge.
 */
#include "platform/render/Primitive.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The corners must run counter-clockwise seen from the side `normal` points to, since the winding
// comes from their order alone. The quad is split along a-c: with 4 vertices already present it
// adds triangles 4,5,6 and 4,6,7.
void addQuad(TriangleMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  for (Vec3 p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(normal);
  }
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addBox(TriangleMesh& m, Vec3 h) {
  // Each face wound counter-clockwise seen from outside.
  addQuad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
  addQuad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
  addQuad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
  addQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
  addQuad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
  addQuad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
}

// A surface of revolution about y from a profile of (radius, y, normal) rings.
struct Ring {
  float radius, y;
  Vec2 normal;  // (outward, up)
};

// Needs at least two rings, ordered from bottom to top: the v coordinate divides by rings.size() -
// 1, and the reverse order would turn the triangles inward.
void addLathe(TriangleMesh& m, const std::vector<Ring>& rings, int segments) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  // The first column is repeated at the full turn, so the seam has vertices with both u = 0 and u
  // = 1; 16 segments give 17 columns.
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (std::size_t r = 0; r < rings.size(); ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      m.positions.push_back({rings[r].radius * c, rings[r].y, rings[r].radius * sn});
      m.normals.push_back(Vec3{rings[r].normal.x * c, rings[r].normal.y, rings[r].normal.x * sn}.normalized());
      m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
    }
  for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t i0 = base + r * columns + s, i1 = i0 + 1, i2 = i0 + columns, i3 = i2 + 1;
      // i2 and i3 lie one ring above i0 and i1. With 17 columns and base 0, the first cell gives
      // 0,17,1 and 1,17,18, both facing outward.
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
}

void addDisc(TriangleMesh& m, float radius, float y, bool up, int segments) {
  auto centre = static_cast<std::uint32_t>(m.positions.size());
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    std::uint32_t a = centre + 1 + s, b = a + 1;
    // The angle runs from +x towards +z, which is clockwise seen from above, so the upward disc
    // swaps its rim vertices.
    if (up) m.indices.insert(m.indices.end(), {centre, b, a});
    else m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

// Both halves list their rings from bottom to top, as addLathe() needs: the lower runs from -90 to
// 0 degrees, the upper from 0 to 90. `steps` must be at least 1 and gives steps + 1 rings.
std::vector<Ring> hemisphere(float radius, float centreY, bool top, int steps) {
  std::vector<Ring> rings;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    float angle = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
    rings.push_back({radius * std::cos(angle), centreY + radius * std::sin(angle), {std::cos(angle), std::sin(angle)}});
  }
  return rings;
}

}  // namespace

TriangleMesh buildPrimitiveMesh(PrimitiveKind kind, Vec3 size, int segments) {
  // Three is the fewest sides that enclose a volume, and it keeps segments / 2 at 1 or more, so
  // hemisphere() never divides by zero.
  segments = std::max(segments, 3);
  TriangleMesh m;
  const float radius = size.x * 0.5f;
  switch (kind) {
    case PrimitiveKind::Box: addBox(m, size * 0.5f); break;
    case PrimitiveKind::Plane: {
      float hx = size.x * 0.5f, hz = size.z * 0.5f;
      addQuad(m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {0, 1, 0});
      break;
    }
    case PrimitiveKind::Sphere: {
      std::vector<Ring> rings = hemisphere(radius, 0, false, segments / 2);
      std::vector<Ring> top = hemisphere(radius, 0, true, segments / 2);
      // Both halves contain the equator, so the upper one starts at its second ring: 16 segments
      // give 9 + 8 = 17 rings.
      rings.insert(rings.end(), top.begin() + 1, top.end());
      addLathe(m, rings, segments);
      break;
    }
    case PrimitiveKind::Capsule: {
      // The height includes the round ends: diameter 1 and height 2 leave 1 - 0.5 = 0.5 each way.
      // A height below the diameter clamps to 0 and yields a sphere.
      float half = std::max(size.y * 0.5f - radius, 0.0f);
      std::vector<Ring> rings = hemisphere(radius, -half, false, segments / 2);
      std::vector<Ring> top = hemisphere(radius, half, true, segments / 2);
      // Both equators stay here, because the band between them is the capsule's straight side.
      rings.insert(rings.end(), top.begin(), top.end());
      addLathe(m, rings, segments);
      break;
    }
    case PrimitiveKind::Cylinder: {
      float h = size.y * 0.5f;
      addLathe(m, {{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments);
      addDisc(m, radius, h, true, segments);
      addDisc(m, radius, -h, false, segments);
      break;
    }
  }
  return m;
}

}  // namespace platform
