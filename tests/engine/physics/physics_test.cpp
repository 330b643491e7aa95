// The physics world against real Bullet: bodies falling and resting, triggers and collisions
// reported in order, queries, constraints and forces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/physics_world.hpp"
#include "tests/engine/physics/physics_scene.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Writes every physics event it receives as "<event>:<other object>".
class EventLog : public Component {
 public:
  // The log is borrowed, not owned. It must outlive this component, which may still write an exit
  // while its world is being torn down.
  explicit EventLog(std::vector<std::string>* out) : out_(out) {}
  void onTriggerEnter(Collider& c) override { out_->push_back("triggerEnter:" + c.gameObject().name()); }
  void onTriggerStay(Collider& c) override { out_->push_back("triggerStay:" + c.gameObject().name()); }
  void onTriggerExit(Collider& c) override { out_->push_back("triggerExit:" + c.gameObject().name()); }
  void onCollisionEnter(const Collision& c) override {
    out_->push_back("collisionEnter:" + c.gameObject->name());
    // The strings keep just the other object's name, so the whole Collision is copied here for
    // tests that check contacts, normals and velocities after the step.
    entered.push_back(c);
  }
  // Collision stays are not overridden, so a resting contact leaves one enter in the log and
  // nothing more until it ends.
  void onCollisionExit(const Collision& c) override { out_->push_back("collisionExit:" + c.gameObject->name()); }
  std::vector<Collision> entered;

 private:
  std::vector<std::string>* out_;
};

using test::box;
using test::dynamicBox;
using test::ground;

// Drops everything but the distinct events, in order ("stay" repeats every step).
std::vector<std::string> squeezed(const std::vector<std::string>& in) {
  // Compares each entry with the last one kept, so only neighbours merge: enter, stay, stay, exit
  // becomes enter, stay, exit, while A, B, A keeps all three. Stays of two pairs that alternate
  // would not shrink.
  std::vector<std::string> out;
  for (const auto& s : in)
    if (out.empty() || out.back() != s) out.push_back(s);
  return out;
}

// Googletest builds a new fixture for each test, so each one starts with its own engine and an
// empty scene, and no body or log entry carries over.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { world.loadEmptyScene(); }
  test::TestWorld world;
};

TEST_F(PhysicsTest, BoxDroppedFromFiveMetresComesToRestOnTheGroundAndFollowsATeleport) {
  ground();
  Rigidbody* rb = dynamicBox("Box", {0, 5, 0});
  // Steps are frames of 1/60 s, so this is four seconds: time to fall 4.5 m and then settle before
  // the speed and tilt are checked.
  world.step(60 * 4);
  const Vec3 p = rb->transform().position();
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  EXPECT_LT(magnitude(rb->velocity()), 0.05f);
  EXPECT_LT(angle(rb->transform().rotation(), identity()), 2.0f);

  // Moving the transform moves the body, which then falls from there.
  rb->transform().setPosition({10, 5, 0});
  // A single frame, so the body has hardly begun to fall: a height above 4.8 shows that it took
  // the new pose. The checks read the Rigidbody's own position, not the transform that was just
  // written.
  world.step(1);
  EXPECT_NEAR(rb->position().x, 10.0f, 1e-3f);
  EXPECT_GT(rb->position().y, 4.8f);
  world.step(60 * 3);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyPassingThroughAVolumeGetsEnterStayExitOnBothSides) {
  std::vector<std::string> volumeLog, moverLog;
  // The volume has no Rigidbody. The kinematic mover alone is enough to make the pair report, and
  // both objects hear it.
  BoxCollider* volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  volume->gameObject().addComponent<EventLog>(&volumeLog);
  GameObject* mover = GameObject::create("Mover");
  mover->transform().setPosition({-4, 0, 0});
  mover->addComponent<SphereCollider>()->radius = 0.5f;
  mover->addComponent<Rigidbody>()->isKinematic = true;
  mover->addComponent<EventLog>(&moverLog);

  // Each frame moves 0.05 m and then steps, so the mover goes from x = -4 to x = 4 in 160 frames.
  // It overlaps the volume while its centre is between -1.5 and 1.5, the half size of 1 plus the
  // radius of 0.5.
  for (int i = 0; i < 160; ++i) {
    mover->transform().translate({0.05f, 0, 0}, Space::World);
    world.step(1);
  }
  EXPECT_EQ(squeezed(volumeLog),
            (std::vector<std::string>{"triggerEnter:Mover", "triggerStay:Mover", "triggerExit:Mover"}));
  EXPECT_EQ(squeezed(moverLog),
            (std::vector<std::string>{"triggerEnter:Volume", "triggerStay:Volume", "triggerExit:Volume"}));
  // Inside for about 3 m at 3 m/s: a stay for every physics step in between.
  const auto stays = std::count(volumeLog.begin(), volumeLog.end(), "triggerStay:Mover");
  // The 3 m take one second, which is about 50 physics steps of 0.02 s. The bounds leave room for
  // the steps at either end, yet would catch a stay sent once per frame, about 60, or twice per
  // step.
  EXPECT_GT(stays, 40);
  EXPECT_LT(stays, 60);
}

