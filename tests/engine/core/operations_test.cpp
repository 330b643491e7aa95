/*
 * Covers calling component methods by name, through messages to an object, delayed invokes and
 * wired events. The test components publish a table that ties names to member functions, and a
 * subclass extends a copy of its base's table. The tests send names and arguments, step the world
 * where time or removal matters, then read the components' fields and the log to see what ran and
 * what was refused.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.hpp"

using namespace engine;

namespace {
struct Health : Component {
  float health = 100;
  int disabled = 0;
  void ApplyDamage(float amount) { health -= amount; }
  void DisableAttack() { ++disabled; }
  const Operations& operations() const override {
    // Built once, on the first call, and shared by all instances, so it can hold member pointers
    // but nothing that belongs to one object.
    static const Operations t = Operations(Component::operations())
                                    .add("ApplyDamage", &Health::ApplyDamage)
                                    .add("DisableAttack", &Health::DisableAttack);
    return t;
  }
};
// A subclass keeps its base's operations and adds its own.
struct Shield : Health {
  std::string said;
  void Say(std::string s) { said = s; }
  // Stays out of the table below; the binding test relies on that.
  void Unlisted() {}
  const Operations& operations() const override {
    // The qualified call fetches the base's table whatever the object's real type is; an
    // unqualified one would come back into this function while its static is still being built.
    static const Operations t = Operations(Health::operations()).add("Say", &Shield::Say);
    return t;
  }
};
}  // namespace

TEST(Operations, MessageReachesEveryComponentThatHasTheOperation) {
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* g = w.engine().createObject("enemy");
  auto* a = g->addComponent<Health>();
  auto* b = g->addComponent<Shield>();
  g->addComponent<Component>();  // has no such operation: skipped quietly
  g->sendMessage("ApplyDamage", 5.0f);
  g->sendMessage("ApplyDamage", 2);  // an int argument fits a float parameter
  // Both messages reach both components: 100 - 5 - 2 = 93.
  EXPECT_FLOAT_EQ(a->health, 93);
  EXPECT_FLOAT_EQ(b->health, 93);
  g->sendMessage("Say", std::string("hi"));
  EXPECT_EQ(b->said, "hi");
  EXPECT_EQ(w.log().count(LogLevel::Error), 0);
}

TEST(Operations, WrongNamesAndArgumentsAreRefusedWithAnError) {
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* g = w.engine().createObject("enemy");
  auto* h = g->addComponent<Health>();
  g->sendMessage("Explode");
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "has no receiver"));
  g->sendMessage("ApplyDamage", std::string("lots"));
  EXPECT_FLOAT_EQ(h->health, 100);
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "cannot take the argument"));
  // The 1 is the delay. An unknown name is refused at the call and not when it falls due, so
  // nothing is left pending.
  h->invoke("NoSuchThing", 1);
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "no such operation"));
  EXPECT_FALSE(h->isInvoking());
}

TEST(Operations, InvokeRepeatAndCancel) {
  test::TestWorld w;
  w.loadEmptyScene();
  auto* h = w.engine().createObject("enemy")->addComponent<Health>();
  h->invoke("DisableAttack", 2);
  w.step(119);  // 1.98 s
  EXPECT_EQ(h->disabled, 0);
  EXPECT_TRUE(h->isInvoking("DisableAttack"));
  // 121 steps are about 2.02 s, just past the 2 s delay. Checking one step either side of it keeps
  // rounding of the frame time from deciding the result.
  w.step(2);
  EXPECT_EQ(h->disabled, 1);
  EXPECT_FALSE(h->isInvoking());

  h->invokeRepeating("DisableAttack", 0.5f, 1.0f);
  w.step(60 * 3);  // fires at 0.5, 1.5, 2.5
  // One call from the invoke above plus three repeats.
  EXPECT_EQ(h->disabled, 4);
  h->cancelInvoke("DisableAttack");
  w.step(120);
  EXPECT_EQ(h->disabled, 4);

  h->invoke("DisableAttack", 1);
  w.engine().setTimeScale(0);
  w.step(120);
  EXPECT_EQ(h->disabled, 4) << "delayed calls wait on scaled time";
  // The stopped call is still pending here. Without the cancel it would fire once time runs again,
  // since the next 120 steps cover 2 s.
  h->cancelInvoke();
  w.engine().setTimeScale(1);
  w.step(120);
  EXPECT_EQ(h->disabled, 4);
}

TEST(Operations, EventCallsWiredOperationsAndListeners) {
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* g = w.engine().createObject("enemy");
  auto* h = g->addComponent<Health>();
  Event onClick;
  onClick.addCall(h, "ApplyDamage", 10.0f);  // fixed argument
  onClick.addCall(h, "ApplyDamage");         // takes the invoke's argument
  int heard = 0;
  const int id = onClick.addListener([&] { ++heard; });
  onClick.invoke(1.0f);
  // The fixed argument wins over the invoke's, so the first call takes 10 and the second takes 1:
  // 100 - 10 - 1 = 89.
  EXPECT_FLOAT_EQ(h->health, 89);
  EXPECT_EQ(heard, 1);
  onClick.removeListener(id);
  w.engine().destroy(g);
  // Removal happens at the end of a frame, so the step is needed before the target is really gone.
  // From here on h must not be read.
  w.step();
  onClick.invoke(1.0f);  // its target is gone: a warning, no crash
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(w.log().contains(LogLevel::Warning, "lost its target"));
}

TEST(Operations, BindingByMemberTakesTheTablesNameAndRefusesAMemberItDoesNotList) {
  test::TestWorld w;
  w.loadEmptyScene();
  auto* s = w.engine().createObject("shield")->addComponent<Shield>();
  const Operations& table = s->operations();
  EXPECT_EQ(table.nameOf(&Shield::Say), "Say");
  EXPECT_EQ(table.nameOf(&Health::ApplyDamage), "ApplyDamage") << "listed by the base, found through the subclass";
  EXPECT_EQ(table.nameOf(&Shield::Unlisted), "");

  Event onClick;
  // ApplyDamage is inherited, so this expression has the type of a Health member and matches the
  // entry listed by the base.
  EXPECT_TRUE(onClick.addCall(s, &Shield::ApplyDamage, 7.0f));
  EXPECT_TRUE(onClick.addCall(s, &Shield::Say, std::string("hi")));
  EXPECT_TRUE(onClick.calls("ApplyDamage")) << "wired by the name, so messages and key maps find it";
  EXPECT_FALSE(onClick.addCall(s, &Shield::Unlisted));
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "does not list"));
  // The cast gives the null pointer a component type to go with the member; a null target is
  // refused with false.
  EXPECT_FALSE(onClick.addCall(static_cast<Shield*>(nullptr), &Shield::Say));
  EXPECT_EQ(onClick.callCount(), 2u) << "refused calls wire nothing";

  // No argument is needed here, because both calls carry their own.
  onClick.invoke();
  EXPECT_FLOAT_EQ(s->health, 93);
  EXPECT_EQ(s->said, "hi");
  std::vector<std::string> wired;
  onClick.forEachCall([&](Component* target, const std::string& operation) {
    EXPECT_EQ(target, s);
    wired.push_back(operation);
  });
  // Calls are visited in the order they were wired.
  EXPECT_EQ(wired, (std::vector<std::string>{"ApplyDamage", "Say"}));
}
