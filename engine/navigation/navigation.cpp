#include "engine/navigation/navigation.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/physics/physics.hpp"

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPath = 256;

// The stamp of a transform's world pose: grows whenever it or an ancestor is changed.
uint64_t worldStamp(const Transform& t) {
  uint64_t sum = 0, depth = 0;
  for (const Transform* p = &t; p; p = p->parent(), ++depth) sum += p->changeCount();
  return sum + (depth << 48);
}

// Triangles of one collider in world space.
struct Batch {
  std::vector<float> verts;
  std::vector<int> tris;
  bool walkable = false;
  Vec3 min{kInfinity}, max{-kInfinity};
  void add(const Vec3& p) {
    verts.insert(verts.end(), {p.x, p.y, p.z});
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

Vec3 corner(int i, const Vec3& lo, const Vec3& hi) { return Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); }

// The twelve triangles of a box given by its eight corners (index bits x, y, z), wound so that
// Recast sees every face's normal pointing out.
void addBox(Batch& b, const Vec3 (&c)[8]) {
  const int base = static_cast<int>(b.verts.size() / 3);
  for (const Vec3& p : c) b.add(p);
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  Vec3 mid(0);
  for (const Vec3& p : c) mid += p / 8.0f;
  for (const auto& f : faces) {
    for (int t = 0; t < 2; ++t) {
      int i0 = f[0], i1 = f[1 + t], i2 = f[2 + t];
      const Vec3 n = glm::cross(c[i1] - c[i0], c[i2] - c[i0]);
      if (glm::dot(n, (c[i0] + c[i1] + c[i2]) / 3.0f - mid) < 0) std::swap(i1, i2);
      b.tris.insert(b.tris.end(), {base + i0, base + i1, base + i2});
    }
  }
}

bool collect(Collider& c, Batch& b) {
  b.walkable = c.walkable;
  const Transform& t = c.transform();
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    Vec3 pts[8];
    const Vec3 h = box->size * 0.5f;
    for (int i = 0; i < 8; ++i) pts[i] = t.transformPoint(box->center + corner(i, -h, h));
    addBox(b, pts);
    return true;
  }
  if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    const auto& v = mesh->vertices;
    const auto& tri = mesh->triangles;
    if (tri.empty() || tri.size() % 3 != 0) return false;
    for (int i : tri)
      if (i < 0 || static_cast<size_t>(i) >= v.size()) return false;
    for (const Vec3& p : v) b.add(t.transformPoint(p));
    for (size_t i = 0; i < tri.size(); i += 3) {
      int i0 = tri[i], i1 = tri[i + 1], i2 = tri[i + 2];
      // A walkable mesh is a floor whichever way it was wound.
      const float* p0 = &b.verts[size_t(i0) * 3];
      const float* p1 = &b.verts[size_t(i1) * 3];
      const float* p2 = &b.verts[size_t(i2) * 3];
      const Vec3 a(p0[0], p0[1], p0[2]), bb(p1[0], p1[1], p1[2]), cc(p2[0], p2[1], p2[2]);
      if (c.walkable && glm::cross(bb - a, cc - a).y < 0) std::swap(i1, i2);
      b.tris.insert(b.tris.end(), {i0, i1, i2});
    }
    return true;
  }
  // Round shapes stand in as their bounding boxes.
  Vec3 lo, hi;
  c.bounds(lo, hi);
  if (!(hi.x > lo.x)) return false;
  Vec3 pts[8];
  for (int i = 0; i < 8; ++i) pts[i] = corner(i, lo, hi);
  addBox(b, pts);
  return true;
}

struct TileResult {
  int x = 0, y = 0;
  unsigned char* data = nullptr;
  int size = 0;
};

