/*
 * Turns a feed's JSON text into entries, fetches their pictures and builds buttons that show them.
 * The steps build on each other: readFeedEntries yields the entries, pictureJob wraps one with its
 * place in a container's list, and fetchPicture fills in the job's sprite and ok. A picture is
 * looked for in that list, then in the cache folder, then on the network, and its size is checked
 * against Feed::limits before it is decoded. Expected failures are logged and show up as false,
 * null or an unset ok.
 */
#include "services/feed_pictures.hpp"

#include <algorithm>

#include "engine/net/web_request.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/user_folders.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

using engine::Application;

// One bad entry fails the whole document. out may then still hold the entries read before it, so
// its content counts only when the result is true.
bool readFeedEntries(const std::string& text, const char* key, std::vector<FeedEntry>& out) {
  out.clear();
  // The last argument turns parse exceptions off: broken text gives a discarded value, which is
  // tested next.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    engine::logError("Feed document is not valid JSON");
    return false;
  }
  // The order matters: doc is const, and reading a missing key of a const object with [] is
  // undefined in this library, so contains comes first.
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) {
    engine::logError("Feed document has no \"", key, "\" list");
    return false;
  }
  const auto& list = doc[key];
  // With the default bound of 24, a list of 30 gives 24 entries; the other 6 are not even checked
  // for their fields.
  const size_t used = std::min(list.size(), Feed::limits.entries);
  if (used < list.size())
    engine::logError("Feed \"", key, "\" lists ", list.size(), " entries; the first ", used,
                     " are used and the rest skipped");
  for (size_t i = 0; i < used; ++i) {
    const auto& e = list[i];
    FeedEntry entry;
    // fields and targets run in parallel: the text found under fields[f] is stored through
    // targets[f], so both must keep the same order.
    const char* fields[] = {"image", "filename", "link"};
    std::string* targets[] = {&entry.image, &entry.filename, &entry.link};
    for (int f = 0; f < 3; ++f) {
      if (!e.is_object() || !e.contains(fields[f]) || !e[fields[f]].is_string()) {
        engine::logError("Feed entry ", out.size(), " of \"", key, "\" has no text \"", fields[f], "\"");
        return false;
      }
      *targets[f] = e[fields[f]].get<std::string>();
    }
    out.push_back(std::move(entry));
  }
  return true;
}

engine::WebRequestPtr requestFeedDocument(const std::string& url) {
  engine::WebRequestLimits limits = engine::WebRequest::defaultLimits();
  // Taking the smaller value lets the feed's bound tighten the engine's default but not loosen it.
  limits.maxBytes = std::min(limits.maxBytes, Feed::limits.documentBytes);
  return engine::WebRequest::get(url, limits);
}

void logRequestFailure(const char* what, const engine::WebRequest& request) {
  engine::logError(what, request.error(), " (", request.url(), ")");
}

