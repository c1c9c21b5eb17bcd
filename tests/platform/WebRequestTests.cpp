#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackServer.h"
#include "WebTestServer.h"
#include "platform/web/WWW.h"
#include "platform/web/WebRequest.h"
#include "support/AllocationCount.h"
#include "support/OversizedAnswers.h"

namespace {

using platform::WebRequest;
using platform::WebRequestResult;
using platform::WWW;
using web_test::LoopbackServer;
using web_test::PollUntil;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Echoes what arrived: the method and the X-Probe header as response headers, the body as body.
class WebRequestTest : public ::testing::Test {
 protected:
  LoopbackServer server;
  void SetUp() override {
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Method", req.method);
      res.set_header("X-Probe", req.get_header_value("X-Probe"));
      res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/octet-stream");
    };
    server.server().Get("/echo", echo);
    server.server().Post("/echo", echo);
    server.server().Put("/echo", echo);
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(R"({"status":"error"})", "application/json");
    });
    server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.HoldUntilReleased();
      slowAnswered = true;
      res.set_content("late", "text/plain");
    });
  }
  static void WaitFor(const WebRequest& request) {
    ASSERT_TRUE(PollUntil([&] { return request.isDone(); })) << "request did not finish";
  }
  // Whether the slow handler has answered (it does once the test releases it).
  std::atomic<bool> slowAnswered{false};
};

struct ExchangeCase {
  const char* name;
  const char* method;
  bool withBody;
  std::string body;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
  *os << c.name;
}

class WebRequestExchange : public WebRequestTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(WebRequestExchange, SendsMethodBodyAndHeadersAndReadsTheAnswer) {
  const ExchangeCase& c = GetParam();
  WebRequest request(server.Url("/echo"), c.method);
  if (c.withBody) request.SetUploadData(Bytes(c.body));
  request.SetRequestHeader("X-Probe", "probe-value");
  EXPECT_FALSE(request.isDone()) << "not done before it is sent";
  request.SendWebRequest();
  WaitFor(request);

