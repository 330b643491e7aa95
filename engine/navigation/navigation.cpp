// The navigation system: areas, agent types, queries, and the crowd that moves agents and
// steers them around moving obstacles.
#include "engine/navigation/navigation.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include "engine/navigation/nav_internal.hpp"

namespace engine {

namespace {

// Detour's proximity grid numbers its entries in 16 bits and keeps four per agent.
constexpr int kMaxCrowd = 0xffff / 4;
// How far an obstacle may jump in a frame and still be slid rather than put down anew.
constexpr float kObstacleSlide = 2.0f;
// How far an obstacle may be nudged (a wreck settling on its springs) and still count as resting.
constexpr float kObstacleRest = 0.1f;
constexpr int kMaxObstacleCircles = 8;
// How far a destination may move and still slide the end of the path rather than be planned anew.
constexpr float kTargetSlide = 2.0f;
// Tiles baked again per frame for carved obstacles: about a millisecond each.
constexpr int kTilesPerFrame = 4;

NavigationSystem* navigation() { return Engine::exists() ? Engine::current().findSystem<NavigationSystem>() : nullptr; }

}  // namespace

namespace nav {

bool nearest(const dtNavMeshQuery& q, const dtQueryFilter& filter, const Vec3& p, float maxDistance, dtPolyRef& ref,
             float out[3]) {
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

}  // namespace nav

void NavQueryFilter::setAreaCost(int area, float cost) {
  if (area < 0 || area >= kNavAreaCount) {
    logError("Nav area ", area, " does not exist (0..", kNavAreaCount - 1, ")");
    return;
  }
  if (!(cost >= 1.0f)) {
    logError("Nav area cost ", cost, " refused: costs are 1 or more");
    return;
  }
  costs[static_cast<size_t>(area)] = cost;
}

// ---------------------------------------------------------------- system

void NavigationSystem::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavigationSystem::NavigationSystem() {
  areaNames_[kNavWalkableArea] = "Walkable";
  areaCosts_.fill(1.0f);
}

NavigationSystem::~NavigationSystem() {
  dropCrowd();
  for (NavMeshAgent* a : agents_) a->slot_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->slot_ = -1;
}

int NavigationSystem::defineArea(const std::string& name, float cost) {
  if (!(cost >= 1.0f)) {
    logError("Nav area \"", name, "\" refused: its cost ", cost, " is below 1");
    return -1;
  }
  int id = areaFromName(name);
  if (id < 0) {
    auto free = std::find_if(areaNames_.begin() + 1, areaNames_.end(), [](const std::string& n) { return n.empty(); });
    if (name.empty() || free == areaNames_.end()) {
      logError("Nav area \"", name, "\" refused: ", name.empty() ? "it has no name" : "all 16 areas are taken");
      return -1;
    }
    id = static_cast<int>(free - areaNames_.begin());
    *free = name;
  }
  areaCosts_[static_cast<size_t>(id)] = cost;
  for (int l = 0; l < kLayers; ++l)
    for (int s = 0; s < 16; ++s)
      if (layers_[size_t(l)].filters[size_t(s)].users > 0) applyFilter(l, s);
  return id;
}

int NavigationSystem::areaFromName(const std::string& name) const {
  if (name.empty()) return -1;
  auto it = std::find(areaNames_.begin(), areaNames_.end(), name);
  return it == areaNames_.end() ? -1 : static_cast<int>(it - areaNames_.begin());
}

float NavigationSystem::areaCost(int area) const {
  return area >= 0 && area < kNavAreaCount ? areaCosts_[static_cast<size_t>(area)] : 0.0f;
}

const std::string& NavigationSystem::areaName(int area) const {
  static const std::string none;
  return area >= 0 && area < kNavAreaCount ? areaNames_[static_cast<size_t>(area)] : none;
}

bool NavigationSystem::defineAgentType(const NavAgentType& type) {
  if (type.name.empty() || !(type.radius > 0) || !(type.height > 0)) {
    logError("Nav agent type \"", type.name, "\" refused: it needs a name and a positive radius and height");
    return false;
  }
  auto it = std::find_if(types_.begin(), types_.end(), [&](const NavAgentType& t) { return t.name == type.name; });
  if (it != types_.end()) *it = type;
  else types_.push_back(type);
  return true;
}

const NavAgentType* NavigationSystem::agentType(const std::string& name) const {
  auto it = std::find_if(types_.begin(), types_.end(), [&](const NavAgentType& t) { return t.name == name; });
  return it == types_.end() ? nullptr : &*it;
}

void NavigationSystem::fillDetourFilter(const NavQueryFilter& f, void* out) const {
  auto& d = *static_cast<dtQueryFilter*>(out);
  d.setIncludeFlags(f.areaMask);
  d.setExcludeFlags(0);
  for (int i = 0; i < kNavAreaCount; ++i) {
    const float own = f.costs[static_cast<size_t>(i)];
    d.setAreaCost(i, own >= 1.0f ? own : areaCosts_[static_cast<size_t>(i)]);
  }
}

int NavigationSystem::acquireFilter(int layer, const NavQueryFilter& f) {
  auto& slots = layers_[size_t(layer)].filters;
  int freeSlot = -1;
  for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
    FilterSlot& slot = slots[static_cast<size_t>(s)];
    if (slot.users > 0 && slot.filter == f) {
      ++slot.users;
      return s;
    }
    if (slot.users == 0 && freeSlot < 0) freeSlot = s;
  }
  if (freeSlot < 0) return -1;
  slots[static_cast<size_t>(freeSlot)] = {f, 1};
  applyFilter(layer, freeSlot);
  return freeSlot;
}

void NavigationSystem::releaseFilter(int layer, int slot) {
  auto& slots = layers_[size_t(layer)].filters;
  if (slot >= 0 && slot < static_cast<int>(slots.size()) && slots[static_cast<size_t>(slot)].users > 0)
    --slots[static_cast<size_t>(slot)].users;
}

void NavigationSystem::applyFilter(int layer, int slot) {
  const Crowd& c = layers_[size_t(layer)];
  if (c.crowd) fillDetourFilter(c.filters[static_cast<size_t>(slot)].filter, c.crowd->getEditableFilter(slot));
}

void NavigationSystem::sceneLoaded(Scene&) {
  ensureBaked();
  for (NavMeshAgent* a : agents_) placeAgent(*a);
  for (NavMeshObstacle* o : obstacles_) placeObstacle(*o);
}

void NavigationSystem::sceneUnloading(Scene& scene) {
  if (Engine::exists() && &scene == &Engine::current().persistentScene()) return;
  // Agents kept across the load come back on the next scene's mesh.
  dropCrowd();
  for (Crowd& c : layers_) c.crowd.reset();
  query_.reset();
  mesh_.reset();
  bakeState_.reset();
  bakedForScene_ = false;
}

// Takes every agent and obstacle out of the crowd (their components keep their errands).
void NavigationSystem::dropCrowd() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->filterSlot_ = -1;
  }
  for (NavMeshObstacle* o : obstacles_) {
    o->crowdIndices_.clear();
    o->filterSlot_ = -1;
  }
  for (Crowd& c : layers_)
    for (FilterSlot& s : c.filters) s.users = 0;
}