// One tile of the mesh, the way Recast's own tiled sample builds it.
TileResult buildTile(const NavMeshSettings& s, const std::vector<Batch>& batches, int tx, int ty, const float* origin,
                     float ymin, float ymax) {
  TileResult out{tx, ty};
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  const float tileWorld = cfg.tileSize * cfg.cs;
  cfg.bmin[0] = origin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = ymin;
  cfg.bmin[2] = origin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = ymax;
  cfg.bmax[2] = origin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

  rcContext ctx(false);
  struct Owned {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~Owned() {
      rcFreeHeightField(hf);
      rcFreeCompactHeightfield(chf);
      rcFreeContourSet(cset);
      rcFreePolyMesh(pmesh);
      rcFreePolyMeshDetail(dmesh);
    }
  } o;
  o.hf = rcAllocHeightfield();
  if (!o.hf || !rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return out;
  bool any = false;
  std::vector<unsigned char> areas;
  for (const Batch& b : batches) {
    if (b.max.x < cfg.bmin[0] || b.min.x > cfg.bmax[0] || b.max.z < cfg.bmin[2] || b.min.z > cfg.bmax[2]) continue;
    const int nt = static_cast<int>(b.tris.size() / 3);
    const int nv = static_cast<int>(b.verts.size() / 3);
    areas.assign(static_cast<size_t>(nt), RC_NULL_AREA);
    if (b.walkable) {
      rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, b.verts.data(), nv, b.tris.data(), nt, areas.data());
      any = true;
    }
    rcRasterizeTriangles(&ctx, b.verts.data(), nv, b.tris.data(), areas.data(), nt, *o.hf, cfg.walkableClimb);
  }
  if (!any) return out;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
  o.chf = rcAllocCompactHeightfield();
  if (!o.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf)) return out;
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return out;
  if (!rcBuildDistanceField(&ctx, *o.chf)) return out;
  if (!rcBuildRegions(&ctx, *o.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;
  o.cset = rcAllocContourSet();
  if (!o.cset || !rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return out;
  if (o.cset->nconts == 0) return out;
  o.pmesh = rcAllocPolyMesh();
  if (!o.pmesh || !rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return out;
  o.dmesh = rcAllocPolyMeshDetail();
  if (!o.dmesh || !rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
    return out;
  if (o.pmesh->npolys == 0) return out;
  for (int i = 0; i < o.pmesh->npolys; ++i) o.pmesh->flags[i] = o.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = o.pmesh->verts;
  p.vertCount = o.pmesh->nverts;
  p.polys = o.pmesh->polys;
  p.polyAreas = o.pmesh->areas;
  p.polyFlags = o.pmesh->flags;
  p.polyCount = o.pmesh->npolys;
  p.nvp = o.pmesh->nvp;
  p.detailMeshes = o.dmesh->meshes;
  p.detailVerts = o.dmesh->verts;
  p.detailVertsCount = o.dmesh->nverts;
  p.detailTris = o.dmesh->tris;
  p.detailTriCount = o.dmesh->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.maxClimb;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  rcVcopy(p.bmin, o.pmesh->bmin);
  rcVcopy(p.bmax, o.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
    out.data = nullptr;
    out.size = 0;
  }
  return out;
}

int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

int ilog2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Bakes of the same static geometry come out the same, so a scene loaded again (a retry, the
// next level on the same map) reuses its tiles instead of baking them anew.
struct CachedBake {
  uint64_t key = 0;
  std::vector<std::vector<unsigned char>> tiles;
};
constexpr size_t kCachedBakes = 4;

std::vector<CachedBake>& bakeCache() {
  static std::vector<CachedBake> cache;
  return cache;
}

uint64_t bakeKey(const NavMeshSettings& s, const std::vector<Batch>& batches) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(&s, sizeof(s));
  for (const Batch& b : batches) {
    mix(&b.walkable, sizeof(b.walkable));
    mix(b.verts.data(), b.verts.size() * sizeof(float));
    mix(b.tris.data(), b.tris.size() * sizeof(int));
  }
  return h;
}

NavigationSystem* navigation() { return Engine::exists() ? Engine::current().findSystem<NavigationSystem>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- system

void NavigationSystem::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
}

void NavigationSystem::sceneLoaded(Scene&) {
  ensureBaked();
  for (NavMeshAgent* a : agents_) placeAgent(*a);
}

void NavigationSystem::sceneUnloading(Scene& scene) {
  if (Engine::exists() && &scene == &Engine::current().persistentScene()) return;
  // Agents kept across the load come back on the next scene's mesh.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  crowd_.reset();
  query_.reset();
  mesh_.reset();
  bakedForScene_ = false;
}

bool NavigationSystem::bake() {
  bakedForScene_ = true;
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  crowd_.reset();
  query_.reset();
  mesh_.reset();

  std::vector<Batch> batches;
  Vec3 lo(kInfinity), hi(-kInfinity);
  float ymin = kInfinity, ymax = -kInfinity;
  for (Collider* c : Engine::current().findObjectsOfType<Collider>()) {
    if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
    Batch b;
    if (!collect(*c, b)) continue;
    ymin = std::min(ymin, b.min.y);
    ymax = std::max(ymax, b.max.y);
    if (b.walkable) {
      lo = glm::min(lo, b.min);
      hi = glm::max(hi, b.max);
    }
    batches.push_back(std::move(b));
  }
  if (!(hi.x >= lo.x)) {
    log("No walkable colliders in the scene; no nav mesh baked");
    return false;
  }
  ymin -= 1.0f;
  ymax += settings.agentHeight + 1.0f;

  const float tileWorld = settings.tileSize * settings.cellSize;
  const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
  const int tilesY = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
  const int tileBits = std::min(ilog2(nextPow2(tilesX * tilesY)), 14);
  if ((1 << tileBits) < tilesX * tilesY) {
    logError("The walkable area needs ", tilesX * tilesY, " nav-mesh tiles, more than ", 1 << tileBits,
             "; raise the tile size");
    return false;
  }
  dtNavMeshParams params{};
  const float origin[3] = {lo.x, ymin, lo.z};
  rcVcopy(params.orig, origin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  mesh_.reset(dtAllocNavMesh());
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    logError("Could not set up the nav mesh");
    mesh_.reset();
    return false;
  }

  const uint64_t key = bakeKey(settings, batches);
  auto& cache = bakeCache();
  auto hit = std::find_if(cache.begin(), cache.end(), [key](const CachedBake& c) { return c.key == key; });
  std::vector<std::vector<unsigned char>> tiles;
  const bool reused = hit != cache.end();
  if (reused) {
    tiles = hit->tiles;
  } else {
    // Tiles are independent: build them on a few threads, add them here.
    std::vector<TileResult> results(static_cast<size_t>(tilesX * tilesY));
    std::atomic<int> next{0};
    auto work = [&] {
      for (int i = next++; i < tilesX * tilesY; i = next++)
        results[static_cast<size_t>(i)] = buildTile(settings, batches, i % tilesX, i / tilesX, origin, ymin, ymax);
    };
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, tilesX * tilesY); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    for (TileResult& r : results) {
      if (!r.data) continue;
      tiles.emplace_back(r.data, r.data + r.size);
      dtFree(r.data);
    }
    if (cache.size() >= kCachedBakes) cache.erase(cache.begin());
    cache.push_back({key, tiles});
  }
  int added = 0;
  for (const auto& t : tiles) {
    auto* data = static_cast<unsigned char*>(dtAlloc(t.size(), DT_ALLOC_PERM));
    std::memcpy(data, t.data(), t.size());
    if (dtStatusFailed(mesh_->addTile(data, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
    else ++added;
  }
  if (added == 0) {
    logError("The nav mesh came out empty: no walkable surface is wide or high enough for an agent");
    mesh_.reset();
    return false;
  }
  query_.reset(dtAllocNavMeshQuery());
  query_->init(mesh_.get(), 4096);
  resetCrowd();
  log("Nav mesh baked: ", added, " tiles, ", polygonCount(), " polygons", reused ? " (same geometry as before, reused)" : "");
  return true;
}

void NavigationSystem::clearBakeCache() { bakeCache().clear(); }

void NavigationSystem::resetCrowd() {
  crowd_.reset(dtAllocCrowd());
  crowd_->init(settings.maxAgents, std::max(settings.agentRadius * 4, 3.0f), mesh_.get());
  // Avoidance quality: enough samples to weave through a crowd, cheap enough for hundreds.
  dtObstacleAvoidanceParams p;
  std::memcpy(&p, crowd_->getObstacleAvoidanceParams(0), sizeof(p));
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &p);
}

int NavigationSystem::tileCount() const {
  if (!mesh_) return 0;
  int n = 0;
  const dtNavMesh* m = mesh_.get();
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (m->getTile(i)->header) ++n;
  return n;
}

int NavigationSystem::polygonCount() const {
  if (!mesh_) return 0;
  int n = 0;
  const dtNavMesh* m = mesh_.get();
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t->header) n += t->header->polyCount;
  return n;
}

namespace {
// The nearest polygon, searching wider until something is found or the limit is reached.
bool nearest(const dtNavMeshQuery& q, const Vec3& p, float maxDistance, dtPolyRef& ref, float out[3]) {
  dtQueryFilter filter;
  const float pos[3] = {p.x, p.y, p.z};
  for (float r = std::min(2.0f, maxDistance);; r = std::min(r * 4, maxDistance)) {
    const float ext[3] = {r, std::max(r, 4.0f), r};
    ref = 0;
    if (dtStatusSucceed(q.findNearestPoly(pos, ext, &filter, &ref, out)) && ref) {
      if (dtVdist(pos, out) <= maxDistance) return true;
    }
    if (r >= maxDistance) return false;
  }
}
}  // namespace

bool NavigationSystem::samplePosition(const Vec3& position, Vec3& hit, float maxDistance) {
  ensureBaked();
  if (!query_) return false;
  dtPolyRef ref;
  float p[3];
  if (!nearest(*query_, position, maxDistance, ref, p)) return false;
  hit = Vec3(p[0], p[1], p[2]);
  return true;
}

bool NavigationSystem::calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners, float* length) {
  ensureBaked();
  if (!query_) return false;
  dtPolyRef startRef, endRef;
  float s[3], e[3];
  if (!nearest(*query_, from, 50, startRef, s) || !nearest(*query_, to, 1000, endRef, e)) return false;
  dtQueryFilter filter;
  dtPolyRef path[kMaxPath];
  int count = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, s, e, &filter, path, &count, kMaxPath)) || count == 0) return false;
  float straight[kMaxPath * 3];
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(s, e, path, count, straight, nullptr, nullptr, &n, kMaxPath))) return false;
  if (corners) corners->clear();
  float total = 0;
  for (int i = 0; i < n; ++i) {
    if (corners) corners->emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    if (i > 0) total += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
  }
  if (length) *length = total;
  return true;
}

