// Navigation figures: building the mesh of a house-sized level and planning paths across it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "BenchEngine.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace {

constexpr int kRooms = 6;  // a grid of 6 x 6 rooms
constexpr float kRoomSize = 6;
constexpr float kWallHeight = 3;
constexpr float kWallThickness = 0.2f;
constexpr float kDoorWidth = 1.2f;
constexpr int kFurniturePerRoom = 4;
constexpr int kQueries = 10000;
constexpr float kAgentRadius = 0.3f;

// A 36 x 36 m floor of rooms with a doorway in every inner wall and furniture in each room.
class House {
 public:
  House() {
    m_engine = EngineComposition::create(bench::scratchEngineOptions("navigation"));
    m_engine->scene().createObject("Settings").addComponent<NavMeshSettings>().agentRadius = kAgentRadius;
    const float side = kRooms * kRoomSize;
    addBox({side / 2, -0.5f, side / 2}, {side, 1, side}, true);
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
          const float h = size(random);
          addBox({i * kRoomSize + inRoom(random), h / 2, j * kRoomSize + inRoom(random)},
                 {size(random), h, size(random)}, false);
        }
  }
  NavigationWorld& world() { return m_engine->system<NavigationWorld>(); }
  std::mt19937 random{7};

 private:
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
    const float piece = doorway ? (kRoomSize - kDoorWidth) / 2 : kRoomSize;
    const float offsets[2] = {piece / 2, kRoomSize - piece / 2};
    for (int n = 0; n < (doorway ? 2 : 1); ++n) {
      const float along = doorway ? offsets[n] : half;
      const Vec3 centre = alongZ ? Vec3{x, kWallHeight / 2, z + along} : Vec3{x + along, kWallHeight / 2, z};
      const Vec3 extent = alongZ ? Vec3{kWallThickness, kWallHeight, piece} : Vec3{piece, kWallHeight, kWallThickness};
      addBox(centre, extent, false);
    }
  }
  std::unique_ptr<Engine> m_engine;
};

void BM_NavMeshBuild(benchmark::State& state) {
  House house;
  NavigationWorld& world = house.world();
  for (auto _ : state) benchmark::DoNotOptimize(world.rebuild());
  state.counters["polygons"] = world.mesh() ? world.mesh()->polygonCount() : 0;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_PathQueries(benchmark::State& state) {
  House house;
  NavigationWorld& world = house.world();
  world.rebuild();
  std::uniform_real_distribution<float> coordinate(0.5f, kRooms * kRoomSize - 0.5f);
  int found = 0;
  for (auto _ : state) {
    for (int i = 0; i < kQueries; ++i) {
      const Vec3 from{coordinate(house.random), 0, coordinate(house.random)};
      const Vec3 to{coordinate(house.random), 0, coordinate(house.random)};
      found += world.findPath(from, to).status == PathStatus::Complete;
    }
  }
  state.counters["complete"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
  state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PathQueries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
