#pragma once
// The scene's navigation mesh (Recast) and the agents that walk it (Detour's crowd).
//
// The mesh is baked when a scene loads, from the static solid colliders: those marked walkable are
// the floor, each carrying an area (road, pavement, ...), the others are cut out as obstacles. The
// bake is kept in the cache folder and read back while the geometry stays the same. Agents move
// their objects every frame in the animation phase; each keeps to the areas its filter allows, at
// the costs it gives them. Obstacles are steered around while they move and cut out of the mesh
// once they stand still.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
namespace nav {
struct BakeState;
}

// Areas are ids 0..15; 0 is "Walkable", the area of every walkable collider not told otherwise.
constexpr int kNavAreaCount = 16;
constexpr int kNavWalkableArea = 0;
constexpr uint16_t kNavAllAreas = 0xffff;

// Which areas an agent may use and what each costs it. A path's cost is its length on each area
// times the area's cost; costs below 1 would make the planner's estimate unsound and are refused.
struct NavQueryFilter {
  uint16_t areaMask = kNavAllAreas;  // bit i: area i may be used
  std::array<float, kNavAreaCount> costs{};  // 0: the area's own cost

  // A filter that allows only these areas, at their own costs (ids out of range are skipped).
  static NavQueryFilter only(std::initializer_list<int> areas) {
    NavQueryFilter f;
    f.areaMask = 0;
    for (int a : areas)
      if (a >= 0 && a < kNavAreaCount) f.areaMask = static_cast<uint16_t>(f.areaMask | 1u << a);
    return f;
  }
  bool allows(int area) const { return area >= 0 && area < kNavAreaCount && (areaMask >> area & 1u); }
  void setAreaCost(int area, float cost);
  bool operator==(const NavQueryFilter&) const = default;
};

// A kind of agent (a car, a pedestrian, a helicopter): the values an agent takes when it is given
// the type. The mesh is baked for the smallest radius and height among the types (see bake()).
struct NavAgentType {
  std::string name;
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  float baseOffset = 0.0f;
  NavQueryFilter filter;
};

struct NavMeshSettings {
  float agentRadius = 0.5f;    // clearance kept from walls; lowered to the smallest agent type's
  float agentHeight = 2.0f;    // headroom; lowered to the lowest agent type's
  float maxClimb = 0.4f;       // highest step an agent walks up
  float maxSlope = 45.0f;      // degrees
  float cellSize = 0.3f;       // horizontal voxel size
  float cellHeight = 0.2f;     // vertical voxel size
  int tileSize = 64;           // cells along a tile's side
  int maxAgents = 256;         // the crowd's first capacity; it doubles whenever it is full
  bool diskCache = true;       // keep bakes in the cache folder
  int bakeThreads = 0;         // threads a bake may use; 0: one per core, up to 8
};

// The baked mesh and its queries, as the static facade game code uses.
struct NavMesh {
  // The nearest point on the mesh within maxDistance of position (on an area the filter allows).
  static bool samplePosition(const Vec3& position, Vec3& hit, float maxDistance, const NavQueryFilter& filter = {});
  // The corners of the cheapest path, start and end included; false when there is none.
  static bool calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                            const NavQueryFilter& filter = {});
  // The id of a named area, or -1 (with an error line) when no such area is defined.
  static int areaFromName(const std::string& name);
};

class NavigationSystem : public System {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  NavMeshSettings settings;

  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;
  void animate(float dt) override;

  // Areas, defined before the scene's mesh is baked (the scene builder is the place). Defining a
  // name again changes its cost and keeps its id. Returns -1 with an error line when all 16 are
  // taken or the cost is below 1. Where walkable surfaces of different areas overlap, the higher
  // id wins: define open ground before pavements and pavements before roads.
  int defineArea(const std::string& name, float cost = 1.0f);
  int areaFromName(const std::string& name) const;
  float areaCost(int area) const;
  const std::string& areaName(int area) const;

