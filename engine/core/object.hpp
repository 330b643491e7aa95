#pragma once
// Identity of everything that lives in a scene, and weak references to it.
#include <cstdint>
#include <functional>

namespace engine {

// Slot index plus generation: a handle to a removed object never resolves, even when its slot
// has been reused.
struct Handle {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }
  // Unique for the life of the process.
  uint64_t instanceId() const { return (uint64_t(handle_.generation) << 32) | handle_.index; }

  // The live object behind a handle, or null once it is gone.
  static Object* resolve(Handle h);
  // Number of live objects (leak checks in tests).
  static size_t liveCount();

 private:
  Handle handle_;
};

// A weak reference: reads as empty once the target has been removed. Components hold these,
// never raw pointers, across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(Object::resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_ || (!get() && !o.get()); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { handle_ = {}; }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace engine