  EXPECT_EQ(request.result(), WebRequestResult::Success);
  EXPECT_FALSE(request.isNetworkError());
  EXPECT_FALSE(request.isHttpError());
  EXPECT_EQ(request.responseCode(), 200);
  EXPECT_EQ(request.error(), "");
  EXPECT_EQ(request.downloadBytes(), Bytes(c.body)) << "bytes arrive exactly, NULs included";
  EXPECT_EQ(request.downloadText(), c.body);
  const auto& headers = request.GetResponseHeaders();
  ASSERT_TRUE(headers.contains("X-Method"));
  EXPECT_EQ(headers.at("X-Method"), c.method);
  EXPECT_EQ(headers.at("X-Probe"), "probe-value");
  if (c.withBody) {
    EXPECT_EQ(headers.at("X-Content-Type"), "application/octet-stream");
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, WebRequestExchange,
                         ::testing::Values(ExchangeCase{"get", "GET", false, ""},
                                           ExchangeCase{"post_binary", "POST", true, std::string("a\0b\xff{json}", 10)},
                                           ExchangeCase{"post_empty", "POST", true, ""},
                                           ExchangeCase{"put_text", "PUT", true, R"({"k":"v"})"}),
                         [](const ::testing::TestParamInfo<ExchangeCase>& p) { return std::string(p.param.name); });

TEST_F(WebRequestTest, PutFactoryCarriesTheBody) {
  auto request = WebRequest::Put(server.Url("/echo"), Bytes("put-body"));
  request->SendWebRequest();
  WaitFor(*request);
  EXPECT_EQ(request->downloadText(), "put-body");
  EXPECT_EQ(request->GetResponseHeaders().at("X-Method"), "PUT");
}

TEST_F(WebRequestTest, ErrorStatusIsAnHttpErrorWithItsBody) {
  auto request = WebRequest::Get(server.Url("/missing"));
  request->SendWebRequest();
  WaitFor(*request);
  EXPECT_TRUE(request->isHttpError());
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_EQ(request->responseCode(), 404);
  EXPECT_EQ(request->downloadText(), R"({"status":"error"})");
  EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
  EXPECT_TRUE(request->GetResponseHeaders().contains("Content-Type"));
}

// A redirect is not followed, to another host or the same one: the request fails as a network error
// and its body and headers go nowhere else.
TEST_F(WebRequestTest, ARedirectIsNotFollowedAndFailsTheRequest) {
  LoopbackServer elsewhere;
  std::atomic<int> reached{0};
  elsewhere.server().Post("/echo", [&reached](const httplib::Request&, httplib::Response& res) {
    ++reached;
    res.set_content("taken", "text/plain");
  });
  const std::string target = elsewhere.Url("/echo");
  server.server().Post("/moved", [target](const httplib::Request&, httplib::Response& res) {
    res.status = 307;
    res.set_header("Location", target);
  });
  server.server().Get("/moved-here", [this](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", server.Url("/echo"));
  });
  WebRequest post(server.Url("/moved"), "POST");
  post.SetUploadData(Bytes("secret=1"));
  post.SendWebRequest();
  WaitFor(post);
  EXPECT_TRUE(post.isNetworkError());
  EXPECT_EQ(post.responseCode(), 307);
  EXPECT_EQ(post.error(), "Redirect not followed (HTTP 307)");
  EXPECT_TRUE(post.downloadBytes().empty());
  EXPECT_EQ(reached.load(), 0) << "the body went to the other host";

  auto get = WebRequest::Get(server.Url("/moved-here"));
  get->SendWebRequest();
  WaitFor(*get);
  EXPECT_TRUE(get->isNetworkError());
  EXPECT_EQ(get->error(), "Redirect not followed (HTTP 302)");
}

// A gzip answer some 50 KB on the wire that inflates to 50 MB: the cap counts the inflated bytes, so
// the request fails as soon as they pass it, without holding the whole body.
TEST_F(WebRequestTest, ABodyCapCountsWhatAGzipAnswerInflatesTo) {
  constexpr std::size_t kInflated = testing_support::kBombInflatedBytes;
  const std::string bomb = testing_support::GzipPadded("", kInflated, "", '\0');
  ASSERT_LT(bomb.size(), 100'000u);
  server.server().Get("/bomb", [&bomb](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(bomb, "application/octet-stream");
  });
  struct Case {
    const char* name;
    std::size_t cap;
    bool accepted;
  };
  const Case cases[] = {
      {"no cap named: the default one", 0, false},
      {"a cap of 1 MiB", 1 << 20, false},
      {"a cap one byte short of the inflated size", kInflated - 1, false},
      {"a cap of exactly the inflated size", kInflated, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(server.Url("/bomb"));
    request->SetMaxDownloadBytes(c.cap);
#ifdef ASHVALE_COUNTS_ALLOCATIONS
    testing_support::AllocationCount count;
#endif
    request->SendWebRequest();
    WaitFor(*request);
#ifdef ASHVALE_COUNTS_ALLOCATIONS
    count.Stop();
    // Refused early, the body never grew past the cap's next doubling.
    if (!c.accepted && platform::BodyCap(c.cap) < kInflated / 4) {
      EXPECT_LT(testing_support::AllocationCount::LargestAllocation(), 4 * platform::BodyCap(c.cap));
    }
#endif
    if (c.accepted) {
      EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
      EXPECT_EQ(request->downloadBytes().size(), kInflated);
    } else {
      EXPECT_TRUE(request->isNetworkError());
      EXPECT_EQ(request->error(), "Response body larger than " + std::to_string(platform::BodyCap(c.cap)) + " bytes");
      EXPECT_TRUE(platform::IsBodyTooLargeError(request->error()));
      EXPECT_TRUE(request->downloadBytes().empty());
    }
  }

  SCOPED_TRACE("the older request object takes the same cap");
  WWW www(server.Url("/bomb"), std::nullopt, {}, 1 << 20);
  ASSERT_TRUE(PollUntil([&] { return www.isDone(); }));
  EXPECT_EQ(www.error(), "Response body larger than 1048576 bytes");
  EXPECT_TRUE(www.bytes().empty());
}

TEST_F(WebRequestTest, TimeOutEndsAsNetworkErrorWithinItsLimit) {
  auto request = WebRequest::Get(server.Url("/slow"));
  request->SetTimeout(1);
  const auto start = std::chrono::steady_clock::now();
  request->SendWebRequest();
  WaitFor(*request);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "Request timeout");
  EXPECT_EQ(request->responseCode(), 0);
  // The time-out ended it, not an answer: the server still holds the request, after the second.
  EXPECT_FALSE(slowAnswered);
  EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
  server.Release();
}

// A proxy named by the environment (as on a machine behind one) serves the hosts away from this
// machine, while servers on this machine are asked directly: the loopback services a run starts
// beside the game stayed out of reach through such a proxy. The "proxy" here is a second loopback
// server that answers every request it is handed with what it was asked for.
TEST_F(WebRequestTest, AProxyInTheEnvironmentServesOtherHostsButNeverThisMachinesOwn) {
  LoopbackServer proxy;
  proxy.server().Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("proxied " + req.target, "text/plain");
  });
  const std::string proxyUrl = proxy.Url("");
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY"}) ::setenv(name, proxyUrl.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  struct Case {
    std::string url;
    bool proxied;
  };
  const std::string port = std::to_string(server.port());
  const Case cases[] = {
      {server.Url("/echo"), false},
      {"http://localhost:" + port + "/echo", false},
      {"http://far.example/echo", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    request->SendWebRequest();
    WaitFor(*request);
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->downloadText().starts_with("proxied "), c.proxied) << request->downloadText();
    if (!c.proxied) EXPECT_EQ(request->GetResponseHeaders().at("X-Method"), "GET");
  }
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY"}) ::unsetenv(name);
}

