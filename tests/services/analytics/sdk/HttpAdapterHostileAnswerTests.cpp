/*
 * Uploads one event to a local server for each of three oversized answers and checks that the
 * upload ends in a single Unreachable failure, logged with the body-too-large error. The test has
 * no background loop: it runs engine frames by hand until a callback comes, then counts callbacks.
 * Server, adapter and log capture are built anew for each answer, while the engine and scene are
 * shared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/web/WebTransfer.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/HttpAdapter.h"
#include "services/analytics/sdk/SceneAdapter.h"
#include "support/AllocationCount.h"
#include "support/HostileHttpServer.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;
using testing_support::HostileAnswer;
using testing_support::HostileHttpServer;

// An event upload whose answer never fits fails as an unreachable service: the event stays buffered
// for a later try, and the answer is read no further than the transport's default cap.
TEST(HttpAdapterHostileAnswer, AnAnswerPastTheCapFailsTheUploadAsUnreachable) {
  platform::Engine engine;
  SceneAdapter* scene = engine.CreateGameObject("_quor_analytics")->AddComponent<SceneAdapter>();
  const HostileAnswer hostile[] = {HostileAnswer::EndlessChunks, HostileAnswer::HugeLength, HostileAnswer::GzipBomb};
  for (const HostileAnswer answer : hostile) {
    SCOPED_TRACE(testing_support::HostileAnswerName(answer));
    HostileHttpServer server(answer);
    ASSERT_TRUE(server.listening());
    SdkSettings settings;
    settings.productionUrl = server.Url();
    settings.sandboxUrl = server.Url();
    const GAConfig config(settings);
    Event event;
    event.t = 1767225600;
    event.e = "c";
    event.d = EventMap{{"ev", "level_up"}};

    testing_support::LogCapture log;
    // The time-out is long so that the size cap, not the clock, ends the transfer; the log check
    // below tells the two apart.
    HttpAdapter adapter(*scene, std::chrono::seconds(60));
    int calls = 0;
    // Stays empty when the success callback runs, so a wrong success also fails the comparison
    // with Unreachable.
    std::optional<SendFailure> failure;
#ifdef ASHVALE_COUNTS_ALLOCATIONS
    testing_support::AllocationCount count;
#endif
    adapter.SendEvent(
        config, event, [&] { ++calls; },
        [&](SendFailure why) {
          failure = why;
          ++calls;
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
      engine.RunFrames(1, 0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
#ifdef ASHVALE_COUNTS_ALLOCATIONS
    count.Stop();
    // No single allocation may exceed the cap, so a buffer sized from the announced length would
    // fail here.
    EXPECT_LE(testing_support::AllocationCount::LargestAllocation(), platform::kDefaultMaxBodyBytes);
#endif
    // Further frames give a second callback the chance to show itself before the count is compared
    // with 1.
    engine.RunFrames(3, 0.016);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(failure, std::optional<SendFailure>(SendFailure::Unreachable));
    EXPECT_TRUE(log.Contains("There was an error sending event, event will be buffered in local storage. Details: " +
                             platform::BodyTooLargeError(platform::kDefaultMaxBodyBytes)));
  }
}

}  // namespace
