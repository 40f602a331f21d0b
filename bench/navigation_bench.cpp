// Navigation figures: building the mesh of a house-sized level and planning paths across it,
// the paths beside the same queries made straight on Detour over the same mesh (a pair ends in
// /Engine and /Detour and prints the same `checksum`).
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <cmath>
#include <random>

#include "BenchEngine.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace {

constexpr int kRooms = 6;  // a grid of 6 x 6 rooms
constexpr float kRoomSize = 6;
constexpr float kWallHeight = 3;
constexpr float kWallThickness = 0.2f;
constexpr float kDoorWidth = 1.2f;
constexpr int kFurniturePerRoom = 4;
// Paths asked in one benchmark iteration, so the reported time covers a batch of this many and not
// a single path.
constexpr int kQueries = 10000;
// Goes into both the engine's settings and the Recast build below; the two meshes match only while
// both take it from here.
constexpr float kAgentRadius = 0.3f;

// A 36 x 36 m floor of rooms with a doorway in every inner wall and furniture in each room.
class House {
 public:
  // The generator starts from a fixed seed, so within one build two houses come out alike and the
  // engine and Detour runs plan across the same rooms and furniture.
  House() {
    m_engine = EngineComposition::create(bench::scratchEngineOptions("navigation"));
    m_engine->scene().createObject("Settings").addComponent<NavMeshSettings>().agentRadius = kAgentRadius;
    const float side = kRooms * kRoomSize;
    // One metre thick with its centre half a metre down, so the top lies at y = 0, the height at
    // which the path points are drawn.
    addBox({side / 2, -0.5f, side / 2}, {side, 1, side}, true);
    // Keeps a piece's centre at least 1 m from the wall lines; the widest, 1.5 m, then ends 0.25 m
    // from the line, clear of the wall's 0.1 m half thickness.
    std::uniform_real_distribution<float> inRoom(1, kRoomSize - 1);
    std::uniform_real_distribution<float> size(0.4f, 1.5f);
    for (int i = 0; i <= kRooms; ++i)
      for (int j = 0; j < kRooms; ++j) {
        addWall(i * kRoomSize, j * kRoomSize, true, i > 0 && i < kRooms);
        addWall(j * kRoomSize, i * kRoomSize, false, i > 0 && i < kRooms);
      }
    for (int i = 0; i < kRooms; ++i)
      for (int j = 0; j < kRooms; ++j)
        for (int k = 0; k < kFurniturePerRoom; ++k) {
          // Drawn once and used twice, as the height and, halved, as the centre, so the piece
          // stands on the floor.
          const float h = size(random);
          addBox({i * kRoomSize + inRoom(random), h / 2, j * kRoomSize + inRoom(random)},
                 {size(random), h, size(random)}, false);
        }
  }
  NavigationWorld& world() { return m_engine->system<NavigationWorld>(); }
  Scene& scene() { return m_engine->scene(); }
  std::mt19937 random{7};

 private:
  // `position` is the centre of the box. Only the floor is passed as walkable; walls and furniture
  // are obstacles, which take floor away from the mesh.
  void addBox(Vec3 position, Vec3 size, bool walkable) {
    SceneObject& o = m_engine->scene().createObject("Box");
    o.transform().setPosition(position);
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.navigation = walkable ? NavigationRole::Walkable : NavigationRole::Obstacle;
  }
  // One room side starting at (x, z), along z when `alongZ`; inner walls get a doorway.
  void addWall(float x, float z, bool alongZ, bool doorway) {
    const float half = kRoomSize / 2;
    // With a doorway: (6 - 1.2) / 2 = 2.4 m for a piece, with centres at 1.2 and 4.8. The pieces
    // cover 0 to 2.4 and 3.6 to 6, which leaves the 1.2 m gap in the middle.
    const float piece = doorway ? (kRoomSize - kDoorWidth) / 2 : kRoomSize;
    const float offsets[2] = {piece / 2, kRoomSize - piece / 2};
    for (int n = 0; n < (doorway ? 2 : 1); ++n) {
      const float along = doorway ? offsets[n] : half;
      const Vec3 centre = alongZ ? Vec3{x, kWallHeight / 2, z + along} : Vec3{x + along, kWallHeight / 2, z};
      const Vec3 extent = alongZ ? Vec3{kWallThickness, kWallHeight, piece} : Vec3{piece, kWallHeight, kWallThickness};
      addBox(centre, extent, false);
    }
  }
  // Owns the scene and the navigation world that the accessors hand out by reference, so the house
  // must outlive those references.
  std::unique_ptr<Engine> m_engine;
};

