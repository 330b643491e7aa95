/*
 * Runs component operations by name and fires the calls wired to an Event. An invoke looks up each
 * call's weak target, picks the argument, and goes through the target's operations table, whose
 * entry converts the argument and calls the member function. Runtime listeners follow the wired
 * calls and always get the invoke's own argument.
 */
#include "engine/core/operations.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

// Text for error lines; a float shows six decimals, so 0.5 reads "0.500000".
std::string describe(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return "(none)"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return std::to_string(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const Ref<GameObject>& r) const { return r ? r->name() : "(no object)"; }
  };
  return std::visit(V{}, v);
}

const Operations& Operations::none() {
  static const Operations empty;
  return empty;
}

bool Operations::call(Component& target, std::string_view name, const Value& argument) const {
  auto it = ops_.find(std::string(name));
  if (it == ops_.end()) {
    logError("No operation \"", name, "\" on ", target.name());
    return false;
  }
  // False here means only that the argument could not be converted, and the operation has not run.
  // What the operation itself returns is dropped.
  if (!it->second.call(target, argument)) {
    logError("Operation \"", name, "\" on ", target.name(), " cannot take the argument ", describe(argument));
    return false;
  }
  return true;
}

void Event::addCall(Component* target, std::string operation, Value argument) {
  calls_.push_back({Ref<Component>(target), std::move(operation), std::move(argument)});
}

int Event::addListener(std::function<void()> fn) {
  // The wrapper ignores the argument, so both kinds of listener share one list and one run of ids.
  return addListener([fn = std::move(fn)](const Value&) { fn(); });
}

int Event::addListener(std::function<void(const Value&)> fn) {
  const int id = nextId_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void Event::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Event::removeAllListeners() { listeners_.clear(); }

void Event::refuseUnlisted(Component* target) {
  if (!target) logError("A call bound to no target is refused");
  else logError("A call to a member that the operations table of ", target->name(), " does not list is refused");
}

void Event::forEachCall(const std::function<void(Component*, const std::string&)>& fn) const {
  // Walks the live list, so fn must not add calls to this event.
  for (const Call& c : calls_) fn(c.target.get(), c.operation);
}

bool Event::calls(std::string_view operation) const {
  for (const Call& c : calls_)
    if (c.operation == operation) return true;
  return false;
}

void Event::invoke(const Value& argument) const {
  // Copies: a call may rewire this event.
  const auto calls = calls_;
  for (const Call& c : calls) {
    // Looked up just before its turn, so a target destroyed by an earlier call is skipped and the
    // rest still run.
    Component* target = c.target.get();
    if (!target) {
      logWarning("A wired call to \"", c.operation, "\" has lost its target");
      continue;
    }
    // A call wired with 3 passes 3 whatever invoke was given; one wired without an argument passes
    // invoke's.
    const Value& arg = std::holds_alternative<std::monostate>(c.argument) ? argument : c.argument;
    target->operations().call(*target, c.operation, arg);
  }
  // Copied after the wired calls, so a listener that one of them adds runs this time, while one
  // added by a listener waits for the next invoke.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l.second(argument);
}

}  // namespace engine