// One world per case, so no fixture.
TEST(PhysicsEvents, AVolumeSwitchedOffOrRemovedEndsItsPairWithAnExit) {
  // Three ways for a collider to leave the world while the mover stays inside it. None of them
  // moves anything apart, so the exit has to come from the removal itself.
  enum class How { DisableCollider, DeactivateObject, DestroyObject };
  for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject}) {
    SCOPED_TRACE(static_cast<int>(how));
    test::TestWorld w;
    w.loadEmptyScene();
    std::vector<std::string> moverLog;
    BoxCollider* volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = GameObject::create("Mover");
    mover->addComponent<SphereCollider>();
    mover->addComponent<Rigidbody>()->isKinematic = true;
    mover->addComponent<EventLog>(&moverLog);
    // Three frames are 0.05 s, enough for two physics steps of 0.02 s: one for the enter and one
    // for a stay.
    w.step(3);
    ASSERT_EQ(squeezed(moverLog), (std::vector<std::string>{"triggerEnter:Volume", "triggerStay:Volume"}));
    // Cleared so that the counts below cover what follows the removal and nothing before it.
    moverLog.clear();
    if (how == How::DisableCollider) volume->setEnabled(false);
    if (how == How::DeactivateObject) volume->gameObject().setActive(false);
    if (how == How::DestroyObject) destroy(&volume->gameObject());
    w.step(3);
    // A removal waits for the end of the frame, so one more stay may come before the exit.
    ASSERT_FALSE(moverLog.empty());
    // The log reads the other object's name inside the exit hook, so the collider and its object
    // must still be readable when the exit is told, even in the destroyed case.
    EXPECT_EQ(moverLog.back(), "triggerExit:Volume");
    // Exactly one exit and no new enter: the pair must not be ended twice or found again in the
    // steps after the removal.
    EXPECT_EQ(std::count(moverLog.begin(), moverLog.end(), "triggerExit:Volume"), 1);
    EXPECT_EQ(std::count(moverLog.begin(), moverLog.end(), "triggerEnter:Volume"), 0);
  }
}

TEST_F(PhysicsTest, CollisionEnterReportsTheOtherColliderAndAContactPointOnBothSides) {
  std::vector<std::string> ballLog, groundLog;
  BoxCollider* floor = ground();
  floor->gameObject().addComponent<EventLog>(&groundLog);
  GameObject* ball = GameObject::create("Ball");
  // The x and z differ from each other and from zero, so a contact point given in local space or
  // with swapped axes would fail the checks below.
  ball->transform().setPosition({2, 3, 1});
  ball->addComponent<SphereCollider>()->radius = 0.5f;
  ball->addComponent<Rigidbody>();
  auto* log = ball->addComponent<EventLog>(&ballLog);
  world.step(120);

  ASSERT_FALSE(ballLog.empty());
  EXPECT_EQ(ballLog.front(), "collisionEnter:Ground");
  // One enter for the whole two seconds: landing and then resting must count as a single contact,
  // not as a new one for each step.
  ASSERT_EQ(log->entered.size(), 1u);
  const Collision& c = log->entered.front();
  EXPECT_EQ(c.collider, floor);
  // The ground is a collider without a Rigidbody, so listeners must expect null here.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].point.x, 2.0f, 0.1f);
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.1f);
  EXPECT_NEAR(c.contacts[0].point.z, 1.0f, 0.1f);
  EXPECT_GT(c.contacts[0].normal.y, 0.99f);  // from the ground toward the ball
  EXPECT_EQ(c.contacts[0].otherCollider, floor);
  // The ball's centre drops 2.5 m, from 3 to 0.5, and reaches about 7 m/s with gravity near 9.8.
  // The velocity is that of the other side minus the receiver's own, hence positive y.
  EXPECT_GT(c.relativeVelocity.y, 5.0f);  // seen from the falling ball, the ground rushes up

  auto* groundSide = floor->gameObject().getComponent<EventLog>();
  ASSERT_EQ(groundSide->entered.size(), 1u);
  EXPECT_EQ(groundSide->entered[0].gameObject, ball);
  ASSERT_FALSE(groundSide->entered[0].contacts.empty());
  // Each side gets the contact from its own view: the normal points towards the receiver, so it is
  // up for the ball and down for the ground.
  EXPECT_LT(groundSide->entered[0].contacts[0].normal.y, -0.99f);
}

