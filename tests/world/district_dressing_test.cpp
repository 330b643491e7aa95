// The districts' dressing as the levels have it: the props stand clear of every level's course,
// stops, parking zones and enemy posts, of every road and pavement and of the people's walking
// points; each block's look stays inside the box the game collides with; the sea port is low.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/city_districts.hpp"
#include "engine/graphics/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "state/level_details.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

struct Box {
  engine::Vec3 min{1e9f}, max{-1e9f};
  void add(const engine::Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool empty() const { return min.x > max.x; }
  // Seen from above, grown by margin.
  bool coversXZ(const engine::Vec3& p, float margin) const {
    return p.x > min.x - margin && p.x < max.x + margin && p.z > min.z - margin && p.z < max.z + margin;
  }
  bool overlapsXZ(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.z < o.max.z && o.min.z < max.z;
  }
};

// Where the drawn meshes under an object are in the world.
Box drawnBounds(engine::GameObject& object) {
  Box box;
  for (auto* r : object.getComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!r->mesh) continue;
    const engine::Mat4 m = r->transform().localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 p{corner & 1 ? r->mesh->boundsMax.x : r->mesh->boundsMin.x,
                           corner & 2 ? r->mesh->boundsMax.y : r->mesh->boundsMin.y,
                           corner & 4 ? r->mesh->boundsMax.z : r->mesh->boundsMin.z};
      box.add(engine::Vec3(m * glm::vec4(p, 1)));
    }
  }
  return box;
}

Box colliderBounds(const engine::Collider& c) {
  Box box;
  c.bounds(box.min, box.max);
  return box;
}

struct Prop {
  engine::GameObject* object;
  std::string name;
  engine::Vec3 at;  // where it stands
  Box box;
};

std::vector<Prop> props(const char* holder) {
  std::vector<Prop> out;
  if (engine::GameObject* root = engine::GameObject::find(holder))
    for (engine::Transform* child : root->transform().children())
      out.push_back({&child->gameObject(), child->gameObject().name(), child->position(), drawnBounds(child->gameObject())});
  return out;
}

// Every place a level puts something the player drives, walks or flies to, or meets.
std::vector<engine::Vec3> levelPlaces(const levelDetails& d) {
  std::vector<engine::Vec3> at{d.player.position, d.FinishPoint.position};
  for (const auto* poses : {&d.PickupPoint, &d.civillian, &d.finishZones})
    for (const Pose& p : *poses) at.push_back(p.position);
  for (const EnemySpawn& e : d.enemies) at.push_back(e.pose.position);
  at.insert(at.end(), d.raceRoute.begin(), d.raceRoute.end());
  return at;
}

class DistrictDressingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    level = new GameplayLevel;
    level->load(6);
  }
  static void TearDownTestSuite() {
    delete level;
    level = nullptr;
  }
  static GameplayLevel* level;
};
GameplayLevel* DistrictDressingTest::level = nullptr;

TEST_F(DistrictDressingTest, PropsStandClearOfEveryLevelsPlacesAndOfTheStreets) {
  struct District {
    const char* holder;
    const content::districts::District& bounds;
  };
  std::vector<Prop> all;
  for (const District& d : {District{"PortDressing", content::districts::kSeaPort},
                            District{"IndustryDressing", content::districts::kRobotDistrict}}) {
    const std::vector<Prop> ps = props(d.holder);
    // Enough of them that the checks below check something, each drawn and standing in its
    // district (the ships lie in the basin beyond the quay).
    EXPECT_GE(ps.size(), 10u) << d.holder;
    for (const Prop& p : ps) {
      ASSERT_FALSE(p.box.empty()) << d.holder << "/" << p.name << " draws nothing";
      EXPECT_TRUE(d.bounds.contains(p.at) || (p.name == "ship" && p.at.z > d.bounds.maxZ))
          << d.holder << "/" << p.name << " at " << p.at.x << ", " << p.at.z;
    }
    all.insert(all.end(), ps.begin(), ps.end());
  }

  // Nothing within a car's width of a course point, a stop, a parking zone or a post.
  constexpr float kClearance = 3;
  for (int n = 1; n <= 20; ++n) {
    const auto record = levelDetails::load(levelDetails::resourceName(n));
    ASSERT_TRUE(record) << "level " << n;
    for (const engine::Vec3& at : levelPlaces(*record))
      for (const Prop& p : all)
        EXPECT_FALSE(p.box.coversXZ(at, kClearance))
            << p.name << " stands on level " << n << "'s place " << at.x << ", " << at.y << ", " << at.z;
  }

  // Nor on a road, a pavement or a crossing (the traffic loops' roads among them), nor where the
  // people walk to.
  int strips = 0;
  for (auto* c : engine::findObjectsOfType<engine::BoxCollider>()) {
    if (!c->walkable || c->gameObject().name() == "Ground" || c->gameObject().name() == "DistrictGround") continue;
    ++strips;
    const Box strip = colliderBounds(*c);
    for (const Prop& p : all)
      EXPECT_FALSE(p.box.overlapsXZ(strip)) << p.name << " stands on " << c->gameObject().name() << " at "
                                            << (strip.min.x + strip.max.x) / 2 << ", " << (strip.min.z + strip.max.z) / 2;
  }
  EXPECT_GT(strips, 50);
  engine::GameObject* points = engine::GameObject::find("Waypoints");
  ASSERT_TRUE(points);
  for (engine::Transform* point : points->transform().children())
    for (const Prop& p : all) EXPECT_FALSE(p.box.coversXZ(point->position(), 2)) << p.name << " on " << point->gameObject().name();
}