void NavigationSystem::resetCrowd(int layer, int capacity) {
  Crowd& c = layers_[size_t(layer)];
  c.capacity = std::min(capacity, kMaxCrowd);
  c.crowd.reset(dtAllocCrowd());
  // The neighbour grid's cells are three times this (9 m): the quickest of the sizes measured
  // for agents that look 12 radii around them.
  c.crowd->init(c.capacity, 3.0f, mesh_.get());
  // Avoidance quality: enough samples to weave through a crowd, cheap enough for thousands.
  dtObstacleAvoidanceParams p;
  std::memcpy(&p, c.crowd->getObstacleAvoidanceParams(0), sizeof(p));
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 2;
  c.crowd->setObstacleAvoidanceParams(0, &p);
}

// A full crowd is rebuilt twice as large with everyone in it again, where they were, moving as
// they were, on their way to the same destinations.
bool NavigationSystem::growCrowd(int layer) {
  Crowd& c = layers_[size_t(layer)];
  if (c.capacity >= kMaxCrowd) return false;
  struct Kept {
    NavMeshAgent* agent;
    float vel[3];
  };
  std::vector<Kept> kept;
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0 && a->layer_ == layer) {
      Kept k{a, {}};
      dtVcopy(k.vel, c.crowd->getAgent(a->crowdIndex_)->vel);
      kept.push_back(k);
      a->crowdIndex_ = -1;
      a->filterSlot_ = -1;
    }
  std::vector<NavMeshObstacle*> placed;
  if (layer == kGround)
    for (NavMeshObstacle* o : obstacles_)
      if (!o->crowdIndices_.empty()) {
        placed.push_back(o);
        o->crowdIndices_.clear();
        o->filterSlot_ = -1;
      }
  for (FilterSlot& s : c.filters) s.users = 0;
  resetCrowd(layer, c.capacity * 2);
  log("Nav crowd full: grown to ", c.capacity, " agents");
  for (const Kept& k : kept) {
    if (!placeAgent(*k.agent)) continue;
    dtVcopy(c.crowd->getEditableAgent(k.agent->crowdIndex_)->vel, k.vel);
  }
  for (NavMeshObstacle* o : placed) placeObstacle(*o);
  return true;
}