TEST_F(PhysicsTest, RayCastReturnsTheNearestSolidColliderAndSeesThroughTriggers) {
  // This trigger spans z = 1.5 to 2.5, in front of both walls, so a query that counted triggers
  // would name it first.
  box("Trigger", {0, 0, 2}, {4, 4, 1}, true);
  BoxCollider* nearWall = box("Near", {0, 0, 5}, {4, 4, 1});
  BoxCollider* farWall = box("Far", {0, 0, 10}, {4, 4, 1});
  world.step(1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, nearWall);
  // The near wall's centre is at 5 and it is 1 thick, so its front face is at 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(&hit.gameObject(), &nearWall->gameObject());

  // The range ends at 4.0, half a metre before the face, so a hit beyond the given length must not
  // be returned.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}));

  auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 1});
  // Both walls and not the trigger, nearest first. The order is part of what callers may rely on.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, nearWall);
  EXPECT_EQ(all[1].collider, farWall);

  // No step lies between this and the next ray, so queries must see a switched-off collider at
  // once and not at the next physics step.
  nearWall->setEnabled(false);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, farWall);
}

TEST_F(PhysicsTest, QueriesNameTheChildColliderOfABodyMadeOfSeveralShapes) {
  GameObject* car = GameObject::create("Car");
  auto* rb = car->addComponent<Rigidbody>();
  // With no gravity the car stays at the origin, so the rays can aim at its children by their
  // local positions.
  rb->useGravity = false;
  GameObject* front = GameObject::create("Front");
  front->transform().setParent(&car->transform());
  front->transform().setLocalPosition({0, 0, 2});
  auto* frontBox = front->addComponent<BoxCollider>();
  GameObject* back = GameObject::create("Back");
  back->transform().setParent(&car->transform());
  back->transform().setLocalPosition({0, 0, -2});
  auto* backBox = back->addComponent<BoxCollider>();
  // The trigger surrounds the back box. The ray at z = -2 and both overlaps below pass through it,
  // and none of them may report it.
  box("Sensor", {0, 0, -2}, {3, 3, 3}, true);
  world.step(1);

  EXPECT_EQ(frontBox->attachedRigidbody(), rb);
  RaycastHit hit;
  // The hit names two things: the child's collider, which was struck, and the Rigidbody on the
  // parent, which moves it.
  ASSERT_TRUE(Physics::raycast({0, 5, 2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, frontBox);
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(Physics::raycast({0, 5, -2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, backBox);

  // The sphere reaches from z = -3 to -2.2, past the back box's outer face at -2.5, and stays far
  // from the front box.
  auto near = Physics::overlapSphere({0, 0, -3}, 0.8f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], backBox);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 3.0f).size(), 2u);
}

TEST_F(PhysicsTest, FreezingEveryAxisHoldsABodyStillUnderGravity) {
  ground();
  Rigidbody* rb = dynamicBox("Held", {0, 5, 0});
  rb->constraints = RigidbodyConstraints::FreezeAll;
  // A turn other than zero, so that holding the rotation can be told from resetting it to
  // identity.
  rb->transform().setRotation(euler(0, 30, 0));
  world.step(120);
  EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-4f);
  EXPECT_LT(angle(rb->transform().rotation(), euler(0, 30, 0)), 0.01f);
  EXPECT_EQ(rb->velocity(), Vec3(0));

  // Released, it falls.
  rb->constraints = RigidbodyConstraints::None;
  // Half a second of free fall is about 1.2 m, which takes the body from 5 to below the 4.0
  // checked next. The constraint change is picked up without rebuilding the body.
  world.step(30);
  EXPECT_LT(rb->transform().position().y, 4.0f);
}