// The solid props stop what runs into them as the blocks do (static, tagged "buildings", so one
// flying into them is wrecked), with shapes that keep within what is drawn: nothing unseen stops
// a car. The rails, the quay's edge and the smoke are only seen.
TEST_F(DistrictDressingTest, SolidPropsCollideWithinWhatIsDrawnAndTheRestAreOnlySeen) {
  const std::vector<std::string> solid = {"gantry_crane", "ship", "light_tower", "chimney", "storage_tank", "pipe_rack"};
  level->world.step();
  std::vector<std::string> seen;
  for (const char* holder : {"PortDressing", "IndustryDressing"})
    for (const Prop& p : props(holder)) {
      engine::GameObject* object = p.object;
      const bool isSolid = std::find(solid.begin(), solid.end(), p.name) != solid.end();
      if (std::find(seen.begin(), seen.end(), p.name) == seen.end()) seen.push_back(p.name);
      const auto colliders = object->getComponentsInChildren<engine::Collider>(true);
      if (!isSolid) {
        EXPECT_TRUE(colliders.empty()) << p.name << " is only seen";
        continue;
      }
      SCOPED_TRACE(p.name + " at " + std::to_string(p.at.x) + ", " + std::to_string(p.at.z));
      EXPECT_TRUE(object->compareTag("buildings"));
      ASSERT_FALSE(colliders.empty());
      for (const engine::Collider* c : colliders) {
        EXPECT_FALSE(c->isTrigger);
        EXPECT_FALSE(c->attachedRigidbody());
        EXPECT_EQ(&c->gameObject(), object) << "the tag a hit reads is the prop's";
        const Box shape = colliderBounds(*c);
        constexpr float kOver = 0.3f;
        for (const int axis : {0, 2}) {
          EXPECT_GT(shape.min[axis], p.box.min[axis] - kOver);
          EXPECT_LT(shape.max[axis], p.box.max[axis] + kOver);
        }
        EXPECT_LT(shape.max.y, p.box.max.y + kOver);
      }
      // Something comes down on it where it stands.
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::raycast({p.at.x, p.box.max.y + 5, p.at.z}, {0, -1, 0}, hit, 100));
      EXPECT_EQ(&hit.gameObject(), object) << "hit " << hit.gameObject().name();
    }
  for (const std::string& kind : solid) EXPECT_NE(std::find(seen.begin(), seen.end(), kind), seen.end()) << kind;
}

