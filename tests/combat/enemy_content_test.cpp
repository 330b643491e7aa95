/*
 * Checks that the enemies are built and placed with what their fights need. The first test makes
 * one enemy of each kind from its template in an empty scene, inspects its parts, then steps the
 * world and watches the same instances move. The second loads the real Gameplay scene for several
 * levels and compares the enemies found there with the level's record and with the counters in
 * Constants.
 */
#include <gtest/gtest.h>

#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_tank_ai.hpp"
#include "combat/health_manager.hpp"
#include "content/enemies.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/resources.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "player/smooth_follow.hpp"
#include "state/level_details.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;

// The order matters: the loop leaves its four instances in the scene, and the checks after it find
// them again by component type.
TEST(EnemyContentTest, EveryEnemyCarriesWhatItsFightsUse) {
  test::TestWorld world;
  world.loadEmptyScene();
  // Done before the loop, which loads each template by the name that enemyTemplate gives for its
  // kind.
  content::enemies::registerTemplates();
  // camera names the child that holds the enemy's own camera, and dressed lists the parts that
  // must carry a visible piece of the model.
  struct Case {
    const char* kind;
    const char* tag;
    const char* camera;
    std::vector<const char*> dressed;
  } cases[] = {{"robot", "EnemyRobot", "roboCam", {"RightShoulder", "RightShin", "Head"}},
               {"halfRobot", "EnemyRobot", "roboCam", {"LeftShoulder", "LeftShin"}},
               {"copter", "enemyCopter", "Camera", {"Rotor", "TailRotor", "Cabin"}},
               {"tank", "EnemyTank", "Camera", {"Turret", "Barrel", "Hull"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GameObject* e = engine::instantiate(engine::Resources::loadTemplate(levelDetails::enemyTemplate(c.kind)));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->compareTag(c.tag));
    EXPECT_TRUE(e->getComponent<engine::MinimapMarker>());
    engine::Transform* cam = e->transform().find(c.camera);
    ASSERT_TRUE(cam);
    ASSERT_TRUE(cam->gameObject().getComponent<engine::Camera>());
    // The camera must exist but start disabled, so that a newly spawned enemy does not bring one
    // more active view with it.
    EXPECT_FALSE(cam->gameObject().getComponent<engine::Camera>()->enabled());
    // True for the copter and the tank; the robots' roboCam is not asked for a SmoothFollow.
    if (std::string(c.camera) == "Camera") {
      EXPECT_TRUE(cam->gameObject().getComponent<SmoothFollow>());
    }
    // Every sound it makes (blows, death, rotor, gun) is voiced by a shipped clip.
    const auto sources = e->getComponentsInChildren<engine::AudioSource>(true);
    EXPECT_FALSE(sources.empty());
    for (auto* a : sources) {
      // Stops the test on a missing clip, because the next line reads the clip's name.
      ASSERT_TRUE(a->clip) << a->gameObject().name();
      auto shipped = engine::AudioClip::shippedSound(a->clip->name);
      ASSERT_TRUE(shipped) << "no sound file for \"" << a->clip->name << "\"";
      EXPECT_TRUE(shipped->samples && !shipped->samples->empty()) << a->clip->name;
    }
    // Drawn by its model alone: no stand-in box is still drawn, and the parts the fight moves
    // carry their pieces.
    for (auto* r : e->getComponentsInChildren<engine::MeshRenderer>())
      EXPECT_TRUE(!r->enabled() || r->mesh) << r->gameObject().name() << " still draws a primitive";
    // A part may sit at any depth, but its piece is looked up under it by name: RightShin must
    // hold RightShinLook. Keeping the two apart lets the piece swing while the part itself stays
    // still.
    for (const char* part : c.dressed) {
      engine::Transform* t = e->transform().findInDescendants(part);
      ASSERT_TRUE(t) << part;
      engine::Transform* look = t->find(std::string(part) + "Look");
      ASSERT_TRUE(look) << part << " carries no piece";
      EXPECT_TRUE(look->gameObject().getComponent<engine::MeshRenderer>()->mesh);
    }
  }
  world.step();
  for (EnemyAI* robot : engine::findObjectsOfType<EnemyAI>()) {
    // The arm and leg volumes where the strike's frames look for them, off until they strike.
    ASSERT_TRUE(robot->armCollider());
    ASSERT_TRUE(robot->legCollider());
    EXPECT_FALSE(robot->armCollider()->enabled());
    // The handler is reached by its name as text, so renaming it would still compile and only fail
    // here.
    robot->gameObject().sendMessage("EnemyArmColliderEnable");
    EXPECT_TRUE(robot->armCollider()->enabled());
    EXPECT_TRUE(robot->getComponent<engine::Animator>()->hasParameter("isShooting"));
    // The two flags must be opposites, and the health follows them: 25 for the half robot, 100 for
    // the full one.
    EXPECT_EQ(robot->full, !robot->half);
    EXPECT_FLOAT_EQ(robot->getComponent<HealthManager>()->maxHealth, robot->half ? 25 : 100);
  }
  // Without this count the loop above would pass with no robots at all.
  EXPECT_EQ(engine::findObjectsOfType<EnemyAI>().size(), 2u);
  // Walking and striking swing the model's legs and arm; the bones with the strike volumes stay
  // where the fight puts them.
  for (EnemyAI* robot : engine::findObjectsOfType<EnemyAI>()) {
    auto* anim = robot->getComponent<engine::Animator>();
    engine::Transform* shin = robot->transform().findInDescendants("RightShin");
    engine::Transform* fist = robot->transform().findInDescendants("RightFist");
    // Taken before any animation starts, so the comparison at the end covers walking and striking
    // together.
    const engine::Vec3 fistAt = fist->position();
    anim->setBool("isWalking", true);
    world.step(15);
    EXPECT_GT(std::abs(shin->find("RightShinLook")->localEulerAngles().x), 10.0f);
    // Compared exactly with the identity rotation (w comes first), since the walk must not write
    // to the bone at all.
    EXPECT_EQ(shin->localRotation(), engine::Quat(1, 0, 0, 0));
    // isWalking is still set, so the strike is checked on top of the walk.
    anim->setBool("isShooting", true);
    world.step(15);
    EXPECT_GT(std::abs(robot->transform().findInDescendants("RightShoulderLook")->localEulerAngles().x), 30.0f);
    EXPECT_LT(engine::distance(fist->position(), fistAt), 1e-3f);
    anim->setBool("isShooting", false);
    anim->setBool("isWalking", false);
  }
  // The agent's base offset is what lifts the helicopter above the navigation mesh it moves on.
  auto* heli = engine::findObjectOfType<enemyCopterAI>();
  EXPECT_GT(heli->getComponent<engine::NavMeshAgent>()->baseOffset, 5);
  auto* tank = engine::findObjectOfType<EnemyTankAI>();
  EXPECT_TRUE(tank->turret && tank->bulletSpawnPoint && tank->raycastOrigin);
  EXPECT_TRUE(tank->bulletSpawnPoint->transform().isChildOf(tank->turret->transform())) << "the barrel turns with the turret";
  // Child order counts here: anything attached to the turret ahead of the barrel would take its
  // place.
  EXPECT_EQ(tank->turret->transform().getChild(0)->gameObject().name(), "Barrel") << "the recoil is the turret's first child";
  // The rotors turn on their own, the main one about its mast and the tail one across it.
  engine::Transform* rotor = heli->transform().find("Rotor/RotorLook");
  engine::Transform* tail = heli->transform().find("TailRotor/TailRotorLook");
  const engine::Quat rotorBefore = rotor->localRotation(), tailBefore = tail->localRotation();
  for (int i = 0; i < 5; ++i) world.step();
  // Multiplying by the inverse of the earlier rotation leaves just the turn made in between. Over
  // five steps it must exceed 10 degrees, more than 2 a step on average.
  EXPECT_GT(glm::angle(rotor->localRotation() * glm::inverse(rotorBefore)), glm::radians(10.0f));
  EXPECT_GT(glm::angle(tail->localRotation() * glm::inverse(tailBefore)), glm::radians(10.0f));
  // A spin about an axis leaves that axis where it was. A dot product above 0.999 allows a tilt of
  // about 2.5 degrees.
  EXPECT_GT(glm::dot(rotor->localRotation() * engine::vec3::up, engine::vec3::up), 0.999f);
  EXPECT_GT(glm::dot(tail->localRotation() * engine::vec3::right, engine::vec3::right), 0.999f);
}

}  // namespace
}  // namespace game