TEST(PhysicsForces, ForceModesGiveTheExpectedVelocityForATwoKilogramBody) {
  // Mass divides Force and Impulse but not the other two, and the step time scales Force and
  // Acceleration but not the other two. With 2 kg that gives 0.1, 0.2, 5 and 10 m/s, so no two
  // modes can be mixed up unnoticed.
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one 0.02 s step of a push of 10 along +Z
  } cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    test::TestWorld w;
    w.loadEmptyScene();
    Rigidbody* rb = dynamicBox("Body", {0, 0, 0}, 2.0f);
    rb->useGravity = false;
    // Lets the new body join the world before it is pushed, with gravity already off so that its
    // speed is still zero.
    w.step(1);
    rb->addForce({0, 0, 10}, c.mode);
    // One frame of exactly one physics step's length, so a continuous force acts for 0.02 s and no
    // longer.
    w.engine().frame(0.02);
    EXPECT_NEAR(rb->velocity().z, c.expected, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    // A continuous force lasts one step only; the speed then holds.
    w.engine().frame(0.02);
    EXPECT_NEAR(rb->velocity().z, c.expected, 1e-4f);
  }

  // A relative force pushes along the body's own axes: turned right, forward is +X.
  test::TestWorld world;
  world.loadEmptyScene();
  Rigidbody* turned = dynamicBox("Turned", {5, 0, 0}, 2.0f);
  turned->useGravity = false;
  turned->transform().setRotation(euler(0, 90, 0));
  world.step(1);
  // VelocityChange ignores the 2 kg, so the whole 10 m/s must show up on the turned axis.
  turned->addRelativeForce({0, 0, 10}, ForceMode::VelocityChange);
  world.engine().frame(0.02);
  EXPECT_NEAR(turned->velocity().x, 10.0f, 1e-3f);
  EXPECT_NEAR(turned->velocity().z, 0.0f, 1e-3f);
}

}  // namespace

namespace {
// Listens to trigger entries only.
class EnterOnly : public Component {
 public:
  void onTriggerEnter(Collider&) override { ++enters; }
  int enters = 0;
};
}  // namespace

TEST_F(PhysicsTest, HooksAClassLeavesEmptyAreSkippedAfterTheFirstCallAndTheOthersKeepComing) {
  box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* mover = GameObject::create("Mover");
  mover->transform().setPosition({-3, 0, 0});
  mover->addComponent<SphereCollider>();
  mover->addComponent<Rigidbody>()->isKinematic = true;
  auto* listener = mover->addComponent<EnterOnly>();
  EXPECT_TRUE(listener->wantsPhysicsHook(Component::TriggerStayHook));  // unknown until called
  // The first pass brings an enter and stays. The second begins by moving out, which gives the
  // exit hook its first call, and then enters again, which shows that the overridden hook is still
  // called after the empty ones were dropped.
  for (int pass = 0; pass < 2; ++pass) {
    mover->transform().setPosition({-3, 0, 0});
    world.step(2);
    mover->transform().setPosition({0, 0, 0});
    world.step(4);
  }
  EXPECT_EQ(listener->enters, 2);
  EXPECT_TRUE(listener->wantsPhysicsHook(Component::TriggerEnterHook));
  // EnterOnly does not override stay or exit. Once each has been called and found empty, the
  // component no longer asks for it.
  EXPECT_FALSE(listener->wantsPhysicsHook(Component::TriggerStayHook));
  EXPECT_FALSE(listener->wantsPhysicsHook(Component::TriggerExitHook));
}

TEST_F(PhysicsTest, OnlyContactsSomeoneListensToAreFollowedAndAListenerAddedLaterHearsTheEnter) {
  ground();
  std::vector<Rigidbody*> boxes;
  // Boxes 1 m wide stand 1.5 m apart, from x = -15 to 13.5, so each touches the ground and no
  // neighbour. One listener therefore means one pair.
  for (int i = 0; i < 20; ++i) boxes.push_back(dynamicBox("Box", {i * 1.5f - 15, 0.5f, 0}));
  world.step(30);
  PhysicsWorld& physics = world.engine().system<PhysicsWorld>();
  EXPECT_EQ(physics.trackedPairCount(), 0u) << "boxes, a floor and no listener";

  std::vector<std::string> log;
  // The box has been resting for 30 frames when the listener arrives, so the enter tells of a
  // contact that began earlier and went unfollowed until now.
  boxes[3]->gameObject().addComponent<EventLog>(&log);
  world.step(2);
  EXPECT_EQ(physics.trackedPairCount(), 1u);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "collisionEnter:Ground");

  // Lifted off, it hears the exit; the pair goes.
  boxes[3]->transform().setPosition({0, 5, 10});
  // Two frames are far too short to fall back from y = 5, so no second enter can follow the exit.
  world.step(2);
  EXPECT_EQ(log.back(), "collisionExit:Ground");
  EXPECT_EQ(physics.trackedPairCount(), 0u);
}