bool NavMesh::samplePosition(const Vec3& position, Vec3& hit, float maxDistance) {
  return Engine::current().system<NavigationSystem>().samplePosition(position, hit, maxDistance);
}

bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  return Engine::current().system<NavigationSystem>().calculatePath(from, to, &corners);
}

void NavigationSystem::addAgent(NavMeshAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
  // Before the scene's mesh exists (agents built with the scene) placement waits for the bake.
  if (crowd_) placeAgent(a);
}

void NavigationSystem::removeAgent(NavMeshAgent& a) {
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  std::erase(agents_, &a);
}

bool NavigationSystem::placeAgent(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) return true;
  if (!crowd_) return false;
  const Vec3 at = a.transform().position() - Vec3(0, a.baseOffset, 0);
  dtPolyRef ref;
  float p[3];
  if (!nearest(*query_, at, 5, ref, p)) {
    if (!a.warnedOffMesh_) logError("NavMeshAgent on ", a.name(), " is not close enough to the nav mesh");
    a.warnedOffMesh_ = true;
    return false;
  }
  dtCrowdAgentParams params{};
  params.radius = a.radius;
  params.height = a.height;
  params.maxAcceleration = a.acceleration;
  params.maxSpeed = a.speed;
  params.collisionQueryRange = a.radius * 12;
  params.pathOptimizationRange = a.radius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  params.userData = &a;
  const int idx = crowd_->addAgent(p, &params);
  if (idx < 0) {
    logError("NavMeshAgent on ", a.name(), " finds the crowd full (", settings.maxAgents, " agents)");
    return false;
  }
  a.crowdIndex_ = idx;
  a.warnedOffMesh_ = false;
  a.appliedSpeed_ = a.speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  a.holding_ = false;
  a.transform().setPosition(Vec3(p[0], p[1] + a.baseOffset, p[2]));
  a.stamp_ = worldStamp(a.transform());
  if (a.hasTarget_ && !a.arrived_) a.requestTarget();
  return true;
}

