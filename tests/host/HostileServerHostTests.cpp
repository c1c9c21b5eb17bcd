// The parent company's address names a server whose every answer is endless: the game's start maps
// the player to a BXID there, reads each answer no further than the transport's cap, logs why it
// stopped, and plays on beside the services scripts/run starts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "host/Host.h"
#include "platform/web/WebTransfer.h"
#include "support/HostileHttpServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

TEST(HostileServerHost, AnEndlessAnswerIsCutAtTheCapAndTheGamePlaysOn) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-hostile-host");
  testing_support::HostileHttpServer parent(testing_support::HostileAnswer::EndlessChunks);
  ASSERT_TRUE(parent.listening());
  testing_support::LogCapture log;
  host_test::ShippedServices services(dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.autoPlay = true;
  options.seed = 7;
  options.frames = 600;
  const std::string arguments = services.GameArguments();
  // Every service as scripts/run points the game at it, the CRM service with them.
  host_test::PointAtServices(options, arguments);
  options.crmServer = host_test::Argument(arguments, "--crm-server");
  options.parentCompanyServer = parent.Url("");
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  EXPECT_GE(parent.answersBegun(), 1) << "the start asked the parent company's server";
  EXPECT_EQ(parent.answersSentWhole(), 0) << "no endless answer was read to its end";
  EXPECT_TRUE(log.Contains("Stopped reading the answer of POST " + parent.Url("/bxids/map") + ": " +
                           platform::BodyTooLargeError(platform::kDefaultMaxBodyBytes)));
  EXPECT_TRUE(log.Contains("[Automation] Start playing.")) << "the auto-play ran";
}

}  // namespace
