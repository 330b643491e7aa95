// Baking the scene's nav mesh with Recast, and keeping bakes in memory and in the cache folder.
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/navigation/nav_internal.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/application.hpp"

namespace engine {

using nav::Batch;
using nav::BakeParams;

namespace {

// Each bit of i picks the high or low end of one axis: i = 5 is binary 101, so it gives hi.x,
// lo.y, hi.z. The face table in addBox relies on this numbering.
Vec3 corner(int i, const Vec3& lo, const Vec3& hi) { return Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); }

// The twelve triangles of a box given by its eight corners (index bits x, y, z), wound so that
// Recast sees every face's normal pointing out.
void addBox(Batch& b, const Vec3 (&c)[8]) {
  // Indices in tris are relative to the whole batch, so the new ones are offset by the points
  // already there.
  const int base = static_cast<int>(b.verts.size() / 3);
  for (const Vec3& p : c) b.add(p);
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  Vec3 mid(0);
  for (const Vec3& p : c) mid += p / 8.0f;
  for (const auto& f : faces) {
    // Each four-cornered face is split as a fan from its first corner: {0, 2, 6, 4} gives 0, 2, 6
    // and 0, 6, 4.
    for (int t = 0; t < 2; ++t) {
      int i0 = f[0], i1 = f[1 + t], i2 = f[2 + t];
      const Vec3 n = glm::cross(c[i1] - c[i0], c[i2] - c[i0]);
      // A normal pointing towards the box's middle means the triangle is wound inwards, so two
      // corners are swapped. Testing the actual points keeps this right when a transform with a
      // negative scale has mirrored the box.
      if (glm::dot(n, (c[i0] + c[i1] + c[i2]) / 3.0f - mid) < 0) std::swap(i1, i2);
      b.tris.insert(b.tris.end(), {base + i0, base + i1, base + i2});
    }
  }
}

// Turns one collider into world-space triangles in b, which must come in empty because the mesh
// branch uses the collider's indices without an offset. False means the collider has nothing
// usable and is left out of the bake.
bool collect(Collider& c, Batch& b) {
  b.walkable = c.walkable;
  if (c.walkable) {
    int area = c.navArea;
    if (area < 0 || area >= kNavAreaCount) {
      logError("Collider on ", c.name(), " has nav area ", area, ", outside 0..", kNavAreaCount - 1, "; it bakes as ",
               "\"Walkable\"");
      area = kNavWalkableArea;
    }
    // Stored one higher because Recast takes area 0 as unwalkable; buildTile subtracts the one
    // again before the polygons reach Detour.
    b.area = static_cast<unsigned char>(area + 1);
  }
  const Transform& t = c.transform();
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    Vec3 pts[8];
    const Vec3 h = box->size * 0.5f;
    // Transforming the eight corners one by one keeps a rotated box exact, rather than growing it
    // to its axis-aligned bounds.
    for (int i = 0; i < 8; ++i) pts[i] = t.transformPoint(box->center + corner(i, -h, h));
    addBox(b, pts);
    return true;
  }
  if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    const auto& v = mesh->vertices;
    const auto& tri = mesh->triangles;
    // A list that is not whole triangles, or an index outside the vertices, rejects the whole mesh
    // before any index is used to read b.verts below.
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
      // Recast judges slope by the upward part of the normal, so a downward-facing triangle of a
      // walkable mesh would be marked unwalkable. Meshes that only block keep their winding.
      if (c.walkable && glm::cross(bb - a, cc - a).y < 0) std::swap(i1, i2);
      b.tris.insert(b.tris.end(), {i0, i1, i2});
    }
    return true;
  }
  // Round shapes stand in as their bounding boxes.
  Vec3 lo, hi;
  c.bounds(lo, hi);
  // Written as a negation so that NaN bounds are turned away along with empty ones.
  if (!(hi.x > lo.x)) return false;
  Vec3 pts[8];
  for (int i = 0; i < 8; ++i) pts[i] = corner(i, lo, hi);
  addBox(b, pts);
  return true;
}