int NavigationSystem::addCrowdAgent(int layer, const float* pos, const void* params) {
  const auto* p = static_cast<const dtCrowdAgentParams*>(params);
  dtCrowd& crowd = *layers_[size_t(layer)].crowd;
  int idx = crowd.addAgent(pos, p);
  if (idx < 0 && growCrowd(layer)) idx = layers_[size_t(layer)].crowd->addAgent(pos, p);
  return idx;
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

int NavigationSystem::areaAt(const Vec3& position, float maxDistance) {
  ensureBaked();
  if (!query_) return -1;
  dtQueryFilter filter;
  fillDetourFilter({}, &filter);
  dtPolyRef ref;
  float p[3];
  if (!nav::nearest(*query_, filter, position, maxDistance, ref, p)) return -1;
  unsigned char area = 0;
  return dtStatusSucceed(mesh_->getPolyArea(ref, &area)) ? area : -1;
}

bool NavigationSystem::samplePosition(const Vec3& position, Vec3& hit, float maxDistance, const NavQueryFilter& f) {
  ensureBaked();
  if (!query_) return false;
  dtQueryFilter filter;
  fillDetourFilter(f, &filter);
  dtPolyRef ref;
  float p[3];
  if (!nav::nearest(*query_, filter, position, maxDistance, ref, p)) return false;
  hit = Vec3(p[0], p[1], p[2]);
  return true;
}

bool NavigationSystem::calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>* corners, float* length,
                                     const NavQueryFilter& f) {
  ensureBaked();
  if (!query_) return false;
  dtQueryFilter filter;
  fillDetourFilter(f, &filter);
  dtPolyRef startRef, endRef;
  float s[3], e[3];
  if (!nav::nearest(*query_, filter, from, 50, startRef, s) || !nav::nearest(*query_, filter, to, 1000, endRef, e))
    return false;
  dtPolyRef path[nav::kMaxPath];
  int count = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, s, e, &filter, path, &count, nav::kMaxPath)) || count == 0)
    return false;
  // A path that cannot reach the end's polygon ends as near to it as the areas allow: that is no
  // path to the end.
  if (path[count - 1] != endRef) return false;
  float straight[nav::kMaxPath * 3];
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(s, e, path, count, straight, nullptr, nullptr, &n, nav::kMaxPath)))
    return false;
  if (corners) corners->clear();
  float total = 0;
  for (int i = 0; i < n; ++i) {
    if (corners) corners->emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    if (i > 0) total += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
  }
  if (length) *length = total;
  return true;
}

bool NavMesh::samplePosition(const Vec3& position, Vec3& hit, float maxDistance, const NavQueryFilter& filter) {
  return Engine::current().system<NavigationSystem>().samplePosition(position, hit, maxDistance, filter);
}

bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, const NavQueryFilter& filter) {
  return Engine::current().system<NavigationSystem>().calculatePath(from, to, &corners, nullptr, filter);
}

int NavMesh::areaFromName(const std::string& name) {
  const int id = Engine::current().system<NavigationSystem>().areaFromName(name);
  if (id < 0) logError("Nav area \"", name, "\" is not defined");
  return id;
}

void NavigationSystem::addAgent(NavMeshAgent& a) {
  if (a.slot_ < 0) {
    a.slot_ = static_cast<int>(agents_.size());
    agents_.push_back(&a);
  }
  // Before the scene's mesh exists (agents built with the scene) placement waits for the bake.
  if (crowd()) placeAgent(a);
}

