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

std::string ArgumentValue(const std::string& arguments, const std::string& name) {
  const std::size_t at = arguments.find(" " + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return arguments.substr(from, arguments.find(' ', from) - from);
}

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
  options.gameServer = ArgumentValue(arguments, "--game-server");
  options.abTestServer = ArgumentValue(arguments, "--ab-test-server");
  options.eventServer = ArgumentValue(arguments, "--event-server");
  options.timeEndpoint = ArgumentValue(arguments, "--time-endpoint");
  options.kvStoreServer = ArgumentValue(arguments, "--kv-store-server");
  options.crmServer = ArgumentValue(arguments, "--crm-server");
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
