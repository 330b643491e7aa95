/*
 * Gives each waking widget a box and its engine an event system.
 */
#include "engine/ui/widget.hpp"

#include "engine/ui/event_system.hpp"

namespace engine {

void Widget::awake() {
  rectTransformOf(gameObject());
  gameObject().engine().system<EventSystem>();
}

}  // namespace engine
