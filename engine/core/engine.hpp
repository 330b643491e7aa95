#pragma once
// The engine: scenes, the frame loop, time, routines and the systems other modules plug in.
// Everything game code needs from the core is reachable from this header.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"

namespace engine {

class KeyValueStore;

// A module that takes part in the frame (physics, input, web requests, animators, drawing).
// Created on first use by Engine::system<T>(), destroyed with the engine.
class System {
 public:
  virtual ~System() = default;
  virtual void fixedStep(float /*dt*/) {}  // after FixedUpdate, once per physics step
  virtual void beginFrame() {}             // the input phase, before Update
  virtual void poll() {}                   // after routines: completions of outside work
  virtual void animate(float /*dt*/) {}    // animators, agents, tweens; before LateUpdate
  virtual void draw() {}                   // after LateUpdate
  virtual void sceneUnloading(Scene&) {}
  virtual void sceneBuilding(const std::string& /*name*/) {}  // before the scene's objects are made
  virtual void sceneLoaded(Scene&) {}
};

// A factory that builds a fresh object tree in the active scene and returns its root.
using Template = std::function<GameObject*()>;
using SceneBuilder = std::function<void(Scene&)>;

// A scene load in progress. Activation happens at the start of a later frame.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // Refused loads (unknown scene) never finish.
  bool failed() const { return failed_; }
  // While false the load holds at 0.9 and the old scene stays.
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  uint64_t requestedFrame_ = 0;
};

struct EngineConfig {
  // Where progress is kept. Empty: dataFolderName in the user's data folder ($XDG_DATA_HOME or
  // ~/.local/share); with neither the variable nor HOME, nowhere: the store then runs in memory.
  std::filesystem::path dataDir;
  // Files the game may lose (downloaded pictures). Empty: the "cache" subfolder of a dataDir
  // given, else dataFolderName in the user's cache folder ($XDG_CACHE_HOME or ~/.cache).
  std::filesystem::path cacheDir;
  std::filesystem::path contentDir;  // empty: found at run time (findContentDir of dataFolderName)
  // The log and the analytics. Empty: a dataDir given, else dataFolderName in the user's state
  // folder ($XDG_STATE_HOME or ~/.local/state).
  std::filesystem::path stateDir;
  std::optional<uint32_t> seed;
  // The names a game gives what the engine leaves unnamed; the engine's own are neutral.
  std::string dataFolderName = "engine";  // also the name of its folder under <prefix>/share
  std::string playerTag;      // what FreeLookCam follows unless told; empty: nothing
  std::string flyButtonName;  // DrivingCanvas's extra button for the game to bind; empty: none
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;

  // The engine game code talks to; there is one per process at a time.
  static Engine& current();
  static bool exists();

  // One frame with this much unscaled time since the last (tests pass exact values): update, then
  // render.
  void frame(double unscaledDeltaTime);
  // The two halves of a frame. A client may present the previous frame between them, so that
  // the drawing of one frame (on the renderer's own threads) overlaps the logic of the next.
  void update(double unscaledDeltaTime);
  void render();

