#include "engine/animation/animator.hpp"

#include <cmath>

#include "engine/animation/animation.hpp"

namespace engine {

namespace {
const char* typeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

void fireAnimationEvents(GameObject& object, const std::vector<AnimationEvent>& events, double from, double to,
                         bool loop, std::set<std::string>& warned) {
  if (to <= from) return;
  for (const AnimationEvent& e : events) {
    // Every pass of the play head over the event's time within [from, to).
    long first = 0, last = 0;
    if (loop) {
      first = static_cast<long>(std::ceil(from - e.time));
      last = static_cast<long>(std::ceil(to - e.time)) - 1;
      first = std::max(first, 0L);
    } else {
      if (!(e.time >= from && e.time < to)) continue;
    }
    for (long k = first; k <= last; ++k) {
      int receivers = 0;
      // By index: an event may add components.
      for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (object.isDestroying()) return;
        const Operations& ops = c->operations();
        if (!ops.has(e.function)) continue;
        ++receivers;
        ops.call(*c, e.function, e.argument);
      }
      if (receivers == 0 && warned.insert("event:" + e.function).second)
        logWarning("Animation event \"", e.function, "\" on ", object.name(), " has no receiver");
    }
  }
}

void Animator::warnOnce(const std::string& what) const {
  if (warned_.insert(what).second) logWarning("Animator on ", gameObject().name(), ": ", what);
}

void Animator::bind() const {
  if (bound_ == controller) return;
  bound_ = controller;
  params_.clear();
  layers_.clear();
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters)
    params_[p.name] = {p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0};
  for (const AnimatorLayer& l : controller->layers) {
    LayerState s;
    s.state = l.states.empty() ? -1 : std::max(0, l.defaultState.empty() ? 0 : l.indexOf(l.defaultState));
    if (!l.states.empty() && !l.defaultState.empty() && l.indexOf(l.defaultState) < 0)
      warnOnce("no default state \"" + l.defaultState + "\" in layer \"" + l.name + "\"; starting in \"" +
               l.states.front().name + "\"");
    layers_.push_back(s);
  }
}

Animator::Parameter* Animator::param(const std::string& name, AnimatorParameterType type) const {
  bind();
  auto it = params_.find(name);
  if (it == params_.end()) {
    warnOnce("no parameter \"" + name + "\"");
    return nullptr;
  }
  if (it->second.type != type) {
    warnOnce("parameter \"" + name + "\" is a " + typeName(it->second.type) + ", not a " + typeName(type));
    return nullptr;
  }
  return &it->second;
}

bool Animator::hasParameter(const std::string& name) const {
  bind();
  return params_.count(name) != 0;
}

void Animator::setFloat(const std::string& name, float value) {
  if (Parameter* p = param(name, AnimatorParameterType::Float)) {
    p->f = value;
    p->dampVelocity = 0;
  }
}

void Animator::setFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  Parameter* p = param(name, AnimatorParameterType::Float);
  if (!p) return;
  if (dampTime <= 0) {
    p->f = value;
    p->dampVelocity = 0;
    return;
  }
  p->f = smoothDamp(p->f, value, p->dampVelocity, dampTime, deltaTime);
}

float Animator::getFloat(const std::string& name) const {
  const Parameter* p = param(name, AnimatorParameterType::Float);
  return p ? p->f : 0.0f;
}

void Animator::setInteger(const std::string& name, int value) {
  if (Parameter* p = param(name, AnimatorParameterType::Int)) p->i = value;
}

int Animator::getInteger(const std::string& name) const {
  const Parameter* p = param(name, AnimatorParameterType::Int);
  return p ? p->i : 0;
}

void Animator::setBool(const std::string& name, bool value) {
  if (Parameter* p = param(name, AnimatorParameterType::Bool)) p->b = value;
}

bool Animator::getBool(const std::string& name) const {
  const Parameter* p = param(name, AnimatorParameterType::Bool);
  return p && p->b;
}

void Animator::setTrigger(const std::string& name) {
  if (Parameter* p = param(name, AnimatorParameterType::Trigger)) p->b = true;
}

void Animator::resetTrigger(const std::string& name) {
  if (Parameter* p = param(name, AnimatorParameterType::Trigger)) p->b = false;
}

const AnimatorState* Animator::stateOf(size_t layer) const {
  bind();
  if (!controller || layer >= layers_.size() || layers_[layer].state < 0) return nullptr;
  return &controller->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0) return info;
  if (const AnimatorState* s = stateOf(static_cast<size_t>(layer))) {
    info.name = s->name;
    info.length = s->length;
    info.loop = s->loop;
    info.normalizedTime = static_cast<float>(layers_[static_cast<size_t>(layer)].time);
  }
  return info;
}

bool Animator::isInTransition(int layer) const {
  bind();
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() && layers_[static_cast<size_t>(layer)].blendLeft > 0;
}

