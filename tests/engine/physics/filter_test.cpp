// Who touches whom (the layer matrix and ignored pairs) and what queries see (layer masks), and
// the exact ray tests giving the hits Bullet's general test gives.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/physics/physics_world.hpp"
#include "tests/engine/physics/physics_scene.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;
using test::box;
using test::dynamicBox;

namespace {

// Counts trigger entries.
class Entries : public Component {
 public:
  void onTriggerEnter(Collider&) override { ++count; }
  int count = 0;
};

constexpr int kShots = 8, kWalls = 9;

TEST(PhysicsFilter, TheLayerMatrixAndIgnoredPairsDecideWhatTouchesAndTriggers) {
  // Each case puts a floor and a body just above it on layers, may ignore a pair of layers in the
  // matrix and do more, and says whether the body lands on the floor.
  using More = std::function<void(BoxCollider& floor, Rigidbody& body)>;
  const More nothing = [](BoxCollider&, Rigidbody&) {};
  struct Case {
    const char* name;
    int floorLayer, bodyLayer, ignoreA, ignoreB;
    More more;
    bool lands;
  } cases[] = {
      {"layers that meet", 0, 0, -1, -1, nothing, true},
      {"layers ignored in the matrix", kWalls, kShots, kShots, kWalls, nothing, false},
      {"the matrix is symmetric", kWalls, kShots, kWalls, kShots, nothing, false},
      {"other layers unaffected", kWalls, 3, kShots, kWalls, nothing, true},
      {"an ignored pair", 0, 0, -1, -1,
       [](BoxCollider& floor, Rigidbody& body) { Physics::ignoreCollision(*body.getComponent<Collider>(), floor); }, false},
      {"an ignored pair let go again", 0, 0, -1, -1,
       [](BoxCollider& floor, Rigidbody& body) {
         Physics::ignoreCollision(*body.getComponent<Collider>(), floor);
         Physics::ignoreCollision(*body.getComponent<Collider>(), floor, false);
       },
       true},
      {"a layer changed at run time", kWalls, 0, kShots, kWalls,
       [](BoxCollider&, Rigidbody& body) {
         Engine::current().frame(1.0 / 60);
         body.gameObject().layer = kShots;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld w;
    w.loadEmptyScene();
    BoxCollider* floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* body = dynamicBox("Body", {0, 0.6f, 0});
    floor->gameObject().layer = c.floorLayer;
    body->gameObject().layer = c.bodyLayer;
    if (c.ignoreA >= 0) Physics::ignoreLayerCollision(c.ignoreA, c.ignoreB);
    EXPECT_EQ(Physics::getIgnoreLayerCollision(c.ignoreB, c.ignoreA), c.ignoreA >= 0);
    c.more(*floor, *body);
    w.step(60);
    if (c.lands) EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f);
    else EXPECT_LT(body->transform().position().y, -1.0f);
  }
}

TEST(PhysicsFilter, IgnoringAPairAtRestDropsItAndBodiesOfSeveralShapesAreFilteredChildByChild) {
  test::TestWorld w;
  w.loadEmptyScene();
  BoxCollider* floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* resting = dynamicBox("Resting", {-4, 0.5f, 0});
  Rigidbody* other = dynamicBox("Other", {4, 0.5f, 0});
  // A cart of two child boxes: the left one on a layer that ignores the floor's, the right one not.
  GameObject* cart = GameObject::create("Cart");
  cart->transform().setPosition({0, 0.5f, 5});
  auto* cartBody = cart->addComponent<Rigidbody>();
  cartBody->constraints = RigidbodyConstraints::FreezeRotation;
  BoxCollider* parts[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* part = GameObject::create(i == 0 ? "Left" : "Right");
    part->transform().setParent(&cart->transform());
    part->transform().setLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
    parts[i] = part->addComponent<BoxCollider>();
  }
  w.step(60);
  ASSERT_NEAR(resting->transform().position().y, 0.5f, 0.05f);
  ASSERT_NEAR(cart->transform().position().y, 0.5f, 0.05f);

  Physics::ignoreCollision(*resting->getComponent<Collider>(), *floor);
  EXPECT_TRUE(Physics::getIgnoreCollision(*floor, *resting->getComponent<Collider>()));
  parts[0]->gameObject().layer = kShots;
  floor->gameObject().layer = kWalls;
  Physics::ignoreLayerCollision(kShots, kWalls);
  w.step(60);
  EXPECT_LT(resting->transform().position().y, -1.0f) << "its contacts with the floor went with the pair";
  EXPECT_NEAR(other->transform().position().y, 0.5f, 0.05f) << "the floor still holds everyone else";
  EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.05f) << "the right part still stands on the floor";

  Physics::ignoreCollision(*parts[1], *floor);
  w.step(60);
  EXPECT_LT(cart->transform().position().y, -1.0f) << "neither part meets the floor now";

  // Destroying one side forgets the pair on the other.
  destroy(&resting->gameObject());
  w.step(1);
  EXPECT_FALSE(Physics::getIgnoreCollision(*floor, *parts[0]));
}

TEST(PhysicsFilter, TriggersFollowTheMatrixAndIgnoredPairsToo) {
  test::TestWorld w;
  w.loadEmptyScene();
  BoxCollider* volume = box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  auto* entries = volume->gameObject().addComponent<Entries>();
  GameObject* visitors[3];
  for (int i = 0; i < 3; ++i) {
    visitors[i] = GameObject::create("Visitor");
    visitors[i]->transform().setPosition({i - 1.0f, 0, 0});
    visitors[i]->addComponent<SphereCollider>()->radius = 0.3f;
    visitors[i]->addComponent<Rigidbody>()->isKinematic = true;
  }
  volume->gameObject().layer = kWalls;
  visitors[0]->layer = kShots;
  Physics::ignoreLayerCollision(kShots, kWalls);
  Physics::ignoreCollision(*visitors[1]->getComponent<Collider>(), *volume);
  w.step(5);
  EXPECT_EQ(entries->count, 1) << "only the third visitor is seen";
}

TEST(PhysicsFilter, QueriesSeeTheLayersOfTheirMaskDownToTheChildOfABody) {
  test::TestWorld w;
  w.loadEmptyScene();
  BoxCollider* nearWall = box("Near", {0, 0, 5}, {4, 4, 1});
  BoxCollider* farWall = box("Far", {0, 0, 10}, {4, 4, 1});
  nearWall->gameObject().layer = kWalls;
  // A body whose front child is on the shots' layer.
  GameObject* car = GameObject::create("Car");
  car->transform().setPosition({10, 0, 0});
  car->addComponent<Rigidbody>()->isKinematic = true;
  GameObject* front = GameObject::create("Front");
  front->transform().setParent(&car->transform());
  front->transform().setLocalPosition({0, 0, 2});
  front->layer = kShots;
  auto* frontBox = front->addComponent<BoxCollider>();
  GameObject* back = GameObject::create("Back");
  back->transform().setParent(&car->transform());
  back->transform().setLocalPosition({0, 0, -2});
  auto* backBox = back->addComponent<BoxCollider>();
  Physics::ignoreLayerCollision(kShots, kWalls);  // touching, not seeing
  w.step(1);

  const int notWalls = ~layerBit(kWalls);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, nearWall);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, notWalls));
  EXPECT_EQ(hit.collider, farWall);
  EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, kInfinity, notWalls).size(), 1u);
  ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, kInfinity, notWalls));
  EXPECT_EQ(hit.collider, farWall);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
  ASSERT_TRUE(Physics::capsuleCast({-1, 0, 0}, {1, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, nearWall);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
  EXPECT_EQ(Physics::overlapBox({0, 0, 7.5f}, {1, 1, 3}).size(), 2u);
  EXPECT_EQ(Physics::overlapBox({0, 0, 7.5f}, {1, 1, 3}, identity(), notWalls), std::vector<Collider*>{farWall});
  EXPECT_EQ(Physics::overlapCapsule({0, 0, 4}, {0, 0, 11}, 0.5f, layerBit(kWalls)), std::vector<Collider*>{nearWall});

  // Down onto the car: the ray passes the front child off its mask and meets the back one.
  ASSERT_TRUE(Physics::raycast({10, 5, 2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, frontBox);
  EXPECT_FALSE(Physics::raycast({10, 5, 2}, {0, -1, 0}, hit, kInfinity, ~layerBit(kShots)));
  ASSERT_TRUE(Physics::raycast({10, 5, -2}, {0, -1, 0}, hit, kInfinity, ~layerBit(kShots)));
  EXPECT_EQ(hit.collider, backBox);
  EXPECT_EQ(Physics::overlapSphere({10, 0, 0}, 3.0f, ~layerBit(kShots)), std::vector<Collider*>{backBox});
}

TEST(PhysicsFilter, LayersOutsideZeroToThirtyOneAreRefusedWithAnError) {
  test::TestWorld w;
  w.loadEmptyScene();
  Physics::ignoreLayerCollision(32, 0);
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "layer 32 refused"));
  BoxCollider* floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->gameObject().layer = 40;
  Rigidbody* body = dynamicBox("Body", {0, 0.6f, 0});
  w.step(60);
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "is on layer 40"));
  EXPECT_EQ(w.log().count(LogLevel::Error), 2) << "said once";
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "it collides as layer 0";
}