namespace {
// Four bytes a pixel: 2048 x 2048 takes 16 MiB. Widening each side before multiplying keeps the
// product from overflowing an int.
size_t bytesOf(const engine::Sprite& s) { return static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4; }

// Why a picture of these bytes is past the bounds, or empty when it may be decoded and kept
// beside the pictures of list.
std::string pastBounds(const std::vector<uint8_t>& bytes, const std::vector<engine::SpritePtr>& list) {
  // The byte count is checked first, then the measured sides, then the memory total, all before
  // decoding, because a small compressed file can unpack into a very large picture.
  const auto& lim = Feed::limits;
  if (bytes.size() > lim.pictureBytes)
    return std::to_string(bytes.size()) + " bytes, more than " + std::to_string(lim.pictureBytes);
  int w = 0, h = 0;
  if (!engine::Texture::measure(bytes, w, h)) return {};  // the decoder says why it is no picture
  if (w > lim.pictureSide || h > lim.pictureSide)
    return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " + std::to_string(lim.pictureSide) +
           " a side";
  // Slots not filled yet are null and count nothing. With 32 MiB kept, a 16 MiB picture reaches
  // the default 48 MiB exactly and passes; anything larger is refused.
  size_t kept = 0;
  for (const auto& s : list)
    if (s) kept += bytesOf(*s);
  if (kept + static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > lim.memoryBytes)
    return "the pictures kept take " + std::to_string(kept) + " bytes and may take " + std::to_string(lim.memoryBytes);
  return {};
}

// The bytes every picture file of the cache folder takes.
uintmax_t cacheBytesInUse() {
  // Regular files in subfolders count too, whatever wrote them. If the folder does not exist yet,
  // the iterator sets ec instead of throwing, the loop is skipped and the total is 0.
  uintmax_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(Application::cachePath(), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

void cachePicture(const std::filesystem::path& path, const engine::Texture& texture) {
  // The decoded picture is encoded again, so the size weighed against the cache bound is that of
  // the JPG and not of the download. Nothing is evicted to make room.
  const auto bytes = texture.encodeToJPG();
  const uintmax_t inUse = cacheBytesInUse();
  if (inUse + bytes.size() > Feed::limits.cacheBytes) {
    engine::logError("Feed picture not cached: the picture cache holds ", inUse, " bytes and may hold ",
                     Feed::limits.cacheBytes);
    return;  // still shown this run
  }
  std::string error;
  if (!engine::makeUserFolder(Application::cachePath(), &error) || !Application::writeFile(path, bytes, &error))
    engine::logError("Feed picture not cached: ", error);
}
}  // namespace

engine::Routine fetchPicture(std::shared_ptr<PictureJob> job) {
  auto* list = job->list();
  if (!list) {
    engine::logError("Feed picture ", job->entry.filename, ": no picture container in the scene");
    co_return;
  }
  if (job->index < list->size() && (*list)[job->index]) {
    job->sprite = (*list)[job->index];
    job->ok = true;  // already decoded in this run
    co_return;
  }
  std::string error;
  // The file name comes from the feed, so it is checked before anything is read or downloaded
  // under it.
  const auto path = Application::cacheFile(job->entry.filename, &error);
  if (!path) {
    engine::logError("Feed picture skipped: ", error);
    co_return;
  }
  engine::TexturePtr texture;
  if (!std::filesystem::exists(*path)) {
    const std::string address = engine::resolveUrl(job->documentUrl, job->entry.image);
    if (address.empty()) {
      engine::logError("Feed picture skipped: bad address \"", job->entry.image, "\"");
      co_return;
    }
    engine::WebRequestLimits limits = engine::WebRequest::defaultLimits();
    limits.maxBytes = std::min(limits.maxBytes, Feed::limits.pictureBytes);
    auto request = engine::WebRequest::get(address, limits);
    co_await request;
    if (!request->error().empty()) {
      engine::logError("Feed picture ", address, " not downloaded: ", request->error());
      co_return;
    }
    list = job->list();  // the container may have gone while we waited
    if (!list) co_return;
    // The memory bound is measured on the list as it is after the wait, since other jobs may have
    // stored pictures in the meantime.
    if (const std::string why = pastBounds(request->data(), *list); !why.empty()) {
      engine::logError("Feed picture ", address, " skipped: ", why);
      co_return;
    }
    texture = engine::Texture::decode(request->data(), &error);
    if (!texture) {
      engine::logError("Feed picture ", address, " is not a picture: ", error);
      co_return;
    }
    engine::log(job->webLog);
    cachePicture(*path, *texture);
  } else {
    engine::log("Loading from the device", Application::cachePath().string());
    auto bytes = Application::readFile(*path, &error);
    if (bytes) {
      // A refused file stays in the cache: the memory bound depends on what else is loaded, so
      // another visit may accept it.
      if (const std::string why = pastBounds(*bytes, *list); !why.empty()) {
        engine::logError("Cached feed picture ", path->string(), " skipped: ", why);
        co_return;
      }
    }
    // A failed read leaves texture null, so it ends in the same removal below as a failed decode.
    if (bytes) texture = engine::Texture::decode(*bytes, &error);
    if (!texture) {
      // A damaged cache file would fail on every visit: drop it so the next one downloads.
      engine::logError("Cached feed picture ", path->string(), " unreadable, removed: ", error);
      std::error_code ec;
      std::filesystem::remove(*path, ec);
      co_return;
    }
  }
  // Nothing was awaited since list was last read: it is still the container's.
  if (list->size() <= job->index) list->resize(job->index + 1);
  // Slots the resize added before this one stay null until their own jobs fill them: index 5 in an
  // empty list leaves 0 to 4 null.
  job->sprite = texture->wholeSprite(engine::Vec2(0, 0));
  (*list)[job->index] = job->sprite;
  if (job->logListSize) engine::log("Image Containder has reached", list->size());
  job->texture = texture;
  // Set last, so each early exit above that stores no sprite leaves ok false.
  job->ok = true;
}

std::shared_ptr<PictureJob> pictureJob(const FeedEntry& entry, const std::string& documentUrl, size_t index,
                                       std::function<std::vector<engine::SpritePtr>*()> list) {
  auto job = std::make_shared<PictureJob>();
  job->entry = entry;
  job->documentUrl = documentUrl;
  job->index = index;
  // The job keeps the function and not the list's address, so fetchPicture can ask again after a
  // download and notice that the container is gone.
  job->list = std::move(list);
  return job;
}

engine::GameObject* makeFeedButton(const engine::Template& tmpl, engine::GameObject* parent,
                                   const engine::SpritePtr& sprite, std::function<void()> onTap, parseJSON& record,
                                   const char* who) {
  if (!tmpl || !parent) {
    engine::logError(who, ": no button template or parent to build in");
    return nullptr;
  }
  engine::GameObject* button = engine::instantiate(tmpl, &parent->transform());
  if (!button) return nullptr;
  // Each part is optional. A template without a Button still gives an object, but one with no tap
  // action and with record.assingedButton left unchanged.
  if (auto* image = button->getComponent<engine::Image>()) image->sprite = sprite;
  if (auto* label = button->getComponentInChildren<engine::Text>(true)) label->text.clear();
  if (auto* b = button->getComponent<engine::Button>()) {
    b->onClick.addListener(std::move(onTap));
    record.assingedButton = b;
  }
  return button;
}

void openFeedLink(const std::string& link) {
  engine::log(link);
  Application::openURL(link);
}

void advanceScroll(engine::Scrollbar& bar, float step) {
  const float v = bar.value() + step;
  // A step of 0.25 from 0 visits 0.25, 0.5 and 0.75, then returns to 0. Comparing with 0.99 and
  // not 1 still catches the end when rounding leaves the sum slightly short.
  bar.setValue(v >= 0.99f ? 0.0f : v);
}

}  // namespace game
