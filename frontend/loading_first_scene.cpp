/*
 * Fills a bar by a fixed step per frame, not by elapsed time or measured progress, and swaps the
 * loading panel for the ad icon panel once it is full. A static flag makes later instances in the
 * same run hide their loading panel on waking.
 */
#include "frontend/loading_first_scene.hpp"

#include "engine/ui/image.hpp"
#include "services/json_d.hpp"
#include "services/json_interstitials.hpp"

namespace game {

void LoadingFirstScene::awake() {
  json_d = engine::findObjectOfType<JSON_D>();
  if (!json_d) engine::logWarning("LoadingFirstScene: no more-games feed in the scene; the bar fills slowly");
  if (isFirstLoading) {
    if (loadingPanel) loadingPanel->setActive(false);
  } else {
    isFirstLoading = true;
  }
}

void LoadingFirstScene::start() {
  if (loadingbar && loadingbar->fillAmount() != 0) loadingbar->setFillAmount(0);
}

void LoadingFirstScene::update() {
  if (!loadingbar) return;
  // Without a feed object the slow step stays: about 2000 frames from empty to full, against about
  // 50 at the fast step.
  const bool feedsReady = json_d && json_d->initialized && JSON_Interstitials::initializedInterstitials;
  loadingbar->setFillAmount(loadingbar->fillAmount() + (feedsReady ? fastStep : slowStep));
  // The image clamps its fill amount, so the last step lands on exactly 1.
  if (loadingbar->fillAmount() == 1.0f) {
    if (AdIconPanel) AdIconPanel->setActive(true);
    if (loadingPanel) loadingPanel->setActive(false);
  }
}

}  // namespace game