void NavigationSystem::animate(float dt) {
  if (!agents_.empty()) ensureBaked();
  if (!crowd_ || dt <= 0) return;
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0 && !placeAgent(a)) continue;
    if (worldStamp(a.transform()) != a.stamp_) a.warp(a.transform().position() - Vec3(0, a.baseOffset, 0));
    a.pushParameters();
  }
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* ap : agents_) {
    NavMeshAgent& a = *ap;
    if (a.crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    Transform& t = a.transform();
    t.setPosition(Vec3(ag->npos[0], ag->npos[1] + a.baseOffset, ag->npos[2]));
    const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
    if (a.updateRotation && sqrMagnitude(flat) > 0.01f)
      t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), a.angularSpeed * dt));
    a.stamp_ = worldStamp(t);
    if (a.hasTarget_ && !a.arrived_ && !a.holding_ && !a.pathPending() && a.stoppingDistance > 0 &&
        a.remainingDistance() <= a.stoppingDistance) {
      crowd_->resetMoveTarget(a.crowdIndex_);
      a.arrived_ = true;
    }
  }
}

// ---------------------------------------------------------------- agent

void NavMeshAgent::onEnable() {
  requested_ = destination;
  Engine::current().system<NavigationSystem>().addAgent(*this);
}

void NavMeshAgent::onDisable() {
  if (NavigationSystem* n = navigation()) n->removeAgent(*this);
}

