/*
 * Each poll looks at the opened store and raises one toast the first time saving() is false; with
 * no store it waits.
 */
#include "engine/platform/save_notice.hpp"

#include "engine/platform/android_bridge.hpp"
#include "engine/store/key_value_store.hpp"

namespace engine {

void SaveNotice::poll() {
  if (shown_) return;
  const KeyValueStore* store = Engine::current().openedStore();
  if (!store || store->saving()) return;
  shown_ = true;
  NativeDialogs::showToast(text(store->trouble()), 6.0);
}

}  // namespace engine
