/*
 * Fills the local interstitial from the main feed document and the exit screen from the exit
 * document. awake starts one document() routine for each, with its own address, done flag, kept
 * text and builder, and the two run side by side. The flags and texts are static and outlive the
 * scene, so a later instance rebuilds its buttons from the kept text. LocalInterstitialCall reads
 * the same flags to decide whether a canvas may be shown.
 */
#include "services/json_interstitials.hpp"

#include "engine/net/web_request.hpp"
#include "engine/ui/image.hpp"
#include "services/game_settings.hpp"
#include "services/image_container.hpp"

namespace game {

void JSON_Interstitials::awake() {
  GameSettings::ensure();
  if (url.empty()) url = engine::Settings::get("feedUrl");
  if (urlExit.empty()) urlExit = engine::Settings::get("feedExitUrl");
  startRoutine(document(url, initializedInterstitials, JsonContent, &JSON_Interstitials::buildInterstitials));
  startRoutine(document(urlExit, exitInterstitialinitialized, JsonContent2, &JSON_Interstitials::fillExitButtons));
}

void JSON_Interstitials::update() {
  if (!initializedInterstitials || !horizontalScrollbar2) return;
  advanceScroll(*horizontalScrollbar2, 0.0005f);
}

// done is the flag's value at the time of the call. content is a reference held across the
// download, so it must name something that outlives the routine, as the static strings do.
engine::Routine JSON_Interstitials::document(std::string address, bool done, std::string& content, Builder build) {
  if (done) {
    // Already downloaded in this run: a new scene's canvas is filled from the kept text and
    // pictures, without a download, so the local interstitial never opens empty.
    if (!content.empty()) startRoutine((this->*build)(content, true));
    co_return;
  }
  auto request = requestFeedDocument(address);
  co_await request;
  if (request->error().empty()) {
    engine::log(request->text());
    content = request->text();
    startRoutine((this->*build)(content, false));
  } else {
    logRequestFailure("ERROR: ", *request);
  }
}

engine::Routine JSON_Interstitials::buildInterstitials(std::string text, bool again) {
  std::vector<FeedEntry> entries;
  if (!readFeedEntries(text, "interstitial", entries)) co_return;
  count = static_cast<int>(entries.size());
  // again lets a new scene's canvas be filled although the flag is up. Without it, a build whose
  // document arrives after another instance has finished stops here.
  if (initializedInterstitials && !again) co_return;
  bool built = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto job = pictureJob(entries[i], url, i, [] {
      return imageContainer::instance ? &imageContainer::instance->interstitials : nullptr;
    });
    job->webLog = "Interstitial Downloading from the web";
    job->logListSize = true;
    co_await startRoutine(fetchPicture(job));
    if (!job->ok) continue;

    parseAds record;
    record.link = entries[i].link;
    record.image = job->texture;
    if (!makeFeedButton(interstitialButtonTemplate, parentInterstitial.get(), job->sprite,
                        feedLinkOpener(this, record.link), record, "JSON_Interstitials"))
      co_return;
    someAdsClass.push_back(record);
    imageContainer::interstitialsLoaded = true;
    built = true;
  }
  // One finished picture is enough: with four entries and three failed downloads the flag still
  // rises. An empty list leaves it as it was.
  if (built) {
    initializedInterstitials = true;
    engine::log("Initialized.");
  }
}

// Creates no buttons: entry i goes to the scene's own ExitPanelBtns[i], and buttons beyond the
// last entry are left untouched.
engine::Routine JSON_Interstitials::fillExitButtons(std::string text, bool again) {
  std::vector<FeedEntry> entries;
  if (!readFeedEntries(text, "interstitial", entries)) co_return;
  if (exitInterstitialinitialized && !again) co_return;
  bool built = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Checked before the download. With three entries and two buttons, entries 0 and 1 are filled,
    // then i = 2 ends the routine before the flag is set.
    if (i >= ExitPanelBtns.size() || !ExitPanelBtns[i]) {
      engine::logError("JSON_Interstitials: no exit-screen button for exit entry ", i);
      co_return;  // the exit screen is not complete: its flag stays down
    }
    // Exit pictures have their own container because both builders number their entries from 0.
    auto job = pictureJob(entries[i], urlExit, i, [] {
      return imageContainerExit::instance ? &imageContainerExit::instance->interstitials : nullptr;
    });
    job->webLog = "Interstitial Downloading from the web";
    job->logListSize = true;
    co_await startRoutine(fetchPicture(job));
    // The button is read and tested again after the wait, since the scene can change while the
    // routine is suspended.
    engine::Button* button = ExitPanelBtns[i].get();
    if (!job->ok || !button) continue;

    parseAds record;
    record.link = entries[i].link;
    record.image = job->texture;
    record.assingedButton = button;
    button->onClick.addListener(feedLinkOpener(this, record.link));
    if (auto* image = button->getComponent<engine::Image>()) image->sprite = job->sprite;
    // Switched on last, once link and picture are in place; an entry whose picture failed never
    // gets this far.
    button->gameObject().setActive(true);
    someAdsClass.push_back(record);
    built = true;
  }
  if (built) {
    exitInterstitialinitialized = true;
    engine::log("Initialized.");
  }
}

void JSON_Interstitials::action(std::string link) { openFeedLink(link); }

const engine::Operations& JSON_Interstitials::operations() const {
  static const engine::Operations t = engine::Operations(Component::operations())
                                          .add("action", &JSON_Interstitials::action)
                                          .add("onCross", &JSON_Interstitials::onCross);
  return t;
}

}  // namespace game