#include "content/build_list.hpp"
#include "state/constants.hpp"

namespace game {
namespace {

TEST(EnemyContentTest, EveryFightLevelPutsEachOfItsEnemiesOnItsWay) {
  // A helicopter spawned on the ground, 14 under its flying height, found no mesh and never
  // moved; every enemy a record brings must be in the level, counted and on the move.
  for (int level : {14, 15, 18, 19, 20}) {
    SCOPED_TRACE(level);
    test::TestWorld world;
    content::registerBuildList(world.engine());
    // Integer division puts five levels in a mission: 14 gives 13 / 5 + 1 = 3, and 18 gives 17 / 5
    // + 1 = 4. The choice is made before the scene loads, so the level is built for it.
    state::select({.mission = (level - 1) / 5 + 1, .level = level});
    world.engine().loadScene("Gameplay");
    // Half a second of frames for the enemies to be spawned and counted.
    world.step(30);
    const auto record = levelDetails::load(levelDetails::resourceName(level));
    ASSERT_TRUE(record);
    size_t agents = 0, placed = 0;
    for (const char* tag : {"EnemyRobot", "enemyCopter"})
      for (GameObject* e : GameObject::findGameObjectsWithTag(tag))
        if (auto* agent = e->getComponent<engine::NavMeshAgent>()) {
          ++agents;
          // Adds 1 for an agent standing on the mesh and 0 otherwise.
          placed += agent->isOnNavMesh();
        }
    // This alone would hold with no agents at all; the comparison with the record below rules that
    // out.
    EXPECT_EQ(placed, agents) << "enemies off the navigation mesh";
    // Tanks are counted by tag alone, without asking for a navigation agent. A robot or helicopter
    // lacking one is not counted above, so the sum falls short of the record.
    const size_t tanks = GameObject::findGameObjectsWithTag("EnemyTank").size();
    EXPECT_EQ(agents + tanks, record->enemies.size());
    // The game's own totals have to agree with the record as well, not just the objects in the
    // scene.
    EXPECT_EQ(Constants::totalEnemies + Constants::totalEnemyCopters + Constants::totalEnemyTanks,
              static_cast<int>(record->enemies.size()));
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace game
