/*
 * Keeps a process-wide slot table that turns a handle's index into its live object. A new object
 * takes the most recently freed slot or appends one, and its destruction empties the slot and
 * offers it for reuse.
 */
#include "engine/core/object.hpp"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 reserved for "no object"
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  // If the object with handle {3, 1} dies, the slot's next owner gets {3, 2}, and resolve({3, 1})
  // still gives null.
  ++s.generation;
  t.free.push_back(handle_.index);
  --t.live;
}

Object* Object::resolve(Handle h) {
  if (h.index == 0) return nullptr;
  const Table& t = table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::liveCount() { return table().live; }

}  // namespace engine