  // Agent types by name; defining a name again replaces the type. False, with an error line, for
  // an empty name or a radius or height that is not positive.
  bool defineAgentType(const NavAgentType& type);
  const NavAgentType* agentType(const std::string& name) const;

  // Bakes the mesh now from the scene's static colliders (done at load; call again after
  // building or removing static geometry). Bakes of geometry seen before are read back from
  // memory or from the cache folder instead. Returns false, with an error line, when nothing
  // walkable exists.
  bool bake();
  // Forgets the bakes held in memory (the cache folder's copies stay); benchmarks bake afresh.
  static void clearBakeCache();
  // Where the last bake is kept in the cache folder: navmesh/<scene>-<key>.navmesh, one file per
  // geometry, the four most recently used of each scene (empty without a cache folder).
  const std::filesystem::path& cacheFile() const { return cacheFile_; }
  // Whether the last bake() came from memory or from the cache folder rather than from Recast.
  bool lastBakeReused() const { return lastBakeReused_; }

  // The queries bake first if this scene has not been baked yet (the system was created late).
  bool hasMesh() {
    ensureBaked();
    return mesh_ != nullptr;
  }
  int tileCount() const;
  int polygonCount() const;
  // The area of the mesh under position (within maxDistance), or -1.
  int areaAt(const Vec3& position, float maxDistance = 1.0f);

  bool samplePosition(const Vec3& position, Vec3& hit, float maxDistance, const NavQueryFilter& filter = {});
  bool calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners, float* length = nullptr,
                     const NavQueryFilter& filter = {});

  // Agents ride one of two crowds on the same mesh: the walkers, and the fliers (a base offset
  // above their height, clear of the walkers' heads), who avoid one another but not those below.
  enum Layer { kGround = 0, kAir = 1, kLayers = 2 };
  dtNavMeshQuery* query() const { return query_.get(); }
  dtCrowd* crowd(int layer = kGround) const { return layers_[size_t(layer)].crowd.get(); }
  size_t agentCount() const { return agents_.size(); }
  int crowdCapacity(int layer = kGround) const { return layers_[size_t(layer)].capacity; }

  // Called by the agents and obstacles.
  void addAgent(NavMeshAgent& a);
  void removeAgent(NavMeshAgent& a);
  void addObstacle(NavMeshObstacle& o);
  void removeObstacle(NavMeshObstacle& o);

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  struct FilterSlot {
    NavQueryFilter filter;
    int users = 0;
  };
  struct Crowd {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int capacity = 0;
    std::array<FilterSlot, 16> filters{};  // Detour's crowd has 16 filter slots
  };
  void ensureBaked() {
    if (!bakedForScene_) bake();
  }
  void dropCrowd();
  void resetCrowd(int layer, int capacity);
  bool growCrowd(int layer);
  int addCrowdAgent(int layer, const float* pos, const void* params);
  bool placeAgent(NavMeshAgent& a);
  void placeObstacle(NavMeshObstacle& o);
  void removeObstacleCircles(NavMeshObstacle& o);
  void moveObstacles(float dt);
  void uncarve(NavMeshObstacle& o);
  // The crowd's filter slot for a filter (shared by agents with the same one), or -1 when all
  // slots hold other filters.
  int acquireFilter(int layer, const NavQueryFilter& f);
  void releaseFilter(int layer, int slot);
  void applyFilter(int layer, int slot);
  // Detour's filter for a query: the filter's mask and its costs, or the areas' own.
  void fillDetourFilter(const NavQueryFilter& f, void* dtFilter) const;
  float bakeRadius() const;
  float bakeHeight() const;
  // Tiles under a box are baked again (a few a frame) with the carved obstacles cut out.
  void markTiles(const Vec3& lo, const Vec3& hi);
  void rebuildTiles(int budget);
  static void obstacleBounds(const NavMeshObstacle& o, Vec3& lo, Vec3& hi);

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::array<Crowd, kLayers> layers_;
  std::vector<NavMeshAgent*> agents_;       // each agent knows its index here
  std::vector<NavMeshObstacle*> obstacles_;  // likewise
  std::array<std::string, kNavAreaCount> areaNames_;
  std::array<float, kNavAreaCount> areaCosts_;
  std::vector<NavAgentType> types_;
  std::unique_ptr<nav::BakeState> bakeState_;
  std::filesystem::path cacheFile_;
  bool bakedForScene_ = false;
  bool lastBakeReused_ = false;
  bool warnedFilters_ = false;
};

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second the object turns toward its motion
  float stoppingDistance = 0.0f;
  float baseOffset = 0.0f;      // the object rides this high above the agent on the mesh
  float radius = 0.5f;
  float height = 2.0f;
  bool isStopped = false;       // holds the agent where it is; its destination is kept
  bool updateRotation = true;
  NavQueryFilter filter;        // the areas it may use and their costs to it
  // Where the agent is going; writing it (or calling setDestination) sends the agent there.
  Vec3 destination{0, 0, 0};

  // Takes the values of a defined agent type (radius, height, speeds, stopping distance, base
  // offset, filter); false, with an error line, for an unknown name.
  bool setAgentType(const std::string& name);
  const std::string& agentType() const { return type_; }

  // Sends the agent to the nearest point of the mesh to target, on an area it may use; false
  // when there is none.
  bool setDestination(const Vec3& target);
  // Distance left along the path (straight-line while the path is being planned).
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  Vec3 velocity() const;
  // Drops the destination; the agent stops.
  void resetPath();
  // Moves the agent to the mesh point nearest to position at once.
  bool warp(const Vec3& position);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationSystem;
  void pushParameters();
  int wantedLayer() const { return baseOffset > height ? NavigationSystem::kAir : NavigationSystem::kGround; }
  void requestTarget();
  std::string type_;
  int crowdIndex_ = -1;
  int layer_ = 0;           // the crowd it is in
  int slot_ = -1;           // index in the system's agent list
  int filterSlot_ = -1;     // the crowd's filter this agent uses
  bool hasTarget_ = false;  // a destination was given and not dropped
  bool arrived_ = false;    // within the stopping distance of it
  bool holding_ = false;    // stopped by isStopped
  bool warnedOffMesh_ = false;
  bool warnedFull_ = false;
  Vec3 requested_{0, 0, 0};  // the destination last sent to the crowd
  Vec3 target_{0, 0, 0};     // its point on the mesh
  uint64_t stamp_ = 0;       // transform stamp after our last write, to spot teleports
  Vec3 placed_{0, 0, 0};     // the position we last gave the object
  float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
  NavQueryFilter appliedFilter_;
};

