// The personalised offers through the host's own start-up against the services scripts/run starts:
// the camp's load asks the offer service for the player's assignment and the camp's offers, with the
// player's payer facts; a first win brought home to the world map asks for the level's offer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ShippedServices.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"

namespace {

using ashvale::Game;

std::string ArgumentValue(const std::string& arguments, const std::string& name) {
  const std::size_t at = arguments.find(" " + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return arguments.substr(from, arguments.find(' ', from) - from);
}

void UseServices(ashvale::host::HostOptions& options, const host_test::ShippedServices& services) {
  const std::string arguments = services.GameArguments();
  options.gameServer = ArgumentValue(arguments, "--game-server");
  options.abTestServer = ArgumentValue(arguments, "--ab-test-server");
  options.eventServer = ArgumentValue(arguments, "--event-server");
  options.timeEndpoint = ArgumentValue(arguments, "--time-endpoint");
  options.kvStoreServer = ArgumentValue(arguments, "--kv-store-server");
}

// Log lines that are exactly the text (one request's line does not count as another's).
int Exactly(const testing_support::LogCapture& log, const std::string& text) {
  int count = 0;
  for (const auto& entry : log.Entries()) count += entry.message == text ? 1 : 0;
  return count;
}

std::vector<std::string> UnexpectedErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  return errors;
}

TEST(CRMOffersHost, EveryCampLoadAsksForTheAssignmentAndTheCampsOffers) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-crm-camp-host");
  testing_support::LogCapture log;
  host_test::ShippedServices services(dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 600;
  options.level = "Level_Home";
  UseServices(options, services);
  bool campShown = false;
  int requestsAtCamp = -1;
  options.beforeFrame = [&](int) {
    const Game* game = Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (campShown || !level || !level->IsHomeLevel() || !ashvale::InLevel_UIEventHandler::Exists()) return;
    campShown = true;
    requestsAtCamp = Exactly(log, "[MockCRMOfferManagementService] RequestGameWideOffer");
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(campShown);
  EXPECT_EQ(requestsAtCamp, 1) << "the camp asked for its limited-time offer as it loaded";
  EXPECT_EQ(Exactly(log, "[MockCRMOfferManagementService] RequestGameWideOffer"), 1);
  // The camp's load, and once per start the end of the game-data load.
  EXPECT_EQ(Exactly(log, "[MockCRMOfferManagementService] RequestOfferAssignment"), 2);
  EXPECT_EQ(Exactly(log, "[MockCRMOfferManagementService] RequestOffer"), 0) << "no level was won";
  EXPECT_GE(log.Count("[BrellixCRMOfferService] Is payer user: False"), 3) << "each request's payload asks";
  EXPECT_EQ(log.Count("[BrellixCRMOfferService] Is payer user: True"), 0) << "a new player has bought nothing";
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));
}

TEST(CRMOffersHost, TheWorldMapAfterAFirstWinAsksForTheLevelsOffer) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-crm-win-host");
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
  options.frames = 1200;
  UseServices(options, services);
  int requestsBeforeWin = -1;
  options.beforeFrame = [&](int) {
    if (requestsBeforeWin < 0 && log.Contains("Session: won Level_Start_1"))
      requestsBeforeWin = Exactly(log, "[MockCRMOfferManagementService] RequestOffer");
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(log.Contains("Session: won Level_Start_1")) << "the auto-play won the first level";
  EXPECT_EQ(requestsBeforeWin, 0);
  EXPECT_EQ(Exactly(log, "[MockCRMOfferManagementService] RequestOffer"), 1)
      << "the map asked once for the level-completed offer of the first win";
  EXPECT_GE(Exactly(log, "[MockCRMOfferManagementService] RequestOfferAssignment"), 2)
      << "the end of the load and each level entered";
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));
}

}  // namespace
