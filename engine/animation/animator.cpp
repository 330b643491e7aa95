/*
 * Runs a controller's layers of states on an object. State from the controller is set up lazily by
 * bind(), which the accessors and evaluate call first, so parameters can be set before the first
 * frame. Each evaluation takes the layers in order: it measures and advances the playing states,
 * fires their events, moves the fade on and takes at most one transition; after the last layer it
 * poses the bones and applies root motion. Parameters are shared by the layers, while each layer
 * keeps its own list of playing states, with the one heading in at the back. Event handlers may
 * call back in, so state is checked again after them.
 */
#include "engine/animation/animator.hpp"

#include <array>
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
  // Reached only by a value outside the enumerators.
  return "?";
}
}  // namespace

void fireAnimationEvents(GameObject& object, const std::vector<AnimationEvent>& events, double from, double to,
                         bool loop, std::set<std::string>& warned) {
  // Written as a negation so that NaN is turned away along with a stopped or backward play head.
  if (!(to > from)) return;
  for (const AnimationEvent& e : events) {
    // Every pass of the play head over the event's time within [from, to).
    long first = 0, last = 0;
    if (loop) {
      // k is the pass in which the event falls at e.time + k. For e.time 0.25, from 0.9 and to
      // 2.3, first is ceil(0.65) = 1 and last is ceil(2.05) - 1 = 2, so it fires twice, at 1.25
      // and 2.25. An event exactly at from counts and one exactly at to waits for the next step,
      // so adjoining steps neither repeat nor lose it.
      first = static_cast<long>(std::ceil(from - e.time));
      last = static_cast<long>(std::ceil(to - e.time)) - 1;
      first = std::max(first, 0L);
    } else if (e.time >= 1.0f) {
      // The end of a clip that stops there: the frame that reaches it, even exactly.
      if (!(from < 1.0 && to >= 1.0)) continue;
    } else {
      // A negative event time counts as the start of the clip.
      if (!(std::max(e.time, 0.0f) >= from && std::max(e.time, 0.0f) < to)) continue;
    }
    for (long k = first; k <= last; ++k) {
      int receivers = 0;
      // By index: an event may add components.
      for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        // Checked before each component, since the previous handler may have destroyed the object.
        if (object.isDestroying()) return;
        const Operations& ops = c->operations();
        if (!ops.has(e.function)) continue;
        ++receivers;
        ops.call(*c, e.function, e.argument);
      }
      // The prefix keeps these keys apart from the other texts in the shared set, and an event
      // that nobody handles is reported once per function name.
      if (receivers == 0 && warned.insert("event:" + e.function).second)
        logWarning("Animation event \"", e.function, "\" on ", object.name(), " has no receiver");
    }
  }
}

void Animator::warnOnce(const std::string& what) const {
  // The text itself is the key, so the same message is logged once for this component, even after
  // the controller changes.
  if (warned_.insert(what).second) logWarning("Animator on ", gameObject().name(), ": ", what);
}

