#pragma once
// The base of every behaviour: lifecycle hooks the engine calls, routines, delayed calls and
// operations by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/operations.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  bool compareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy: the condition for per-frame work.
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // --- lifecycle, overridden by behaviours ---
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The base versions record that the class has no per-frame work, so the engine stops calling
  // them: 10,000 components without an update cost nothing per frame.
  virtual void fixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void update() { wantsUpdate_ = false; }
  virtual void lateUpdate() { wantsLateUpdate_ = false; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Physics events; delivered during the physics part of the frame. As with the per-frame hooks,
  // the base versions record that the class ignores the event, so the physics world can skip it:
  // thousands of resting bodies cost no calls per step.
  enum PhysicsHook : uint8_t {
    TriggerEnterHook = 1, TriggerStayHook = 2, TriggerExitHook = 4,
    CollisionEnterHook = 8, CollisionStayHook = 16, CollisionExitHook = 32,
  };
  virtual void onTriggerEnter(Collider&) { unusedHooks_ |= TriggerEnterHook; }
  virtual void onTriggerStay(Collider&) { unusedHooks_ |= TriggerStayHook; }
  virtual void onTriggerExit(Collider&) { unusedHooks_ |= TriggerExitHook; }
  virtual void onCollisionEnter(const Collision&) { unusedHooks_ |= CollisionEnterHook; }
  virtual void onCollisionStay(const Collision&) { unusedHooks_ |= CollisionStayHook; }
  virtual void onCollisionExit(const Collision&) { unusedHooks_ |= CollisionExitHook; }
  // False once the hook has been called and turned out to be the empty base version.
  bool wantsPhysicsHook(PhysicsHook hook) const { return (unusedHooks_ & hook) == 0; }

 protected:
  // For classes that never answer physics events, known without a first call: the physics world
  // keeps no touching pairs for objects made only of such components.
  void ignorePhysicsEvents() { unusedHooks_ = 0x3f; }

 public:

  // --- operations by name ---
  // Subclasses return a static table that starts from their base's table.
  virtual const Operations& operations() const { return Operations::none(); }
  void invoke(const std::string& operation, float delaySeconds);
  void invokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds);
  void cancelInvoke();
  void cancelInvoke(const std::string& operation);
  bool isInvoking() const;
  bool isInvoking(const std::string& operation) const;

  // --- routines ---
  // Starts at once and runs to its first wait. Refused (error line, empty handle) on an inactive object.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& routine);
  void stopAllRoutines();

  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable ran without its onDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool wantsLateUpdate_ = true;
  uint8_t unusedHooks_ = 0;
};

}  // namespace engine
