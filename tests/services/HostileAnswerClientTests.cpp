/*
 * Checks that two network clients give up on an answer that is too large, and that the failure
 * reaches their callers as the body cap's error text. ForEachHostileAnswer starts a local server
 * for each kind of answer and hands its address to a lambda, which builds the client, makes the
 * call and pumps engine frames until a callback has run. The lambda returns the error text, or
 * nothing if the time ran out, and the shared checks are made on that result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/IUserService.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebTransfer.h"
#include "services/BXIDService.h"
#include "services/ChinaRemoteService.h"
#include "support/AllocationCount.h"
#include "support/HostileHttpServer.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::HostileAnswer;
using testing_support::HostileHttpServer;

// The id mapping needs a user service; this one supplies a fixed user id and does nothing else.
class StaticUser final : public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "player-7"; }
  bool IsFirstInstall() const override { return false; }
};

// Clients that build their own HTTP adapter, each against a server whose answer never fits: the
// call fails with the cap's error, the answer read no further than the default cap.
class HostileAnswerClientTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  StaticUser user;

  void SetUp() override { engine.Advance(0.02); }

  // Runs frames until the condition holds (a minute at most: generous for a loaded machine).
  bool Pump(const std::function<bool()>& done) {
    // Uses the steady clock, so a change of the system time cannot shorten or stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Runs the call against each hostile answer in turn: it reports the expected failure text, and the
  // adapter logs the refused answer of POST to the path once.
  void ForEachHostileAnswer(const std::function<std::optional<std::string>(const std::string& baseUrl)>& call,
                            const std::string& expectedError, const std::string& path) {
    const HostileAnswer hostile[] = {HostileAnswer::EndlessChunks, HostileAnswer::HugeLength, HostileAnswer::GzipBomb};
    for (const HostileAnswer answer : hostile) {
      SCOPED_TRACE(testing_support::HostileAnswerName(answer));
      HostileHttpServer server(answer);
      ASSERT_TRUE(server.listening());
      // Created anew for each answer, so the count of 1 below covers this answer only.
      testing_support::LogCapture log;
#ifdef ASHVALE_COUNTS_ALLOCATIONS
      testing_support::AllocationCount count;
#endif
      const std::optional<std::string> error = call(server.Url(""));
#ifdef ASHVALE_COUNTS_ALLOCATIONS
      // Counting ends before the checks build strings of their own. No single allocation may
      // exceed the cap, so an announced huge length must not be reserved up front.
      count.Stop();
      EXPECT_LE(testing_support::AllocationCount::LargestAllocation(), platform::kDefaultMaxBodyBytes);
#endif
      // An empty result means Pump gave up; the assertion also protects the dereference that
      // follows.
      ASSERT_TRUE(error.has_value()) << "the call never ended";
      EXPECT_EQ(*error, expectedError);
      EXPECT_EQ(log.Count("Stopped reading the answer of POST " + server.Url(path) + ": " +
                          platform::BodyTooLargeError(platform::kDefaultMaxBodyBytes)),
                1);
    }
  }
};

TEST_F(HostileAnswerClientTest, TheChinaBackEndReportsTheCapAsItsError) {
  ForEachHostileAnswer(
      [this](const std::string& baseUrl) -> std::optional<std::string> {
        ChinaRemoteService service({"ashvalecna", "user-7", "android", "1.4.2"}, baseUrl, nullptr, 60.0f);
        GameCounterRequest request;
        request.dataKey = "TreasureChests";
        std::optional<std::string> error;
        // Starts as true, so the later EXPECT_FALSE can only pass if the callback ran and received
        // no response.
        bool parsed = true;
        service.DoPostRequest<GameCounterResponse>(
            "getCounter", &request, [&](const std::optional<GameCounterResponse>& response, const std::string& text) {
              parsed = response.has_value();
              error = text;
            });
        if (!Pump([&] { return error.has_value(); })) return std::nullopt;
        EXPECT_FALSE(parsed);
        EXPECT_FALSE(service.IsBusy());
        return error;
      },
      "Network: " + platform::BodyTooLargeError(platform::kDefaultMaxBodyBytes), "/getCounter");
}

TEST_F(HostileAnswerClientTest, TheIdMappingFailsWithTheCapAndStoresNothing) {
  ForEachHostileAnswer(
      [this](const std::string& baseUrl) -> std::optional<std::string> {
        BXIDService service(baseUrl);
        // Stands in for the service container: the user has to be injected before GetBXID is
        // called.
        for (const ServiceDependency& dependency : service.Dependencies()) dependency.Inject(user);
        std::optional<std::string> error;
        bool succeeded = false;
        service.GetBXID([&](const std::string&) { succeeded = true; }, [&](const std::string& why) { error = why; });
        // Success ends the wait as well, so a wrongly accepted answer fails at the check below
        // without waiting out the minute.
        if (!Pump([&] { return succeeded || error.has_value(); })) return std::nullopt;
        EXPECT_FALSE(succeeded);
        EXPECT_TRUE(service.GetPersistedBxid().empty());
        return error;
      },
      platform::BodyTooLargeError(platform::kDefaultMaxBodyBytes), BXIDService::kMapPath);
}

}  // namespace
}  // namespace ashvale