// The finished Detour data of one tile, allocated by Detour. Whoever receives it must either
// release it with dtFree or hand it to a mesh with DT_TILE_FREE_DATA. Null data means that the
// tile has nothing walkable or that a build step failed; the two are not told apart.
struct TileResult {
  int x = 0, y = 0;
  unsigned char* data = nullptr;
  int size = 0;
};

// One tile of the mesh, the way Recast's own tiled sample builds it.
TileResult buildTile(const BakeParams& bp, const std::vector<const Batch*>& batches, int tx, int ty, const float* origin,
                     float ymin, float ymax) {
  const NavMeshSettings& s = bp.s;
  TileResult out{tx, ty};
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Agent sizes become whole cells, rounded to the strict side: height and radius up, climb down.
  // With cells 0.2 high, a height of 1.5 becomes 8 cells and a climb of 0.5 becomes 2; with cells
  // 0.25 wide, a radius of 0.6 becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(bp.height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(bp.radius / cfg.cs));
  // Twelve world units expressed in cells, so the longest border edge stays the same length in the
  // world when the cell size changes. The region areas below are in cells and do scale with it.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The tile is built with a margin of neighbouring geometry so that erosion and regions come out
  // right at its edge. markTiles computes the same margin and must change together with this line.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  const float tileWorld = cfg.tileSize * cfg.cs;
  // The bounds are the tile plus its margin on every side. With cells of 0.25, a tile size of 64,
  // a border of 5 and an origin of 0, tile 1 runs from 16 to 32 and is built from 14.75 to 33.25,
  // which is the 74 cells of cfg.width.
  cfg.bmin[0] = origin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = ymin;
  cfg.bmin[2] = origin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = ymax;
  cfg.bmax[2] = origin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

  rcContext ctx(false);
  // Holds the intermediate Recast objects so that every early return below frees whatever has been
  // allocated so far.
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
  for (const Batch* each : batches) {
    const Batch& b = *each;
    // Only x and z are compared, since a tile spans the full height of the scene. Batches that
    // miss the tile and its margin are skipped.
    if (b.max.x < cfg.bmin[0] || b.min.x > cfg.bmax[0] || b.max.z < cfg.bmin[2] || b.min.z > cfg.bmax[2]) continue;
    const int nt = static_cast<int>(b.tris.size() / 3);
    const int nv = static_cast<int>(b.verts.size() / 3);
    // Triangles start out unwalkable. Those of a blocking batch stay so, yet they are still
    // rasterized, and that is how they take space away from the floor.
    areas.assign(static_cast<size_t>(nt), RC_NULL_AREA);
    if (b.walkable) {
      rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, b.verts.data(), nv, b.tris.data(), nt, areas.data());
      // Where spans of two surfaces merge, Recast keeps the greater value: the higher area id.
      for (unsigned char& a : areas)
        if (a != RC_NULL_AREA) a = b.area;
      any = true;
    }
    rcRasterizeTriangles(&ctx, b.verts.data(), nv, b.tris.data(), areas.data(), nt, *o.hf, cfg.walkableClimb);
  }
  // Without a walkable batch in reach no polygon can come out, so the costly steps are skipped.
  if (!any) return out;
  // The order matters: this filter makes low steps walkable again and would undo the ledge filter
  // if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
  o.chf = rcAllocCompactHeightfield();
  if (!o.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf)) return out;
  // Pulls the walkable area in from walls and drops by the agent's radius, so that a path can
  // treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return out;
  // rcBuildRegions grows its regions from this distance field, so it has to be built first.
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
  // Polygons carry the nav area, and one flag bit per area so that filters pick areas by mask.
  for (int i = 0; i < o.pmesh->npolys; ++i) {
    // Undoes the shift made in collect. Nav area 3 was rasterized as 4, becomes 3 again here and
    // gets the flag 1 << 3 = 8. Flags are 16 bits wide, so an area above 15 would have no flag of
    // its own.
    const int area = o.pmesh->areas[i] == RC_NULL_AREA ? -1 : o.pmesh->areas[i] - 1;
    o.pmesh->areas[i] = static_cast<unsigned char>(std::max(area, 0));
    o.pmesh->flags[i] = area >= 0 ? static_cast<unsigned short>(1u << area) : 0;
  }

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
  // Detour takes these in world units, not in the cell counts that cfg holds.
  p.walkableHeight = bp.height;
  p.walkableRadius = bp.radius;
  p.walkableClimb = s.maxClimb;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  // The bounds come from the polygon mesh rather than from cfg, because Recast has already taken
  // the border margin off them.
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