TEST(PhysicsScenes, EachSceneGetsAFreshWorldAndKeptBodiesCarryOver) {
  test::TestWorld world;
  world.engine().addScene("First", [](Scene&) { box("OldFloor", {0, -0.5f, 0}, {40, 1, 40}); });
  // The top of this floor is at -10.5 + 0.5 = -10, ten metres below the first one, so where the
  // kept box comes to rest tells which floor holds it: 0.5 or -9.5.
  world.engine().addScene("Second", [](Scene&) { box("NewFloor", {0, -10.5f, 0}, {40, 1, 40}); });
  world.engine().loadScene("First");
  world.step(1);
  Rigidbody* kept = dynamicBox("Kept", {0, 3, 0});
  // Without this the box would go with the first scene, and the checks after the switch would have
  // nothing to look at.
  dontDestroyOnLoad(&kept->gameObject());
  world.step(120);
  EXPECT_NEAR(kept->transform().position().y, 0.5f, 0.05f);

  world.engine().loadScene("Second");
  world.step(1);
  RaycastHit hit;
  // Aimed 5 m to the side of the kept box, so only a floor can be hit. A leftover old floor would
  // be met first, at y = 0.
  ASSERT_TRUE(Physics::raycast({5, 5, 5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject().name(), "NewFloor") << "the old scene's floor is gone with its world";
  world.step(150);
  EXPECT_NEAR(kept->transform().position().y, -9.5f, 0.05f) << "the kept box fell onto the new floor";
}

TEST(PhysicsScenes, AnUnloadedSceneGoesWithItsWorldAndKeptThingsHearTheirPairsEnd) {
  std::vector<std::string> log;  // outlives the world, which tells the kept box of its last pair
  test::TestWorld world;
  // A yard of every kind of thing: a mesh floor, boxes resting on it and on each other, a body of
  // two shapes with a trigger riding on it, a static trigger.
  world.engine().addScene("Yard", [](Scene&) {
    GameObject* floor = GameObject::create("Floor");
    auto* mesh = floor->addComponent<MeshCollider>();
    mesh->vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // Each three indices make a triangle. The cross product of its first two edges, such as 0 to 2
    // and 0 to 1, points up, towards the things that stand on it.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    mesh->meshChanged();
    // Three layers of ten: i % 10 gives the column, from x = -6 to 4.8, and the whole-number i /
    // 10 gives the layer, with centres at 0.5, 1.5 and 2.5. The boxes thus touch both the floor
    // and each other.
    for (int i = 0; i < 30; ++i) dynamicBox("Box", {(i % 10) * 1.2f - 6, 0.5f + (i / 10) * 1.0f, 5});
    GameObject* cart = GameObject::create("Cart");
    cart->transform().setPosition({0, 1, -5});
    cart->addComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
      GameObject* part = GameObject::create("Part");
      part->transform().setParent(&cart->transform());
      part->transform().setLocalPosition({x, 0, 0});
      part->addComponent<BoxCollider>();
    }
    // The trigger sits on the body's own object beside its two solid children and overlaps the
    // static gate below, so unloading must also end pairs between triggers.
    auto* sensor = cart->addComponent<SphereCollider>();
    sensor->isTrigger = true;
    sensor->radius = 2;
    box("Gate", {0, 1, -5}, {6, 2, 1}, true);
  });
  world.engine().addScene("Empty", [](Scene&) {});
  world.engine().loadScene("Yard");
  world.step(1);
  // Placed at z = 0, clear of the boxes at z = 5 and of the cart's sensor, which reaches to z =
  // -3. The floor is the one thing it can touch.
  Rigidbody* kept = dynamicBox("Kept", {0, 0.6f, 0});
  kept->gameObject().addComponent<EventLog>(&log);
  dontDestroyOnLoad(&kept->gameObject());
  world.step(60);
  ASSERT_EQ(log.front(), "collisionEnter:Floor");
  ASSERT_NEAR(kept->transform().position().y, 0.5f, 0.05f);

  world.engine().loadScene("Empty");
  world.step(1);
  // The kept box outlives the floor, so its exit must be told while the floor's object can still
  // be named.
  EXPECT_EQ(log.back(), "collisionExit:Floor") << "its pair with the floor ended with the scene";
  PhysicsWorld& physics = world.engine().system<PhysicsWorld>();
  // Just the kept box is left. A higher count would mean that a body or collider of the yard had
  // stayed registered after its scene was unloaded.
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_EQ(physics.colliderCount(), 1u);
  world.step(30);
  EXPECT_LT(kept->transform().position().y, -0.5f) << "nothing holds it up now";

  // The yard loads again into a fresh world, and the kept box lands on its floor.
  kept->transform().setPosition({0, 2, 0});
  // The box was lifted to y = 2 first because it had fallen below the height of the floor, and it
  // would otherwise start underneath the mesh. It then has 1.5 m to drop.
  world.engine().loadScene("Yard");
  world.step(90);
  EXPECT_NEAR(kept->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, MeshFloorsAreHitBadMeshesRefusedAndResizedShapesPickedUp) {
  GameObject* floor = GameObject::create("Ramp");
  auto* mesh = floor->addComponent<MeshCollider>();
  // The ramp rises from y = 0 at z = -10 to y = 4 at z = 10, so it is 2 high at z = 0, where the
  // ray comes down.
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 4, 10}, {-10, 4, 10}};
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  mesh->meshChanged();
  GameObject* broken = GameObject::create("Broken");
  auto* bad = broken->addComponent<MeshCollider>();
  bad->vertices = {{0, 0, 0}, {1, 0, 0}};
  // There are two vertices, so 0 and 1 are the valid indices and 7 is out of range. The mesh is
  // refused with an error during the step, and the good ramp beside it must go on working.
  bad->triangles = {0, 1, 7};
  world.step(1);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "refers to vertex 7"));

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);  // halfway up the ramp

  BoxCollider* wall = box("Wall", {0, 0, 20}, {2, 2, 2});
  world.step(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 10}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  // Writing the field is enough: the next step sees the new size and rebuilds the shape. The face
  // moves from z = 19 to z = 17, so the ray from z = 10 shortens from 9 to 7.
  wall->size = {6, 6, 6};
  world.step(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 10}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

