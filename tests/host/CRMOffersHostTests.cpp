// The personalised offers through the host's own start-up against the services scripts/run starts:
// the camp's load asks the offer service for the player's assignment and the camp's offers, with the
// player's payer facts; a first win brought home to the world map asks for the level's offer. The
// key-value store's starter pack becomes the camp's starter offer with its dialog and HUD button; it
// runs on after a restart and expires in a run after its end.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ArcadiaPlayer.h"
#include "CampPlaying.h"
#include "ChildStart.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "TermsAccepted.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/IModalDialog.h"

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

// What one start showed: the UI a second after the camp is played and while the offer's dialog was
// up (empty: it never was), the log and its errors.
struct StarterRun {
  std::string dump;
  std::string offerDump;
  std::string endDump;  // the UI as the run ended
  std::vector<std::string> log;
  std::vector<std::string> errors;
  int exit = -1;
};

int Count(const std::vector<std::string>& log, const std::string& part) {
  int count = 0;
  for (const std::string& line : log) count += line.find(part) != std::string::npos;
  return count;
}

// The analytics log lines of the CRM offer event of that step for that offer.
int OfferEvents(const std::vector<std::string>& log, const std::string& step, const std::string& offerId) {
  int count = 0;
  for (const std::string& line : log)
    count += line.rfind("Analytics: crm_offer {", 0) == 0 && line.find("\"step\":\"" + step + "\"") != std::string::npos &&
             line.find("\"offer_id\":\"" + offerId + "\"") != std::string::npos;
  return count;
}

// The running offers of the saved offer record, by id.
std::vector<std::string> SavedActiveOffers(const std::filesystem::path& dataDir, const std::filesystem::path& scratch) {
  const nlohmann::json record = host_test::SavedFile(dataDir, scratch, "MockCRMOfferManagementServiceData");
  std::vector<std::string> ids;
  if (!record.is_object() || !record.contains("3")) return ids;
  for (const auto& offer : nlohmann::json::parse(record["3"].get<std::string>(), nullptr, false))
    if (offer.is_object()) ids.push_back(offer.value("Id", std::string()));
  return ids;
}

// One start at that device time in a child process of its own (a start leaves the process's
// singletons behind), reporting back through a file. A later start runs on the device's clock
// alone: the loopback time endpoint answers the real time.
StarterRun PlayStarter(const host_test::ShippedServices& services, const std::filesystem::path& dir, double utcStart,
                       bool withTimeEndpoint, const std::string& script = {}) {
  const std::filesystem::path report = dir / "run.json";
  const nlohmann::json seen = host_test::InAChildProcess(report, [&] {
    nlohmann::json saw;
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.frames = 700;
    options.level = "Level_Home";
    options.utcStart = utcStart;
    UseServices(options, services);
    if (!withTimeEndpoint) options.timeEndpoint.clear();
    if (!script.empty()) options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / (script + ".touch");
    int campFrame = -1;
    std::string dump;
    std::string offerDump;
    std::string endDump;
    int offerFrames = 0;
    options.beforeFrame = [&](int frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(!Game::IsLoaded() ? 2 : 10));
      if (campFrame < 0 && host_test::CampPlaying()) campFrame = frame;
      platform::Engine* engine = platform::Engine::Current();
      if (campFrame < 0 || !engine) return;
      if (frame == campFrame + 20) dump = platform::UIDump::Text(*engine);
      if (frame == *options.frames - 2) endDump = platform::UIDump::Text(*engine);
      // The dialog once it has stayed on top for half a second.
      const ashvale::IModalDialog* shown = ashvale::PopupManager::CurrentDialog();
      const bool offerUp = shown && shown->IsShowing() &&
                           ashvale::PopupManager::IsShowing(ashvale::ModalCRMOfferBundleDefinition::kTemplate);
      offerFrames = offerUp ? offerFrames + 1 : 0;
      if (offerFrames == 10 && offerDump.empty()) offerDump = platform::UIDump::Text(*engine);
    };
    saw["exit"] = host_test::RunHostTermsAccepted(options);
    saw["dump"] = dump;
    saw["offerDump"] = offerDump;
    saw["endDump"] = endDump;
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) lines.push_back(entry.message);
    saw["log"] = lines;
    saw["errors"] = UnexpectedErrors(log);
    return saw;
  });
  StarterRun run;
  if (seen.is_null()) return run;
  run.dump = seen["dump"].get<std::string>();
  run.offerDump = seen["offerDump"].get<std::string>();
  run.endDump = seen["endDump"].get<std::string>();
  run.log = seen["log"].get<std::vector<std::string>>();
  run.errors = seen["errors"].get<std::vector<std::string>>();
  run.exit = seen["exit"].get<int>();
  return run;
}

