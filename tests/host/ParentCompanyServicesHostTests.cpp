// The parent company's services bound in the host against the services scripts/run starts: the
// start maps the player to a BXID, and a first win brought home to the world map asks for the
// level's offer with a signed assignments request whose answer the player sees as an offer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Game;

// The lines of the module's request log for that path.
std::vector<std::string> Requests(const std::string& log, const std::string& path) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.find(" " + path + " ") != std::string::npos) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

TEST(ParentCompanyServicesHost, AFirstWinsLevelOfferComesFromTheSignedAssignmentsRequestAndIsShown) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-parent-host");
  testing_support::LogCapture log;
  host_test::ShippedServices services(dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  ASSERT_FALSE(services.ParentCompany().empty()) << services.Output();
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.autoPlay = true;
  options.seed = 7;
  options.frames = 1500;
  const std::string arguments = services.GameArguments();
  // Every service as scripts/run points the game at it, the CRM service with them.
  host_test::PointAtServices(options, arguments);
  options.crmServer = host_test::Argument(arguments, "--crm-server");
  options.parentCompanyServer = services.ParentCompany();
  std::string offerDump;
  int shownFrame = -1;
  options.beforeFrame = [&](int frame) {
    if (shownFrame < 0 && log.Contains("Creating offer level_complete_pack_1")) shownFrame = frame;
    if (shownFrame >= 0 && frame == shownFrame + 10 && platform::Engine::Current())
      offerDump = platform::UIDump::Text(*platform::Engine::Current());
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  const std::string requests = testing_support::ReadFileText(dir / "services" / "parent-requests.log");
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(log.Contains("Session: won Level_Start_1")) << "the auto-play won the first level";
  // The start mapped the player once; the mapping is kept, so no second request.
  const std::vector<std::string> maps = Requests(requests, "/bxids/map");
  ASSERT_EQ(maps.size(), 1u) << requests;
  EXPECT_NE(maps[0].find(" 200"), std::string::npos) << maps[0];
  // The level's offer went out signed for the player's BXID and was answered.
  bool levelOfferAnswered = false;
  for (const std::string& line : Requests(requests, "/optimize/v3/assignments")) {
    EXPECT_NE(line.find(" 200 user=bx"), std::string::npos) << "a valid token: " << line;
    levelOfferAnswered |= line.find("experiments=av_level_complete_offer") != std::string::npos;
  }
  EXPECT_TRUE(levelOfferAnswered) << requests;
  EXPECT_TRUE(
      log.Contains("Creating offer level_complete_pack_1 from experiment av_level_complete_offer contains 2 items"));
  EXPECT_NE(offerDump.find("ModalDialog_CRMOffer"), std::string::npos) << offerDump;
  EXPECT_NE(offerDump.find("Victory Pack"), std::string::npos) << offerDump;
  EXPECT_FALSE(log.Contains("1f8a8d6fd7c614dce53e4f1b54dddf85")) << "the signing value is never logged";
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
