#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kSearchNodes = 2048;
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 256;
// Recast's usual cut: long edges split every 12 m, regions smaller than 8 x 8 cells dropped,
// regions below 20 x 20 cells merged into neighbours.
constexpr float kMaxEdgeLength = 12;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMinRegionCells = 8;
constexpr int kMergeRegionCells = 20;
constexpr float kDetailSampleCells = 6;
constexpr float kDetailSampleErrorCells = 1;
constexpr float kSmallestCell = 0.01f;

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void copy(const float* from, Vec3& to) { to = {from[0], from[1], from[2]}; }

rcConfig configure(const NavGeometry& g, const NavMeshParameters& p) {
  rcConfig cfg{};
  cfg.cs = std::max(p.cellSize, kSmallestCell);
  cfg.ch = std::max(p.cellHeight, kSmallestCell);
  cfg.walkableSlopeAngle = clamp(p.agentMaxSlope, 0.0f, 89.9f);
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(p.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(p.agentClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(p.agentRadius / cfg.cs)));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells * kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells * kMergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * kDetailSampleCells;
  cfg.detailSampleMaxError = cfg.ch * kDetailSampleErrorCells;
  rcCalcBounds(g.vertices().data(), g.vertexCount(), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Walkable triangles that are not too steep keep the walkable area; everything else blocks.
std::vector<unsigned char> areasOf(const NavGeometry& g, float maxSlope) {
  std::vector<unsigned char> areas(g.walkable().size(), RC_NULL_AREA);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, maxSlope, g.vertices().data(), g.vertexCount(), g.triangles().data(), g.triangleCount(),
                          areas.data());
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (!g.walkable()[i]) areas[i] = RC_NULL_AREA;
  return areas;
}

}  // namespace

void NavGeometry::add(const TriangleMesh& mesh, bool walkable) {
  const int base = vertexCount();
  for (Vec3 p : mesh.positions) m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z});
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
    m_triangles.insert(m_triangles.end(),
                       {base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c)});
    m_walkable.push_back(walkable ? 1 : 0);
  }
}

float NavPath::length() const {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
  return total;
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavMeshParameters& parameters,
                                        std::string& error) {
  if (geometry.empty()) {
    error = "there are no fixed colliders to build from";
    return nullptr;
  }
  rcContext ctx(false);
  rcConfig cfg = configure(geometry, parameters);
  const std::vector<unsigned char> areas = areasOf(geometry, cfg.walkableSlopeAngle);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
      !rcRasterizeTriangles(&ctx, geometry.vertices().data(), geometry.vertexCount(), geometry.triangles().data(),
                            areas.data(), geometry.triangleCount(), *solid, cfg.walkableClimb)) {
    error = "the level's geometry could not be rasterised";
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield open(rcAllocCompactHeightfield());
  if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open) || !rcBuildDistanceField(&ctx, *open) ||
      !rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the walkable area could not be divided into regions";
    return nullptr;
  }
  solid.reset();

  ContourSet contours(rcAllocContourSet());
  PolyMesh polygons(rcAllocPolyMesh());
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!contours || !polygons || !detail ||
      !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
      !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polygons) ||
      !rcBuildPolyMeshDetail(&ctx, *polygons, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    error = "the walkable area could not be turned into polygons";
    return nullptr;
  }
  if (polygons->npolys == 0) {
    error = "nothing in the level is walkable for the agents' size";
    return nullptr;
  }
  for (int i = 0; i < polygons->npolys; ++i)
    polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = polygons->verts;
  params.vertCount = polygons->nverts;
  params.polys = polygons->polys;
  params.polyAreas = polygons->areas;
  params.polyFlags = polygons->flags;
  params.polyCount = polygons->npolys;
  params.nvp = polygons->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = parameters.agentHeight;
  params.walkableRadius = parameters.agentRadius;
  params.walkableClimb = parameters.agentClimb;
  rcVcopy(params.bmin, polygons->bmin);
  rcVcopy(params.bmax, polygons->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "the level is too large for one navigation mesh at this cell size";
    return nullptr;
  }

  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->m_parameters = parameters;
  mesh->m_mesh = dtAllocNavMesh();
  if (!mesh->m_mesh || dtStatusFailed(mesh->m_mesh->init(data, size, DT_TILE_FREE_DATA))) {
    if (!mesh->m_mesh) dtFree(data);
    error = "the navigation mesh could not be set up";
    return nullptr;
  }
  mesh->m_query = dtAllocNavMeshQuery();
  if (!mesh->m_query || dtStatusFailed(mesh->m_query->init(mesh->m_mesh, kSearchNodes))) {
    error = "the navigation queries could not be set up";
    return nullptr;
  }
  mesh->m_filter = std::make_unique<dtQueryFilter>();
  mesh->m_filter->setIncludeFlags(kWalkFlag);
  return mesh;
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(m_query);
  dtFreeNavMesh(m_mesh);
}

int NavMesh::polygonCount() const {
  int count = 0;
  const dtNavMesh& mesh = *m_mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, Vec3 halfExtents) const {
  const float centre[3] = {p.x, p.y, p.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m_query->findNearestPoly(centre, extents, m_filter.get(), &ref, nearest)) || !ref)
    return std::nullopt;
  Vec3 out;
  copy(nearest, out);
  return out;
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to, Vec3 fromExtents, Vec3 toExtents) const {
  NavPath path;
  const float start[3] = {from.x, from.y, from.z};
  const float target[3] = {to.x, to.y, to.z};
  const float startExtents[3] = {fromExtents.x, fromExtents.y, fromExtents.z};
  const float targetExtents[3] = {toExtents.x, toExtents.y, toExtents.z};
  dtPolyRef startRef = 0, endRef = 0;
  float startPos[3], endPos[3];
  m_query->findNearestPoly(start, startExtents, m_filter.get(), &startRef, startPos);
  m_query->findNearestPoly(target, targetExtents, m_filter.get(), &endRef, endPos);
  if (!startRef || !endRef) return path;

  dtPolyRef polys[kMaxPathPolygons];
  int count = 0;
  const dtStatus status =
      m_query->findPath(startRef, endRef, startPos, endPos, m_filter.get(), polys, &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return path;
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
  if (partial) m_query->closestPointOnPoly(polys[count - 1], endPos, endPos, nullptr);

  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int cornerCount = 0;
  m_query->findStraightPath(startPos, endPos, polys, count, corners, flags, refs, &cornerCount, kMaxCorners);
  path.corners.resize(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) copy(corners + 3 * i, path.corners[static_cast<std::size_t>(i)]);
  path.status = partial ? PathStatus::Partial : PathStatus::Complete;
  return path;
}

}  // namespace platform