void NavigationSystem::removeAgent(NavMeshAgent& a) {
  if (crowd(a.layer_) && a.crowdIndex_ >= 0) crowd(a.layer_)->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  releaseFilter(a.layer_, a.filterSlot_);
  a.filterSlot_ = -1;
  if (a.slot_ < 0) return;
  // The last agent takes the leaving one's place.
  NavMeshAgent* last = agents_.back();
  agents_[static_cast<size_t>(a.slot_)] = last;
  last->slot_ = a.slot_;
  agents_.pop_back();
  a.slot_ = -1;
}

namespace {
dtCrowdAgentParams agentParams(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  return p;
}
}  // namespace

bool NavigationSystem::placeAgent(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) return true;
  const int layer = a.wantedLayer();
  if (!crowd(layer)) return false;
  const int slot = acquireFilter(layer, a.filter);
  if (slot < 0) {
    if (!warnedFilters_) logError("NavMeshAgent on ", a.name(), ": more than 16 different area filters in use; it waits");
    warnedFilters_ = true;
    return false;
  }
  const Vec3 at = a.transform().position() - Vec3(0, a.baseOffset, 0);
  dtPolyRef ref;
  float p[3];
  if (!nav::nearest(*query_, *crowd(layer)->getFilter(slot), at, 5, ref, p)) {
    releaseFilter(layer, slot);
    if (!a.warnedOffMesh_) logError("NavMeshAgent on ", a.name(), " is not close enough to the nav mesh");
    a.warnedOffMesh_ = true;
    return false;
  }
  dtCrowdAgentParams params = agentParams(a);
  params.queryFilterType = static_cast<unsigned char>(slot);
  params.userData = &a;
  const int idx = addCrowdAgent(layer, p, &params);
  if (idx < 0) {
    releaseFilter(layer, slot);
    if (!a.warnedFull_)
      logError("NavMeshAgent on ", a.name(), " finds the crowd full (", crowdCapacity(layer), " agents); it waits");
    a.warnedFull_ = true;
    return false;
  }
  a.crowdIndex_ = idx;
  a.layer_ = layer;
  a.warnedFull_ = false;
  a.filterSlot_ = slot;
  a.appliedFilter_ = a.filter;
  a.warnedOffMesh_ = false;
  a.appliedSpeed_ = a.speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  a.holding_ = false;
  a.transform().setPosition(Vec3(p[0], p[1] + a.baseOffset, p[2]));
  a.stamp_ = nav::worldStamp(a.transform());
  a.placed_ = a.transform().position();
  // On its way, or given a destination while it was off the crowd: send it (again).
  if ((a.hasTarget_ && !a.arrived_) || a.destination != a.requested_) a.requestTarget();
  return true;
}

void NavigationSystem::animate(float dt) {
  if (!agents_.empty() || !obstacles_.empty()) ensureBaked();
  if (!crowd() || dt <= 0) return;
  // Placing an agent may grow the crowd, which re-places the others: index, do not iterate.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0 && !placeAgent(a)) continue;
    if (const uint64_t stamp = nav::worldStamp(a.transform()); stamp != a.stamp_) {
      // Moved by someone else (a teleport) rather than only turned (a robot facing its target).
      const Vec3 at = a.transform().position();
      if (sqrMagnitude(at - a.placed_) > 1e-6f) a.warp(at - Vec3(0, a.baseOffset, 0));
      else a.stamp_ = stamp;
    }
    a.pushParameters();
  }
  moveObstacles(dt);
  if (bakeState_) rebuildTiles(kTilesPerFrame);
  for (Crowd& c : layers_) c.crowd->update(dt, nullptr);
  for (NavMeshAgent* ap : agents_) {
    NavMeshAgent& a = *ap;
    if (a.crowdIndex_ < 0) continue;
    dtCrowd& crowd = *layers_[size_t(a.layer_)].crowd;
    const dtCrowdAgent* ag = crowd.getAgent(a.crowdIndex_);
    Transform& t = a.transform();
    const Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    t.setPosition(at + Vec3(0, a.baseOffset, 0));
    const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
    if (a.updateRotation && sqrMagnitude(flat) > 0.01f)
      t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), a.angularSpeed * dt));
    a.stamp_ = nav::worldStamp(t);
    a.placed_ = t.position();
    // The path is never shorter than the straight line, so only a near agent needs its path
    // measured.
    if (a.hasTarget_ && !a.arrived_ && !a.holding_ && a.stoppingDistance > 0 &&
        distance(at, a.target_) <= a.stoppingDistance && !a.pathPending() &&
        a.remainingDistance() <= a.stoppingDistance) {
      crowd.resetMoveTarget(a.crowdIndex_);
      a.arrived_ = true;
    }
  }
}

