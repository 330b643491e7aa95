// Cost of the animators: characters of 20 bones walking on a 2D blend tree of five clips
// ("Turn", "Forward"), each character at its own blend point so every child clip is sampled
// somewhere. Reported per character per frame (items = characters).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"

using namespace engine;

namespace {

constexpr int kBones = 20;

// Bones in a tree like a body's: a spine of four, then limbs of four hanging from it.
std::vector<std::string> bonePaths() {
  std::vector<std::string> paths;
  std::string spine;
  for (int i = 0; i < 4; ++i) paths.push_back(spine += (i ? "/Spine" : "Spine") + std::to_string(i));
  for (int limb = 0; static_cast<int>(paths.size()) < kBones; ++limb) {
    std::string path = paths[static_cast<size_t>(limb % 4)];
    for (int j = 0; j < 4 && static_cast<int>(paths.size()) < kBones; ++j)
      paths.push_back(path += "/Limb" + std::to_string(limb) + "_" + std::to_string(j));
  }
  return paths;
}

// A looping 1 s clip keying every bone's rotation at five times and the spine's position.
AnimationClipPtr clip(const std::string& name, float swing, const std::vector<std::string>& paths, Vec3 velocity) {
  auto c = makeClip(name, 1.0f);
  for (size_t b = 0; b < paths.size(); ++b) {
    BoneTrack& t = c->track(paths[b]);
    for (int k = 0; k <= 4; ++k)
      t.rotationKey(k * 0.25f, Vec3(swing * std::sin(k * 1.57f + static_cast<float>(b)), 0, 0));
    if (b == 0) t.positionKey(0, {0, 1, 0}).positionKey(0.5f, {0, 1.05f, 0}).positionKey(1, {0, 1, 0});
  }
  c->rootVelocity = velocity;
  c->event(0.25f, "FootStep").event(0.75f, "FootStep");
  return c;
}

AnimatorControllerPtr locomotion(const std::vector<std::string>& paths) {
  auto c = std::make_shared<AnimatorController>();
  c->parameter("Forward", AnimatorParameterType::Float).parameter("Turn", AnimatorParameterType::Float);
  c->state("Grounded")
      .blend2D("Turn", "Forward")
      .add(clip("Idle", 2, paths, {}), Vec2(0, 0))
      .add(clip("Walk", 20, paths, {0, 0, 1.5f}), Vec2(0, 0.5f))
      .add(clip("Run", 40, paths, {0, 0, 4}), Vec2(0, 1))
      .add(clip("TurnLeft", 10, paths, {}), Vec2(-1, 0.5f))
      .add(clip("TurnRight", 10, paths, {}), Vec2(1, 0.5f));
  return c;
}

struct FootSteps : Component {
  long steps = 0;
  void FootStep() { ++steps; }
  const Operations& operations() const override {
    static const Operations t = Operations(Component::operations()).add("FootStep", &FootSteps::FootStep);
    return t;
  }
};

void spawn(Engine& e, const AnimatorControllerPtr& controller, const std::vector<std::string>& paths, int i) {
  GameObject* root = e.createObject("character");
  for (const std::string& p : paths) {
    const auto slash = p.rfind('/');
    Transform* parent = slash == std::string::npos ? &root->transform() : root->transform().find(p.substr(0, slash));
    GameObject* bone = e.createObject(p.substr(slash == std::string::npos ? 0 : slash + 1));
    bone->transform().setParent(parent, false);
  }
  root->addComponent<FootSteps>();
  auto* a = root->addComponent<Animator>();
  a->controller = controller;
  a->applyRootMotion = true;
  // Spread over the plane so that every clip of the tree is sampled by someone.
  a->setFloat("Forward", static_cast<float>(i % 11) / 10.0f);
  a->setFloat("Turn", static_cast<float>(i % 7) / 3.0f - 1.0f);
}

}  // namespace

static void BM_AnimatorBlendTree2D(benchmark::State& state) {
  Log::setLevel(LogLevel::Warning);
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "mm-bench-animation";
  Engine e(config);
  e.addScene("Bench", {});
  e.loadScene(0);
  e.frame(1.0 / 60);
  const auto paths = bonePaths();
  const auto controller = locomotion(paths);
  const int characters = static_cast<int>(state.range(0));
  for (int i = 0; i < characters; ++i) spawn(e, controller, paths, i);
  e.frame(1.0 / 60);
  for (auto _ : state) e.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * characters);
  state.counters["bones"] = kBones;
}
BENCHMARK(BM_AnimatorBlendTree2D)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
