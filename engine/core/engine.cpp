/*
 * Runs the frame loop and owns the scenes, systems, scheduler and store it works on. update
 * advances the clocks, switches scenes, then runs starts, fixed steps, updates, routines and late
 * updates; render draws and afterwards carries out removals. Attaching, enabling and activating
 * all lead to activateComponent, which decides when awake and onEnable run and queues start.
 * Destroying and scene loading are only requested at call time and take effect at fixed points of
 * a frame, so hooks can ask for them freely.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/user_folders.hpp"
#include "engine/core/content_folder.hpp"
#include "engine/store/key_value_store.hpp"

namespace engine {

namespace {
Engine* g_current = nullptr;

// A folder given is used as it is; otherwise the user's folder of that kind, or none at all
// (never a shared temporary folder another user could have prepared).
std::filesystem::path userFolderOr(const std::filesystem::path& given, UserFolder kind, const std::string& name) {
  if (!given.empty()) return given;
  return userFolder(kind, name).value_or(std::filesystem::path());
}
}  // namespace

// With just a data folder of /tmp/x given, the cache goes to /tmp/x/cache and the state to /tmp/x
// itself. With none given, each kind gets its own user folder.
Engine::Engine(EngineConfig config)
    : dataDir_(userFolderOr(config.dataDir, UserFolder::Data, config.dataFolderName)),
      // A data folder given keeps the cache inside it; the user's folders keep them apart.
      cacheDir_(userFolderOr(config.cacheDir.empty() && !config.dataDir.empty() ? config.dataDir / "cache"
                                                                                 : config.cacheDir,
                             UserFolder::Cache, config.dataFolderName)),
      contentDir_(config.contentDir.empty() ? findContentDir(config.dataFolderName) : config.contentDir),
      stateDir_(userFolderOr(config.stateDir.empty() ? config.dataDir : config.stateDir, UserFolder::State,
                             config.dataFolderName)),
      playerTag_(std::move(config.playerTag)),
      flyButtonName_(std::move(config.flyButtonName)) {
  if (dataDir_.empty())
    logError("No data folder: neither ", userFolderVariable(UserFolder::Data),
             " nor HOME is an absolute path, so progress is not saved in this run");
  if (!dataDir_.empty()) ownFile(storePath());
  if (g_current) logError("A second engine was created; the newest one is current");
  g_current = this;
  if (contentDir_.empty())
    logError("No content folder: none beside the executable in ", executableDir().string(), " nor in share/",
             config.dataFolderName, " under its prefix");
  if (config.seed) Random::seed(*config.seed);
  // Both scenes carry index -1, as neither comes from the build list. The active one stays empty
  // until code fills it or a load replaces it.
  active_ = std::make_unique<Scene>(*this, "", -1);
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

// The order matters: hooks run while the systems, the store and the current-engine pointer still
// work. Systems then go in reverse, so each outlives those added after it.
Engine::~Engine() {
  // Components see a normal teardown: OnDisable, OnDestroy, then their systems go.
  unloadScene(*active_);
  unloadScene(*persistent_);
  scheduler_.clear();
  active_.reset();
  persistent_.reset();
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
  systems_.clear();
  systemIndex_.clear();
  store_.reset();
  if (g_current == this) g_current = nullptr;
}

// Aborts when there is no engine, so code that may run without one must ask exists() first.
Engine& Engine::current() {
  if (!g_current) {
    logError("No engine exists");
    std::abort();
  }
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

KeyValueStore& Engine::store() {
  // Opened on first use. Without a data folder the store gets an empty path, and a folder that
  // cannot be made is logged before the store is opened anyway.
  if (!store_) {
    if (dataDir_.empty()) {
      store_ = std::make_unique<KeyValueStore>(std::filesystem::path());
    } else {
      std::string error;
      if (!makeUserFolder(dataDir_, &error)) logError("Data folder: ", error);
      store_ = std::make_unique<KeyValueStore>(storePath());
    }
  }
  return *store_;
}

std::filesystem::path Engine::storePath() const {
  return dataDir_.empty() ? std::filesystem::path() : dataDir_ / "prefs.sqlite";
}

namespace {
// The same file whatever links or dots lead to it.
std::filesystem::path resolved(const std::filesystem::path& p) {
  std::error_code ec;
  // The weak form accepts a path whose last parts do not exist yet, so a file can be compared
  // before it is created.
  auto r = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  return ec ? p.lexically_normal() : r;
}
}  // namespace

void Engine::ownFile(const std::filesystem::path& path) {
  const auto r = resolved(path);
  if (std::find(owned_.begin(), owned_.end(), r) == owned_.end()) owned_.push_back(r);
}

bool Engine::ownsFile(const std::filesystem::path& path) const {
  const auto r = resolved(path);
  const std::string name = r.filename().string();
  // A match needs the same folder and a name that begins with an owned one, so owning prefs.sqlite
  // also covers prefs.sqlite-wal beside it.
  for (const auto& o : owned_)
    if (o.parent_path() == r.parent_path() && name.rfind(o.filename().string(), 0) == 0) return true;
  return false;
}

// ---------------------------------------------------------------- frame

template <bool Component::*Wants, void (Component::*Phase)()>
void Engine::runPhase(IndexList<Component>& list) {
  const auto& slots = list.slots();
  // The size is read afresh each round because a hook may attach components and grow the list.
  for (size_t i = 0; i < slots.size(); ++i) {
    Component* c = slots[i];
    if (!c) continue;
    // The base hook clears this flag, so a class without an override is called once and delisted
    // on the next pass. An override that calls the base version drops out of the phase the same
    // way.
    if (!(c->*Wants)) {
      list.remove(c);
      continue;
    }
    if (c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) (c->*Phase)();
  }
}

void Engine::setClock(const Clock& c) {
  frameCount_ = c.frames;
  time_ = c.time;
  fixedTime_ = c.fixedTime;
  fixedAccumulator_ = c.fixedAccumulator;
  realtime_ = c.realtime;
  setTimeScale(c.timeScale);
}

void Engine::frame(double unscaled) {
  update(unscaled);
  render();
}

void Engine::update(double unscaled) {
  if (unscaled < 0) unscaled = 0;
  // Taken before any counter moves, so it holds the clock as it stood at the end of the previous
  // frame.
  frameStart_ = clock();
  frameTime_ = unscaled;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaled);
  // The cap applies before the time scale, and to game time alone: with a maximum of 0.1 and a
  // scale of 2, a 0.5 second stall adds 0.2 to time_ but 0.5 to realtime_.
  const double capped = std::min<double>(unscaled, maximumDeltaTime_);
  deltaTime_ = static_cast<float>(capped * timeScale_);
  time_ += deltaTime_;
  realtime_ += unscaled;
  scheduler_.time = time_;
  scheduler_.realtime = realtime_;
  scheduler_.frame = frameCount_;

  // Scenes switch here, before any phase is walking its list.
  activatePendingScene();
  runStarts();

  fixedAccumulator_ += deltaTime_;
  // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 is carried into the next
  // frame. The small tolerance keeps rounding from pushing a step that is due into the next frame.
  while (fixedAccumulator_ >= fixedDeltaTime_ - 1e-7) {
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    // Repeated in each step, so a component made in one step has started before the next step's
    // fixedUpdate.
    runStarts();
    runPhase<&Component::wantsFixedUpdate_, &Component::fixedUpdate>(fixedUpdaters_);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(fixedDeltaTime_);
    scheduler_.runFixedStep();
    inFixedStep_ = false;
  }

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();
  // The last start pass of the frame. A component attached during update can awake at once, but it
  // starts in the next frame and is skipped by the phases until then.
  runStarts();

  runPhase<&Component::wantsUpdate_, &Component::update>(updaters_);

  scheduler_.runFramePhase();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->poll();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->animate(deltaTime_);

  runPhase<&Component::wantsLateUpdate_, &Component::lateUpdate>(lateUpdaters_);
}

void Engine::render() {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw();
  scheduler_.runEndOfFrame();
  // Removal comes after drawing and the end-of-frame routines, so an object destroyed during
  // update still exists for the rest of that frame.
  runRemovals(false);

  // Compacting moves entries, so it waits until no phase is running.
  updaters_.compactIfSparse();
  fixedUpdaters_.compactIfSparse();
  lateUpdaters_.compactIfSparse();
}

// ---------------------------------------------------------------- lifecycle

Engine::Construction::Construction(Engine& e) : e_(e) { ++e_.constructionDepth_; }

// Nested scopes count up, and only the outermost one wakes what was built. If an awake opens
// another construction, that inner one works through the same queue and empties it; the loop here
// then ends because it reads the size again.
Engine::Construction::~Construction() {
  if (--e_.constructionDepth_ > 0) return;
  // By index: an Awake may build more objects.
  for (size_t i = 0; i < e_.awakeQueue_.size(); ++i)
    if (Component* c = e_.awakeQueue_[i].get()) e_.activateComponent(*c);
  e_.awakeQueue_.clear();
}

void Engine::componentAttached(Component& c) {
  c.gameObject_->scene().types_.add(&c);
  // Each component joins all three phase lists at first; runPhase takes out those that turn out to
  // have no such hook.
  updaters_.add(&c);
  fixedUpdaters_.add(&c);
  lateUpdaters_.add(&c);
  if (constructionDepth_ > 0) awakeQueue_.push_back(&c);
  else activateComponent(c);
}

// Can be called repeatedly: awake runs once in a component's life, onEnable once per live period.
// A disabled component on an active object still awakes but gets no onEnable.
void Engine::activateComponent(Component& c) {
  if (c.destroying_ || !c.gameObject_->activeInHierarchy()) return;
  if (!c.awoken_) {
    if (constructionDepth_ > 0) return;  // the construction's end wakes it
    c.awoken_ = true;
    c.awake();
    // Tested again because awake may have switched its own object off.
    if (c.destroying_ || !c.gameObject_->activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.live_) {
    // Set before the hook, so a component that disables itself inside onEnable still gets its
    // matching onDisable.
    c.live_ = true;
    c.onEnable();
    if (!c.started_) queueStart(c);
  }
}

void Engine::deactivateComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.onDisable();
}

void Engine::objectActivated(GameObject& g) {
  for (size_t i = 0; i < g.components_.size(); ++i) activateComponent(*g.components_[i]);
}

void Engine::objectDeactivated(GameObject& g) {
  for (size_t i = 0; i < g.components_.size(); ++i) {
    Component& c = *g.components_[i];
    // Routines stop with the object, while setEnabled(false) leaves them running. Delayed calls
    // are not cancelled here; that happens in unregisterComponent.
    scheduler_.stopAll(c);
    deactivateComponent(c);
  }
}

void Engine::queueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void Engine::runStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    // Cleared even if the component is skipped below, so one that was disabled before its start is
    // queued again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
  startQueue_.clear();
}

// Must run before the component is freed, because the phase lists hold plain pointers to it.
void Engine::unregisterComponent(Component& c) {
  c.gameObject_->scene().types_.remove(&c);
  updaters_.remove(&c);
  fixedUpdaters_.remove(&c);
  lateUpdaters_.remove(&c);
  scheduler_.stopAll(c);
  scheduler_.cancelInvoke(c, nullptr);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, Scene* scene) {
  return (scene ? scene : active_.get())->createObject(std::move(name));
}

GameObject* Engine::instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (!tmpl) {
    logError("instantiate was given an empty template");
    return nullptr;
  }
  // Opened before the template runs and closed on return, so every awake already sees the parent,
  // position and rotation set below.
  Construction scope(*this);
  GameObject* root = tmpl();
  if (!root) {
    logError("A template built no object");
    return nullptr;
  }
  if (parent) root->transform().setParent(parent, false);
  root->transform().setPositionAndRotation(position, rotation);
  return root;
}

GameObject* Engine::instantiate(const Template& tmpl, Transform* parent) {
  if (!tmpl) {
    logError("instantiate was given an empty template");
    return nullptr;
  }
  Construction scope(*this);
  GameObject* root = tmpl();
  if (root && parent) root->transform().setParent(parent, false);
  return root;
}

void Engine::destroy(GameObject* object, float delay) {
  if (!object) return;
  // Only queues the removal. The due time is game time: at 10 with a delay of 2 it falls due at
  // 12, and a time scale of 0 holds it back. Negative delays count as 0.
  removals_.push_back({object, nullptr, time_ + std::max(0.0f, delay)});
}

void Engine::destroy(Component* component, float delay) {
  if (!component) return;
  removals_.push_back({nullptr, component, time_ + std::max(0.0f, delay)});
}

void Engine::collectSubtree(GameObject& g, std::vector<GameObject*>& out) {
  // Parents come before their children, an order removeNow depends on when it frees the list
  // backwards.
  out.push_back(&g);
  for (Transform* c : g.transform().children()) collectSubtree(c->gameObject(), out);
}

void Engine::moveToScene(GameObject& g, Scene& to) {
  std::vector<GameObject*> all;
  collectSubtree(g, all);
  for (GameObject* o : all) {
    if (&o->scene() == &to) continue;
    to.adopt(o->scene().release(*o));
  }
}

void Engine::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject& root = object->transform().root().gameObject();
  if (&root != object) logWarning("Keeping ", object->name(), " across loads keeps its root ", root.name());
  // The whole tree moves, since a child left under a root of the active scene would be removed
  // along with that root at the next load.
  moveToScene(root, *persistent_);
}

void Engine::removeComponentNow(Component& c) {
  if (c.destroying_) return;
  // Set before the hooks, so a hook that leads back here returns at once.
  c.destroying_ = true;
  deactivateComponent(c);
  if (c.awoken_) c.onDestroy();
  unregisterComponent(c);
  auto& list = c.gameObject_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      list.erase(it);  // frees c
      break;
    }
  }
}

void Engine::removeNow(GameObject& g) {
  if (g.destroying_) return;
  std::vector<GameObject*> all;
  collectSubtree(g, all);
  // The work goes in passes over the whole subtree: all flags, all onDisable, all onDestroy, then
  // unregistering. An onDestroy can therefore still reach the subtree's other objects, as nothing
  // is freed until the last loop.
  for (GameObject* o : all) o->destroying_ = true;
  for (GameObject* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      scheduler_.stopAll(c);
      deactivateComponent(c);
    }
  for (GameObject* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.destroying_ = true;
      if (c.awoken_) c.onDestroy();
    }
  for (GameObject* o : all)
    for (auto& c : o->components_) unregisterComponent(*c);
  // Detach the subtree's root; the rest goes with it.
  if (Transform* p = g.transform().parent()) std::erase(p->children_, &g.transform());
  g.transform().parent_ = nullptr;
  // Backwards, so children are freed before their parents.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* o = *it;
    std::unique_ptr<GameObject> owned = o->scene().release(*o);
    for (auto& c : owned->components_) c.reset();  // components before their object
  }
}

void Engine::runRemovals(bool everything) {
  // A hook may destroy more objects, which the next pass picks up in the same frame. The limit
  // stops hooks that keep queueing removals from looping forever; what is left waits for the next
  // call.
  for (int pass = 0; pass < 64 && !removals_.empty(); ++pass) {
    std::vector<PendingRemoval> due;
    std::vector<PendingRemoval> later;
    for (auto& r : removals_) (everything || r.due <= time_ + 1e-9 ? due : later).push_back(r);
    // Put back before the hooks run, so that removals they request are added to this list and not
    // lost.
    removals_ = std::move(later);
    if (due.empty()) break;
    for (auto& r : due) {
      if (GameObject* g = r.object.get()) removeNow(*g);
      else if (Component* c = r.component.get()) removeComponentNow(*c);
    }
  }
}

void Engine::unloadScene(Scene& scene) {
  scene.unloading_ = true;
  for (GameObject* root : scene.rootObjects()) removeNow(*root);
  // Anything left (objects whose parent lives elsewhere cannot exist, but be safe).
  while (!scene.objects_.empty()) removeNow(*scene.objects_.back());
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloading(scene);
  scene.unloading_ = false;
  // Handles of removed components are dropped, while components of the surviving scene keep their
  // place in the queue.
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](auto& r) { return !r; }),
                    startQueue_.end());
}

// ---------------------------------------------------------------- searches

GameObject* Engine::find(std::string_view nameOrPath) {
  // A plain name such as Door matches an active object at any depth. House/Door looks for a root
  // named House and searches for Door from there, trying the next House if that fails.
  const auto slash = nameOrPath.find('/');
  const std::string head(nameOrPath.substr(0, slash));
  GameObject* found = nullptr;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    s->forEachNamed(head, [&](GameObject* g) {
      if (!g->activeInHierarchy()) return true;
      if (slash == std::string_view::npos) {
        found = g;
        return false;
      }
      if (g->transform().parent()) return true;  // a path starts at a root
      Transform* t = g->transform().find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) {
        found = &t->gameObject();
        return false;
      }
      return true;
    });
    if (found) break;
  }
  return found;
}

GameObject* Engine::findWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  const std::string key(tag);
  for (Scene* s : {active_.get(), persistent_.get()}) {
    s->forEachTagged(key, [&](GameObject* g) {
      if (!g->activeInHierarchy()) return true;
      found = g;
      return false;
    });
    if (found) break;
  }
  return found;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  const std::string key(tag);
  for (Scene* s : {active_.get(), persistent_.get()})
    s->forEachTagged(key, [&](GameObject* g) {
      if (g->activeInHierarchy()) out.push_back(g);
      return true;
    });
  return out;
}

// ---------------------------------------------------------------- scenes

void Engine::addScene(std::string name, SceneBuilder builder) {
  for (auto& entry : buildList_)
    if (entry.name == name) {
      // Replaced in place, so the scene keeps its index.
      entry.builder = std::move(builder);
      return;
    }
  buildList_.push_back({std::move(name), std::move(builder)});
}

std::string Engine::sceneName(int i) const {
  return i >= 0 && i < sceneCount() ? buildList_[static_cast<size_t>(i)].name : std::string();
}

int Engine::sceneIndex(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  // resolveScene refuses -1, so an unknown name needs no separate test in loadScene.
  return -1;
}

bool Engine::resolveScene(int buildIndex, const char* what) {
  if (buildIndex >= 0 && buildIndex < sceneCount()) return true;
  logError("Cannot load scene ", what, ": not in the build list");
  return false;
}

bool Engine::loadScene(int buildIndex) {
  if (!resolveScene(buildIndex, ("#" + std::to_string(buildIndex)).c_str())) return false;
  // Only noted here; the switch happens in a following update. A later request replaces this one,
  // and a plain load also drops a pending asynchronous one.
  pendingScene_ = buildIndex;
  pendingAsync_.reset();
  return true;
}

bool Engine::loadScene(const std::string& name) {
  const int i = sceneIndex(name);
  if (!resolveScene(i, ("\"" + name + "\"").c_str())) return false;
  return loadScene(i);
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!resolveScene(buildIndex, ("#" + std::to_string(buildIndex)).c_str())) {
    // A refused load still returns an operation, marked failed, so callers need no null test.
    op->failed_ = true;
    return op;
  }
  op->requestedFrame_ = frameCount_;
  pendingScene_ = buildIndex;
  pendingAsync_ = op;
  return op;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(const std::string& name) {
  const int i = sceneIndex(name);
  if (i < 0) {
    auto op = std::make_shared<AsyncOperation>();
    op->failed_ = true;
    logError("Cannot load scene \"", name, "\": not in the build list");
    return op;
  }
  return loadSceneAsync(i);
}

void Engine::activatePendingScene() {
  if (pendingScene_ < 0) return;
  // Requested in frame 10, the scene is held back in frame 11 and activates in frame 12 at the
  // earliest. Progress stays at 0.9 for as long as activation is not allowed.
  if (pendingAsync_) {
    // One whole frame passes with the old scene before the new one activates.
    if (frameCount_ <= pendingAsync_->requestedFrame_ + 1 || !pendingAsync_->allowSceneActivation) {
      pendingAsync_->progress_ = 0.9f;
      return;
    }
  }
  const int index = pendingScene_;
  // Cleared before any hook or builder runs, so a load requested by one of them is kept for a
  // later frame.
  pendingScene_ = -1;
  auto op = std::move(pendingAsync_);

  unloadScene(*active_);
  const SceneEntry& entry = buildList_[static_cast<size_t>(index)];
  active_ = std::make_unique<Scene>(*this, entry.name, index);
  if (op) {
    op->progress_ = 1.0f;
    op->done_ = true;
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneBuilding(entry.name);
  {
    // The braces set the moment of waking: awake runs at their end, once the builder has made the
    // whole scene and before the systems hear that it is loaded. The starts follow in update.
    Construction scope(*this);
    if (entry.builder) entry.builder(*active_);
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneLoaded(*active_);
  log("Scene \"", entry.name, "\" loaded");
}

}  // namespace engine
