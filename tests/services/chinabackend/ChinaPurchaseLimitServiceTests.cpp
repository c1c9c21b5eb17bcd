/*
 * Drives a ChinaPurchaseLimitService against a ChinaBackendModule on a loopback port and checks
 * the callback, the dialogs and the recorded requests. Run sends one request and then steps the
 * engine until the callback has run. A case either queues a scripted HTTP answer for a path or
 * lets the module answer from its own counts. The fixture holds what the parts share: the login
 * token the service asks for, the dialogs it raised and whether it was busy right after sending.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChinaBackendModule.h"
#include "platform/engine/Engine.h"
#include "services/ChinaPurchaseLimitService.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
// Generous for a loaded machine; the stall case uses a short one and an answer far later.
constexpr float kTimeoutSeconds = 30.0f;

ChinaRemoteService::Config Partner() { return {"ashvalecna", "user-7", "android", "1.4.2"}; }

// The counts start at -1 so that a callback that never ran can be told from a failed request,
// which reports 0 for both.
struct Answer {
  int count = -1;
  int limit = -1;
  std::string status;
  int calls = 0;
};

class ChinaPurchaseLimitServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Port 0 lets the system pick a free port, so BaseUrl is known only after Start and a service
    // must be built after this.
    ASSERT_TRUE(backend.Start("127.0.0.1", 0, &error)) << error;
    loginToken = backend.IssuePartnerToken("partner-42");
    engine.Advance(0.02);
  }
  void TearDown() override { backend.Stop(); }

  std::unique_ptr<ChinaPurchaseLimitService> NewService(float timeout = kTimeoutSeconds) {
    auto service = std::make_unique<ChinaPurchaseLimitService>(Partner(), backend.BaseUrl(), nullptr, timeout);
    service->SetUICallback([this](const ErrorDescription& error) { dialogs.push_back(error); });
    // The service gets a function and not the token itself, so a test can change loginToken and
    // have the same service send the new one. The function captures the fixture, which must
    // therefore outlive the service.
    service->SetLoginToken([this] { return loginToken; });
    return service;
  }

  // Takes a function from Get or Inc, hands it the service and a recording callback, and steps
  // frames until the callback has run. The wait ends after 60 seconds, so a lost answer shows up
  // as calls 0 and not as a hang.
  template <class Call>
  Answer Run(ChinaPurchaseLimitService& service, Call call) {
    Answer answer;
    call(service, [&answer](int count, int limit, const std::string& status) {
      answer.count = count;
      answer.limit = limit;
      answer.status = status;
      ++answer.calls;
    });
    // Read before the first frame is stepped; after that the answer may be in and the service idle
    // again.
    busyWhileSent = service.IsBusy();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answer.calls == 0 && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Five more frames let a second callback show: calls would then be 2 where the tests expect 1.
    for (int i = 0; i < 5; ++i) engine.Advance(0.02);
    return answer;
  }
  static auto Get(const std::string& key) {
    return [key](ChinaPurchaseLimitService& service, IPurchaseLimitService::PurchaseCountCallback callback) {
      service.GetPurchaseCount("partner-42", key, std::move(callback));
    };
  }
  static auto Inc(const std::string& key) {
    return [key](ChinaPurchaseLimitService& service, IPurchaseLimitService::PurchaseCountCallback callback) {
      service.IncPurchaseCount("partner-42", key, std::move(callback));
    };
  }
  static loopback::HttpResponse Raw(int status, std::string body) {
    loopback::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
  }

  platform::Engine engine;
  loopback::ChinaBackendModule backend{loopback::ChinaBackendModule::Options{}};
  std::vector<ErrorDescription> dialogs;
  bool busyWhileSent = false;
  std::string loginToken;  // the partner's login token of "partner-42"
};

TEST_F(ChinaPurchaseLimitServiceTest, AnswersGiveTheCountOrTheStatusTextOfTheFailure) {
  struct Case {
    const char* name;
    std::string path;
    std::optional<loopback::HttpResponse> scripted;
    bool increment;
    int count;
    int limit;
    std::string status;
    std::size_t dialogs;
  };
  // A good answer passes value and limit through: 3 and 50. A failed read reports 0 and 0 with a
  // text that depends on what came back: errorCode 9 with errorMessage DOWN gives "9: DOWN", and a
  // 503 whose body is not a record gives the HTTP status line. An increment refused by a record
  // reports "failure", and of the two refusal codes here only 1090110 also raises a dialog.
  const std::vector<Case> cases = {
      {"read ok", "game/counter/get", Raw(200, R"({"status":"ok","value":3,"limit":50})"), false, 3, 50, "ok", 0},
      {"read without success", "game/counter/get", Raw(200, R"({"status":"error","errorCode":7})"), false, 0, 0,
       "unknown", 0},
      {"read 500 without body", "game/counter/get", Raw(500, ""), false, 0, 0, "", 0},
      {"read 500 with a record", "game/counter/get",
       Raw(500, R"({"status":"error","errorCode":9,"errorMessage":"DOWN"})"), false, 0, 0, "9: DOWN", 0},
      {"read 503 not a record", "game/counter/get", Raw(503, "<html>busy</html>"), false, 0, 0,
       "Client: HTTP/1.1 503 Service Unavailable", 0},
      {"read a field of another kind", "game/counter/get", Raw(200, R"({"status":"ok","value":"3"})"), false, 0, 0, "", 0},
      {"increment at the limit", "game/counter/increment",
       Raw(200, R"({"status":"error","errorCode":1090110,"errorMessage":"PURCHASE_LIMIT_REACHED"})"), true, 0, 0,
       "failure", 1},
      {"increment refused otherwise", "game/counter/increment",
       Raw(200, R"({"status":"error","errorCode":1090001,"errorMessage":"NO"})"), true, 0, 0, "failure", 0},
      {"increment 500 without body", "game/counter/increment", Raw(500, ""), true, 0, 0, "", 0},
      {"increment not JSON", "game/counter/increment", Raw(200, "ok"), true, 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    // Must be queued before Run sends the request, or the module would answer from its own counts.
    if (c.scripted) backend.QueueAnswer(c.path, *c.scripted);
    const auto owned = NewService();
    ChinaPurchaseLimitService& service = *owned;
    const Answer answer = c.increment ? Run(service, Inc("InGameChests")) : Run(service, Get("InGameChests"));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.count, c.count);
    EXPECT_EQ(answer.limit, c.limit);
    EXPECT_EQ(answer.status, c.status);
    ASSERT_EQ(dialogs.size(), c.dialogs);
    if (!dialogs.empty()) {
      EXPECT_EQ(dialogs[0].Title, "Gacha_Purchase_Limit_Title");
      EXPECT_EQ(dialogs[0].Body, "Gacha_Purchase_Limit_Body");
      EXPECT_EQ(dialogs[0].Button, "UI_Confirm_OK");
    }
    EXPECT_TRUE(busyWhileSent);
    EXPECT_FALSE(service.IsBusy());
  }
}

TEST_F(ChinaPurchaseLimitServiceTest, TheModuleCountsAgainstItsOwnCapAndRefusesPastIt) {
  backend.SetCap("VictoryChests", 2);
  const auto owned = NewService();
  ChinaPurchaseLimitService& service = *owned;
  std::vector<std::string> statuses;
  // With a cap of 2 the first two increments raise the count to 1 and 2; the third is refused,
  // raises the dialog and leaves the count at 2.
  for (int i = 0; i < 3; ++i) statuses.push_back(Run(service, Inc("VictoryChests")).status);
  EXPECT_EQ(statuses, (std::vector<std::string>{"ok", "ok", "failure"}));
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(backend.Count("partner-42", "VictoryChests"), 2);
  const Answer read = Run(service, Get("VictoryChests"));
  EXPECT_EQ(read.count, 2);
  // The limit comes from the back end's cap of 2, not from the 50 the client sends with its
  // increments.
  EXPECT_EQ(read.limit, 2);

  // What the client sent: the envelope, one purchase, the category's limit from the globals.
  const std::vector<loopback::RecordedRequest> requests = backend.Record().Entries();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].path, "/game/counter/increment");
  EXPECT_EQ(requests[0].userId, "user-7");
  EXPECT_EQ(requests[0].rpcId, "VictoryChests");
  EXPECT_NE(requests[0].rpcPayload.find("quantity=1 clientLimit=50"), std::string::npos);
  EXPECT_EQ(requests[0].idHash, loopback::SecretHash("partner-42"));
  EXPECT_EQ(requests[3].path, "/game/counter/get");
}

TEST_F(ChinaPurchaseLimitServiceTest, OnlyThePlayerTheLoginTokenNamesIsCountedAndAnyOtherTokenIsRefused) {
  const auto owned = NewService();
  ChinaPurchaseLimitService& service = *owned;
  ASSERT_EQ(Run(service, Inc("Nests")).status, "ok");
  struct Case {
    const char* name;
    std::string token;
  };
  // The third token is genuine but names partner-43 while the request asks for partner-42; the
  // fourth names the right player but comes from another module instance. Both must be refused
  // like a forged one.
  const std::vector<Case> cases = {
      {"no token", ""},
      {"a forged token", "70617274.00.deadbeef"},
      {"another player's token", backend.IssuePartnerToken("partner-43")},
      {"a token signed by another back end", loopback::ChinaBackendModule({}).IssuePartnerToken("partner-42")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loginToken = c.token;
    backend.Record().Clear();
    for (const bool increment : {true, false}) {
      const Answer answer = increment ? Run(service, Inc("Nests")) : Run(service, Get("Nests"));
      EXPECT_EQ(answer.calls, 1);
      EXPECT_EQ(answer.count, 0);
      // An increment's refusal is a "failure"; a read's names the refusal.
      EXPECT_EQ(answer.status, increment ? "failure" : "1090001: INVALID_CREDENTIALS");
    }
    const std::vector<loopback::RecordedRequest> requests = backend.Record().Entries();
    ASSERT_EQ(requests.size(), 2u);
    for (const loopback::RecordedRequest& request : requests) EXPECT_EQ(request.status, 401);
    EXPECT_EQ(backend.Count("partner-42", "Nests"), 1) << "nothing counted";
    EXPECT_EQ(backend.Count("partner-43", "Nests"), 0);
  }
  EXPECT_TRUE(dialogs.empty()) << "a refusal of the token is no limit dialog";
}

TEST_F(ChinaPurchaseLimitServiceTest, AStalledRequestEndsInAnErrorAndIsNotRetried) {
  loopback::HttpResponse late = Raw(200, R"({"status":"ok","value":1,"limit":50})");
  // With a time-out of 1 second the request ends about 19 seconds before this answer would come,
  // and well inside the 60 seconds Run waits.
  late.delay = std::chrono::seconds(20);
  backend.QueueAnswer("game/counter/get", late);
  const auto owned = NewService(1.0f);
  ChinaPurchaseLimitService& service = *owned;
  const Answer answer = Run(service, Get("Nests"));
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.count, 0);
  EXPECT_NE(answer.status, "ok");
  EXPECT_FALSE(answer.status.empty());
  EXPECT_FALSE(service.IsBusy());
  EXPECT_EQ(backend.Record().Count("/game/counter/get"), 1);
}

TEST_F(ChinaPurchaseLimitServiceTest, WithoutAUsableAddressNothingIsSent) {
  // One host uses plain http off the loopback, another is on the loopback but has a scheme other
  // than http.
  for (const std::string host : {"", "http://backend.example.com", "ftp://127.0.0.1:1"}) {
    SCOPED_TRACE(host);
    ChinaPurchaseLimitService service(Partner(), host, nullptr, kTimeoutSeconds);
    const Answer answer = Run(service, Inc("Misc"));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.count, 0);
    EXPECT_NE(answer.status, "ok");
    EXPECT_FALSE(service.IsBusy());
  }
  EXPECT_TRUE(backend.Record().Entries().empty());
}

TEST_F(ChinaPurchaseLimitServiceTest, IsBusyCountsEveryRequestInFlight) {
  loopback::HttpResponse slow = Raw(200, R"({"status":"ok","value":1,"limit":50})");
  slow.delay = std::chrono::milliseconds(300);
  // The delay keeps the first request out for 300 ms while the second is answered, which gives the
  // loop many frames in which exactly one answer is in.
  backend.QueueAnswer("game/counter/get", slow);
  const auto owned = NewService();
  ChinaPurchaseLimitService& service = *owned;
  int answered = 0;
  service.GetPurchaseCount("partner-42", "Nests", [&](int, int, const std::string&) { ++answered; });
  service.GetPurchaseCount("partner-42", "Misc", [&](int, int, const std::string&) { ++answered; });
  // The quick second answer does not make the service idle while the first is still out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool busyAfterOne = false;
  while (answered < 2 && std::chrono::steady_clock::now() < deadline) {
    engine.Advance(0.02);
    // Once seen busy it stays true, so one frame between the two answers is enough; without such a
    // frame it stays false and the test fails.
    if (answered == 1) busyAfterOne = busyAfterOne || service.IsBusy();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(answered, 2);
  EXPECT_TRUE(busyAfterOne);
  EXPECT_FALSE(service.IsBusy());
}

}  // namespace
}  // namespace ashvale