// The smallest power of two not below v: 5 gives 8, 8 gives 8, and 0 or 1 gives 1.
int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// The logarithm to base two, rounded down: 8 gives 3 and 9 also gives 3. Values below 1 give 0.
int ilog2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

using Tiles = std::vector<std::vector<unsigned char>>;

// Bakes of the same static geometry come out the same, so a scene loaded again (a retry, the
// next level on the same map) reuses its tiles instead of baking them anew.
struct CachedBake {
  uint64_t key = 0;
  Tiles tiles;
};
// How many bakes stay in memory at once; bake drops the one added earliest to make room.
constexpr size_t kCachedBakes = 4;

std::vector<CachedBake>& bakeCache() {
  static std::vector<CachedBake> cache;
  return cache;
}

// Raised whenever the tile format or what goes into the key changes, so old files are refused.
constexpr uint32_t kCacheVersion = 1;
constexpr char kCacheMagic[8] = {'M', 'M', 'N', 'A', 'V', 'M', 'S', 'H'};

// Identifies a bake by everything that shapes its tiles: the agent sizes, the cell and tile
// settings, and the geometry in world space. The tile origin and height range are derived from
// these and need no entry. Batches are hashed in order, so the same colliders found in another
// order give another key. A new setting that buildTile reads must be added here, or stale tiles
// would be reused.
uint64_t bakeKey(const BakeParams& bp, const std::vector<Batch>& batches) {
  nav::Hash h;
  h.add(kCacheVersion);
  // A Detour with another tile format yields another key, so tiles of the old format are not
  // looked up.
  h.add(DT_NAVMESH_VERSION);
  const NavMeshSettings& s = bp.s;
  for (float f : {bp.radius, bp.height, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight}) h.add(f);
  h.add(s.tileSize);
  for (const Batch& b : batches) {
    h.add(b.walkable);
    h.add(b.area);
    h.add(b.verts.size());
    h.mix(b.verts.data(), b.verts.size() * sizeof(float));
    h.mix(b.tris.data(), b.tris.size() * sizeof(int));
  }
  return h.h;
}

// The cache file: magic, version, key, tile count, then each tile's size and bytes, then a
// checksum of everything before it.
std::vector<uint8_t> encodeCache(uint64_t key, const Tiles& tiles) {
  std::vector<uint8_t> out;
  auto append = [&out](const void* data, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    if (n) std::memcpy(out.data() + at, data, n);
  };
  // Values are written as their raw bytes in the machine's own byte order, and decodeCache reads
  // them back the same way. The header takes 8 + 4 + 8 + 4 = 24 bytes.
  auto put = [&append](const auto& v) { append(&v, sizeof(v)); };
  append(kCacheMagic, sizeof(kCacheMagic));
  put(kCacheVersion);
  put(key);
  put(static_cast<uint32_t>(tiles.size()));
  for (const auto& t : tiles) {
    put(static_cast<uint32_t>(t.size()));
    append(t.data(), t.size());
  }
  nav::Hash sum;
  sum.mix(out.data(), out.size());
  put(sum.h);
  return out;
}