void BM_NavMeshBuild(benchmark::State& state) {
  House house;
  NavigationWorld& world = house.world();
  for (auto _ : state) benchmark::DoNotOptimize(world.rebuild());
  state.counters["polygons"] = world.mesh() ? world.mesh()->polygonCount() : 0;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// The same random pairs of points for both, and what a batch of paths adds up to.
struct PathCourse {
  // Separate from the house's generator, so the points don't depend on how many numbers the
  // furniture used up.
  std::mt19937 random{7};
  std::uniform_real_distribution<float> coordinate{0.5f, kRooms * kRoomSize - 0.5f};
  // Braces evaluate from left to right, so x is drawn before z and the sequence of points is
  // fixed.
  Vec3 point() { return {coordinate(random), 0, coordinate(random)}; }
};

// The result of one query as the checksum counts it.
struct PathFound {
  // The defaults stand for "no path": nothing added to the complete count or to the length.
  bool complete = false;
  double length = 0;
};

// Times `query(from, to)` over the same course of point pairs for the engine and for Detour.
template <class Query>
void runPathQueries(benchmark::State& state, Query&& query) {
  // Made outside the loop, so later iterations go on to new pairs, while a fresh call begins again
  // with the same first batch.
  PathCourse course;
  double checksum = -1;
  for (auto _ : state) {
    int complete = 0;
    double length = 0;
    for (int i = 0; i < kQueries; ++i) {
      const Vec3 from = course.point();
      const Vec3 to = course.point();
      const PathFound found = query(from, to);
      complete += found.complete;
      length += found.length;
    }
    // Only the first batch counts, since the two benchmarks may run different numbers of
    // iterations. The total is rounded so that tiny float differences seldom show: 9000 complete
    // paths and 200000.4 m give 209000.
    if (checksum < 0) checksum = complete + std::round(length);
  }
  state.counters["checksum"] = checksum;
  state.SetItemsProcessed(state.iterations() * kQueries);
}

void BM_PathQueries_Engine(benchmark::State& state) {
  House house;
  NavigationWorld& world = house.world();
  // The house only places colliders; the mesh is built here, before the timed loop, so that its
  // cost stays out of the path figures.
  world.rebuild();
  runPathQueries(state, [&](Vec3 from, Vec3 to) {
    const NavPath path = world.findPath(from, to);
    return PathFound{path.status == PathStatus::Complete, path.length()};
  });
}

// The engine's mesh built again straight with Recast from the same triangles and settings.
class DetourHouse {
 public:
  explicit DetourHouse(House& house) {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> walkable;
    for (Collider* c : house.scene().findComponents<Collider>()) {
      const Triangles mesh = c->worldMesh();
      // Indices of a mesh count from its own first vertex, so they are shifted by the vertices
      // already gathered: after a mesh of 8, index 0 becomes 8.
      const int base = static_cast<int>(vertices.size() / 3);
      for (Vec3 p : mesh.positions) vertices.insert(vertices.end(), {p.x, p.y, p.z});
      for (std::uint32_t index : mesh.indices) triangles.push_back(base + static_cast<int>(index));
      // One flag for each triangle, taken from its collider. Obstacle triangles are kept because
      // they must still block the floor beneath them.
      walkable.insert(walkable.end(), mesh.indices.size() / 3, c->navigation == NavigationRole::Walkable);
    }
    build(vertices, triangles, walkable);
  }
  ~DetourHouse() {
    // The query points into the mesh, so it goes first. The mesh then frees its own tile data.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;

 private:
  void build(const std::vector<float>& v, const std::vector<int>& t, const std::vector<unsigned char>& walkable) {
    // Only the radius is given; the remaining values are the defaults of the engine's own
    // parameter type.
    const NavMeshParameters p{kAgentRadius};
    const int vertexCount = static_cast<int>(v.size() / 3), triangleCount = static_cast<int>(t.size() / 3);
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = p.cellSize;
    cfg.ch = p.cellHeight;
    cfg.walkableSlopeAngle = p.agentMaxSlope;
    // Recast wants whole cells. Height and radius round up and climb rounds down, so the mesh
    // never promises more than the agent can do: 2.3 cells of radius become 3, 2.3 cells of climb
    // become 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(p.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(p.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(p.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: separate regions under 64 cells are dropped, and those under 400 are merged
    // into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(v.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    std::vector<unsigned char> areas(walkable.size(), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, v.data(), vertexCount, t.data(), triangleCount, areas.data());
    // Marking goes by slope alone, so the flat top of a crate would pass as floor; this clears the
    // obstacles again before they are rasterized.
    for (std::size_t i = 0; i < areas.size(); ++i)
      if (!walkable[i]) areas[i] = RC_NULL_AREA;
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    rcRasterizeTriangles(&ctx, v.data(), vertexCount, t.data(), areas.data(), triangleCount, *solid, cfg.walkableClimb);
    // This filter can make spans walkable and the next two take walkability away, so it runs first
    // and its results are still tested for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* open = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open);
    rcFreeHeightField(solid);
    // Detour plans for a point, so the agent's radius is cut from the edges here, before regions
    // and polygons are formed from what remains.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open);
    rcBuildDistanceField(&ctx, *open);
    rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
    rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polygons);
    rcBuildPolyMeshDetail(&ctx, *polygons, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail);
    // Detour's filter passes a polygon only if it shares a flag bit with the include flags; bit 1
    // here pairs with `setIncludeFlags(1)` below.
    for (int i = 0; i < polygons->npolys; ++i) polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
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
    // These three are in metres, unlike the cell counts in `cfg`.
    params.walkableHeight = p.agentHeight;
    params.walkableRadius = p.agentRadius;
    params.walkableClimb = p.agentClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Packs everything into a buffer of its own, so the Recast structures can be freed right after
    // it.
    dtCreateNavMeshData(&params, &data, &size);
    rcFreeCompactHeightfield(open);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polygons);
    rcFreePolyMeshDetail(detail);
    mesh = dtAllocNavMesh();
    // The flag hands the buffer to the mesh, which is why it isn't freed here.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    filter.setIncludeFlags(1);
  }
};

