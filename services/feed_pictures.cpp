#include "services/feed_pictures.hpp"

#include "engine/net/web_request.hpp"
#include "engine/platform/application.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

using engine::Application;

bool readFeedEntries(const std::string& text, const char* key, std::vector<FeedEntry>& out) {
  out.clear();
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    engine::logError("Feed document is not valid JSON");
    return false;
  }
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) {
    engine::logError("Feed document has no \"", key, "\" list");
    return false;
  }
  for (const auto& e : doc[key]) {
    FeedEntry entry;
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
  const auto path = Application::dataFile(job->entry.filename, &error);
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
    auto request = engine::WebRequest::get(address);
    co_await request;
    if (!request->error().empty()) {
      engine::logError("Feed picture ", address, " not downloaded: ", request->error());
      co_return;
    }
    texture = engine::Texture::decode(request->data(), &error);
    if (!texture) {
      engine::logError("Feed picture ", address, " is not a picture: ", error);
      co_return;
    }
    engine::log(job->webLog);
    if (!Application::writeFile(*path, texture->encodeToJPG(), &error))
      engine::logError("Feed picture not cached: ", error);  // still shown this run
  } else {
    engine::log("Loading from the device", Application::persistentDataPath().string());
    auto bytes = Application::readFile(*path, &error);
    if (bytes) texture = engine::Texture::decode(*bytes, &error);
    if (!texture) {
      // A damaged cache file would fail on every visit: drop it so the next one downloads.
      engine::logError("Cached feed picture ", path->string(), " unreadable, removed: ", error);
      std::error_code ec;
      std::filesystem::remove(*path, ec);
      co_return;
    }
  }
  list = job->list();  // the container may have gone while we waited
  if (!list) co_return;
  if (list->size() <= job->index) list->resize(job->index + 1);
  job->sprite = texture->wholeSprite(engine::Vec2(0, 0));
  (*list)[job->index] = job->sprite;
  if (job->logListSize) engine::log("Image Containder has reached", list->size());
  job->texture = texture;
  job->ok = true;
}

std::shared_ptr<PictureJob> pictureJob(const FeedEntry& entry, const std::string& documentUrl, size_t index,
                                       std::function<std::vector<engine::SpritePtr>*()> list) {
  auto job = std::make_shared<PictureJob>();
  job->entry = entry;
  job->documentUrl = documentUrl;
  job->index = index;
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
  bar.setValue(v >= 0.99f ? 0.0f : v);
}

}  // namespace game
