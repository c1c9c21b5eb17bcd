// Every loopback module under a flood of connections and hostile bodies: it keeps answering the
// game's normal requests afterwards; a body past the size cap is answered 413 from its header
// alone, one nested past the cap 400.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ABTestModule.h"
#include "EventServiceModule.h"
#include "GameServerModule.h"
#include "JsonBody.h"
#include "KVStoreModule.h"
#include "LoopbackServer.h"
#include "RawConnections.h"
#include "support/Deadline.h"

namespace {

using Json = nlohmann::json;
using services_host_test::RawConnection;
using services_host_test::StatusOf;
using testing_support::Deadline;
using testing_support::kWaitLimit;

constexpr const char* kKey = "GuardTestKey0001";
constexpr const char* kSecret = "guard-test-secret";

class LoopbackModules : public ::testing::Test {
 protected:
  void SetUp() override {
    loopback::ABTestModule::Offer offer;
    offer.testKey = "shop-test";
    offer.variantKey = "b";
    abTests.SetOffer(offer);
    kvStore.SetEntries({{{"vireq", "av_test", "b"}, Json{{"active", true}}}});
    ASSERT_TRUE(gameServer.Start("127.0.0.1", 0));
    ASSERT_TRUE(abTests.Start("127.0.0.1", 0));
    ASSERT_TRUE(events.Start("127.0.0.1", 0));
    ASSERT_TRUE(kvStore.Start("127.0.0.1", 0));
  }

  // One module, a request of the game's it reads a JSON body of, and that request's answer.
  struct Probe {
    const char* module;
    int port;
    std::string path;
    Json body;  // an object: a test adds a member to it
    httplib::Headers headers;
    int status;
  };
  std::vector<Probe> Probes() const {
    const Json envelope{{"appId", "ashvale-test"}, {"userId", "player-1"}, {"platform", "android"}};
    Json kv = envelope;
    kv.update(Json{{"namespace", "vireq"}, {"key", "av_test"}, {"variantKey", "b"}});
    return {
        {"game server",
         gameServer.Port(),
         "/v2/account/authenticate/device?create=true",
         Json{{"id", "guard-test-device-0001"}},
         {httplib::make_basic_authentication_header(kKey, "")},
         200},
        {"A/B test server", abTests.Port(), "/v2/register", envelope, {}, 200},
        {"live-event service", events.Port(), "/active-event", envelope, {}, 200},
        {"key-value store", kvStore.Port(), "/get", kv, {}, 200},
    };
  }

  // The status of a POST of the body; 0 when there was no answer.
  static int Post(const Probe& probe, const std::string& body) {
    httplib::Client client("127.0.0.1", probe.port);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    const httplib::Result result = client.Post(probe.path.c_str(), probe.headers, body, "application/json");
    return result ? result->status : 0;
  }
  // The same, tried again while a connection is closed unanswered (a full server letting the last
  // of a flood go).
  static int PostOnceAnswered(const Probe& probe, const std::string& body) {
    int status = 0;
    for (Deadline deadline; status == 0 && !deadline.Passed();) {
      status = Post(probe, body);
      if (status == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status;
  }

  static std::string Nested(const Probe& probe, std::size_t depth) {
    std::string body = probe.body.dump();
    body.pop_back();
    return body + R"(,"deep":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  }

  loopback::GameServerModule gameServer{loopback::GameServerModule::Options{kKey, {}, 7200}};
  loopback::ABTestModule abTests;
  loopback::EventServiceModule events{{{}, kSecret}};
  loopback::KVStoreModule kvStore{{{}, kSecret}};
};

TEST_F(LoopbackModules, EachModuleAnswersTheGameAfterAFloodOfTwoThousandConnections) {
  // The flood comes in waves that keep this process within a default descriptor limit.
  services_host_test::EnsureDescriptors(1024);
  for (const Probe& probe : Probes()) {
    SCOPED_TRACE(probe.module);
    ASSERT_EQ(Post(probe, probe.body.dump()), probe.status);
    EXPECT_GE(services_host_test::Flood(probe.port, 2000), 1800);
    EXPECT_EQ(PostOnceAnswered(probe, probe.body.dump()), probe.status) << "answering once the flood has ended";
  }
}

TEST_F(LoopbackModules, EachModuleRefusesABodyPastTheSizeCapFromItsHeaderAndOnePastTheNestingCap) {
  for (const Probe& probe : Probes()) {
    SCOPED_TRACE(probe.module);
    EXPECT_EQ(Post(probe, Nested(probe, loopback::kMaxJsonNesting - 2)), probe.status) << "within the nesting cap";
    EXPECT_EQ(Post(probe, Nested(probe, 100'000)), 400);
    EXPECT_EQ(Post(probe, Nested(probe, loopback::kMaxJsonNesting + 1)), 400);

    // A header announcing far more than the cap is answered before the body is sent; a body that
    // runs past the cap without announcing its length, once it has.
    std::string head = "POST " + probe.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    for (const auto& [name, value] : probe.headers) head += name + ": " + value + "\r\n";
    {
      RawConnection announced(probe.port);
      ASSERT_TRUE(announced.Send(head + "Content-Length: 1073741824\r\n\r\n{\"pad\":\""));
      const RawConnection::Received answer = announced.ReadUntilClosed(kWaitLimit);
      EXPECT_EQ(StatusOf(answer.bytes), 413) << answer.bytes.substr(0, 200);
      EXPECT_TRUE(answer.closed);
    }
    {
      RawConnection chunked(probe.port);
      ASSERT_TRUE(chunked.Send(head + "Transfer-Encoding: chunked\r\n\r\n"));
      const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
      std::size_t sent = 0;
      while (sent <= loopback::LoopbackServer::kMaxRequestBytes && chunked.Send(chunk)) sent += 0x10000;
      const RawConnection::Received answer = chunked.ReadUntilClosed(kWaitLimit);
      EXPECT_EQ(StatusOf(answer.bytes), 413) << answer.bytes.substr(0, 200);
    }
    EXPECT_EQ(Post(probe, probe.body.dump()), probe.status) << "a normal body is still answered";
  }
}

}  // namespace