double Now() {
  return std::floor(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The camp's first hatch, as the content's touch script plays it: the camp's second dragon.
void Hatch(const host_test::ShippedServices& services, const std::filesystem::path& dir) {
  int hatched = -1;
  const std::string hatch = host_test::RunShippedGame(dir / "data", services.GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", dir / "hatch.log", &hatched);
  ASSERT_EQ(hatched, 0);
  ASSERT_NE(hatch.find("unlocks the dens (threshold 10)"), std::string::npos) << "the second dragon hatched";
  EXPECT_EQ(host_test::Count(hatch, "Creating offer"), 0u) << "the camp had one dragon when it loaded";
}

// Saved objects of that kind in the camp.
std::size_t InCamp(const std::filesystem::path& dir, const std::string& prefab) {
  return host_test::Count(host_test::StoredFile(dir / "data" / "files" / "av_db.db", "Level_Home"), "\"" + prefab + "\"");
}

// The saved offer record's bought offers.
std::string SavedPurchases(const std::filesystem::path& dataDir, const std::filesystem::path& scratch) {
  const nlohmann::json record = host_test::SavedFile(dataDir, scratch, "MockCRMOfferManagementServiceData");
  return record.is_object() && record.contains("0") ? record["0"].dump() : std::string();
}

// The starter pack asks for a camp of dragon power 10: a new camp has one dragon (5) and three eggs,
// whose hatch brings the second. The camp's load counts the power the camp was saved with, so the
// offer comes at the first camp visit after the hatch.
TEST(CRMOffersHost, TheCampShowsTheStarterOfferWhichRunsOnAfterARestartAndExpiresAfterItsEnd) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-crm-starter-host");
  host_test::ShippedServices services(dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  Hatch(services, dir);
  const double start = Now();

  // The next visit: the offer is made at the camp's load; its dialog is read after the tip over it.
  const StarterRun first = PlayStarter(services, dir, start, true, "camp_crm_starter_offer");
  ASSERT_EQ(first.exit, 0);
  EXPECT_EQ(Count(first.log, "Creating offer starter_pack_1 from experiment av_limited_time_offer_starter_pack contains 2 items"), 1);
  EXPECT_NE(first.offerDump.find("ModalDialog_CRMOffer(Clone)"), std::string::npos) << first.offerDump;
  EXPECT_NE(first.offerDump.find("PackName UILabel \"Starter Pack\""), std::string::npos) << first.offerDump;
  EXPECT_NE(first.dump.find("CRMOfferButton"), std::string::npos) << "the HUD shows the running offer";
  EXPECT_GE(OfferEvents(first.log, "visible", "starter_pack_1"), 1);
  EXPECT_EQ(SavedActiveOffers(dir / "data", dir), std::vector<std::string>{"starter_pack_1"});
  EXPECT_TRUE(first.errors.empty()) << ::testing::PrintToString(first.errors);

  // An hour later the saved offer comes back on the button with its timer running on; it is not
  // offered anew and its dialog does not open again.
  const StarterRun second = PlayStarter(services, dir, start + 3600.0, false);
  ASSERT_EQ(second.exit, 0);
  EXPECT_EQ(Count(second.log, "Creating offer"), 0);
  EXPECT_EQ(second.dump.find("ModalDialog_CRMOffer"), std::string::npos) << "its dialog showed once";
  EXPECT_NE(second.dump.find("CRMOfferButton"), std::string::npos) << second.dump;
  EXPECT_GE(OfferEvents(second.log, "visible", "starter_pack_1"), 1);
  EXPECT_EQ(OfferEvents(second.log, "expired", "starter_pack_1"), 0);
  EXPECT_EQ(SavedActiveOffers(dir / "data", dir), std::vector<std::string>{"starter_pack_1"});

  // Two days later its day is over: the camp's load expires it, once.
  const StarterRun third = PlayStarter(services, dir, start + 2 * 86400.0, false);
  ASSERT_EQ(third.exit, 0);
  EXPECT_EQ(OfferEvents(third.log, "expired", "starter_pack_1"), 1);
  EXPECT_EQ(Count(third.log, "Creating offer"), 0) << "its experiment was shown before";
  EXPECT_EQ(third.dump.find("CRMOfferButton"), std::string::npos);
  EXPECT_TRUE(SavedActiveOffers(dir / "data", dir).empty());
  EXPECT_TRUE(third.errors.empty()) << ::testing::PrintToString(third.errors);
  std::filesystem::remove_all(dir);
}

// The starter offer bought from its HUD button for real money, and the baby dragons offer its dragon
// brings the camp to (dragon power 15) bought for gems. The visit after the hatch shows and closes
// the starter offer; on the next the button opens its dialog and Buy pays through the store's
// partner: the dragon and the chest land in the camp and the button goes. The visit after that
// shows the baby dragons, a one-time gem offer, whose Buy charges the gems and lands its objects.
// The last visit brings neither back and keeps what was bought.
TEST(CRMOffersHost, TheStarterOfferIsBoughtThroughTheStoreAndTheBabyDragonsForGemsAndNeitherComesBack) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-crm-buy-host");
  host_test::ShippedServices services(dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  Hatch(services, dir);
  const double start = Now();
  const StarterRun shown = PlayStarter(services, dir, start, true, "camp_crm_starter_offer");
  ASSERT_EQ(shown.exit, 0);
  ASSERT_EQ(Count(shown.log, "Creating offer starter_pack_1"), 1);
  EXPECT_EQ(Count(shown.log, "Creating offer baby_dragons_1"), 0) << "the camp has 10 dragon power";
  const std::size_t eggs = InCamp(dir, "Dragon_Crimson_0");
  const std::size_t chests = InCamp(dir, "Chest_Red_1");
  const long long gems = host_test::ReadStore(dir / "data").gems;

  const StarterRun money = PlayStarter(services, dir, start + 600.0, true, "camp_crm_offer_money");
  ASSERT_EQ(money.exit, 0);
  EXPECT_NE(money.offerDump.find("ModalDialog_CRMOffer(Clone)"), std::string::npos) << "the button opened it";
  EXPECT_NE(money.offerDump.find("PackName UILabel \"Starter Pack\""), std::string::npos) << money.offerDump;
  EXPECT_NE(money.offerDump.find("SavingsLabel UILabel \"-60%\""), std::string::npos) << money.offerDump;
  EXPECT_EQ(money.offerDump.find("GemIcon"), std::string::npos) << "a store price";
  EXPECT_EQ(OfferEvents(money.log, "popup_shown", "starter_pack_1"), 1) << "opened from the button";
  EXPECT_EQ(Count(money.log, "Billing: paying 600 fen for crm_offer_starter_pack through the partner"), 1);
  const host_test::StoreState store = host_test::ReadStore(dir / "data");
  EXPECT_EQ(store.payments, 1u) << store.calls;
  EXPECT_EQ(store.Granted(), 1u);
  EXPECT_EQ(store.gems, gems) << "paid in money";
  EXPECT_GT(InCamp(dir, "Chest_Red_1"), chests);
  EXPECT_TRUE(SavedActiveOffers(dir / "data", dir).empty()) << "the bought offer ended";
  EXPECT_NE(SavedPurchases(dir / "data", dir).find("starter_pack_1"), std::string::npos);
  EXPECT_EQ(money.endDump.find("CRMOfferButton"), std::string::npos) << money.endDump;
  EXPECT_TRUE(money.errors.empty()) << ::testing::PrintToString(money.errors);

  const StarterRun babies = PlayStarter(services, dir, start + 1200.0, true, "camp_crm_offer_gems");
  ASSERT_EQ(babies.exit, 0);
  EXPECT_EQ(Count(babies.log, "Creating offer baby_dragons_1 from experiment av_limited_time_offer_5 contains 1 items"), 1);
  EXPECT_EQ(Count(babies.log, "Creating offer starter_pack_1"), 0) << "bought before";
  EXPECT_GE(Count(babies.log, "Beacons: RoyalPass_Beacon is placed"), 1) << "the bought dragon counts in the camp";
  EXPECT_NE(babies.offerDump.find("PackName UILabel \"Baby Dragons\""), std::string::npos) << babies.offerDump;
  EXPECT_NE(babies.offerDump.find("BuyLabel UILabel \"120\""), std::string::npos) << babies.offerDump;
  EXPECT_NE(babies.offerDump.find("GemIcon"), std::string::npos) << babies.offerDump;
  EXPECT_EQ(host_test::ReadStore(dir / "data").gems, gems - 120);
  EXPECT_EQ(host_test::ReadStore(dir / "data").payments, 1u) << "no store purchase";
  EXPECT_GT(InCamp(dir, "Dragon_Crimson_0"), eggs);
  const std::size_t eggsBought = InCamp(dir, "Dragon_Crimson_0");
  // The camp's dragons keep working their land between runs (a harvest, a merge): the chests are
  // counted again for the next run to compare with.
  const std::size_t chestsAfterBabies = InCamp(dir, "Chest_Red_1");
  EXPECT_TRUE(SavedActiveOffers(dir / "data", dir).empty());
  EXPECT_NE(SavedPurchases(dir / "data", dir).find("baby_dragons_1"), std::string::npos);
  EXPECT_TRUE(babies.errors.empty()) << ::testing::PrintToString(babies.errors);

  const StarterRun later = PlayStarter(services, dir, start + 1800.0, true);
  ASSERT_EQ(later.exit, 0);
  EXPECT_EQ(Count(later.log, "Creating offer"), 0);
  EXPECT_EQ(later.dump.find("ModalDialog_CRMOffer"), std::string::npos);
  EXPECT_EQ(later.dump.find("CRMOfferButton"), std::string::npos);
  EXPECT_EQ(host_test::ReadStore(dir / "data").gems, gems - 120);
  EXPECT_EQ(host_test::ReadStore(dir / "data").payments, 1u);
  EXPECT_GE(Count(later.log, "Beacons: RoyalPass_Beacon is placed"), 1);
  EXPECT_EQ(InCamp(dir, "Dragon_Crimson_0"), eggsBought);
  EXPECT_EQ(InCamp(dir, "Chest_Red_1"), chestsAfterBabies);
  EXPECT_TRUE(later.errors.empty()) << ::testing::PrintToString(later.errors);
  std::filesystem::remove_all(dir);
}

}  // namespace
