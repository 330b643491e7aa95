/*
 * Points the scene's JSON_D at this row's content object, starts its icon build, then moves the
 * scrollbar a little each frame once initialized is up.
 */
#include "services/image_scroller.hpp"

namespace game {

void imageScroller::awake() {
  JSON_D* feed = engine::findObjectOfType<JSON_D>();
  jsonIconScript = feed;
  if (!feed) {
    engine::logError("imageScroller: no JSON_D in the scene");
    return;
  }
  feed->parent = content;
  // buildIcons stops early while this flag is up, so it is lowered before ShowAdIcons.
  feed->initialized = false;
  feed->ShowAdIcons();
}

void imageScroller::update() {
  JSON_D* feed = jsonIconScript.get();
  if (!feed || !feed->initialized || !horizontalScrollbar) return;
  advanceScroll(*horizontalScrollbar, 0.001f);
}

}  // namespace game