TEST(WebRequestFailures, UnreachableOrUnsupportedTargetsAreNetworkErrors) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(web_test::ClosedLoopbackPort()) + "/x";
  for (const std::string& url : {refused, std::string("file:///etc/hostname"), std::string("not a url")}) {
    SCOPED_TRACE(url);
    WebRequest request(url, "GET");
    request.SendWebRequest();
    ASSERT_TRUE(PollUntil([&] { return request.isDone(); }));
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_FALSE(request.error().empty());
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_TRUE(request.downloadBytes().empty());
  }
}

// The reserved domain never resolves: the request fails as an unresolved host without asking the
// system's resolver, whatever the case of the name or a closing dot.
TEST(WebRequestFailures, NamesUnderTheInvalidDomainFailAsUnresolvedHosts) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://time.ashvale.invalid/now", "Could not resolve host: time.ashvale.invalid"},
      {"https://AbTest.Ashvale.INVALID/v2/register", "Could not resolve host: abtest.ashvale.invalid"},
      {"http://invalid./x", "Could not resolve host: invalid."},
  };
  for (const auto& [url, error] : cases) {
    SCOPED_TRACE(url);
    WebRequest request(url, "GET");
    request.SendWebRequest();
    ASSERT_TRUE(PollUntil([&] { return request.isDone(); }));
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_EQ(request.error(), error);
    EXPECT_EQ(request.responseCode(), 0);
  }
}

TEST_F(WebRequestTest, DestroyingARequestInFlightAbortsIt) {
  {
    auto request = WebRequest::Get(server.Url("/slow"));
    request->SendWebRequest();
    ASSERT_TRUE(PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 1; }));
  }
  // Aborted: gone from the transfers while the server still holds the request.
  EXPECT_TRUE(PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 0; }));
  EXPECT_FALSE(slowAnswered);
  server.Release();
}

// A fixed-step run holds its frames for the transfers handed over since a moment: a slow answer
// counts until it ends, and one handed over before that moment does not.
TEST_F(WebRequestTest, ATransferCountsAsSubmittedSinceAMomentOnlyWhileItIsInFlight) {
  const platform::WebWorker& worker = platform::WebWorker::Get();
  const auto before = std::chrono::steady_clock::now();
  auto request = WebRequest::Get(server.Url("/slow"));
  request->SendWebRequest();
  ASSERT_TRUE(PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 1; }));
  EXPECT_TRUE(worker.HasTransferSubmittedSince(before));
  EXPECT_FALSE(worker.HasTransferSubmittedSince(std::chrono::steady_clock::now()));
  server.Release();
  ASSERT_TRUE(PollUntil([&] { return request->isDone(); }));
  EXPECT_TRUE(PollUntil([&] { return !worker.HasTransferSubmittedSince(before); }));
}

