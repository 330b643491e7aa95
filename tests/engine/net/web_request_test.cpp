/*
 * Fetches from an HTTP server run by the test, and from file addresses, and checks how each
 * request ends: its result, error text and body. A test first tells the server what to answer for
 * a path, then starts a request and hands it to the fixture's finish(), which steps engine frames
 * until the request is done. Results are read only after that, except in the abort test, where
 * abort() itself must end the request. The last test checks the address helpers alone and needs
 * neither server nor engine.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/net/web_request.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/test_world.hpp"

using engine::WebRequest;

namespace {

class Fetcher : public engine::Component {
 public:
  std::string url;
  engine::WebRequestPtr request;
  bool resumed = false;
  uint64_t resumedFrame = 0;
  // The request is stored in a member before the wait, so the test can follow it from outside. The
  // test reads that member right after startRoutine(), which therefore has to run this body as far
  // as the co_await.
  engine::Routine fetch() {
    request = WebRequest::get(url);
    co_await request;
    resumed = true;
    resumedFrame = engine::Time::frameCount();
  }
};

struct NetTest : ::testing::Test {
  // Members are destroyed in reverse order of declaration, so this has to stay above world.
  test::HttpServer server;  // outlives the engine, so open requests close before it stops
  test::TestWorld world;
  void SetUp() override { world.loadEmptyScene(); }
  // Steps frames until the request is done (real time passes: the server is a real one).
  bool finish(const engine::WebRequestPtr& r, double seconds = 10) {
    // The limit is in real time, not frames. When it runs out the loop ends and false is returned,
    // so the caller's ASSERT_TRUE fails instead of the test hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r->isDone() && std::chrono::steady_clock::now() < until) {
      world.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r->isDone();
  }
};

TEST_F(NetTest, RoutineAwaitsTextAndResumesAfterCompletion) {
  server.serve("/doc.json", R"({"a":1})", "application/json");
  auto* f = world.engine().createObject("fetcher")->addComponent<Fetcher>();
  f->url = server.url("/doc.json");
  f->startRoutine(f->fetch());
  ASSERT_TRUE(finish(f->request));
  EXPECT_FALSE(f->resumed);  // completions land in the poll phase, after routines
  world.step();
  EXPECT_TRUE(f->resumed);
  EXPECT_EQ(f->request->error(), "");
  EXPECT_EQ(f->request->result(), WebRequest::Result::Success);
  EXPECT_EQ(f->request->responseCode(), 200);
  EXPECT_EQ(f->request->text(), R"({"a":1})");
}

TEST_F(NetTest, BinaryBodyArrivesByteForByte) {
  std::string bytes;
  // Covers zero, which would cut a body handled as a C string, and the values above 127, which
  // must come back unsigned: the last is compared with 255, not -1.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  server.serve("/bin", bytes);
  auto r = WebRequest::get(server.url("/bin"));
  ASSERT_TRUE(finish(r));
  ASSERT_EQ(r->data().size(), 256u);
  EXPECT_EQ(r->data()[0], 0);
  EXPECT_EQ(r->data()[255], 255);
}

TEST_F(NetTest, FailuresEndWithAnErrorTextAndNoBody) {
  test::HttpServer::Reply slow;
  slow.body = "late";
  slow.delayMs = 3000;
  server.serve("/slow", slow);
  server.serve("/big", std::string(5000, 'x'));
  test::HttpServer::Reply loop;
  loop.status = 302;
  // It redirects to itself, so only the redirect limit ends the chain.
  loop.location = "/loop";
  server.serve("/loop", loop);

  engine::WebRequestLimits lim;
  // Well below the 3000 ms the slow reply takes, so the timeout comes first.
  lim.totalTimeoutMs = 300;
  lim.maxBytes = 1000;
  lim.maxRedirects = 3;
  // In these cases an answer that came but can't be used is a ProtocolError; no answer in time, no
  // connection or a refused address is a ConnectionError.
  struct Case {
    std::string url;
    WebRequest::Result result;
    std::string errorFragment;
  } cases[] = {
      {server.url("/missing"), WebRequest::Result::ProtocolError, "404"},
      {server.url("/slow"), WebRequest::Result::ConnectionError, "Timeout"},
      {server.url("/big"), WebRequest::Result::ProtocolError, "larger than 1000 bytes"},
      {server.url("/loop"), WebRequest::Result::ProtocolError, "redirect"},
      {"http://127.0.0.1:1/nothing-listens", WebRequest::Result::ConnectionError, "connect"},
      {"ftp://127.0.0.1/file", WebRequest::Result::ConnectionError, "Unsupported address"},
      {"file:///etc/hostname", WebRequest::Result::ConnectionError, "outside the shipped data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::get(c.url, lim);
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r->result(), c.result);
    EXPECT_NE(r->error().find(c.errorFragment), std::string::npos) << r->error();
    EXPECT_TRUE(r->data().empty());
  }
  EXPECT_LE(server.hits("/loop"), 4);  // the first request and three redirects at most
}

TEST_F(NetTest, RedirectIsFollowedWithinTheLimit) {
  test::HttpServer::Reply moved;
  moved.status = 301;
  moved.location = "/new";
  server.serve("/old", moved);
  server.serve("/new", "here");
  auto r = WebRequest::get(server.url("/old"));
  ASSERT_TRUE(finish(r));
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), "here");
}

TEST_F(NetTest, FileAddressesAreServedFromTheContentFolderOnly) {
  const auto path = world.engine().contentDir() / "net_test_probe.txt";
  // The content folder is the repository's: write a probe and remove it afterwards.
  { std::ofstream(path) << "probe"; }
  // The temporary stream closed at the end of its statement, so the probe is on disk before this
  // request starts.
  auto inside = WebRequest::get(engine::fileUrl(path));
  // This address begins with the content folder's own, and only the ".." leads out of it, so
  // comparing beginnings would not be enough to refuse it.
  auto sneaky = WebRequest::get(engine::fileUrl(world.engine().contentDir()) + "/../CMakeLists.txt");
  ASSERT_TRUE(finish(inside));
  ASSERT_TRUE(finish(sneaky));
  std::filesystem::remove(path);
  EXPECT_EQ(inside->error(), "");
  EXPECT_EQ(inside->text(), "probe");
  EXPECT_NE(sneaky->error(), "");
}

TEST_F(NetTest, AbortedRequestEndsAtOnce) {
  test::HttpServer::Reply slow;
  slow.delayMs = 2000;
  server.serve("/slow", slow);
  auto r = WebRequest::get(server.url("/slow"));
  world.step();
  r->abort();
  // Checked with no frame in between: abort() must finish the request itself. The system's count
  // is read only after one more step.
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), WebRequest::Result::Aborted);
  world.step();
  EXPECT_EQ(world.engine().system<engine::WebRequests>().inFlight(), 0u);
}

TEST(UrlHelpers, EncodeAndResolve) {
  // The accented letter is two bytes in UTF-8, C3 A9, and each is escaped on its own.
  EXPECT_EQ(engine::urlEncode("a b+c/é"), "a%20b%2Bc%2F%C3%A9");
  EXPECT_EQ(engine::urlEncode("a b", true), "a+b");
  EXPECT_EQ(engine::urlEncode("Az09-._~"), "Az09-._~");
  // A relative address replaces what follows the last slash: main.json goes, /feed/ stays.
  EXPECT_EQ(engine::resolveUrl("http://h/feed/main.json", "icons/a.png"), "http://h/feed/icons/a.png");
  EXPECT_EQ(engine::resolveUrl("http://h/feed/main.json", "https://x/y.png"), "https://x/y.png");
  EXPECT_EQ(engine::urlScheme("MailTo:someone"), "mailto");
  EXPECT_EQ(engine::urlScheme("no scheme here"), "");
}

}  // namespace