void Animator::bind() const {
  // Only a different controller pointer triggers the rebuild; edits inside the same controller go
  // unnoticed here. A rebuild puts every parameter back to its default and each layer back to its
  // starting state.
  if (bound_ == controller) return;
  bound_ = controller;
  // treeParams_ holds pointers into params_, so the two have to be cleared together.
  params_.clear();
  layers_.clear();
  treeParams_.clear();
  pose_.clear();
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters)
    params_[p.name] = {p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0};
  for (const AnimatorLayer& l : controller->layers) {
    LayerState s;
    // No default name gives state 0, an unknown one turns -1 into 0, and a layer without states
    // gives -1 and starts with nothing playing.
    const int first = l.states.empty() ? -1 : std::max(0, l.defaultState.empty() ? 0 : l.indexOf(l.defaultState));
    if (!l.states.empty() && !l.defaultState.empty() && l.indexOf(l.defaultState) < 0)
      warnOnce("no default state \"" + l.defaultState + "\" in layer \"" + l.name + "\"; starting in \"" +
               l.states.front().name + "\"");
    if (first >= 0) s.playing.push_back({first, 0, 1, 1, 0, {}});
    s.weight = &l == &controller->layers.front() ? 1.0f : clamp01(l.defaultWeight);
    layers_.push_back(std::move(s));

    // Blend-tree parameters: the map's nodes stay put, so they are looked up once.
    auto& trees = treeParams_.emplace_back();
    for (const AnimatorState& st : l.states) {
      TreeParams tp;
      if (st.clip && !st.blendTree.empty())
        warnOnce("state \"" + st.name + "\" has a clip and a blend tree; the clip plays");
      if (!st.clip && !st.blendTree.empty()) {
        auto floatParam = [&](const std::string& name) -> const Parameter* {
          auto it = params_.find(name);
          if (it != params_.end() && it->second.type == AnimatorParameterType::Float) return &it->second;
          warnOnce("blend tree of \"" + st.name + "\" reads \"" + name + "\", which is no float parameter");
          return nullptr;
        };
        tp.x = floatParam(st.blendTree.parameter);
        if (st.blendTree.type == BlendTreeType::Freeform2D) tp.y = floatParam(st.blendTree.parameterY);
      }
      // Pushed for every state, with or without a tree, so that the state's index finds its entry
      // in measure().
      trees.push_back(tp);
    }
  }
  // Bones are found at the first evaluation, when whoever builds the character has put its parts
  // under it.
  bonesBound_ = false;
}

void Animator::bindBones() const {
  bonesBound_ = true;
  pose_.clear();
  const auto warn = [this](const std::string& what) { warnOnce(what); };
  for (const AnimatorLayer& l : controller->layers)
    for (const AnimatorState& st : l.states) {
      if (st.clip) {
        // A clip takes precedence over a blend tree here, as it does in measure() and poseBones().
        pose_.bind(*st.clip, transform(), warn);
        continue;
      }
      for (const BlendTreeChild& c : st.blendTree.children)
        if (c.clip) pose_.bind(*c.clip, transform(), warn);
    }
  // A mask has one entry per bone, so masks are made after every clip has been bound.
  for (size_t i = 0; i < layers_.size(); ++i) {
    const auto& mask = controller->layers[i].mask;
    layers_[i].mask = mask.empty() ? std::vector<char>{} : pose_.mask(mask);
  }
}

void Animator::rebind() {
  // Brings layers_ in line with the controller first, since bindBones walks both by the same
  // index.
  bind();
  if (controller) bindBones();
}

// Every typed getter and setter comes through here. On null the setters do nothing and the getters
// return zero or false.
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
    // A direct set drops the spring's speed, so a later damped set starts from rest.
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
  // The velocity is kept in the parameter between calls, so the value glides only if this is
  // called again each frame with that frame's time.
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
  // Triggers share the bool field, which lets If and IfNot test them like a bool.
  if (Parameter* p = param(name, AnimatorParameterType::Trigger)) p->b = true;
}

void Animator::resetTrigger(const std::string& name) {
  if (Parameter* p = param(name, AnimatorParameterType::Trigger)) p->b = false;
}

bool Animator::validLayer(int layer) const {
  // Binding first makes layers_ match the present controller. Callers index layers_ only after
  // this has returned true.
  bind();
  return controller && layer >= 0 && static_cast<size_t>(layer) < layers_.size();
}

const Animator::Playing* Animator::current(size_t layer) const {
  const auto& p = layers_[layer].playing;
  if (p.empty()) return nullptr;
  // If A fades to B and C interrupts, the list is A, B, C: B reads as the current state and C as
  // the next.
  return p.size() > 1 ? &p[p.size() - 2] : &p.back();
}

AnimatorStateInfo Animator::info(size_t layer, const Playing* p) const {
  AnimatorStateInfo info;
  if (!p) return info;
  const AnimatorState& s = controller->layers[layer].states[static_cast<size_t>(p->state)];
  info.name = s.name;
  // The measured length is 0 until the state has been through an evaluation; until then the
  // state's own length stands in.
  info.length = p->length > 0 ? p->length : s.length;
  info.loop = s.loop;
  info.normalizedTime = static_cast<float>(p->time);
  return info;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  if (!validLayer(layer)) return {};
  return info(static_cast<size_t>(layer), current(static_cast<size_t>(layer)));
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
  if (!isInTransition(layer)) return {};
  return info(static_cast<size_t>(layer), &layers_[static_cast<size_t>(layer)].playing.back());
}

