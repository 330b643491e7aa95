#pragma once
// Operations by name: each component class lists its public operations once, and that table
// serves sendMessage, invoke/invokeRepeating, button bindings and animation events.
#include <functional>
#include <string>
#include <typeinfo>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Component;
class GameObject;

// The argument of a by-name call: none, bool, int, float, string or object.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

std::string describe(const Value& v);

namespace detail {
// Converts a by-name argument to the parameter type; ok=false when it cannot.
template <class A>
A convertArgument(const Value& v, bool& ok) {
  using D = std::remove_cvref_t<A>;
  ok = true;
  if (std::holds_alternative<std::monostate>(v)) {
    // A missing argument calls the operation with the type's default, as animation events do.
    if constexpr (std::is_pointer_v<D>) return nullptr;
    else return D{};
  }
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
  } else if constexpr (std::is_same_v<D, int>) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
  } else if constexpr (std::is_same_v<D, GameObject*>) {
    if (auto* r = std::get_if<Ref<GameObject>>(&v)) return r->get();
  } else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
    if (auto* r = std::get_if<Ref<GameObject>>(&v)) return *r;
  } else {
    static_assert(sizeof(D) == 0, "operation parameters are bool, int, float, string or GameObject*");
  }
  ok = false;
  if constexpr (std::is_pointer_v<D>) return nullptr;
  else return D{};
}
}  // namespace detail

class Operations {
 public:
  using Fn = std::function<bool(Component&, const Value&)>;  // false: argument did not fit

  // Start a class's table from a copy of its base's: Operations(Base::operations()).add(...).
  Operations() = default;

  template <class C, class R>
  Operations& add(std::string name, R (C::*fn)()) {
    ops_[std::move(name)] = {[fn](Component& c, const Value&) {
                               (static_cast<C&>(c).*fn)();
                               return true;
                             },
                             sameMember(fn)};
    return *this;
  }

  template <class C, class R, class A>
  Operations& add(std::string name, R (C::*fn)(A)) {
    ops_[std::move(name)] = {[fn](Component& c, const Value& v) {
                               bool ok = false;
                               auto arg = detail::convertArgument<A>(v, ok);
                               if (!ok) return false;
                               (static_cast<C&>(c).*fn)(arg);
                               return true;
                             },
                             sameMember(fn)};
    return *this;
  }

  bool has(std::string_view name) const { return ops_.count(std::string(name)) != 0; }
  // The name this table lists a member function under, or empty when it does not list it: code
  // that binds by member pointer gets the name that messages and animation events use.
  template <class C, class M>
  std::string_view nameOf(M C::*member) const {
    for (const auto& [name, entry] : ops_)
      if (entry.same(typeid(member), &member)) return name;
    return {};
  }
  // Runs the operation on target; logs and returns false when the name or argument is wrong.
  bool call(Component& target, std::string_view name, const Value& argument) const;
  size_t size() const { return ops_.size(); }

  static const Operations& none();

 private:
  // Whether a member pointer (given with its type) is the one an entry was listed with.
  using Same = std::function<bool(const std::type_info&, const void*)>;
  struct Entry {
    Fn call;
    Same same;
  };
  template <class P>
  static Same sameMember(P fn) {
    return [fn](const std::type_info& type, const void* other) {
      return type == typeid(P) && *static_cast<const P*>(other) == fn;
    };
  }
  std::unordered_map<std::string, Entry> ops_;
};

// A list of calls run together: persistent calls of a component's operation by name (what a
// button's on-click or a slider's on-change is wired to) and runtime listeners.
class Event {
 public:
  // With a fixed argument the call always passes it; without one it passes invoke's argument.
  void addCall(Component* target, std::string operation, Value argument = {});
  // The same, naming the operation by its member function: the compiler checks that the target's
  // class has it, and the name comes from the class's operations table. A member the table does
  // not list is refused with an error line (false, nothing wired).
  template <class T, class C, class M>
  bool addCall(T* target, M C::*operation, Value argument = {}) {
    static_assert(std::is_base_of_v<C, T>, "the operation is a member of another class than the target's");
    static_assert(std::is_function_v<M>, "an operation is a member function");
    const std::string_view name = target ? target->operations().nameOf(operation) : std::string_view{};
    if (name.empty()) {
      refuseUnlisted(target);
      return false;
    }
    addCall(target, std::string(name), std::move(argument));
    return true;
  }
  int addListener(std::function<void()> fn);
  int addListener(std::function<void(const Value&)> fn);
  void removeListener(int id);
  void removeAllListeners();
  void invoke(const Value& argument = {}) const;
  size_t callCount() const { return calls_.size(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Whether a persistent call to this operation is wired (a keyboard can find "the pause button").
  bool calls(std::string_view operation) const;
  // Each persistent call's target (null once gone) and operation name, in wiring order.
  void forEachCall(const std::function<void(Component* target, const std::string& operation)>& fn) const;

 private:
  static void refuseUnlisted(Component* target);
  struct Call {
    Ref<Component> target;
    std::string operation;
    Value argument;
  };
  std::vector<Call> calls_;
  std::vector<std::pair<int, std::function<void(const Value&)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