// ---------------------------------------------------------------- obstacles

void NavigationSystem::addObstacle(NavMeshObstacle& o) {
  if (o.slot_ < 0) {
    o.slot_ = static_cast<int>(obstacles_.size());
    obstacles_.push_back(&o);
  }
  if (crowd()) placeObstacle(o);
}

void NavigationSystem::removeObstacle(NavMeshObstacle& o) {
  removeObstacleCircles(o);
  uncarve(o);
  o.still_ = 0;
  if (o.slot_ < 0) return;
  NavMeshObstacle* last = obstacles_.back();
  obstacles_[static_cast<size_t>(o.slot_)] = last;
  last->slot_ = o.slot_;
  obstacles_.pop_back();
  o.slot_ = -1;
}

void NavigationSystem::removeObstacleCircles(NavMeshObstacle& o) {
  if (crowd())
    for (int idx : o.crowdIndices_) crowd()->removeAgent(idx);
  releaseFilter(kGround, o.filterSlot_);
  o.filterSlot_ = -1;
  o.crowdIndices_.clear();
}

namespace {
// The circles that cover an obstacle's box seen from above: a row along its longer side, each as
// wide as the box, so a car is three circles rather than one that takes up the whole street.
void obstacleCircles(const NavMeshObstacle& o, std::vector<Vec3>& centres, float& radius, float& height) {
  const Transform& t = o.transform();
  const Vec3 h = o.size * 0.5f;
  const Vec3 c = t.transformPoint(o.center);
  Vec3 ax = t.transformPoint(o.center + Vec3(h.x, 0, 0)) - c;
  Vec3 az = t.transformPoint(o.center + Vec3(0, 0, h.z)) - c;
  height = std::max(0.1f, 2 * std::fabs((t.transformPoint(o.center + Vec3(0, h.y, 0)) - c).y));
  ax.y = 0;
  az.y = 0;
  float lx = magnitude(ax), lz = magnitude(az);
  if (lz > lx) {
    std::swap(ax, az);
    std::swap(lx, lz);
  }
  const float side = std::max(lz, 0.05f);
  const int n = std::clamp(static_cast<int>(std::ceil(lx / side)), 1, kMaxObstacleCircles);
  const float piece = lx / static_cast<float>(n);
  radius = std::sqrt(side * side + piece * piece);
  centres.clear();
  const Vec3 dir = lx > 0 ? ax / lx : Vec3(0);
  for (int i = 0; i < n; ++i) centres.push_back(c + dir * (-lx + piece * (2.0f * i + 1.0f)));
}
}  // namespace

void NavigationSystem::placeObstacle(NavMeshObstacle& o) {
  removeObstacleCircles(o);
  o.stamp_ = nav::worldStamp(o.transform());
  dtCrowd* crowd = this->crowd();
  if (!crowd || o.carved_) return;
  std::vector<Vec3> centres;
  float radius, height;
  obstacleCircles(o, centres, radius, height);
  const int slot = acquireFilter(kGround, NavQueryFilter{});
  if (slot < 0) return;
  dtCrowdAgentParams p{};
  p.radius = radius;
  p.height = height;
  // It goes where the object is put: fast enough to keep up, steering nothing itself.
  p.maxAcceleration = 1e4f;
  p.maxSpeed = 1e3f;
  p.collisionQueryRange = radius;
  p.updateFlags = 0;
  p.queryFilterType = static_cast<unsigned char>(slot);
  o.lastCentres_.clear();
  if (o.rest_.size() != centres.size()) o.rest_ = centres;
  for (const Vec3& c : centres) {
    dtPolyRef ref;
    float at[3];
    if (!nav::nearest(*query_, *crowd->getFilter(slot), c, height / 2 + 2, ref, at)) continue;
    const int idx = crowd->addAgent(at, &p);
    if (idx < 0) {
      // Full: the crowd grows and this obstacle is put down whole in the bigger one.
      releaseFilter(kGround, slot);
      if (growCrowd(kGround)) placeObstacle(o);
      return;
    }
    o.crowdIndices_.push_back(idx);
    o.lastCentres_.push_back(c);
  }
  // The filter is held once for all of an obstacle's circles.
  if (o.crowdIndices_.empty()) releaseFilter(kGround, slot);
  else o.filterSlot_ = slot;
}