bool Animator::isInTransition(int layer) const {
  return validLayer(layer) && layers_[static_cast<size_t>(layer)].playing.size() > 1;
}

float Animator::transitionProgress(int layer) const {
  return isInTransition(layer) ? layers_[static_cast<size_t>(layer)].playing.back().weight : 0.0f;
}

float Animator::layerWeight(int layer) const { return validLayer(layer) ? layers_[static_cast<size_t>(layer)].weight : 0.0f; }

void Animator::setLayerWeight(int layer, float weight) {
  if (!validLayer(layer)) {
    warnOnce("no layer " + std::to_string(layer) + " to weigh");
    return;
  }
  // Layer 0 is left alone without a warning, and a weight that is not finite becomes 0.
  if (layer > 0) layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? clamp01(weight) : 0.0f;
}

int Animator::layerCount() const {
  bind();
  return static_cast<int>(layers_.size());
}

void Animator::enter(size_t layer, int state, double time, float duration) {
  LayerState& ls = layers_[layer];
  // Counted before either path, so evaluate notices a jump as well as a fade, even one into the
  // state already playing.
  ++ls.entries;
  // The negated test sends a NaN duration down this path too. With nothing to fade from, the state
  // also starts at full weight.
  if (!(duration > 0) || ls.playing.empty()) {
    ls.playing.clear();
    ls.playing.push_back({state, time, 1, 1, 0, {}});
    ls.fade = ls.fadeElapsed = 0;
    return;
  }
  // A fade, or one that interrupts a fade: everything playing fades out from where it stands.
  for (Playing& p : ls.playing) p.fadeFrom = p.weight;
  ls.playing.push_back({state, time, 0, 0, 0, {}});
  // Fades interrupted over and over keep a few states; the faintest go first.
  while (ls.playing.size() > kMaxPlaying) {
    // The search stops short of back(), so the state just entered is never the one dropped.
    auto faintest = std::min_element(ls.playing.begin(), ls.playing.end() - 1,
                                     [](const Playing& a, const Playing& b) { return a.fadeFrom < b.fadeFrom; });
    ls.playing.erase(faintest);
  }
  // The shares left are scaled back to a sum of 1. With 0.4, 0.3, 0.2 and 0.1 playing, a fifth
  // state drops the 0.1, and the others become about 0.44, 0.33 and 0.22. Equal shares avoid
  // dividing by a zero sum.
  float out = 0;
  for (size_t i = 0; i + 1 < ls.playing.size(); ++i) out += ls.playing[i].fadeFrom;
  for (size_t i = 0; i + 1 < ls.playing.size(); ++i)
    ls.playing[i].fadeFrom = out > 0 ? ls.playing[i].fadeFrom / out : 1.0f / static_cast<float>(ls.playing.size() - 1);
  ls.fade = duration;
  ls.fadeElapsed = 0;
}

void Animator::advanceFade(LayerState& ls, float dt) {
  if (ls.playing.size() < 2) return;
  ls.fadeElapsed += dt;
  const float progress = ls.fade > 0 ? clamp01(ls.fadeElapsed / ls.fade) : 1.0f;
  // Frame times summed in floats may fall a hair short of the duration they add up to.
  if (progress >= 1 - 1e-5f) {
    // Moved out before the clear, which would destroy it along with the states that have faded
    // out.
    Playing last = std::move(ls.playing.back());
    last.weight = last.fadeFrom = 1;
    ls.playing.clear();
    ls.playing.push_back(std::move(last));
    ls.fade = ls.fadeElapsed = 0;
    return;
  }
  // Shares keep summing to 1: at progress 0.25, states that began at 0.6 and 0.4 stand at 0.45 and
  // 0.3, and the new one at 0.25.
  ls.playing.back().weight = progress;
  for (size_t i = 0; i + 1 < ls.playing.size(); ++i) ls.playing[i].weight = ls.playing[i].fadeFrom * (1 - progress);
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
  // A duration of 0 makes enter() replace everything playing on the layer at once.
  crossFade(state, 0, layer, normalizedTime);
}