void Animator::enter(size_t layer, int state, double time, float blend) {
  layers_[layer].state = state;
  layers_[layer].time = time;
  layers_[layer].blendLeft = blend;
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
  crossFade(state, 0, layer);
  if (layer >= 0 && static_cast<size_t>(layer) < layers_.size() && currentStateName(layer) == state)
    layers_[static_cast<size_t>(layer)].time = std::max(0.0f, normalizedTime);
}

void Animator::crossFade(const std::string& state, float duration, int layer) {
  bind();
  if (!controller || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
    warnOnce("no layer " + std::to_string(layer) + " to play \"" + state + "\" on");
    return;
  }
  const int i = controller->layers[static_cast<size_t>(layer)].indexOf(state);
  if (i < 0) {
    warnOnce("no state \"" + state + "\"");
    return;
  }
  enter(static_cast<size_t>(layer), i, 0, std::max(0.0f, duration));
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it == params_.end()) {
      warnOnce("transition tests unknown parameter \"" + c.parameter + "\"");
      return false;
    }
    const Parameter& p = it->second;
    const float v = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (auto it = params_.find(c.parameter); it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
      it->second.b = false;
}

void Animator::onEnable() { gameObject().engine().system<AnimationSystem>(); }

void Animator::evaluate(float dt) {
  bind();
  deltaPosition_ = {0, 0, 0};
  deltaRotation_ = identity();
  velocity_ = {0, 0, 0};
  if (!controller) return;
  // An event may swap the controller; the one running stays alive until this evaluation ends.
  const AnimatorControllerPtr running = controller;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& layer = running->layers[li];
    LayerState& ls = layers_[li];
    if (ls.state < 0) continue;
    const int playing = ls.state;
    const AnimatorState& s = layer.states[static_cast<size_t>(playing)];
    const float rate = speed * s.speed;
    const double from = ls.time;
    const double to = from + (s.length > 0 ? dt * rate / s.length : (dt > 0 ? 1.0 : 0.0));
    ls.time = to;
    ls.blendLeft = std::max(0.0f, ls.blendLeft - dt);

    if (li == 0) {
      const float seconds = dt * rate;
      const Quat rot = transform().rotation();
      deltaPosition_ = rot * (s.rootVelocity * seconds);
      deltaRotation_ = angleAxis(s.rootYawSpeed * seconds, vec3::up);
      velocity_ = rot * (s.rootVelocity * rate);
    }

    fireAnimationEvents(gameObject(), s.events, from, to, s.loop, warned_);
    if (gameObject().isDestroying() || bound_ != running || controller != running) return;
    // An event that played or cross-faded a state has chosen where the layer goes next.
    if (ls.state != playing || ls.time != to) continue;

    // One transition per layer per evaluation: any-state ones first, then the state's own.
    auto exitReached = [&](const AnimatorTransition& t) {
      if (!t.hasExitTime) return true;
      if (!s.loop || t.exitTime >= 1.0f) return to >= t.exitTime;
      // Looping: each time the play head crosses the exit point of a loop.
      return std::floor(to - t.exitTime) > std::floor(from - t.exitTime) || (from == 0 && t.exitTime == 0);
    };
    const AnimatorTransition* taken = nullptr;
    for (const AnimatorTransition& t : layer.anyState) {
      if (!t.canTransitionToSelf && t.destination == s.name) continue;
      if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
      if (conditionsHold(t) && exitReached(t)) {
        taken = &t;
        break;
      }
    }
    if (!taken)
      for (const AnimatorTransition& t : s.transitions) {
        // A transition with neither conditions nor exit time could never be told apart from
        // "always"; like exit time 1 it waits for the end of the state.
        if (t.conditions.empty() && !t.hasExitTime) {
          if (to >= 1.0) taken = &t;
        } else if (conditionsHold(t) && exitReached(t)) {
          taken = &t;
        }
        if (taken) break;
      }
    if (!taken) continue;
    const int dest = layer.indexOf(taken->destination);
    if (dest < 0) {
      warnOnce("transition to unknown state \"" + taken->destination + "\"");
      continue;
    }
    consumeTriggers(*taken);
    enter(li, dest, 0, taken->duration);
  }

  if (applyRootMotion) {
    AnimatorMoveReceiver* receiver = nullptr;
    for (const auto& c : gameObject().components())
      if (auto* r = dynamic_cast<AnimatorMoveReceiver*>(c.get()); r && c->enabled()) {
        receiver = r;
        break;
      }
    if (receiver) {
      receiver->onAnimatorMove();
    } else {
      Transform& t = transform();
      t.setPositionAndRotation(t.position() + deltaPosition_, deltaRotation_ * t.rotation());
    }
  }
}

void AnimationSystem::animate(float dt) {
  for (Animator* a : findObjectsOfType<Animator>())
    if (a->enabled()) a->evaluate(dt);
  for (Animation* a : findObjectsOfType<Animation>())
    if (a->enabled()) a->evaluate(dt);
}

}  // namespace engine
