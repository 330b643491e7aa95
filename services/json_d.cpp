/*
 * Downloads the main feed document and turns its "buttons" entries into a row of icon buttons.
 * ShowAdIcons starts mainDocument, which hands the text to buildIcons, which waits for each
 * picture in turn. The text and imageContainer::jsonDownloaded are static, so a later scene builds
 * its row without another download. The initialized flag tells scroll() and imageScroller that the
 * row is ready.
 */
#include "services/json_d.hpp"

#include "engine/net/web_request.hpp"
#include "engine/platform/application.hpp"
#include "services/game_settings.hpp"
#include "services/image_container.hpp"

namespace game {

void JSON_D::awake() {
  GameSettings::ensure();
  if (url.empty()) url = engine::Settings::get("feedUrl");
}

void JSON_D::ShowAdIcons() { startRoutine(mainDocument()); }

engine::Routine JSON_D::mainDocument() {
  // Looked up again because imageScroller calls ShowAdIcons from its own awake, which may run
  // before this object's.
  if (url.empty()) url = engine::Settings::get("feedUrl");
  if (imageContainer::jsonDownloaded) {
    startRoutine(buildIcons(JsonContent));
    co_return;
  }
  // Being offline only costs a log line and a frame: the request still goes out, since the default
  // feedUrl is a file in the content folder.
  if (!engine::Application::internetReachable()) {
    engine::log("No Internet");
    co_await engine::nextFrame();
  }
  auto request = requestFeedDocument(url);
  co_await request;
  if (request->error().empty()) {
    engine::log("Downloading Success");
    engine::log(request->text());
    JsonContent = request->text();
    startRoutine(buildIcons(JsonContent));
    imageContainer::jsonDownloaded = true;
  } else {
    logRequestFailure("Downloading Failed with error", *request);
  }
}

// The text is taken by value so the routine keeps its own copy while it is suspended.
engine::Routine JSON_D::buildIcons(std::string text) {
  std::vector<FeedEntry> entries;
  if (!readFeedEntries(text, "buttons", entries)) co_return;
  count = static_cast<int>(entries.size());
  // count is refreshed even when the row already stands; only the building is skipped.
  if (initialized) co_return;
  bool built = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto job = pictureJob(entries[i], url, i,
                          [] { return imageContainer::instance ? &imageContainer::instance->images : nullptr; });
    // One picture at a time, so the buttons are made in feed order.
    co_await startRoutine(fetchPicture(job));
    if (!job->ok) continue;  // logged; the rest of the row still comes

    parseJSON record;
    record.link = entries[i].link;
    record.image = job->texture;
    engine::GameObject* button = makeFeedButton(iconButtonTemplate, parent.get(), job->sprite,
                                                feedLinkOpener(this, record.link), record, "JSON_D");
    if (!button) co_return;
    button->transform().setLocalScale(engine::Vec3(1, 1, 1));
    someClass.push_back(record);
    imageContainer::iconsLoaded = true;
    built = true;
    // With three entries the flag rises here at i = 2. If that last picture fails, the continue
    // above skips this test and the check after the loop raises the flag, provided at least one
    // button was made.
    if (i + 1 == entries.size()) {
      initialized = true;
      engine::log("Initialized.");
    }
    engine::log("Games Links", record.link);
  }
  // Entries whose picture could not be had are left out; the row is ready with the rest.
  if (built && !initialized) {
    initialized = true;
    engine::log("Initialized.");
  }
}

void JSON_D::action(std::string link) { openFeedLink(link); }

void JSON_D::OnCross() {
  if (ourInterstitialAd) ourInterstitialAd->setActive(false);
}

void JSON_D::scroll() {
  if (!initialized || !horizontalScrollbar) return;
  advanceScroll(*horizontalScrollbar, 0.002f);
}

const engine::Operations& JSON_D::operations() const {
  static const engine::Operations t = engine::Operations(Component::operations())
                                          .add("ShowAdIcons", &JSON_D::ShowAdIcons)
                                          .add("action", &JSON_D::action)
                                          .add("OnCross", &JSON_D::OnCross)
                                          .add("scroll", &JSON_D::scroll);
  return t;
}

}  // namespace game