void NavMeshAgent::pushParameters() {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd() || crowdIndex_ < 0) return;
  dtCrowd& crowd = *n->crowd();
  if (speed != appliedSpeed_ || acceleration != appliedAcceleration_ || radius != appliedRadius_ || height != appliedHeight_) {
    dtCrowdAgentParams p = crowd.getAgent(crowdIndex_)->params;
    p.maxSpeed = std::max(0.0f, speed);
    p.maxAcceleration = std::max(0.0f, acceleration);
    p.radius = std::max(0.01f, radius);
    p.height = std::max(0.01f, height);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    crowd.updateAgentParameters(crowdIndex_, &p);
    appliedSpeed_ = speed;
    appliedAcceleration_ = acceleration;
    appliedRadius_ = radius;
    appliedHeight_ = height;
  }
  if (destination != requested_) setDestination(destination);
  if (isStopped && !holding_) {
    crowd.resetMoveTarget(crowdIndex_);
    holding_ = true;
  } else if (!isStopped && holding_) {
    holding_ = false;
    if (hasTarget_ && !arrived_) requestTarget();
  }
}

bool NavMeshAgent::setDestination(const Vec3& target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
    logError("NavMeshAgent on ", name(), ": destination refused, it is not a number");
    destination = requested_;  // keep the field on the errand it still runs
    return false;
  }
  destination = target;
  requested_ = target;
  NavigationSystem* n = navigation();
  hasTarget_ = true;
  arrived_ = false;
  if (!n || !n->query()) return false;
  // Off the mesh, the agent heads for the nearest point on it.
  dtPolyRef ref;
  float p[3];
  if (!nearest(*n->query(), target, 1000, ref, p)) {
    logWarning("NavMeshAgent on ", name(), ": no nav mesh near the destination");
    return false;
  }
  target_ = Vec3(p[0], p[1], p[2]);
  if (crowdIndex_ >= 0 && !holding_) n->crowd()->requestMoveTarget(crowdIndex_, ref, p);
  return true;
}

void NavMeshAgent::requestTarget() { setDestination(requested_); }

void NavMeshAgent::resetPath() {
  hasTarget_ = false;
  arrived_ = false;
  NavigationSystem* n = navigation();
  if (n && n->crowd() && crowdIndex_ >= 0) n->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::warp(const Vec3& position) {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd()) return false;
  if (crowdIndex_ >= 0) {
    n->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
  }
  transform().setPosition(position + Vec3(0, baseOffset, 0));
  return n->placeAgent(*this);
}

bool NavMeshAgent::hasPath() const { return hasTarget_ && crowdIndex_ >= 0; }

bool NavMeshAgent::pathPending() const {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd() || crowdIndex_ < 0) return false;
  const unsigned char s = n->crowd()->getAgent(crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavMeshAgent::velocity() const {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd() || crowdIndex_ < 0) return Vec3(0);
  const float* v = n->crowd()->getAgent(crowdIndex_)->vel;
  return Vec3(v[0], v[1], v[2]);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasTarget_) return 0;
  NavigationSystem* n = navigation();
  const Vec3 here = transform().position() - Vec3(0, baseOffset, 0);
  if (!n || !n->crowd() || crowdIndex_ < 0 || pathPending()) return distance(here, target_);
  const dtCrowdAgent* ag = n->crowd()->getAgent(crowdIndex_);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    // Along the corridor the crowd is following.
    const dtPathCorridor& c = ag->corridor;
    float straight[kMaxPath * 3];
    int count = 0;
    if (dtStatusSucceed(n->query()->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), straight,
                                                     nullptr, nullptr, &count, kMaxPath)) &&
        count > 0) {
      float total = 0;
      for (int i = 1; i < count; ++i) total += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
      return total;
    }
  }
  float length = 0;
  return n->calculatePath(here, target_, nullptr, &length) ? length : distance(here, target_);
}

}  // namespace engine