// Wherever a player looks from, out to the fog's end (900 m), there is ground or sea under the
// sky, and only one: the land and sea beyond the districts lie next to the districts' own ground
// and waters, never over them or over one another, and draw one flat face that casts no shadow.
TEST_F(DistrictDressingTest, GroundOrSeaReachesPastTheFogEverywhereInOneLayer) {
  const std::vector<std::string> beyond = {"OpenSea", "RiverBank", "Slope", "Lowland"};
  std::vector<Box> surfaces;
  for (auto* c : engine::findObjectsOfType<engine::BoxCollider>(true)) {
    const std::string& name = c->gameObject().name();
    const bool isBeyond = std::find(beyond.begin(), beyond.end(), name) != beyond.end();
    if (!isBeyond && name != "Ground" && name != "DistrictGround" && name != "Water") continue;
    surfaces.push_back(colliderBounds(*c));
    if (!isBeyond) continue;
    EXPECT_TRUE(c->gameObject().compareTag(name == "OpenSea" ? "water" : "ground")) << name;
    EXPECT_EQ(c->isTrigger, name == "OpenSea") << name;
    EXPECT_FALSE(c->walkable) << name << ": the nav mesh keeps to the districts";
    const auto* face = c->gameObject().getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(face && face->enabled()) << name;
    EXPECT_LT(face->size.y, 0.05f) << name;
    EXPECT_FALSE(face->castShadows) << name;
  }
  // Every district's ground (downtown and the port are one) grown by the fog's reach; points
  // between the pieces' edges.
  constexpr float kFog = 900;
  const content::districts::District city{"City", -120, 120, -100, 1000, 0};
  int points = 0;
  for (const auto* d : {&city, &content::districts::kRobotDistrict})
    for (float x = d->minX - kFog + 25; x < d->maxX + kFog; x += 50)
      for (float z = d->minZ - kFog + 25; z < d->maxZ + kFog; z += 50) {
        ++points;
        int under = 0;
        for (const Box& b : surfaces) under += b.min.x < x && x < b.max.x && b.min.z < z && z < b.max.z;
        ASSERT_EQ(under, 1) << "surfaces under " << x << ", " << z;
      }
  EXPECT_GT(points, 1000);
  // The bank, the slope and the lower ground meet where they come together.
  for (const auto& [x, y] : {std::pair{content::districts::kSlopeTop + 1, content::kGroundTop},
                             std::pair{content::districts::kSlopeFoot - 1, content::gameplay::kDistrictGround}}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({x, 200, 300}, {0, -1, 0}, hit, 300));
    EXPECT_EQ(hit.gameObject().name(), "Slope");
    EXPECT_NEAR(hit.point.y, y, 0.5f) << x;
  }
}

TEST_F(DistrictDressingTest, EveryBlockIsDrawnInsideTheBoxItCollidesWithAndThePortIsLow) {
  // What is drawn fills the box (a roof to land on is where the helicopter lands) and never stands
  // out of it by more than a parapet or a door's depth, so nothing unseen stops a car or a robot
  // and nothing seen lets one through.
  constexpr float kOverhang = 0.35f, kShortfall = 0.5f;
  // The box it collides with goes to solid.
  const auto fitsItsBox = [&](engine::GameObject& block, Box& solid) {
    const auto* collider = block.getComponent<engine::BoxCollider>();
    ASSERT_TRUE(collider) << block.name();
    solid = colliderBounds(*collider);
    const Box drawn = drawnBounds(block);
    const engine::Vec3 at = block.transform().position();
    ASSERT_FALSE(drawn.empty()) << block.name() << " at " << at.x << ", " << at.z << " has no look";
    EXPECT_FALSE(block.getComponent<engine::MeshRenderer>()->enabled()) << block.name() << "'s box still drawn";
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GT(drawn.min[axis], solid.min[axis] - kOverhang) << block.name() << " at " << at.x << ", " << at.z;
      EXPECT_LT(drawn.max[axis], solid.max[axis] + kOverhang) << block.name() << " at " << at.x << ", " << at.z;
      EXPECT_GT(drawn.max[axis], solid.max[axis] - kShortfall) << block.name() << " at " << at.x << ", " << at.z;
    }
  };
  std::vector<std::string> kinds;
  int portBlocks = 0;
  for (const char* holder : {"City", "Streets", "DistrictBlocks"}) {
    engine::GameObject* root = engine::GameObject::find(holder);
    ASSERT_TRUE(root) << holder;
    for (engine::Transform* child : root->transform().children()) {
      engine::GameObject& block = child->gameObject();
      if (!block.compareTag("buildings")) continue;
      Box solid;
      fitsItsBox(block, solid);
      const engine::Vec3 at = block.transform().position();
      if (std::find(kinds.begin(), kinds.end(), block.name()) == kinds.end()) kinds.push_back(block.name());
      if (content::districts::kSeaPort.contains(at)) {
        ++portBlocks;
        EXPECT_TRUE(block.name() == content::districts::kWarehouse.name ||
                    block.name() == content::districts::kContainerYard.name)
            << block.name() << " in the port at " << at.x << ", " << at.z;
        EXPECT_LE(solid.max.y, content::districts::kSeaPort.ground + content::districts::kWarehouse.height + 0.1f);
      }
    }
  }
  EXPECT_GE(portBlocks, 16);
  engine::GameObject* wall = engine::GameObject::find("FloodWall");
  ASSERT_TRUE(wall);
  Box solid;
  fitsItsBox(*wall, solid);
  // Downtown's flats, the port's warehouses and yards, the district's halls and workshops.
  EXPECT_EQ(kinds.size(), 5u);
}

}  // namespace
}  // namespace game::testing