TEST_F(PhysicsTest, ACharacterControllerStopsAtWallsSlidesAlongThemAndStandsOnTheGround) {
  ground();
  box("Wall", {0, 1, 3}, {20, 2, 1});  // its face toward the start is at z = 2.5
  GameObject* hero = GameObject::create("Hero");
  // A controller 2 m tall with its centre at 1 has its feet exactly on the floor.
  hero->transform().setPosition({0, 1.0f, 0});
  auto* cc = hero->addComponent<CharacterController>();
  cc->radius = 0.5f;
  cc->height = 2.0f;
  world.step(1);

  // A move downwards is what finds the floor and sets isGrounded. The 0.5 m asked for is nearly
  // all refused.
  cc->move({0, -0.5f, 0});
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(hero->transform().position().y, 1.0f, 0.1f) << "the floor holds it up";

  // There is no world step after a move: it sweeps and writes the transform within the call. The
  // centre stops at 2.5 - 0.5 = 2.0.
  cc->move({0, 0, 5});
  EXPECT_NEAR(hero->transform().position().z, 2.0f, 0.1f) << "it stops with its radius against the wall";
  const float x0 = hero->transform().position().x;
  // The z part is blocked by the wall while the x part is kept whole, so the hero slides 3 m. The
  // wall runs from x = -10 to 10, and its end stays out of reach. The result is a set of bits, so
  // it is tested with a mask.
  const int flags = cc->move({3, 0, 3});
  EXPECT_TRUE(flags & CharacterController::Sides);
  EXPECT_NEAR(hero->transform().position().x - x0, 3.0f, 0.2f) << "sliding along the wall";
  EXPECT_NEAR(hero->transform().position().z, 2.0f, 0.1f);
}