void NavigationSystem::uncarve(NavMeshObstacle& o) {
  if (!o.carved_) return;
  o.carved_ = false;
  markTiles(o.carvedMin_, o.carvedMax_);
}

void NavigationSystem::moveObstacles(float dt) {
  // Placing an obstacle may grow the crowd: it is looked up afresh each time.
  std::vector<Vec3> centres;
  for (size_t i = 0; i < obstacles_.size(); ++i) {
    NavMeshObstacle& o = *obstacles_[i];
    const uint64_t stamp = nav::worldStamp(o.transform());
    const bool touched = stamp != o.stamp_;
    float radius = 0, height = 0;
    bool moved = false;  // away from where it came to rest, not merely nudged (a body settling)
    if (touched) {
      obstacleCircles(o, centres, radius, height);
      moved = centres.size() != o.rest_.size();
      for (size_t k = 0; !moved && k < centres.size(); ++k) moved = distance(centres[k], o.rest_[k]) > kObstacleRest;
      if (moved) {
        o.rest_ = centres;
        o.still_ = 0;
      }
    }
    if (o.carved_) {
      if (moved || !o.carve) {
        // Moving again: the mesh is mended and the crowd steers round it instead.
        uncarve(o);
        placeObstacle(o);
      } else {
        o.stamp_ = stamp;
      }
      continue;
    }
    if (touched) {
      bool slide = centres.size() == o.lastCentres_.size() && o.crowdIndices_.size() == centres.size() &&
                   !o.crowdIndices_.empty() && crowd()->getAgent(o.crowdIndices_[0])->params.radius == radius;
      for (size_t k = 0; slide && k < centres.size(); ++k) slide = distance(centres[k], o.lastCentres_[k]) <= kObstacleSlide;
      if (!slide) {
        placeObstacle(o);
        continue;
      }
      for (size_t k = 0; k < centres.size(); ++k) {
        const Vec3 v = (centres[k] - o.lastCentres_[k]) / dt;
        const float vel[3] = {v.x, 0, v.z};
        crowd()->requestMoveVelocity(o.crowdIndices_[k], vel);
      }
      o.lastCentres_ = centres;
      o.stamp_ = stamp;
    } else {
      const float still[3] = {0, 0, 0};
      for (int idx : o.crowdIndices_) crowd()->requestMoveVelocity(idx, still);
    }
    o.still_ += dt;
    if (o.carve && o.still_ >= o.carveAfter) {
      // Standing still: cut out of the mesh, so paths go round it.
      removeObstacleCircles(o);
      o.carved_ = true;
      obstacleBounds(o, o.carvedMin_, o.carvedMax_);
      markTiles(o.carvedMin_, o.carvedMax_);
      continue;
    }
    // Agents push back on the circles; they stay where the object is.
    for (size_t k = 0; k < o.crowdIndices_.size(); ++k) {
      dtCrowdAgent* g = crowd()->getEditableAgent(o.crowdIndices_[k]);
      g->npos[0] = o.lastCentres_[k].x;
      g->npos[2] = o.lastCentres_[k].z;
    }
  }
}

void NavMeshObstacle::onEnable() { Engine::current().system<NavigationSystem>().addObstacle(*this); }

void NavMeshObstacle::onDisable() {
  if (NavigationSystem* n = navigation()) n->removeObstacle(*this);
}

int NavMeshObstacle::circleCount() const { return static_cast<int>(crowdIndices_.size()); }

// ---------------------------------------------------------------- agent

bool NavMeshAgent::setAgentType(const std::string& name) {
  const NavAgentType* t = Engine::current().system<NavigationSystem>().agentType(name);
  if (!t) {
    logError("NavMeshAgent on ", this->name(), ": no agent type \"", name, "\"");
    return false;
  }
  type_ = t->name;
  radius = t->radius;
  height = t->height;
  speed = t->speed;
  acceleration = t->acceleration;
  angularSpeed = t->angularSpeed;
  stoppingDistance = t->stoppingDistance;
  baseOffset = t->baseOffset;
  filter = t->filter;
  return true;
}

