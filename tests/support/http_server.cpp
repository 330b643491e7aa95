#include "tests/support/http_server.hpp"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace test {

HttpServer::HttpServer() : server_(std::make_unique<httplib::Server>()) {
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    bool found = false;
    {
      std::unique_lock lock(mutex_);
      ++hits_[req.path];
      targets_.push_back(req.target);
      if (auto it = replies_.find(req.path); it != replies_.end()) {
        reply = it->second;
        found = true;
      }
      if (found && reply.delayMs > 0)
        // Woken early when the server stops, so a slow answer never holds up a test's end.
        stopping_.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopped_; });
    }
    if (!found) {
      res.status = 404;
      res.set_content("Not Found", "text/plain");
      return;
    }
    res.status = reply.status;
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    res.set_content(reply.body, reply.contentType.c_str());
  });
  // One request per connection: a kept-alive idle connection would hold the server's stop for
  // its whole keep-alive timeout.
  server_->set_keep_alive_max_count(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test HTTP server: no loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that comes before the listening loop runs would be missed and the join would hang.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpServer::~HttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void HttpServer::serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

void HttpServer::serve(const std::string& path, std::string body, std::string contentType) {
  Reply r;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  serve(path, std::move(r));
}

void HttpServer::remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  replies_.erase(path);
}

std::string HttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpServer::hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

int HttpServer::totalHits() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(targets_.size());
}

std::vector<std::string> HttpServer::targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

}  // namespace test