void BM_PathQueries_Detour(benchmark::State& state) {
  House house;
  DetourHouse detour(house);
  dtNavMeshQuery& query = *detour.query;
  constexpr int kMaxPolygons = 512, kMaxCorners = 256;
  // The engine's reach: an agent's size round the start, NavigationWorld's round the target.
  const float startReach[3] = {kAgentRadius * 2, 2, kAgentRadius * 2};
  const float targetReach[3] = {NavigationWorld::kDestinationReach.x, NavigationWorld::kDestinationReach.y,
                                NavigationWorld::kDestinationReach.z};
  runPathQueries(state, [&](Vec3 from, Vec3 to) {
    PathFound found;
    const float start[3] = {from.x, from.y, from.z}, target[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    query.findNearestPoly(start, startReach, &detour.filter, &startRef, startPos);
    query.findNearestPoly(target, targetReach, &detour.filter, &endRef, endPos);
    // A zero reference means no polygon lay within reach of that point; the query then counts as
    // incomplete with length 0.
    if (!startRef || !endRef) return found;
    dtPolyRef polys[kMaxPolygons];
    int count = 0;
    const dtStatus status =
        query.findPath(startRef, endRef, startPos, endPos, &detour.filter, polys, &count, kMaxPolygons);
    if (dtStatusFailed(status) || count == 0) return found;
    // The second test also catches a corridor cut short by the 512 polygon limit, whose last
    // polygon is not the target's.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    // Moves the end to the nearest point of the last polygon reached, so an incomplete path is
    // still measured as far as it goes.
    if (partial) query.closestPointOnPoly(polys[count - 1], endPos, endPos, nullptr);
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int cornerCount = 0;
    query.findStraightPath(startPos, endPos, polys, count, corners, flags, refs, &cornerCount, kMaxCorners);
    found.complete = !partial;
    // Adds the legs between neighbouring corners, three floats to a corner: (0,0,0), (3,0,4),
    // (3,0,6) give 5 + 2 = 7. Fewer than two corners give 0.
    for (int k = 1; k < cornerCount; ++k)
      found.length += distance(Vec3{corners[3 * k - 3], corners[3 * k - 2], corners[3 * k - 1]},
                               Vec3{corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]});
    return found;
  });
}

BENCHMARK(BM_PathQueries_Engine)->Name("BM_PathQueries/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathQueries_Detour)->Name("BM_PathQueries/Detour")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
