// The engine's promises as game code meets them: acting from inside start, the per-frame hooks,
// a physics step, a collision and a delayed call, with uneven frame times and a time scale of 0.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Frame times as a real device delivers them: short, long, a hitch past the cap, tiny.
const double kUneven[] = {1.0 / 60, 0.1, 1.0 / 240, 0.5, 1.0 / 30, 0.004, 0.25, 1.0 / 60, 0.07, 1.0 / 144};

enum class From { Start, Update, LateUpdate, FixedUpdate, Collision, DelayedCall };

const char* name(From f) {
  switch (f) {
    case From::Start: return "start";
    case From::Update: return "update";
    case From::LateUpdate: return "late update";
    case From::FixedUpdate: return "physics step";
    case From::Collision: return "collision";
    case From::DelayedCall: return "delayed call";
  }
  return "?";
}

// Does act once, from the hook it is told to act from. For a collision it needs a body that
// falls onto the ground (see dropOnGround).
// What the actor did, kept outside it since it may remove itself.
struct Acted {
  bool done = false;
  uint64_t frame = 0;
  uint64_t lastUpdateFrame = 0;
};

struct Actor : Component {
  From from = From::Update;
  Acted* state = nullptr;
  std::function<void(Actor&)> act;

  void once(From f) {
    if (f != from || state->done) return;
    state->done = true;
    state->frame = Time::frameCount();
    act(*this);
  }
  void start() override {
    if (from == From::DelayedCall) invoke("Act", 0);
    once(From::Start);
  }
  void update() override {
    state->lastUpdateFrame = Time::frameCount();
    once(From::Update);
  }
  void lateUpdate() override { once(From::LateUpdate); }
  void fixedUpdate() override { once(From::FixedUpdate); }
  void onCollisionEnter(const Collision&) override { once(From::Collision); }
  void Act() { once(From::DelayedCall); }
  const Operations& operations() const override {
    static const Operations t = Operations(Component::operations()).add("Act", &Actor::Act);
    return t;
  }
};

// A body that meets the ground within a few physics steps.
GameObject* dropOnGround() {
  GameObject* ground = GameObject::create("ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<BoxCollider>()->size = {40, 1, 40};
  GameObject* body = GameObject::create("body");
  body->transform().setPosition({0, 0.52f, 0});
  body->addComponent<BoxCollider>()->size = {1, 1, 1};
  body->addComponent<Rigidbody>()->mass = 1;
  return body;
}

Actor* actorFor(From from, float timeScale, Acted& state) {
  Engine::current().setTimeScale(timeScale);
  GameObject* g = from == From::Collision ? dropOnGround() : GameObject::create("actor");
  auto* a = g->addComponent<Actor>();
  a->from = from;
  a->state = &state;
  return a;
}

// Steps the uneven frames until the actor has acted, then n more of them; at most 60 frames.
template <class EachFrame>
void stepUneven(test::TestWorld& w, const Acted& state, int after, EachFrame eachFrame) {
  int left = after;
  for (size_t i = 0; i < 60 && left > 0; ++i) {
    w.engine().frame(kUneven[i % std::size(kUneven)]);
    eachFrame();
    if (state.done) --left;
  }
}

struct Case {
  From from;
  float timeScale;
};
std::string label(const Case& c) { return std::string(name(c.from)) + " at time scale " + std::to_string(c.timeScale); }

// Physics waits at time scale 0, so its hooks appear only in the running cases.
const Case kCases[] = {{From::Start, 1},       {From::Update, 1},     {From::LateUpdate, 1},
                       {From::FixedUpdate, 1}, {From::Collision, 1},  {From::DelayedCall, 1},
                       {From::Start, 0},       {From::Update, 0},     {From::LateUpdate, 0},
                       {From::DelayedCall, 0}, {From::Update, 0.25f}, {From::Collision, 3}};

}  // namespace

// A routine that waits for the next frame resumes in the next frame, after that frame's Update,
// and each further wait takes one more frame, whatever the frame times and the time scale.
TEST(FrameGuarantees, NextFrameIsNeverTheSameFrame) {
  struct Waiter {
    std::vector<uint64_t> frames;
    std::vector<bool> afterUpdate;
    Routine twice(const Acted& a) {
      frames.push_back(Time::frameCount());
      for (int i = 0; i < 2; ++i) {
        co_await nextFrame();
        frames.push_back(Time::frameCount());
        afterUpdate.push_back(a.lastUpdateFrame == Time::frameCount());
      }
    }
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(label(c));
    test::TestWorld w;
    w.loadEmptyScene();
    Waiter waiter;
    Acted acted;
    Actor* a = actorFor(c.from, c.timeScale, acted);
    a->act = [&](Actor& self) { self.startRoutine(waiter.twice(acted)); };
    stepUneven(w, acted, 3, [] {});
    ASSERT_TRUE(acted.done);
    const uint64_t f = acted.frame;
    EXPECT_EQ(waiter.frames, (std::vector<uint64_t>{f, f + 1, f + 2}));
    EXPECT_EQ(waiter.afterUpdate, (std::vector<bool>{true, true}));
  }
}

