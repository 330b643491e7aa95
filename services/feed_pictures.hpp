#pragma once
// What the more-games feed shares: the record of one entry and the fetching of its picture
// (once per device: downloaded, then read from the cache file in the data folder).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"
#include "engine/image/texture.hpp"
#include "engine/net/web_request.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"

namespace game {

// One entry of a feed document, as built.
struct parseJSON {
  std::string name;  // not filled
  std::string link;
  engine::TexturePtr image;
  engine::Ref<engine::Button> assingedButton;
};
using parseAds = parseJSON;

struct FeedEntry {
  std::string image, filename, link;
};

// How much of a feed the game takes, whatever the server sends: what passes a bound is logged and
// skipped, so disk, memory and frame time stay the same for a feed of ten entries or ten thousand.
struct FeedLimits {
  size_t entries = 24;                // of one list ("buttons", "interstitial")
  size_t documentBytes = 1u << 20;    // one feed document
  size_t pictureBytes = 2u << 20;     // one picture, downloaded or read from the cache
  int pictureSide = 2048;             // either side of one picture, in pixels
  size_t memoryBytes = 48u << 20;     // decoded pictures one container list keeps
  uintmax_t cacheBytes = 32u << 20;   // all the picture files in the cache folder
};
struct Feed {
  inline static FeedLimits limits;  // tests shrink them
  static inline const auto statics_ = engine::ProcessStatics::keep(limits);
};

// The entries under key, in order, at most Feed::limits.entries of them; false (with the reason
// logged) when the text is not JSON, the key is missing or not a list, or an entry lacks one of
// its text fields.
bool readFeedEntries(const std::string& text, const char* key, std::vector<FeedEntry>& out);
// A feed document request, bounded in size.
engine::WebRequestPtr requestFeedDocument(const std::string& url);
// A failed request at error level: what, why and the address ("ERROR: Timeout was reached (url)").
void logRequestFailure(const char* what, const engine::WebRequest& request);

struct PictureJob {
  FeedEntry entry;
  std::string documentUrl;  // a relative "image" is resolved against it
  size_t index = 0;
  std::function<std::vector<engine::SpritePtr>*()> list;  // the container's list, or null when gone
  const char* webLog = "Downloading from the web";
  bool logListSize = false;  // "Image Containder has reached" + size after storing
  // Results.
  bool ok = false;
  engine::SpritePtr sprite;
  engine::TexturePtr texture;  // null when the sprite was reused
};
// Puts the entry's sprite at job->index of the list, reusing one already there. Pictures are
// cached in the engine's cache folder (written to a temporary file, then renamed into place). A
// cache name outside that folder or naming a file the game keeps, a failed download, bytes that
// are no picture, a picture past the bounds of Feed::limits skip the entry (ok stays false) with
// an error line, and nothing is written to the cache.
engine::Routine fetchPicture(std::shared_ptr<PictureJob> job);

// A job for entry i of a document, filling list.
std::shared_ptr<PictureJob> pictureJob(const FeedEntry& entry, const std::string& documentUrl, size_t index,
                                       std::function<std::vector<engine::SpritePtr>*()> list);

// A button from tmpl under parent that shows sprite, with its child label emptied and a tap that
// runs onTap; record.assingedButton is set. Null (error line naming who) without a template or
// parent.
engine::GameObject* makeFeedButton(const engine::Template& tmpl, engine::GameObject* parent,
                                   const engine::SpritePtr& sprite, std::function<void()> onTap, parseJSON& record,
                                   const char* who);

// Logs the address and opens it.
void openFeedLink(const std::string& link);

// A tap on a feed button: owner's action(link), nothing once the owner is gone.
template <class Owner>
std::function<void()> feedLinkOpener(Owner* owner, std::string link) {
  return [self = engine::Ref<Owner>(owner), link = std::move(link)] {
    if (self) self->action(link);
  };
}

// Moves a row's scrollbar on by step, back to the start once it nears the end.
void advanceScroll(engine::Scrollbar& bar, float step);

}  // namespace game