TEST_F(PhysicsTest, EventsOfAChildColliderReachItsOwnObjectAndItsBodysObject) {
  std::vector<std::string> carLog, bumperLog, sensorLog, postLog;
  BoxCollider* post = box("Post", {0, 1, 6}, {1, 2, 1});
  post->gameObject().addComponent<EventLog>(&postLog);
  // The gate stands between the car and the post and is a trigger, so the car passes through it
  // and both kinds of event come from one run.
  box("Gate", {0, 1, 3}, {4, 2, 0.5f}, true);
  GameObject* car = GameObject::create("Car");
  car->transform().setPosition({0, 1, 0});
  auto* rb = car->addComponent<Rigidbody>();
  rb->useGravity = false;
  car->addComponent<EventLog>(&carLog);
  GameObject* bumper = GameObject::create("Bumper");
  bumper->transform().setParent(&car->transform());
  bumper->transform().setLocalPosition({0, 0, 1});
  bumper->addComponent<BoxCollider>()->size = {1, 0.5f, 0.5f};
  bumper->addComponent<EventLog>(&bumperLog);
  GameObject* sensor = GameObject::create("Sensor");
  sensor->transform().setParent(&car->transform());
  auto* s = sensor->addComponent<SphereCollider>();
  s->isTrigger = true;
  s->radius = 0.6f;
  sensor->addComponent<EventLog>(&sensorLog);
  world.step(1);
  rb->setVelocity({0, 0, 4});
  // Two seconds at 4 m/s would cover 8 m. The bumper's front starts at z = 1.25 and the post's
  // face is at 5.5, so 4.25 m are enough to meet it.
  world.step(120);

  auto has = [](const std::vector<std::string>& log, const std::string& e) {
    return std::find(log.begin(), log.end(), e) != log.end();
  };
  EXPECT_TRUE(has(bumperLog, "collisionEnter:Post"));
  EXPECT_TRUE(has(carLog, "collisionEnter:Post")) << "the body's object hears its child's contact";
  // The post is told of the child that touched it, not of the car that carries the Rigidbody.
  EXPECT_TRUE(has(postLog, "collisionEnter:Bumper"));
  EXPECT_FALSE(has(sensorLog, "collisionEnter:Post")) << "a sibling collider is not told";
  EXPECT_TRUE(has(sensorLog, "triggerEnter:Gate"));
  EXPECT_TRUE(has(carLog, "triggerEnter:Gate"));
  EXPECT_FALSE(has(sensorLog, "triggerEnter:Bumper")) << "a body never meets its own colliders";
  EXPECT_FALSE(has(carLog, "triggerEnter:Sensor"));
}

TEST_F(PhysicsTest, ABodySwitchedToKinematicHoldsAndFollowsItsTransformThenFallsWhenReleased) {
  ground();
  Rigidbody* rb = dynamicBox("Crate", {0, 6, 0});
  // Lets the crate pick up speed, so the switch to kinematic has a real fall to stop.
  world.step(20);
  const float falling = rb->transform().position().y;
  ASSERT_LT(falling, 6.0f);
  rb->isKinematic = true;
  world.step(30);
  // The height holds to a tenth of a millimetre, so the speed from the fall must not carry on for
  // even one step.
  EXPECT_NEAR(rb->transform().position().y, falling, 1e-4f);
  rb->transform().setPosition({3, 4, 0});
  world.step(30);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 4.0f, 1e-4f);
  rb->isKinematic = false;
  // The fall starts from the pose set while kinematic: x is still 3, and the 3.5 m down to rest
  // take well under the 2.5 s given.
  world.step(150);
  EXPECT_NEAR(rb->transform().position().x, 3.0f, 0.05f);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsShots, ASmallShotAt100MetresASecondStopsAtAThinWallAtAnyAngle) {
  // A 0.1 m shot at 5000 x the 0.02 s step (2 m a step, ten times the wall's 0.2 m) from 3 m away.
  struct Case {
    // A steeper path is longer and meets the wall further out. At 75 degrees the shot flies about
    // 11.6 m and lands about 11 m to the side, still well inside the 60 m wall.
    float angle;       // between the shot's path and the wall's normal, degrees
    float wallYaw;     // the wall turned about the vertical
    bool cube;         // a cube of 0.1 m instead of a ball
    bool continuous;   // as the body comes (on); off it jumps through
  } cases[] = {
      {0, 0, false, true},  {30, 0, false, true}, {60, 0, false, true}, {75, 0, false, true},
      {0, 45, false, true}, {45, 30, true, true}, {0, 0, true, true},   {0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees, wall at " << c.wallYaw << (c.cube ? ", cube" : ", ball")
                                    << (c.continuous ? "" : ", no sweeps"));
    test::TestWorld w;
    w.loadEmptyScene();
    BoxCollider* wall = box("Wall", {0, 0, 0}, {60, 60, 0.2f});
    wall->transform().setRotation(euler(0, c.wallYaw, 0));
    const Vec3 normal = wall->transform().forward();  // the wall's face towards -normal looks at the shot
    // Turning by the wall's yaw plus the angle keeps the angle measured from the wall's normal
    // however the wall itself is turned.
    const Vec3 path = euler(0, c.wallYaw + c.angle, 0) * Vec3(0, 0, 1);
    GameObject* shot = GameObject::create("Shot");
    shot->transform().setPosition(-normal * 3.0f);
    if (c.cube) shot->addComponent<BoxCollider>()->size = Vec3(0.1f);
    else shot->addComponent<SphereCollider>()->radius = 0.05f;
    auto* rb = shot->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 0.05f;
    EXPECT_TRUE(rb->continuousCollision) << "on by itself";
    rb->continuousCollision = c.continuous;
    // The shot enters the world at rest, so its flight begins exactly 3 m from the middle of the
    // wall.
    w.step(1);
    rb->setVelocity(path * (5000 * 0.02f));
    w.step(30);
    // Signed distance from the wall's middle plane: negative on the side the shot came from, with
    // the faces at -0.1 and 0.1. Without sweeps the straight shot is tested near -3, -1 and 1, and
    // none of these touches the wall.
    const float side = glm::dot(shot->transform().position(), normal);
    if (c.continuous) EXPECT_LT(side, -0.1f) << "it stays on the near side of the wall";
    else EXPECT_GT(side, 1.0f) << "without sweeps it jumps through";
  }
}

