// A daily-limited chest bought in the shipped game beside the loopback services, as scripts/run
// starts them: in the camp the touch script opens the tabbed shop from the HUD's shop button and on
// its treasure tab buys the red chest for gems, a chest of the treasure chests whose purchases the
// China back end counts against its own daily cap (2 in the shipped services' settings). Each
// purchase asks the back end for the day's count (shown in the confirmation) and counts itself on
// confirming; the first two are charged and put into the shop's basket, and the third, confirmed
// at the cap, is refused by the back end: the purchase-limit dialog comes up, and nothing is
// charged, granted or saved for it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Level.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopV2Manager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

constexpr const char* kHome = "Level_Home";
constexpr const char* kChest = "Chest_Red_1";
constexpr int kChestPrice = 10;

using host_test::CampPlaying;

// The value of a game argument ("--china-backend URL") of the services.
using host_test::Argument;

std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The confirmation is stacked over the shop, whose dialog is hidden and destroyed meanwhile (the shop
// comes back as a new one): each confirmed purchase still completes.
TEST(LimitedChestHost, TwoGemChestsBuyUpToTheBackEndsCapAndTheThirdShowsTheLimitDialogAndChangesNothing) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-limited-chest");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  std::vector<long long> gems;  // the wallet's gems each time they changed in the camp
  std::vector<std::string> dumps;
  std::string chestKey;
  int chestsCounted = -1;
  std::string limitTitle;
  std::string services;
  int tabbedFrom = -1;  // the camp's first frame with the tabbed shop
  {
    host_test::ShippedServices shipped(data);
    ASSERT_TRUE(shipped.Started()) << shipped.Output();
    const std::string arguments = shipped.GameArguments();

    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 1400;
    options.seed = 5;
    options.dataDir = data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.chinaBackend = Argument(arguments, "--china-backend");
    options.echoLog = false;
    options.level = kHome;
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_limited_chest.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      // The services answer in real time: each frame is given some, and more while the tabbed
      // shop's variant (which comes after the game server's sign-in) is still on its way.
      ashvale::Game* game = ashvale::Game::Instance();
      const bool tabbed = game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : tabbed ? 8 : 40));
      if (!CampPlaying()) return;
      ++playing;
      if (tabbed && tabbedFrom < 0) tabbedFrom = playing;
      const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
      if (gems.empty() || gems.back() != held) gems.push_back(held);
      if (playing % 10 == 0) dumps.push_back(platform::UIDump::Text(*platform::Engine::Current()));
      if (limitTitle.empty()) limitTitle = ashvale::ScriptLocalization::Get("Script/Gacha_Purchase_Limit_Title");
      if (const auto* chest = ashvale::MatchObjectDefinition::Definitions.Find(kChest); chest && *chest) {
        chestKey = ashvale::PurchaseHistoryManager::KeyOf(**chest);
        chestsCounted = ashvale::PurchaseHistoryManager::GetPurchaseCount(chestKey);
      }
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (13 steps)"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
    services = testing_support::ReadFileText(data / "services" / "china-backend-requests.log");
  }

  // The tabbed shop was there before the script's first tap, 3 s into the camp.
  ASSERT_GE(tabbedFrom, 1);
  EXPECT_LT(tabbedFrom, 60);

  // The back end was asked for the day's count before each confirmation and counted each confirmed
  // purchase; the third count came at the cap and was refused.
  // (The treasure tower asks for its own counter at start-up.)
  std::vector<std::string> gets, increments;
  for (const std::string& line : LinesWith(services, "rpc=TreasureChests")) {
    if (Has(line, "/game/counter/get")) gets.push_back(line);
    if (Has(line, "/game/counter/increment")) increments.push_back(line);
  }
  EXPECT_EQ(gets.size(), 3u) << services;
  ASSERT_EQ(increments.size(), 3u) << services;
  EXPECT_FALSE(Has(increments[0], "1090110")) << increments[0];
  EXPECT_FALSE(Has(increments[1], "1090110")) << increments[1];
  EXPECT_TRUE(Has(increments[2], "1090110")) << increments[2];

  // The confirmations showed the day's count against the cap: 0 of 2, 1 of 2, then 2 of 2.
  const auto shown = [&dumps](const std::string& part) {
    for (const std::string& dump : dumps)
      if (Has(dump, part)) return true;
    return false;
  };
  EXPECT_TRUE(shown("每日上限 0/2")) << "the first confirmation";
  EXPECT_TRUE(shown("每日上限 1/2")) << "the second confirmation";
  EXPECT_TRUE(shown("每日上限 2/2")) << "the third confirmation";
  // At the end the purchase-limit dialog is up, in the player's words, and no confirmation.
  ASSERT_FALSE(dumps.empty());
  ASSERT_FALSE(limitTitle.empty());
  EXPECT_NE(limitTitle, "Gacha_Purchase_Limit_Title") << "the title is a term of the content";
  EXPECT_TRUE(Has(dumps.back(), limitTitle)) << dumps.back();
  EXPECT_FALSE(Has(dumps.back(), "ModalDialogConfirmPurchase(Clone)")) << dumps.back();

  // Charged twice, by the chest's price, and never for the refused one.
  ASSERT_EQ(gems.size(), 3u) << ::testing::PrintToString(gems);
  EXPECT_EQ(gems[0] - gems[1], kChestPrice);
  EXPECT_EQ(gems[1] - gems[2], kChestPrice);
  EXPECT_EQ(chestsCounted, 2) << "two chests in the purchase history";

  // The save holds the two purchases: the wallet after the second and the two counted chests.
  const nlohmann::json player = host_test::SavedFile(data, dir, "_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player.value("10", -1LL), gems.back());
  const nlohmann::json history = host_test::SavedFile(data, dir, "PurchaseHistory");
  ASSERT_FALSE(chestKey.empty());
  ASSERT_TRUE(history.is_object() && history.contains("0")) << history.dump();
  EXPECT_EQ(history["0"].value(chestKey, -1), 2) << history.dump();
  std::filesystem::remove_all(dir);
}

}  // namespace
