/*
 * Puts a local server into each of three hostile modes and sends it one assignments request
 * through a fresh adapter. The server, the adapter and the log capture live for one pass of the
 * loop, while one engine serves all the passes. The test thread drives that engine itself until a
 * callback has filled one of the locals, and the checks then read those locals and the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "game/experiments/BrellixVireqAdapter.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebTransfer.h"
#include "support/AllocationCount.h"
#include "support/HostileHttpServer.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::HostileAnswer;
using testing_support::HostileHttpServer;

// The assignments call, with the adapter it builds itself, against answers that never fit: the
// error handler runs once, the answer read no further than the transport's default cap.
TEST(VireqHostileAnswer, AnAnswerPastTheCapEndsInTheErrorHandler) {
  platform::Engine engine;
  engine.Advance(0.02);
  const HostileAnswer hostile[] = {HostileAnswer::EndlessChunks, HostileAnswer::HugeLength, HostileAnswer::GzipBomb};
  for (const HostileAnswer answer : hostile) {
    SCOPED_TRACE(testing_support::HostileAnswerName(answer));
    HostileHttpServer server(answer);
    ASSERT_TRUE(server.listening());
    BrellixVireqAdapter adapter(VireqServiceSettings{server.Url(""), "5895959", "1f8a8d6fd7c614dce53e4f1b54dddf85",
                                                     "ad939ba4b53b39bb4e202ff3a25d496d"},
                                "production");
    testing_support::LogCapture log;
    int successes = 0;
    std::optional<VireqErrorResponse> error;
    std::string raw;
#ifdef ASHVALE_COUNTS_ALLOCATIONS
    testing_support::AllocationCount count;
#endif
    adapter.GetAssignments(
        "request-1", "bx-7", VireqGetAssignmentsRequest{},
        [&](const std::string&, const VireqGetAssignmentsResponse&, const std::string&) { ++successes; },
        [&](const std::string&, const VireqErrorResponse& why, const std::string& text) {
          error = why;
          raw = text;
        });
    // The minute only bounds a hang: the loop leaves as soon as either callback has run, and an
    // expired deadline shows as the empty error below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!error && successes == 0 && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
#ifdef ASHVALE_COUNTS_ALLOCATIONS
    count.Stop();
    // Looks at the largest single allocation, not the total, so one buffer sized past the cap
    // fails while several smaller ones do not.
    EXPECT_LE(testing_support::AllocationCount::LargestAllocation(), platform::kDefaultMaxBodyBytes);
#endif
    EXPECT_EQ(successes, 0);
    // Must stop the test here, since the next check dereferences the error.
    ASSERT_TRUE(error.has_value()) << "no answer came";
    EXPECT_EQ(error->errorCode, BrellixVireqAdapter::kGenericErrorCode);
    EXPECT_EQ(raw, platform::BodyTooLargeError(platform::kDefaultMaxBodyBytes));
    EXPECT_EQ(log.Count("Stopped reading the answer of POST " + server.Url("/optimize/v3/assignments") + ": " +
                        platform::BodyTooLargeError(platform::kDefaultMaxBodyBytes)),
              1);
  }
}

}  // namespace
}  // namespace ashvale
