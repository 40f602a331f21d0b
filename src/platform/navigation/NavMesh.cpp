/*
 * Builds a walkable mesh from level triangles with Recast and searches it with Detour. The build
 * goes from triangles to height spans, regions, contours and polygons, each stage reading earlier
 * ones, and packs the result into a Detour mesh with a query object. Searches first snap their
 * points to polygons, then look for a way between those. A corridor keeps one agent's position and
 * the polygons ahead of it between calls: it must be placed before it is planned, and its polygons
 * are valid only on the mesh it was placed on.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Set on walkable polygons in build and required by the query filter; a polygon without it is
// invisible to searches.
constexpr unsigned short kWalkFlag = 1;
// Limits how far one search can spread. A search that runs out of nodes ends at the best polygon
// found so far, and the path counts as partial.
constexpr int kSearchNodes = 2048;
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 256;
// An agent's corridor: the polygons it keeps, and how many of its turns it looks ahead.
constexpr int kMaxCorridorPolygons = 512;
constexpr int kMaxCorridorCorners = 64;
// Recast's usual cut: long edges split every 12 m, regions smaller than 8 x 8 cells dropped,
// regions below 20 x 20 cells merged into neighbours.
constexpr float kMaxEdgeLength = 12;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMinRegionCells = 8;
constexpr int kMergeRegionCells = 20;
constexpr float kDetailSampleCells = 6;
constexpr float kDetailSampleErrorCells = 1;
// Keeps a zero or negative cell size from reaching the divisions in configure.
constexpr float kSmallestCell = 0.01f;

// Deleter built on Recast's own free functions, so each early return in build releases the stages
// made so far.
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
Vec3 toVec(const float* v) { return {v[0], v[1], v[2]}; }

rcConfig configure(const NavGeometry& g, const NavMeshParameters& p) {
  rcConfig cfg{};
  cfg.cs = std::max(p.cellSize, kSmallestCell);
  cfg.ch = std::max(p.cellHeight, kSmallestCell);
  cfg.walkableSlopeAngle = clamp(p.agentMaxSlope, 0.0f, 89.9f);
  // Height and radius round up and climb rounds down, so the mesh never promises more room or a
  // higher step than the agent has. With cells 0.3 wide and 0.2 high, a height of 1.9 becomes 10
  // cells, a climb of 0.5 becomes 2 and a radius of 0.5 becomes 2.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(p.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(p.agentClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(p.agentRadius / cfg.cs)));
  // Recast wants this in cells: 12 m at a cell size of 0.25 is 48.
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells * kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells * kMergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * kDetailSampleCells;
  cfg.detailSampleMaxError = cfg.ch * kDetailSampleErrorCells;
  // Reads the first vertex without a check, so the geometry must not be empty; build makes sure of
  // that before calling.
  rcCalcBounds(g.vertices().data(), g.vertexCount(), cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Walkable triangles that are not too steep keep the walkable area; everything else blocks.
std::vector<unsigned char> areasOf(const NavGeometry& g, float maxSlope) {
  // Starts out blocked because the marking call only writes to triangles that are flat enough and
  // leaves the rest as they were.
  std::vector<unsigned char> areas(g.walkable().size(), RC_NULL_AREA);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, maxSlope, g.vertices().data(), g.vertexCount(), g.triangles().data(), g.triangleCount(),
                          areas.data());
  // Slope alone would also admit flat tops of unwalkable geometry. Such triangles stay in the
  // input and still fill space; they just can't be stood on.
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (!g.walkable()[i]) areas[i] = RC_NULL_AREA;
  return areas;
}

}  // namespace

struct NavMesh::Detour {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;

  // The polygon nearest to `point` within `reach` (half extents), 0 when none; `nearest` gets
  // the closest point on it.
  dtPolyRef nearestPolygon(Vec3 point, Vec3 reach, float nearest[3]) const {
    const float centre[3] = {point.x, point.y, point.z};
    const float extents[3] = {reach.x, reach.y, reach.z};
    dtPolyRef ref = 0;
    // A search that finds nothing still succeeds and leaves `ref` at 0 and `nearest` unwritten, so
    // callers must test the result before they read the point.
    if (dtStatusFailed(query->findNearestPoly(centre, extents, &filter, &ref, nearest))) return 0;
    return ref;
  }

  // The query points into the mesh and goes first. Both calls accept null, so a mesh whose build
  // stopped halfway can be destroyed too.
  ~Detour() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMesh::NavMesh() : m_detour(std::make_unique<Detour>()) {}

void NavGeometry::add(const Triangles& mesh, bool walkable) {
  // Indices count from the start of their own mesh and are shifted past the vertices already
  // stored: with 4 stored, index 2 becomes 6.
  const int base = vertexCount();
  for (Vec3 p : mesh.positions) m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z});
  // Leftover indices that don't make a full triangle are ignored.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // A triangle with an index out of range is dropped whole, before either list grows, so
    // `m_walkable` keeps one entry per triangle as areasOf expects.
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
  // The first filter can make blocked spans walkable where a small step leads up to them. It runs
  // before the two that remove ledges and low ceilings, or it would bring back spans they had
  // ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield open(rcAllocCompactHeightfield());
  // Walkable ground is shrunk by the agent's radius first, so that paths can treat the agent as a
  // point. Regions come last because they grow from the distance field.
  if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open) || !rcBuildDistanceField(&ctx, *open) ||
      !rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the walkable area could not be divided into regions";
    return nullptr;
  }
  // The later stages read only the compact field, so the memory of the solid one is given back
  // before they allocate theirs.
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
  // Caught here because creating the Detour data also fails without polygons, and the error would
  // then speak of size.
  if (polygons->npolys == 0) {
    error = "nothing in the level is walkable for the agents' size";
    return nullptr;
  }
  // The polygon mesh comes with its flags at zero, which the filter would reject everywhere.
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
  // Detour takes these in world units, so the agent's real sizes go in and not the cell counts
  // from the configuration.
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
  // Detour numbers a tile's vertices with 16 bits, which limits how much fits into this single
  // tile.
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "the level is too large for one navigation mesh at this cell size";
    return nullptr;
  }

  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->m_parameters = parameters;
  Detour& d = *mesh->m_detour;
  d.mesh = dtAllocNavMesh();
  // The flag hands `data` over to the Detour mesh, which frees it along with the tile.
  if (!d.mesh || dtStatusFailed(d.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    // Without a mesh object nothing has taken the data over, so it is freed here.
    if (!d.mesh) dtFree(data);
    error = "the navigation mesh could not be set up";
    return nullptr;
  }
  // The const search methods and the corridors all use this one query and its node pool, so two
  // searches on a mesh must not run at the same time.
  d.query = dtAllocNavMeshQuery();
  if (!d.query || dtStatusFailed(d.query->init(d.mesh, kSearchNodes))) {
    error = "the navigation queries could not be set up";
    return nullptr;
  }
  d.filter.setIncludeFlags(kWalkFlag);
  return mesh;
}

NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
  int count = 0;
  const dtNavMesh& mesh = *m_detour->mesh;
  // Tile slots can be empty, and those have no header.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, Vec3 halfExtents) const {
  float nearest[3];
  if (!m_detour->nearestPolygon(p, halfExtents, nearest)) return std::nullopt;
  Vec3 out;
  copy(nearest, out);
  return out;
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to, Vec3 fromExtents, Vec3 toExtents) const {
  NavPath path;
  const Detour& d = *m_detour;
  float startPos[3], endPos[3];
  const dtPolyRef startRef = d.nearestPolygon(from, fromExtents, startPos);
  const dtPolyRef endRef = d.nearestPolygon(to, toExtents, endPos);
  if (!startRef || !endRef) return path;

  dtPolyRef polys[kMaxPathPolygons];
  int count = 0;
  const dtStatus status =
      d.query->findPath(startRef, endRef, startPos, endPos, &d.filter, polys, &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return path;
  // The second test catches a path cut off at the polygon limit, whose last polygon isn't the
  // target's. The end point then moves to the closest point on the last polygon reached.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
  if (partial) d.query->closestPointOnPoly(polys[count - 1], endPos, endPos, nullptr);

  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int cornerCount = 0;
  // Pulls the path tight through the polygons. The start and end points are included, so two
  // points in plain sight of each other give two corners.
  d.query->findStraightPath(startPos, endPos, polys, count, corners, flags, refs, &cornerCount, kMaxCorners);
  path.corners.resize(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) copy(corners + 3 * i, path.corners[static_cast<std::size_t>(i)]);
  path.status = partial ? PathStatus::Partial : PathStatus::Complete;
  return path;
}

struct NavCorridor::Detour {
  dtPathCorridor corridor;
  Detour() { corridor.init(kMaxCorridorPolygons); }
};

NavCorridor::NavCorridor() : m(std::make_unique<Detour>()) {}

NavCorridor::~NavCorridor() = default;

Vec3 NavCorridor::position() const { return toVec(m->corridor.getPos()); }

bool NavCorridor::place(const NavMesh& mesh, Vec3 p, Vec3 reach) {
  const NavMesh::Detour& d = *mesh.m_detour;
  float nearest[3];
  const dtPolyRef ref = d.nearestPolygon(p, reach, nearest);
  if (!ref) return false;
  // Shrinks the corridor to this one polygon and so discards any path it held. When no polygon is
  // near, the old corridor stays as it was.
  m->corridor.reset(ref, nearest);
  return true;
}

PathStatus NavCorridor::plan(const NavMesh& mesh, Vec3 target, Vec3 reach, Vec3& end) {
  const NavMesh::Detour& d = *mesh.m_detour;
  float endPos[3];
  const dtPolyRef endRef = d.nearestPolygon(target, reach, endPos);
  if (!endRef) return PathStatus::None;

  dtPolyRef polys[kMaxCorridorPolygons];
  int count = 0;
  // Starts from the corridor's own polygon and position, so place must have succeeded on this same
  // mesh. On failure the corridor and `end` are left untouched.
  const dtStatus status = d.query->findPath(m->corridor.getFirstPoly(), endRef, m->corridor.getPos(), endPos,
                                            &d.filter, polys, &count, kMaxCorridorPolygons);
  if (dtStatusFailed(status) || count == 0) return PathStatus::None;
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
  // An unreachable target: the path ends at the reachable point nearest to it.
  if (partial) d.query->closestPointOnPoly(polys[count - 1], endPos, endPos, nullptr);
  // Replaces the polygons and the target but keeps the agent's position, which has to lie in the
  // first polygon.
  m->corridor.setCorridor(endPos, polys, count);
  end = toVec(endPos);
  return partial ? PathStatus::Partial : PathStatus::Complete;
}

void NavCorridor::corners(const NavMesh& mesh, std::vector<Vec3>& out) const {
  const NavMesh::Detour& d = *mesh.m_detour;
  float verts[kMaxCorridorCorners * 3];
  unsigned char flags[kMaxCorridorCorners];
  dtPolyRef polys[kMaxCorridorCorners];
  // Unlike in findPath, points right at the agent's position are left out, so the list begins with
  // the next turn and can be empty once the agent has arrived.
  const int count = m->corridor.findCorners(verts, flags, polys, kMaxCorridorCorners, d.query, &d.filter);
  out.clear();
  for (int i = 0; i < count; ++i) out.push_back(toVec(verts + 3 * i));
}

void NavCorridor::moveTowards(const NavMesh& mesh, Vec3 target) {
  const NavMesh::Detour& d = *mesh.m_detour;
  const float to[3] = {target.x, target.y, target.z};
  // Slides along the mesh and stops at its edges, then drops the polygons already passed. The
  // agent may end short of `target`, so callers must read position() afterwards.
  m->corridor.movePosition(to, d.query, &d.filter);
}

}  // namespace platform