TEST(PhysicsForces, TorqueTurnsABodyByItsInertiaAndVelocityChangeByDegrees) {
  test::TestWorld world;
  world.loadEmptyScene();
  Rigidbody* cube = dynamicBox("Cube", {0, 0, 0}, 1.0f);  // 1 kg, 1 m: inertia 1/6 about each axis
  cube->useGravity = false;
  // Drag would take a little off the speed within the step, and the expected values are worked out
  // without it.
  cube->angularDrag = 0;
  Rigidbody* spun = dynamicBox("Spun", {5, 0, 0}, 1.0f);
  spun->useGravity = false;
  spun->angularDrag = 0;
  spun->transform().setRotation(euler(0, 0, 90));  // its own up is the world's -X
  world.step(1);
  cube->addTorque({0, 1, 0});
  spun->addRelativeTorque({0, 90, 0}, ForceMode::VelocityChange);
  world.engine().frame(0.02);
  // A torque of 1 over an inertia of 1/6 gives 6 rad/s², so 0.12 rad/s after 0.02 s. Angular
  // velocity is in degrees, hence about 6.9.
  EXPECT_NEAR(cube->angularVelocity().y, 6.0f * 0.02f * kRad2Deg, 0.05f);
  // VelocityChange ignores inertia and step time, so 90 means 90 degrees a second, about the
  // body's own up axis.
  EXPECT_NEAR(spun->angularVelocity().x, -90.0f, 0.1f);
  EXPECT_NEAR(spun->angularVelocity().y, 0.0f, 0.1f);
}

TEST_F(PhysicsTest, NumbersThatAreNotNumbersAreRefusedAndTheWorldCarriesOn) {
  ground();
  Rigidbody* rb = dynamicBox("Box", {0, 3, 0});
  world.step(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rb->setVelocity({nan, 0, 0});
  rb->addForce({0, nan, 0}, ForceMode::Impulse);
  EXPECT_FALSE(Physics::raycast({0, 10, 0}, {nan, -1, 0}));
  EXPECT_TRUE(Physics::overlapSphere({nan, 0, 0}, 1).empty());
  // One error for each of the four calls above. A refused query also gives its empty answer: no
  // hit, or no colliders.
  EXPECT_EQ(world.log().count(LogLevel::Error), 4);
  rb->transform().setPosition({nan, 1, 0});
  // A bad transform is noticed here, when the step carries it over to the body, so its error comes
  // on top of the four already counted.
  world.step(1);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "not a number; the body stays where it was"));
  // The body keeps its last good pose. A NaN let into the simulation could spread to whatever the
  // body touches.
  EXPECT_TRUE(std::isfinite(rb->position().x));
  rb->transform().setPosition({0, 3, 0});
  world.step(180);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f) << "a good pose afterwards works as ever";
}
