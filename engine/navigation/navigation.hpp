#pragma once
// The scene's navigation mesh (Recast) and the agents that walk it (Detour's crowd).
//
// The mesh is baked when a scene loads, from the static solid colliders: those marked walkable are
// the floor, the others are cut out as obstacles. Agents move their objects every frame in the
// animation phase; a base offset keeps an agent's object that far above the mesh (helicopters).
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class NavMeshAgent;

struct NavMeshSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;       // highest step an agent walks up
  float maxSlope = 45.0f;      // degrees
  float cellSize = 0.3f;       // horizontal voxel size
  float cellHeight = 0.2f;     // vertical voxel size
  int tileSize = 64;           // cells along a tile's side
  int maxAgents = 1024;
};

// The baked mesh and its queries, as the static facade game code uses.
struct NavMesh {
  // The nearest point on the mesh within maxDistance of position.
  static bool samplePosition(const Vec3& position, Vec3& hit, float maxDistance);
  // The corners of the shortest path, start and end included; false when there is none.
  static bool calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
};

class NavigationSystem : public System {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  NavMeshSettings settings;

  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;
  void animate(float dt) override;

  // Bakes the mesh now from the scene's static colliders (done at load; call again after
  // building or removing static geometry). Returns false, with an error line, when nothing
  // walkable exists.
  bool bake();
  // Bakes of geometry seen before reuse their tiles; this forgets them (benchmarks bake afresh).
  static void clearBakeCache();
  // The queries bake first if this scene has not been baked yet (the system was created late).
  bool hasMesh() {
    ensureBaked();
    return mesh_ != nullptr;
  }
  int tileCount() const;
  int polygonCount() const;

  bool samplePosition(const Vec3& position, Vec3& hit, float maxDistance);
  bool calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners, float* length = nullptr);

  dtNavMeshQuery* query() const { return query_.get(); }
  dtCrowd* crowd() const { return crowd_.get(); }
  size_t agentCount() const { return agents_.size(); }

  // Called by the agents.
  void addAgent(NavMeshAgent& a);
  void removeAgent(NavMeshAgent& a);

 private:
  friend class NavMeshAgent;
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  void ensureBaked() {
    if (!bakedForScene_) bake();
  }
  void resetCrowd();
  bool placeAgent(NavMeshAgent& a);

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<NavMeshAgent*> agents_;
  bool bakedForScene_ = false;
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
  // Where the agent is going; writing it (or calling setDestination) sends the agent there.
  Vec3 destination{0, 0, 0};

  // Sends the agent to the nearest point of the mesh to target; false when there is none.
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
  void requestTarget();
  int crowdIndex_ = -1;
  bool hasTarget_ = false;  // a destination was given and not dropped
  bool arrived_ = false;    // within the stopping distance of it
  bool holding_ = false;    // stopped by isStopped
  bool warnedOffMesh_ = false;
  Vec3 requested_{0, 0, 0};  // the destination last sent to the crowd
  Vec3 target_{0, 0, 0};     // its point on the mesh
  uint64_t stamp_ = 0;       // transform stamp after our last write, to spot teleports
  float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
};

}  // namespace engine