// Rounds up to a multiple of four, as Detour does for each section of a tile: 13 becomes 16 and 16
// stays 16.
size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// Whether a tile's header agrees with its size and its polygons stay inside their arrays, so a
// damaged tile that slipped past the checksum cannot lead Detour out of bounds.
bool tileLooksSound(const std::vector<unsigned char>& t) {
  if (t.size() < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, t.data(), sizeof(h));
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  // Negative counts would turn huge as size_t. The upper limit keeps the size computed below from
  // overflowing.
  for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                h.bvNodeCount, h.offMeshConCount})
    if (n < 0 || n > (1 << 22)) return false;
  // Adds up the sections in a Detour tile, each padded to four bytes. The total must equal the
  // data's size exactly, so a tile with a missing or extra byte is refused.
  const size_t want = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * size_t(h.vertCount)) +
                      align4(sizeof(dtPoly) * size_t(h.polyCount)) + align4(sizeof(dtLink) * size_t(h.maxLinkCount)) +
                      align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
                      align4(sizeof(float) * 3 * size_t(h.detailVertCount)) + align4(4 * size_t(h.detailTriCount)) +
                      align4(sizeof(dtBVNode) * size_t(h.bvNodeCount)) +
                      align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
  if (want != t.size()) return false;
  // Polygons follow the header and the vertices, so this is their byte offset in the tile.
  const size_t polys = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * size_t(h.vertCount));
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly p;
    // Copied out rather than read through a cast pointer, since the byte vector holds no dtPoly
    // objects.
    std::memcpy(&p, t.data() + polys + sizeof(dtPoly) * size_t(i), sizeof(p));
    if (p.vertCount > DT_VERTS_PER_POLYGON) return false;
    for (int v = 0; v < p.vertCount; ++v)
      if (p.verts[v] >= h.vertCount) return false;
  }
  return true;
}

// The tiles of a cache file, or the reason it is refused.
enum class CacheRead { Ok, Refused };

// Checks from the outside in: magic, version, checksum, key, then each tile. On refusal, why holds
// the reason and tiles may be left partly filled, so the caller has to clear it.
CacheRead decodeCache(const std::vector<uint8_t>& in, uint64_t key, Tiles& tiles, std::string& why) {
  size_t at = 0;
  // Reads one value and moves on, or returns false and leaves the position alone when too few
  // bytes remain. Its limit is the end of the file, not the start of the checksum.
  auto get = [&](auto& v) {
    if (in.size() - at < sizeof(v)) return false;
    std::memcpy(&v, in.data() + at, sizeof(v));
    at += sizeof(v);
    return true;
  };
  if (in.size() < 8 || std::memcmp(in.data(), kCacheMagic, 8) != 0) {
    why = "not a nav mesh cache";
    return CacheRead::Refused;
  }
  at = 8;
  uint32_t version = 0, count = 0;
  uint64_t fileKey = 0;
  if (!get(version) || !get(fileKey) || !get(count)) {
    why = "truncated";
    return CacheRead::Refused;
  }
  // Checked before the checksum, so that a file in another layout is reported as another version
  // and not as damaged.
  if (version != kCacheVersion) {
    why = "written by another version (" + std::to_string(version) + ")";
    return CacheRead::Refused;
  }
  if (in.size() < sizeof(uint64_t) + at) {
    why = "truncated";
    return CacheRead::Refused;
  }
  nav::Hash sum;
  sum.mix(in.data(), in.size() - sizeof(uint64_t));
  uint64_t stored = 0;
  std::memcpy(&stored, in.data() + in.size() - sizeof(uint64_t), sizeof(stored));
  if (stored != sum.h) {
    why = "damaged or truncated (checksum mismatch)";
    return CacheRead::Refused;
  }
  // The file name already carries the key, but the name can be altered separately from the
  // content, so the stored key is compared as well.
  if (fileKey != key) {
    why = "made for other geometry";
    return CacheRead::Refused;
  }
  const size_t end = in.size() - sizeof(uint64_t);
  tiles.clear();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    // Reading the size may have run into the checksum and moved at past end. The min turns that
    // into zero bytes left, where a plain subtraction would wrap around to a huge number.
    if (!get(size) || end - std::min(end, at) < size) {
      why = "truncated";
      return CacheRead::Refused;
    }
    tiles.emplace_back(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + size));
    at += size;
    if (!tileLooksSound(tiles.back())) {
      why = "tile " + std::to_string(i) + " is damaged";
      return CacheRead::Refused;
    }
  }
  if (at != end) {
    why = "trailing bytes";
    return CacheRead::Refused;
  }
  return CacheRead::Ok;
}

}  // namespace