void NavMeshAgent::onEnable() {
  // A destination written while the agent was off (or before it woke) is sent once it is placed.
  Engine::current().system<NavigationSystem>().addAgent(*this);
}

void NavMeshAgent::onDisable() {
  if (NavigationSystem* n = navigation()) n->removeAgent(*this);
}

void NavMeshAgent::pushParameters() {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd() || crowdIndex_ < 0) return;
  dtCrowd& crowd = *n->crowd(layer_);
  if (!(filter == appliedFilter_) || wantedLayer() != layer_) {
    // Another filter, or taking off or landing: put down again where it is, it replans.
    warp(transform().position() - Vec3(0, baseOffset, 0));
    return;
  }
  if (speed != appliedSpeed_ || acceleration != appliedAcceleration_ || radius != appliedRadius_ || height != appliedHeight_) {
    dtCrowdAgentParams p = agentParams(*this);
    p.queryFilterType = static_cast<unsigned char>(filterSlot_);
    p.userData = this;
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
  // Off the mesh (or off the areas it may use), the agent heads for the nearest point it may reach.
  dtQueryFilter own;
  n->fillDetourFilter(filter, &own);
  dtPolyRef ref;
  float p[3];
  if (!nav::nearest(*n->query(), own, target, 1000, ref, p)) {
    logWarning("NavMeshAgent on ", name(), ": no nav mesh near the destination");
    return false;
  }
  const Vec3 previous = target_;
  target_ = Vec3(p[0], p[1], p[2]);
  if (crowdIndex_ < 0 || holding_) return true;
  dtCrowd& crowd = *n->crowd(layer_);
  dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
  // A destination that moved a little (a chased player) slides the end of the path along the
  // mesh instead of planning anew: planning every frame would keep the agent on partial paths.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && distance(previous, target_) < kTargetSlide &&
      ag->corridor.getPathCount() > 0) {
    ag->corridor.moveTargetPosition(p, n->query(), &own);
    if (dtVdist(ag->corridor.getTarget(), p) < 0.05f) {
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      ag->targetRef = ag->corridor.getLastPoly();
      return true;
    }
  }
  crowd.requestMoveTarget(crowdIndex_, ref, p);
  return true;
}

// The field may have been written since the last request; it is the errand.
void NavMeshAgent::requestTarget() { setDestination(destination); }

void NavMeshAgent::resetPath() {
  hasTarget_ = false;
  arrived_ = false;
  NavigationSystem* n = navigation();
  if (n && n->crowd() && crowdIndex_ >= 0) n->crowd(layer_)->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::warp(const Vec3& position) {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd()) return false;
  if (crowdIndex_ >= 0) {
    n->crowd(layer_)->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    n->releaseFilter(layer_, filterSlot_);
    filterSlot_ = -1;
  }
  transform().setPosition(position + Vec3(0, baseOffset, 0));
  return n->placeAgent(*this);
}

bool NavMeshAgent::hasPath() const { return hasTarget_ && crowdIndex_ >= 0; }

bool NavMeshAgent::pathPending() const {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd() || crowdIndex_ < 0) return false;
  const unsigned char s = n->crowd(layer_)->getAgent(crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavMeshAgent::velocity() const {
  NavigationSystem* n = navigation();
  if (!n || !n->crowd() || crowdIndex_ < 0) return Vec3(0);
  const float* v = n->crowd(layer_)->getAgent(crowdIndex_)->vel;
  return Vec3(v[0], v[1], v[2]);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasTarget_) return 0;
  NavigationSystem* n = navigation();
  const Vec3 here = transform().position() - Vec3(0, baseOffset, 0);
  if (!n || !n->crowd() || crowdIndex_ < 0 || pathPending()) return distance(here, target_);
  const dtCrowdAgent* ag = n->crowd(layer_)->getAgent(crowdIndex_);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    // Along the corridor the crowd is following.
    const dtPathCorridor& c = ag->corridor;
    float straight[nav::kMaxPath * 3];
    int count = 0;
    if (dtStatusSucceed(n->query()->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), straight,
                                                     nullptr, nullptr, &count, nav::kMaxPath)) &&
        count > 0) {
      float total = 0;
      for (int i = 1; i < count; ++i) total += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
      return total;
    }
  }
  float length = 0;
  return n->calculatePath(here, target_, nullptr, &length, filter) ? length : distance(here, target_);
}

}  // namespace engine