// The local ports of this process's TCP connections to a port on this machine.
std::set<int> ConnectionsTo(int port) {
  std::set<int> ports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
        ntohs(peer.sin_port) != port)
      continue;
    sockaddr_in self{};
    length = sizeof self;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &length) == 0) ports.insert(ntohs(self.sin_port));
  }
  return ports;
}

// A burst of parallel requests to one service opens a connection for each. With one or two in
// flight afterwards they stay open, so the next burst connects no more.
TEST(WebWorkerConnections, ABurstOfParallelRequestsLeavesItsConnectionsOpenForTheNext) {
  constexpr int kBurst = 8;
  // Each answer is held back a while, so the whole burst is in flight at once.
  loopback::LoopbackServer server(
      [](const loopback::HttpRequest& request) {
        loopback::HttpResponse response;
        response.body = "ok";
        if (request.path == "/burst") response.delay = std::chrono::milliseconds(200);
        return response;
      },
      std::string(), nullptr);
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
  const auto send = [&](const std::string& path, int count) {
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < count; ++i) {
      requests.push_back(WebRequest::Get(base + path));
      requests.back()->SendWebRequest();
    }
    for (const auto& request : requests) {
      ASSERT_TRUE(PollUntil([&] { return request->isDone(); }));
      ASSERT_FALSE(request->isNetworkError()) << request->error();
    }
  };
  send("/burst", kBurst);
  // A request alone in flight in between, as the game's requests mostly are.
  send("/one", 1);
  const std::set<int> afterFirst = ConnectionsTo(server.Port());
  EXPECT_EQ(afterFirst.size(), static_cast<std::size_t>(kBurst)) << "connections were closed after the burst";
  send("/burst", kBurst);
  EXPECT_EQ(ConnectionsTo(server.Port()), afterFirst) << "the second burst connected again";
  server.Stop();
}

TEST(WebRequestSetup, HeaderLinesCannotBeInjectedAndSentRequestsAreFixed) {
  WebRequest request("http://127.0.0.1:9/", "GET");
  EXPECT_THROW(request.SetRequestHeader("X-A", "v\r\nX-Injected: 1"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("X A", "v"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("", "v"), std::invalid_argument);
  request.SetTimeout(1);
  request.SendWebRequest();
  EXPECT_THROW(request.SetRequestHeader("X-B", "v"), std::logic_error);
  request.Abort();
  EXPECT_TRUE(PollUntil([&] { return request.isDone(); }));
}

// The older request object.
class WWWTest : public WebRequestTest {};

TEST_F(WWWTest, BodyMakesAFormPostAndAGivenContentTypeReplacesTheLabel) {
  struct Case {
    const char* name;
    bool withBody;
    platform::HeaderMap headers;
    const char* method;
    const char* contentType;
  };
  const Case cases[] = {
      {"get", false, {{"X-Probe", "p"}}, "GET", ""},
      {"form_post", true, {}, "POST", "application/x-www-form-urlencoded"},
      {"json_post", true, {{"content-type", "application/json"}}, "POST", "application/json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::vector<std::uint8_t>> body;
    if (c.withBody) body = Bytes("a=1");
    WWW www(server.Url("/echo"), body, c.headers);
    ASSERT_TRUE(PollUntil([&] { return www.isDone(); }));
    EXPECT_EQ(www.error(), "");
    EXPECT_EQ(www.responseHeaders().at("X-Method"), c.method);
    EXPECT_EQ(www.responseHeaders().at("X-Content-Type"), c.contentType);
    EXPECT_EQ(www.text(), c.withBody ? "a=1" : "");
  }
}

TEST_F(WWWTest, EveryFailureIsAnErrorText) {
  WWW missing(server.Url("/missing"));
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(web_test::ClosedLoopbackPort()) + "/";
  WWW refused(refusedUrl);
  ASSERT_TRUE(PollUntil([&] { return missing.isDone() && refused.isDone(); }));
  EXPECT_EQ(missing.error(), "404 Not Found");
  EXPECT_EQ(missing.text(), R"({"status":"error"})");
  EXPECT_FALSE(refused.error().empty());
  EXPECT_TRUE(refused.bytes().empty());
}

}  // namespace
