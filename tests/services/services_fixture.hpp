#pragma once
// A test world with a loopback HTTP server, frames pumped in real time until requests land.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/image/texture.hpp"
#include "engine/net/web_request.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/test_world.hpp"

namespace test {

class ServicesFixture : public ::testing::Test {
 public:
  // The server outlives the engine: requests still open at the end are closed by the engine's
  // going, instead of holding a server thread until its read timeout.
  HttpServer server;
  TestWorld world;

  void SetUp() override { world.loadEmptyScene(); }

  // Steps frames until pred() holds; the server answers in real time, so frames wait a little.
  // The bound only stops a hung test: under the sanitizers on a loaded machine a feed of
  // thousands of entries has been seen to need more than ten seconds of wall-clock time.
  template <class P>
  bool pump(P pred, double seconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > until) return false;
      world.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Until every web request has ended and none has started for a few frames: a routine handed
  // an answer asks for the next thing in a later frame, so one quiet frame proves nothing.
  bool settle(double seconds = 120) {
    int quietFrames = 0;
    return pump(
        [&] {
          quietFrames = world.engine().system<engine::WebRequests>().inFlight() == 0 ? quietFrames + 1 : 0;
          return quietFrames >= 5;
        },
        seconds);
  }

  static std::string png(int w, int h, engine::Color c) {
    const auto bytes = engine::Texture(w, h, c).encodeToPNG();
    return std::string(bytes.begin(), bytes.end());
  }
};

}  // namespace test