// How far a hit point lies off its collider's surface (positive outside).
float offSurface(const RaycastHit& h) {
  const Transform& t = h.transform();
  const Vec3 local = t.inverseTransformPoint(h.point) * glm::abs(t.lossyScale());
  if (auto* b = dynamic_cast<BoxCollider*>(h.collider)) {
    const Vec3 gap = glm::abs(local) - b->size * glm::abs(t.lossyScale()) * 0.5f;
    return std::max({gap.x, gap.y, gap.z});
  }
  return magnitude(local) - dynamic_cast<SphereCollider*>(h.collider)->radius;
}

TEST(PhysicsRays, TheExactBoxAndSphereTestsGiveTheHitsOfBulletsGeneralTestOnTheSurface) {
  test::TestWorld w;
  w.loadEmptyScene();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-20, 20), size(0.2f, 6), turn(-180, 180), length(0.5f, 5);
  std::vector<GameObject*> shapes;
  for (int i = 0; i < 60; ++i) {
    GameObject* g = GameObject::create("Shape");
    shapes.push_back(g);
    g->transform().setPosition({pos(rng), pos(rng) * 0.3f, pos(rng)});
    g->transform().setRotation(euler(turn(rng), turn(rng), turn(rng)));
    if (i % 3 == 2) {
      g->addComponent<SphereCollider>()->radius = size(rng) * 0.5f;
    } else {
      g->transform().setLocalScale({1, 1 + (i % 2), 1});
      g->addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
    }
    if (i % 4 == 0) g->addComponent<Rigidbody>()->isKinematic = true;
  }
  w.step(1);
  PhysicsWorld& world = w.engine().system<PhysicsWorld>();
  // Bullet's general test closes in on a surface to within about a centimetre: it may graze a
  // shape the ray passes just outside or miss one just at the start, and now and then, among many
  // shapes, it names a point well off the surface it hit. The exact test is held to the surface.
  constexpr float kGeneralTolerance = 0.02f;
  int compared = 0, disagree = 0, normalsApart = 0;
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    // Wheel-like rays: a few metres long, from around a shape towards its middle.
    const Transform& target = shapes[static_cast<size_t>(i) % shapes.size()]->transform();
    const Vec3 from = target.position() + Vec3(pos(rng), pos(rng), pos(rng)) * 0.2f;
    const Vec3 dir = normalized(target.position() + Vec3(pos(rng), pos(rng), pos(rng)) * 0.05f - from) * length(rng);
    RaycastHit exact, general;
    world.setExactRayTests(true);
    const bool hitExact = world.raycast(from, dir, magnitude(dir), kAllLayers, &exact);
    world.setExactRayTests(false);
    const bool hitGeneral = world.raycast(from, dir, magnitude(dir), kAllLayers, &general);
    if (hitExact) {
      EXPECT_LT(std::fabs(offSurface(exact)), 1e-3f) << "an exact hit lies on the surface";
    }
    if (hitExact != hitGeneral || (hitExact && exact.collider != general.collider)) {
      ++disagree;
      continue;
    }
    if (!hitExact || std::fabs(offSurface(general)) > kGeneralTolerance) continue;
    ++compared;
    // A centimetre off the surface is further along a ray that meets it at a slant.
    const float slant = std::max(0.2f, std::fabs(glm::dot(exact.normal, normalized(dir))));
    EXPECT_NEAR(exact.distance, general.distance, kGeneralTolerance / slant);
    // Near an edge Bullet's normal leans towards the other face.
    normalsApart += glm::dot(exact.normal, general.normal) < 0.99f;
  }
  EXPECT_GT(compared, 1000) << "the rays meet the shapes often enough to compare";
  EXPECT_LT(disagree, compared / 50);
  EXPECT_LT(normalsApart, compared / 50);
}

}  // namespace