  // --- time ---
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  double time() const { return time_; }
  double fixedTime() const { return fixedTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  uint64_t frameCount() const { return frameCount_; }
  // The exact unscaled time the current frame was given.
  double frameTime() const { return frameTime_; }
  // The clocks' readings between two frames. A run recorded in the middle of a session replays
  // from the same readings, so its waits and physics steps fall on the same frames.
  struct Clock {
    uint64_t frames = 0;
    double time = 0, fixedTime = 0, fixedAccumulator = 0, realtime = 0;
    float timeScale = 1;
  };
  Clock clock() const { return {frameCount_, time_, fixedTime_, fixedAccumulator_, realtime_, timeScale_}; }
  // As they stood when the current frame began.
  const Clock& clockAtFrameStart() const { return frameStart_; }
  void setClock(const Clock& c);
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  bool inFixedStep() const { return inFixedStep_; }

  // --- scenes ---
  // Appends a scene to the build list; a name already there keeps its index and takes the new
  // builder (a benchmark builds a scene its own way).
  void addScene(std::string name, SceneBuilder builder);
  int sceneCount() const { return static_cast<int>(buildList_.size()); }
  std::string sceneName(int buildIndex) const;
  int sceneIndex(const std::string& name) const;
  // Takes effect at the start of the next frame. Unknown scenes are refused with an error line.
  bool loadScene(int buildIndex);
  bool loadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  // --- objects ---
  GameObject* createObject(std::string name, Scene* scene = nullptr);
  GameObject* instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  GameObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
  // Removal at the end of the frame, or after delaySeconds of scaled time.
  void destroy(GameObject* object, float delaySeconds = 0);
  void destroy(Component* component, float delaySeconds = 0);
  void dontDestroyOnLoad(GameObject* object);

  // Scene-wide searches over the active scene and the kept objects.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    for (Scene* s : {active_.get(), persistent_.get()}) {
      s->forEachComponent<T>([&](T* c) {
        if (c->destroying_ || (!includeInactive && !c->gameObject().activeInHierarchy())) return true;
        found = c;
        return false;
      });
      if (found) break;
    }
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : {active_.get(), persistent_.get()})
      s->forEachComponent<T>([&](T* c) {
        if (!c->destroying_ && (includeInactive || c->gameObject().activeInHierarchy())) out.push_back(c);
        return true;
      });
    return out;
  }
  GameObject* find(std::string_view nameOrPath);
  GameObject* findWithTag(std::string_view tag);
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

  // --- systems and services ---
  template <class T>
  T& system() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>();
    T& ref = *s;
    systemIndex_.emplace(typeid(T), s.get());
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* findSystem() {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  Scheduler& scheduler() { return scheduler_; }
  KeyValueStore& store();
  // The store, if something has used it yet (asking does not open it).
  KeyValueStore* openedStore() const { return store_.get(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  const std::filesystem::path& cacheDir() const { return cacheDir_; }
  // Files the game keeps and nothing downloaded may replace. A claim on "dir/name" covers every
  // file of dir whose name begins with name, so the store's claim covers its journal, WAL,
  // shared memory, lock and kept damaged copies. The engine claims its store; modules that write
  // files of their own (analytics, settings, logs) claim theirs.
  void ownFile(const std::filesystem::path& path);
  bool ownsFile(const std::filesystem::path& path) const;
  // The store's database in the data folder (empty without a data folder).
  std::filesystem::path storePath() const;
  const std::filesystem::path& contentDir() const { return contentDir_; }
  const std::filesystem::path& stateDir() const { return stateDir_; }
  const std::string& playerTag() const { return playerTag_; }
  const std::string& flyButtonName() const { return flyButtonName_; }

  // While one of these lives, new components wait for Awake and OnEnable until the outermost
  // one ends, so a template or scene builder can wire a whole tree before anything wakes up.
  class Construction {
   public:
    explicit Construction(Engine& e);
    ~Construction();
    Construction(const Construction&) = delete;

   private:
    Engine& e_;
  };

  // Asked by the game (a quit button) or the window; the executable's loop ends after the frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Per-frame bookkeeping sizes, for tests and benchmarks.
  size_t updateListSize() const { return updaters_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Scene;

  // Component lifecycle plumbing.
  void componentAttached(Component& c);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void objectActivated(GameObject& g);
  void objectDeactivated(GameObject& g);
  void queueStart(Component& c);
  void runStarts();
  void unregisterComponent(Component& c);
  // One phase over its list, by index (a phase may add components): components that no longer
  // want the phase leave the list; started, enabled and active ones run it.
  template <bool Component::*Wants, void (Component::*Phase)()>
  void runPhase(IndexList<Component>& list);

  void activatePendingScene();
  void unloadScene(Scene& scene);
  void runRemovals(bool everything);
  void removeNow(GameObject& g);
  void removeComponentNow(Component& c);
  void collectSubtree(GameObject& g, std::vector<GameObject*>& out);
  void moveToScene(GameObject& g, Scene& to);
  bool resolveScene(int buildIndex, const char* what);

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingRemoval {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };

  std::filesystem::path dataDir_;
  std::filesystem::path cacheDir_;
  std::vector<std::filesystem::path> owned_;
  std::filesystem::path contentDir_;
  std::filesystem::path stateDir_;
  std::string playerTag_;
  std::string flyButtonName_;
  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingScene_ = -1;
  std::shared_ptr<AsyncOperation> pendingAsync_;

  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemIndex_;
  Scheduler scheduler_;
  std::unique_ptr<KeyValueStore> store_;

  IndexList<Component> updaters_;
  IndexList<Component> fixedUpdaters_;
  IndexList<Component> lateUpdaters_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> awakeQueue_;
  int constructionDepth_ = 0;
  std::vector<PendingRemoval> removals_;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double time_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  double realtime_ = 0;
  uint64_t frameCount_ = 0;
  double frameTime_ = 0;
  Clock frameStart_;
  bool inFixedStep_ = false;
  bool quitRequested_ = false;
};

// Static facades for game code, each over Engine::current().
struct Time {
  static float deltaTime() { return Engine::current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
  static float fixedDeltaTime() { return Engine::current().fixedDeltaTime(); }
  static float timeScale() { return Engine::current().timeScale(); }
  static void setTimeScale(float s) { Engine::current().setTimeScale(s); }
  static float time() { return static_cast<float>(Engine::current().time()); }
  static float realtimeSinceStartup() { return static_cast<float>(Engine::current().realtimeSinceStartup()); }
  static uint64_t frameCount() { return Engine::current().frameCount(); }
};

struct SceneManager {
  static bool loadScene(int buildIndex) { return Engine::current().loadScene(buildIndex); }
  static bool loadScene(const std::string& name) { return Engine::current().loadScene(name); }
  static std::shared_ptr<AsyncOperation> loadSceneAsync(int i) { return Engine::current().loadSceneAsync(i); }
  static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& n) {
    return Engine::current().loadSceneAsync(n);
  }
  static const std::string& activeSceneName() { return Engine::current().activeScene().name(); }
  static int activeSceneIndex() { return Engine::current().activeScene().buildIndex(); }
  static int sceneCountInBuildSettings() { return Engine::current().sceneCount(); }
};

inline void destroy(GameObject* o, float delay = 0) { Engine::current().destroy(o, delay); }
inline void destroy(Component* c, float delay = 0) { Engine::current().destroy(c, delay); }
inline void dontDestroyOnLoad(GameObject* o) { Engine::current().dontDestroyOnLoad(o); }
inline GameObject* instantiate(const Template& t, const Vec3& p, const Quat& r, Transform* parent = nullptr) {
  return Engine::current().instantiate(t, p, r, parent);
}
inline GameObject* instantiate(const Template& t, Transform* parent = nullptr) {
  return Engine::current().instantiate(t, parent);
}
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  return Engine::current().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  return Engine::current().findObjectsOfType<T>(includeInactive);
}

}  // namespace engine