void Animator::crossFade(const std::string& state, float duration, int layer, float normalizedTime) {
  if (!validLayer(layer)) {
    warnOnce("no layer " + std::to_string(layer) + " to play \"" + state + "\" on");
    return;
  }
  const int i = controller->layers[static_cast<size_t>(layer)].indexOf(state);
  if (i < 0) {
    warnOnce("no state \"" + state + "\"");
    return;
  }
  const float start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
  // There is no test for the state already playing, so naming it again starts it afresh at the
  // given time.
  enter(static_cast<size_t>(layer), i, start, std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f);
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, and an empty list holds. Testing a trigger does not clear it;
  // consumeTriggers does that once a transition is really taken.
  for (const AnimatorCondition& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it == params_.end()) {
      warnOnce("transition tests unknown parameter \"" + c.parameter + "\"");
      return false;
    }
    const Parameter& p = it->second;
    // Numeric modes read the int as a float, or f for every other type; If and IfNot read b
    // whatever the type.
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
  // Clears each trigger the transition names, whatever the condition's mode. As layers share the
  // parameters, a layer evaluated later in the same step already sees it unset.
  for (const AnimatorCondition& c : t.conditions)
    if (auto it = params_.find(c.parameter); it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
      it->second.b = false;
}

void Animator::onEnable() { gameObject().engine().system<AnimationSystem>(); }

// Has to run before the state's clock moves, because evaluate divides the step by this length.
void Animator::measure(const AnimatorState& s, size_t layer, Playing& p) const {
  if (s.clip) {
    p.length = s.clip->length;
  } else if (!s.blendTree.empty()) {
    const TreeParams& tp = treeParams_[layer][static_cast<size_t>(p.state)];
    // A parameter that could not be bound reads as 0. The weights must come back with one entry
    // per child, as the loop below indexes them by child.
    s.blendTree.weights(tp.x ? tp.x->f : 0.0f, tp.y ? tp.y->f : 0.0f, p.childWeights);
    // The clips play in step: one pass takes the weighted mean of their passes.
    float length = 0;
    for (size_t i = 0; i < s.blendTree.children.size(); ++i) {
      const BlendTreeChild& c = s.blendTree.children[i];
      const float scale = c.timeScale > 0 ? c.timeScale : 1.0f;
      // With weights of 0.5 each, clips of 1.0 s and 0.6 s and time scales 1 and 2, a pass takes
      // 0.5 + 0.15 = 0.65 s. A child without a clip counts with the state's own length.
      length += p.childWeights[i] * (c.clip ? c.clip->length : s.length) / scale;
    }
    p.length = length;
  } else {
    p.length = s.length;
  }
}

namespace {
struct RootMotion {
  Vec3 velocity{0, 0, 0};
  float yawSpeed = 0;
};

RootMotion rootMotionOf(const AnimatorState& s, const std::vector<float>& childWeights) {
  // The state's own root motion counts only when it has neither clip nor tree; a tree's motion is
  // the weighted sum over its clips.
  if (s.clip) return {s.clip->rootVelocity, s.clip->rootYawSpeed};
  if (s.blendTree.empty()) return {s.rootVelocity, s.rootYawSpeed};
  RootMotion m;
  for (size_t i = 0; i < s.blendTree.children.size(); ++i)
    if (const AnimationClip* c = s.blendTree.children[i].clip.get()) {
      m.velocity += c->rootVelocity * childWeights[i];
      m.yawSpeed += c->rootYawSpeed * childWeights[i];
    }
  return m;
}

// The clip whose events a state's motion adds: its clip, or the heaviest clip of its tree.
const AnimationClip* eventClipOf(const AnimatorState& s, const std::vector<float>& childWeights) {
  if (s.clip) return s.clip.get();
  const AnimationClip* best = nullptr;
  // Starting at 0 with a strict comparison leaves out clips of no weight and gives a tie to the
  // earlier child.
  float most = 0;
  for (size_t i = 0; i < s.blendTree.children.size() && i < childWeights.size(); ++i)
    if (childWeights[i] > most && s.blendTree.children[i].clip) {
      most = childWeights[i];
      best = s.blendTree.children[i].clip.get();
    }
  return best;
}

// Where in its pass a playing state stands: looping states wrap, others hold their end.
float phaseOf(const AnimatorState& s, double time) {
  // 2.25 becomes 0.25, and a clock run backwards to -0.25 becomes 0.75.
  if (s.loop) return static_cast<float>(time - std::floor(time));
  return static_cast<float>(std::clamp(time, 0.0, 1.0));
}
}  // namespace

void Animator::poseBones(const AnimatorController& c) {
  pose_.begin();
  for (size_t li = 0; li < layers_.size(); ++li) {
    const LayerState& ls = layers_[li];
    for (const Playing& p : ls.playing) {
      if (p.weight <= 0 || ls.weight <= 0) continue;
      const AnimatorState& s = c.layers[li].states[static_cast<size_t>(p.state)];
      const float phase = phaseOf(s, p.time);
      if (s.clip) {
        pose_.add(*s.clip, phase * s.clip->length, p.weight);
        continue;
      }
      // childWeights is empty until the state has been measured, hence the second bound.
      for (size_t i = 0; i < s.blendTree.children.size() && i < p.childWeights.size(); ++i)
        if (const AnimationClip* clip = s.blendTree.children[i].clip.get())
          pose_.add(*clip, phase * clip->length, p.weight * p.childWeights[i]);
    }
    pose_.endLayer(ls.weight, ls.mask.empty() ? nullptr : &ls.mask);
  }
  pose_.apply();
}

void Animator::evaluate(float dt) {
  bind();
  // Reset before the early return, so that without a controller the getters report no motion
  // instead of the last one.
  deltaPosition_ = {0, 0, 0};
  deltaRotation_ = identity();
  velocity_ = {0, 0, 0};
  if (!controller) return;
  if (!std::isfinite(speed)) {
    warnOnce("speed is not a number; standing still");
    speed = 0;
  }
  // An event may swap the controller; the one running stays alive until this evaluation ends.
  const AnimatorControllerPtr running = controller;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& layer = running->layers[li];
    LayerState& ls = layers_[li];
    if (ls.playing.empty()) continue;

    // Every state on the layer plays on, the ones fading out too.
    struct Span {
      double from, to;
    };
    // Large enough because enter() trims the list to kMaxPlaying. The spans are kept for the
    // events and exit times below, after the clocks have moved.
    std::array<Span, kMaxPlaying> spans{};
    RootMotion root;
    for (size_t k = 0; k < ls.playing.size(); ++k) {
      Playing& p = ls.playing[k];
      const AnimatorState& s = layer.states[static_cast<size_t>(p.state)];
      measure(s, li, p);
      const float rate = speed * s.speed;
      // Clocks count passes, not seconds: dt 0.02 at rate 1 over 0.5 s adds 0.04. A state of no
      // length finishes a whole pass in any step with dt above 0.
      spans[k] = {p.time, p.time + (p.length > 0 ? dt * rate / p.length : (dt > 0 ? 1.0 : 0.0))};
      p.time = spans[k].to;
      // Only the base layer moves the object. Each playing state adds its motion by its share, so
      // the speed blends along with a fade.
      if (li == 0) {
        const RootMotion m = rootMotionOf(s, p.childWeights);
        root.velocity += m.velocity * (rate * p.weight);
        root.yawSpeed += m.yawSpeed * rate * p.weight;
      }
    }
    if (li == 0) {
      const Quat rot = transform().rotation();
      // Root velocity is given in the object's own frame and turned into world space here.
      deltaPosition_ = rot * (root.velocity * dt);
      deltaRotation_ = angleAxis(root.yawSpeed * dt, vec3::up);
      velocity_ = rot * root.velocity;
    }

    // Events of each playing state: one fading out still ends what it started (a hit volume
    // switched off near its end).
    const unsigned entries = ls.entries;
    bool replayed = false;
    for (size_t k = 0; k < ls.playing.size() && !replayed; ++k) {
      const Playing& p = ls.playing[k];
      const AnimatorState& s = layer.states[static_cast<size_t>(p.state)];
      const AnimationClip* clip = eventClipOf(s, p.childWeights);
      fireAnimationEvents(gameObject(), s.events, spans[k].from, spans[k].to, s.loop, warned_);
      // The two controller tests differ: controller changes as soon as a handler assigns it,
      // bound_ only when something then calls bind(). Either way the layers may no longer match
      // running, so the step ends here without posing or root motion.
      if (gameObject().isDestroying() || bound_ != running || controller != running) return;
      replayed = ls.entries != entries;
      if (clip && !replayed) {
        fireAnimationEvents(gameObject(), clip->events, spans[k].from, spans[k].to, s.loop, warned_);
        if (gameObject().isDestroying() || bound_ != running || controller != running) return;
        replayed = ls.entries != entries;
      }
    }
    // An event that played or cross-faded a state has chosen where the layer goes next.
    if (replayed) continue;
    // Copied before advanceFade, which may cut the list to one entry and so shift the index that
    // spans relies on.
    const Span heading = spans[ls.playing.size() - 1];  // the state heading in, which a fade's end keeps
    advanceFade(ls, dt);

    // One transition per layer per evaluation: any-state ones first (they may interrupt a
    // fade), then those of the state heading in once it has faded in.
    const Playing& target = ls.playing.back();
    const AnimatorState& s = layer.states[static_cast<size_t>(target.state)];
    const double from = heading.from, to = heading.to;
    auto exitReached = [&](const AnimatorTransition& t) {
      if (!t.hasExitTime) return true;
      // Exit times from 1 up count whole passes: 2 waits for the second loop to end and then stays
      // reached.
      if (!s.loop || t.exitTime >= 1.0f) return to >= t.exitTime;
      // Looping: each time the play head crosses the exit point of a loop.
      return std::floor(to - t.exitTime) > std::floor(from - t.exitTime) || (from == 0 && t.exitTime == 0);
    };
    const AnimatorTransition* taken = nullptr;
    for (const AnimatorTransition& t : layer.anyState) {
      // Compared with the state heading in, so during a fade a transition to its destination does
      // not restart it.
      if (!t.canTransitionToSelf && t.destination == s.name) continue;
      if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
      if (conditionsHold(t) && exitReached(t)) {
        taken = &t;
        break;
      }
    }
    // The size is read after advanceFade, so a state whose fade ends in this step can already
    // leave in it.
    if (!taken && ls.playing.size() == 1)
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
    // Triggers are spent only after the destination is known to exist; a transition to an unknown
    // state leaves them set.
    consumeTriggers(*taken);
    // The new state starts at 0 and its clock first moves in the next evaluation.
    enter(li, dest, 0, taken->duration);
  }

  // Posing waits until every layer has settled its transitions, so the bones show the states just
  // chosen.
  if (!bonesBound_) bindBones();
  if (!pose_.empty()) poseBones(*running);

  if (applyRootMotion) {
    AnimatorMoveReceiver* receiver = nullptr;
    // The first enabled receiver gets the call and the rest are passed over. It takes no
    // arguments, so the motion is read from the getters, which are already filled in.
    for (const auto& c : gameObject().components())
      if (auto* r = dynamic_cast<AnimatorMoveReceiver*>(c.get()); r && c->enabled()) {
        receiver = r;
        break;
      }
    if (receiver) {
      receiver->onAnimatorMove();
    } else {
      Transform& t = transform();
      // The turn is in world space, so it multiplies from the left.
      t.setPositionAndRotation(t.position() + deltaPosition_, deltaRotation_ * t.rotation());
    }
  }
}

void AnimationSystem::animate(float dt) {
  // Animators go first, so on an object with both components the legacy clips apply their pose
  // later.
  for (Animator* a : findObjectsOfType<Animator>())
    if (a->enabled()) a->evaluate(dt);
  for (Animation* a : findObjectsOfType<Animation>())
    if (a->enabled()) a->evaluate(dt);
}

}  // namespace engine