// An object removed with no delay from inside its own hooks stays readable for the rest of that
// frame and is gone when the frame ends, time scale 0 included.
TEST(FrameGuarantees, RemovalWithNoDelayEndsTheFrameItWasAskedIn) {
  // Looks in its late update, after every hook the actor acts from (it was made after the actor).
  struct Witness : Component {
    Ref<GameObject> watched;
    const Acted* acted = nullptr;
    bool readable = false;
    void lateUpdate() override {
      if (acted->done && acted->frame == Time::frameCount()) readable = watched && watched->getComponent<Actor>();
    }
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(label(c));
    test::TestWorld w;
    w.loadEmptyScene();
    Acted acted;
    Actor* a = actorFor(c.from, c.timeScale, acted);
    Ref<GameObject> ref = &a->gameObject();
    a->act = [&](Actor& self) { destroy(&self.gameObject()); };
    auto* witness = GameObject::create("witness")->addComponent<Witness>();
    witness->watched = ref;
    witness->acted = &acted;
    uint64_t goneAfterFrame = 0;
    stepUneven(w, acted, 2, [&] {
      if (!ref && !goneAfterFrame) goneAfterFrame = Time::frameCount();
    });
    ASSERT_TRUE(acted.done);
    EXPECT_EQ(goneAfterFrame, acted.frame) << "gone at the end of the frame it was removed in";
    EXPECT_TRUE(witness->readable) << "readable until the frame ends";
  }
}

// A repeating call that falls behind (one long frame, a fast time scale) catches up one call per
// period on its own grid, so it never drifts; paused, it waits.
TEST(FrameGuarantees, RepeatingCallsCatchUpByTheirRate) {
  struct Counter : Component {
    int calls = 0;
    void Tick() { ++calls; }
    const Operations& operations() const override {
      static const Operations t = Operations(Component::operations()).add("Tick", &Counter::Tick);
      return t;
    }
  };
  struct Case {
    float delay, rate;
    std::vector<std::pair<double, float>> frames;  // frame time, time scale
  };
  auto repeat = [](int n, double dt, float scale = 1) { return std::vector<std::pair<double, float>>(n, {dt, scale}); };
  auto join = [](std::initializer_list<std::vector<std::pair<double, float>>> parts) {
    std::vector<std::pair<double, float>> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  std::vector<std::pair<double, float>> uneven;
  for (double dt : kUneven) uneven.push_back({dt, 1.0f});
  const Case cases[] = {
      {0, 0.1f, join({repeat(10, 1.0 / 60), repeat(1, 0.3), repeat(40, 1.0 / 60)})},
      {0.5f, 0.02f, join({repeat(3, 0.2), repeat(1, 2.0), repeat(20, 1.0 / 60)})},  // the hitch is capped
      {0, 0.25f, join({repeat(5, 1.0 / 60), repeat(3, 1.0 / 3, 4), repeat(30, 1.0 / 60)})},
      {0.1f, 0.1f, join({repeat(6, 1.0 / 60), repeat(20, 0.5, 0), repeat(1, 0.3), repeat(13, 0.037)})},
      {0, 0.05f, uneven},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay) + ", every " + std::to_string(c.rate) + " s");
    test::TestWorld w;
    w.loadEmptyScene();
    auto* counter = GameObject::create("counter")->addComponent<Counter>();
    const double begun = w.engine().time();
    counter->invokeRepeating("Tick", c.delay, c.rate);
    double due = begun + static_cast<double>(c.delay);
    int expected = 0;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      w.engine().setTimeScale(c.frames[i].second);
      w.engine().frame(c.frames[i].first);
      // Every call whose time has come, one per period from the first.
      while (due <= w.engine().time() + 1e-9) {
        ++expected;
        due += static_cast<double>(c.rate);
      }
      ASSERT_EQ(counter->calls, expected) << "after frame " << i << " at " << w.engine().time() << " s";
    }
    EXPECT_GT(expected, 3);
  }
}

// Searching through a base class finds a subclass again after every instance of it was removed,
// whether or not the search had met the subclass before.
TEST(FrameGuarantees, ABaseClassSearchFindsANewInstanceAfterAllWereRemoved) {
  struct Marker : Component {};
  struct Special : Marker {};
  // Searches each frame, as game code does from its update.
  struct Seeker : Component {
    std::vector<bool> found;
    size_t count = 0;
    void update() override {
      found.push_back(findObjectOfType<Marker>() != nullptr);
      count = findObjectsOfType<Marker>().size();
    }
  };
  struct Case {
    int instances;
    bool searchedWhileAlive;
    float timeScale;
  };
  // Twenty leaves enough holes behind to close them up.
  const Case cases[] = {{1, false, 1}, {1, true, 1}, {20, false, 1}, {20, true, 0}, {3, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.instances) + (c.searchedWhileAlive ? " searched while alive" : " never searched"));
    test::TestWorld w;
    w.loadEmptyScene();
    w.engine().setTimeScale(c.timeScale);
    std::vector<GameObject*> all;
    for (int i = 0; i < c.instances; ++i) {
      all.push_back(GameObject::create("special"));
      all.back()->addComponent<Special>();
    }
    Seeker* seeker = nullptr;
    auto seek = [&] {
      if (!seeker) seeker = GameObject::create("seeker")->addComponent<Seeker>();
    };
    if (c.searchedWhileAlive) seek();
    w.step(2);
    for (GameObject* g : all) destroy(g);
    w.step();
    seek();
    w.step(2);
    ASSERT_FALSE(seeker->found.empty());
    EXPECT_FALSE(seeker->found.back()) << "every instance is gone";
    GameObject::create("special again")->addComponent<Special>();
    w.step();
    EXPECT_TRUE(seeker->found.back()) << "the new instance is found through the base class";
    EXPECT_EQ(seeker->count, 1u);
  }
}