// Something that moves (a wreck, a parked car, a barrier) which agents steer around. While it
// moves the crowd sees it as a row of circles along its longer side, moving with the object. Once
// it has stood still for carveAfter seconds it is cut out of the mesh, so paths go round it (a
// street it closes is closed); moved again (more than nudged), the mesh is mended and the
// circles come back.
class NavMeshObstacle : public Component {
 public:
  Vec3 center{0, 0, 0};  // of the box, in the object's local space
  Vec3 size{1, 1, 1};    // of the box, in the object's local space (scaled with the object)
  bool carve = true;
  float carveAfter = 0.5f;  // seconds standing still before it is cut out

  void onEnable() override;
  void onDisable() override;

  // How many circles stand for it in the crowd now (0 while it is off the mesh or cut out).
  int circleCount() const;
  bool isCarved() const { return carved_; }

 private:
  friend class NavigationSystem;
  int slot_ = -1;
  int filterSlot_ = -1;
  std::vector<int> crowdIndices_;
  std::vector<Vec3> lastCentres_;
  uint64_t stamp_ = ~0ull;
  std::vector<Vec3> rest_;  // its circles where it last came to rest
  float still_ = 0;         // seconds since it last moved
  bool carved_ = false;
  Vec3 carvedMin_{0}, carvedMax_{0};  // the box that was cut out
};

}  // namespace engine
