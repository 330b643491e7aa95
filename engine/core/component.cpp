/*
 * Passes a component's requests on to the engine and scheduler of the object it sits on. Apart
 * from setEnabled and isActiveAndEnabled, the methods here need a component already attached to an
 * object.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::compareTag(std::string_view tag) const { return gameObject_->compareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored even without an object; the engine reads it when the component is
  // activated. On an inactive object, enabling likewise changes just the flag until the object
  // becomes active.
  if (!gameObject_ || destroying_) return;
  Engine& e = gameObject_->engine();
  if (on) e.activateComponent(*this);
  else e.deactivateComponent(*this);
}

void Component::invoke(const std::string& operation, float delaySeconds) {
  // A repeat time of 0 means a single call, which is why invokeRepeating refuses 0 and below.
  gameObject_->engine().scheduler().invoke(*this, operation, delaySeconds, 0);
}

void Component::invokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds) {
  if (repeatSeconds <= 0) {
    logError("invokeRepeating of \"", operation, "\" on ", name(), " needs a repeat time above 0");
    return;
  }
  gameObject_->engine().scheduler().invoke(*this, operation, delaySeconds, repeatSeconds);
}

// A null operation stands for all of this component's delayed calls.
void Component::cancelInvoke() { gameObject_->engine().scheduler().cancelInvoke(*this, nullptr); }
void Component::cancelInvoke(const std::string& operation) {
  gameObject_->engine().scheduler().cancelInvoke(*this, &operation);
}
bool Component::isInvoking() const { return gameObject_->engine().scheduler().isInvoking(*this, nullptr); }
bool Component::isInvoking(const std::string& operation) const {
  return gameObject_->engine().scheduler().isInvoking(*this, &operation);
}

RoutineHandle Component::startRoutine(Routine routine) {
  // The enabled flag is not tested, so a disabled component on an active object can still start
  // routines.
  if (!gameObject_->activeInHierarchy() || destroying_ || gameObject_->isDestroying()) {
    logError("Routine could not be started on ", name(), ": the object is inactive");
    return {};
  }
  return gameObject_->engine().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& routine) { gameObject_->engine().scheduler().stop(routine); }
void Component::stopAllRoutines() { gameObject_->engine().scheduler().stopAll(*this); }

}  // namespace engine