namespace {
// Bakes of a scene are kept one file per geometry, "navmesh/<scene>-<key>.navmesh", the few
// most recently used of each scene.
constexpr size_t kCacheFilesPerScene = 4;

// The start of the scene's cache file names, with anything but ASCII-style letters, digits, '-'
// and '_' replaced: "Level 1" becomes "Level_1-". cacheFileFor and useCacheFile both use it, so
// the files written are the ones found again when pruning.
std::string cachePrefix() {
  std::string name = Engine::exists() ? Engine::current().activeScene().name() : std::string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return (name.empty() ? "scene" : name) + "-";
}

std::filesystem::path cacheFileFor(uint64_t key) {
  // Sixteen hex digits and the closing zero. The padding to a fixed width is what lets
  // useCacheFile recognise names by length.
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(key));
  auto path = Application::cacheFile("navmesh/" + cachePrefix() + hex + ".navmesh");
  // An empty path tells bake to go on without a cache file.
  return path ? *path : std::filesystem::path();
}

// Bakes were once kept in the data folder: what is left there is only a copy of a cache, so it
// goes rather than taking the player's space for good (one look at the folder a bake).
void dropBakesOfTheDataFolder() {
  const std::filesystem::path data = Application::persistentDataPath();
  if (data.empty()) return;
  const std::filesystem::path old = data / "navmesh";
  std::error_code ec;
  if (!std::filesystem::is_directory(old, ec)) return;
  int removed = 0;
  for (const auto& e : std::filesystem::directory_iterator(old, ec))
    if (e.path().extension() == ".navmesh" && std::filesystem::remove(e.path(), ec)) ++removed;
  // The folder itself goes only when nothing else is left in it.
  if (std::filesystem::is_empty(old, ec)) std::filesystem::remove(old, ec);
  if (removed) log("Removed ", removed, " nav mesh bakes from the data folder: they are kept in the cache folder now");
}

// Marks a file of the scene as the most recently used (its time after every other's, whatever
// the clock's grain) and removes the scene's files beyond the few most recently used.
void useCacheFile(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string prefix = cachePrefix();
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> others;
  auto newest = std::filesystem::file_time_type::clock::now();
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string n = e.path().filename().string();
    // The exact length, 16 digits plus the 8 characters of ".navmesh", keeps scenes apart whose
    // names begin alike: files of "a-b" also start with "a-", but are two characters too long to
    // count for scene "a".
    if (e.path() == file || !n.starts_with(prefix) || !n.ends_with(".navmesh") || n.size() != prefix.size() + 16 + 8)
      continue;
    others.emplace_back(e.last_write_time(ec), e.path());
    newest = std::max(newest, others.back().first + std::chrono::microseconds(1));
  }
  std::filesystem::last_write_time(file, newest, ec);
  if (others.size() < kCacheFilesPerScene) return;
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // The others are sorted newest first and this file takes one of the four places, so three others
  // stay. With five others, those at index 3 and 4 are removed.
  for (size_t i = kCacheFilesPerScene - 1; i < others.size(); ++i) std::filesystem::remove(others[i].second, ec);
}
}  // namespace

// Empties only the bakes in memory; the files in the cache folder stay and can still be read back.
void NavigationSystem::clearBakeCache() { bakeCache().clear(); }

// The smallest radius among the default and the agent types. The mesh is eroded only once, and a
// larger radius would close gaps that the smallest agent fits through.
float NavigationSystem::bakeRadius() const {
  float r = settings.agentRadius;
  for (const NavAgentType& t : types_) r = std::min(r, t.radius);
  return r;
}

// The lowest height, for the same reason: taller values would remove floor under low ceilings that
// the shortest agent can use.
float NavigationSystem::bakeHeight() const {
  float h = settings.agentHeight;
  for (const NavAgentType& t : types_) h = std::min(h, t.height);
  return h;
}

