#include <gtest/gtest.h>

#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_tank_ai.hpp"
#include "combat/health_manager.hpp"
#include "content/enemies.hpp"
#include "engine/animation/animator.hpp"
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

TEST(EnemyContentTest, EveryEnemyCarriesWhatItsFightsUse) {
  test::TestWorld world;
  world.loadEmptyScene();
  content::enemies::registerTemplates();
  struct Case {
    const char* kind;
    const char* tag;
    const char* camera;
  } cases[] = {{"robot", "EnemyRobot", "roboCam"}, {"halfRobot", "EnemyRobot", "roboCam"},
               {"copter", "enemyCopter", "Camera"}, {"tank", "EnemyTank", "Camera"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GameObject* e = engine::instantiate(engine::Resources::loadTemplate(levelDetails::enemyTemplate(c.kind)));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->compareTag(c.tag));
    EXPECT_TRUE(e->getComponent<engine::MinimapMarker>());
    engine::Transform* cam = e->transform().find(c.camera);
    ASSERT_TRUE(cam);
    ASSERT_TRUE(cam->gameObject().getComponent<engine::Camera>());
    EXPECT_FALSE(cam->gameObject().getComponent<engine::Camera>()->enabled());
    if (std::string(c.camera) == "Camera") {
      EXPECT_TRUE(cam->gameObject().getComponent<SmoothFollow>());
    }
  }
  world.step();
  for (EnemyAI* robot : engine::findObjectsOfType<EnemyAI>()) {
    // The arm and leg volumes where the strike's frames look for them, off until they strike.
    ASSERT_TRUE(robot->armCollider());
    ASSERT_TRUE(robot->legCollider());
    EXPECT_FALSE(robot->armCollider()->enabled());
    robot->gameObject().sendMessage("EnemyArmColliderEnable");
    EXPECT_TRUE(robot->armCollider()->enabled());
    EXPECT_TRUE(robot->getComponent<engine::Animator>()->hasParameter("isShooting"));
    EXPECT_EQ(robot->full, !robot->half);
    EXPECT_FLOAT_EQ(robot->getComponent<HealthManager>()->maxHealth, robot->half ? 25 : 100);
  }
  EXPECT_EQ(engine::findObjectsOfType<EnemyAI>().size(), 2u);
  auto* heli = engine::findObjectOfType<enemyCopterAI>();
  EXPECT_GT(heli->getComponent<engine::NavMeshAgent>()->baseOffset, 5);
  auto* tank = engine::findObjectOfType<EnemyTankAI>();
  EXPECT_TRUE(tank->turret && tank->bulletSpawnPoint && tank->raycastOrigin);
  EXPECT_TRUE(tank->bulletSpawnPoint->transform().isChildOf(tank->turret->transform())) << "the barrel turns with the turret";
}

}  // namespace
}  // namespace game