// Gathers the static colliders, takes the tiles from memory, from disk or from a new bake, and
// builds the mesh and its query from them. The old mesh is dropped at the start, so a return of
// false leaves no mesh at all. bakeState_ keeps the geometry and grid that markTiles and
// rebuildTiles need later.
bool NavigationSystem::bake() {
  bakedForScene_ = true;
  lastBakeReused_ = false;
  // The crowds and the query hold pointers to the mesh, so they go before it.
  dropCrowd();
  for (Crowd& c : layers_) c.crowd.reset();
  query_.reset();
  mesh_.reset();

  bakeState_ = std::make_unique<nav::BakeState>();
  nav::BakeState& st = *bakeState_;
  st.bp = BakeParams{settings, bakeRadius(), bakeHeight()};
  const BakeParams& bp = st.bp;
  std::vector<Batch>& batches = st.batches;
  Vec3 lo(kInfinity), hi(-kInfinity);
  float ymin = kInfinity, ymax = -kInfinity;
  for (Collider* c : Engine::current().findObjectsOfType<Collider>()) {
    // Triggers do not block, and whatever hangs on a rigidbody may move, so neither becomes part
    // of the static mesh.
    if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
    Batch b;
    if (!collect(*c, b)) continue;
    // The height range covers every collider, while the tile grid spans only the walkable ones. A
    // wall outside the walkable bounds therefore adds no tiles.
    ymin = std::min(ymin, b.min.y);
    ymax = std::max(ymax, b.max.y);
    if (b.walkable) {
      lo = glm::min(lo, b.min);
      hi = glm::max(hi, b.max);
    }
    batches.push_back(std::move(b));
  }
  // With no walkable collider, lo is still +infinity and hi -infinity, so the test fails.
  if (!(hi.x >= lo.x)) {
    log("No walkable colliders in the scene; no nav mesh baked");
    return false;
  }
  ymin -= 1.0f;
  ymax += bp.height + 1.0f;

  const float tileWorld = settings.tileSize * settings.cellSize;
  // Rounded up so that the grid covers the far edge: 100 units with tiles of 16 give 6.25, hence 7
  // tiles.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
  const int tilesY = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
  // Detour packs tile and polygon numbers into one reference, and the two share 22 bits here. A
  // grid of 7 by 5 is 35 tiles, rounded up to 64 or 6 bits, which leaves 16 bits or 65536 polygons
  // a tile. At the limit of 14 bits there are 16384 tiles of 256 polygons.
  const int tileBits = std::min(ilog2(nextPow2(tilesX * tilesY)), 14);
  if ((1 << tileBits) < tilesX * tilesY) {
    logError("The walkable area needs ", tilesX * tilesY, " nav-mesh tiles, more than ", 1 << tileBits,
             "; raise the tile size");
    return false;
  }
  dtNavMeshParams params{};
  const float origin[3] = {lo.x, ymin, lo.z};
  rcVcopy(st.origin, origin);
  st.ymin = ymin;
  st.ymax = ymax;
  st.tilesX = tilesX;
  st.tilesY = tilesY;
  rcVcopy(params.orig, origin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  const uint64_t key = bakeKey(bp, batches);
  auto& cache = bakeCache();
  auto hit = std::find_if(cache.begin(), cache.end(), [key](const CachedBake& c) { return c.key == key; });
  Tiles tiles;
  const char* source = "";
  if (settings.diskCache) dropBakesOfTheDataFolder();
  const std::filesystem::path file = settings.diskCache ? cacheFileFor(key) : std::filesystem::path();
  cacheFile_ = file;
  bool fromMemory = hit != cache.end();
  if (fromMemory) {
    // A copy, because the cache entry may be erased further down while the tiles are still needed.
    tiles = hit->tiles;
    source = " (same geometry as before, reused)";
  } else if (!file.empty() && std::filesystem::exists(file)) {
    std::string why;
    auto bytes = Application::readFile(file, &why);
    const CacheRead r = bytes ? decodeCache(*bytes, key, tiles, why) : CacheRead::Refused;
    if (r == CacheRead::Ok) {
      source = " (read back from the cache folder)";
      useCacheFile(file);
    } else {
      logError("Nav mesh cache ", file.string(), " refused: ", why, "; baking anew");
      tiles.clear();
    }
  }
  bool fromCache = *source != '\0';
  auto bakeTiles = [&] {
    // Tiles are independent: build them on a few threads, add them here.
    std::vector<TileResult> results(static_cast<size_t>(tilesX * tilesY));
    std::vector<const Batch*> all;
    for (const Batch& b : batches) all.push_back(&b);
    // Each thread takes the next tile number from this counter and writes only to that tile's
    // slot, so the results need no lock. Number 9 in a grid 7 wide is tile x 2, y 1.
    std::atomic<int> next{0};
    auto work = [&] {
      for (int i = next++; i < tilesX * tilesY; i = next++)
        results[static_cast<size_t>(i)] = buildTile(bp, all, i % tilesX, i / tilesX, origin, ymin, ymax);
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const int threads = settings.bakeThreads > 0
                            ? settings.bakeThreads
                            : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 8 threads for 3 tiles start only 2 more.
    for (int t = 1; t < std::min(threads, tilesX * tilesY); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    tiles.clear();
    // Copied in grid order, whichever thread finished first, so the cached tiles do not depend on
    // timing. Tiles without data are left out.
    for (TileResult& r : results) {
      if (!r.data) continue;
      tiles.emplace_back(r.data, r.data + r.size);
      dtFree(r.data);
    }
  };
  // Adds the tiles to a fresh mesh; the count of those it took.
  auto addTiles = [&] {
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) return -1;
    int added = 0;
    for (const auto& t : tiles) {
      // The mesh gets its own copy, allocated by Detour, since it takes ownership of the data and
      // tiles is still needed for both caches. When addTile fails, ownership has not passed and
      // the copy is freed here.
      auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.size()), DT_ALLOC_PERM));
      std::memcpy(data, t.data(), t.size());
      if (dtStatusFailed(mesh_->addTile(data, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
      else ++added;
    }
    return added;
  };
  if (!fromCache) bakeTiles();
  int added = addTiles();
  if (fromCache && added != static_cast<int>(tiles.size())) {
    // Tiles that passed every check but still do not fit this mesh: bake afresh.
    logError("Nav mesh cache ", file.string(), " refused: its tiles do not fit the mesh; baking anew");
    // The bad entry leaves the memory cache first, so the new bake does not end up beside an old
    // one with the same key.
    std::erase_if(cache, [key](const CachedBake& c) { return c.key == key; });
    fromMemory = fromCache = false;
    source = "";
    bakeTiles();
    added = addTiles();
  }
  if (added < 0) {
    logError("Could not set up the nav mesh");
    mesh_.reset();
    return false;
  }
  if (!fromMemory) {
    // Makes room by dropping the entry added earliest; being reused does not move an entry back.
    if (cache.size() >= kCachedBakes) cache.erase(cache.begin());
    cache.push_back({key, tiles});
  }
  // A bake held in memory is written out too if the folder lacks it (another cache folder).
  if (!file.empty() && (!fromCache || (fromMemory && !std::filesystem::exists(file)))) {
    std::string error;
    if (!Application::writeFile(file, encodeCache(key, tiles), &error)) logWarning("Nav mesh cache not kept: ", error);
    else useCacheFile(file);
  }
  // Checked after the caches are filled, so an empty result is kept as well and the same geometry
  // fails again without a new bake.
  if (added == 0) {
    logError("The nav mesh came out empty: no walkable surface is wide or high enough for an agent");
    mesh_.reset();
    return false;
  }
  lastBakeReused_ = fromCache;
  query_.reset(dtAllocNavMeshQuery());
  query_->init(mesh_.get(), 4096);
  // Takes the larger of the current capacity and the setting, so a crowd that has grown is not
  // made smaller by a new bake.
  resetCrowd(kGround, std::max(crowdCapacity(kGround), std::max(1, settings.maxAgents)));
  resetCrowd(kAir, std::max(crowdCapacity(kAir), 16));  // fliers are few
  log("Nav mesh baked: ", added, " tiles, ", polygonCount(), " polygons", source);
  // The cache folder keeps the mesh without obstacles; those that were cut out are cut again.
  for (NavMeshObstacle* o : obstacles_)
    if (o->carved_) markTiles(o->carvedMin_, o->carvedMax_);
  return true;
}

// Queues the tiles whose bake could be affected by a box in world space; rebuildTiles does the
// work later. Tiles already queued are not added twice. With tiles of 16, a border of 1.25 and an
// origin of 0, a box from x 15 to 20 is widened to 13.75 to 21.25 and marks columns 0 and 1.
void NavigationSystem::markTiles(const Vec3& lo, const Vec3& hi) {
  if (!bakeState_ || !mesh_) return;
  nav::BakeState& st = *bakeState_;
  const float cs = st.bp.s.cellSize, tileWorld = st.bp.s.tileSize * cs;
  // A tile's bake reaches past its edge by the border Recast needs around it.
  const float border = (std::ceil(st.bp.radius / cs) + 3) * cs;
  // The clamp keeps the numbers inside the grid, so a box wholly outside it marks the nearest edge
  // tiles.
  auto tileOf = [&](float v, float o, int n) { return std::clamp(static_cast<int>(std::floor((v - o) / tileWorld)), 0, n - 1); };
  for (int ty = tileOf(lo.z - border, st.origin[2], st.tilesY); ty <= tileOf(hi.z + border, st.origin[2], st.tilesY); ++ty)
    for (int tx = tileOf(lo.x - border, st.origin[0], st.tilesX); tx <= tileOf(hi.x + border, st.origin[0], st.tilesX); ++tx)
      if (std::find(st.dirty.begin(), st.dirty.end(), std::pair{tx, ty}) == st.dirty.end()) st.dirty.emplace_back(tx, ty);
}

namespace {
// Shared by obstacleBounds and rebuildTiles, so the bounds and the geometry cut into the mesh come
// from the same corners.
Batch boxBatch(const Transform& t, const Vec3& center, const Vec3& size) {
  Batch b;
  Vec3 pts[8];
  const Vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) pts[i] = t.transformPoint(center + corner(i, -h, h));
  addBox(b, pts);
  return b;
}
}  // namespace

void NavigationSystem::obstacleBounds(const NavMeshObstacle& o, Vec3& lo, Vec3& hi) {
  const Batch b = boxBatch(o.transform(), o.center, o.size);
  lo = b.min;
  hi = b.max;
}

// Rebuilds at most budget queued tiles, oldest first, on the calling thread; the rest wait for the
// next call. Obstacles are taken where they stand now, together with the static geometry kept from
// the last bake.
void NavigationSystem::rebuildTiles(int budget) {
  nav::BakeState& st = *bakeState_;
  if (st.dirty.empty() || !mesh_) return;
  std::vector<Batch> carved;
  for (NavMeshObstacle* o : obstacles_)
    if (o->carved_) carved.push_back(boxBatch(o->transform(), o->center, o->size));
  // Pointers are collected only once carved is complete, as growing it would move its batches.
  std::vector<const Batch*> all;
  for (const Batch& b : st.batches) all.push_back(&b);
  for (const Batch& b : carved) all.push_back(&b);
  for (int n = 0; n < budget && !st.dirty.empty(); ++n) {
    const auto [tx, ty] = st.dirty.front();
    st.dirty.erase(st.dirty.begin());
    // The same origin and height range as in bake are used, so the new tile lines up with the
    // neighbours that stay.
    TileResult r = buildTile(st.bp, all, tx, ty, st.origin, st.ymin, st.ymax);
    // Detour refuses a second tile at an occupied place, so the old one goes first. If the rebuild
    // yields no data, for instance because an obstacle covers the whole tile, the place stays
    // empty.
    if (const dtTileRef old = mesh_->getTileRefAt(tx, ty, 0)) mesh_->removeTile(old, nullptr, nullptr);
    // The mesh takes the data over without a copy, as tiles with obstacles cut out are not cached.
    if (r.data && dtStatusFailed(mesh_->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(r.data);
  }
}

}  // namespace engine
