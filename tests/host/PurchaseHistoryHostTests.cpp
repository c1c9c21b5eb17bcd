// The purchase history from a fresh data folder with the shipped content, through the host's own
// start-up and the loopback A/B test server offering the content's tabbed-shop variant: the touch
// script opens the tabbed shop in the camp, buys the timed shop's first paid slot and the treasure
// tab's first item by taps, and closes the shop. The saved "PurchaseHistory" then holds those two
// purchases under the bought objects' display names (the names the decision eggs read), and no
// count under a template name or the empty name.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "ABTestModule.h"
#include "SavedFiles.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";
// The treasure tab's first item: the flower for coins.
constexpr const char* kFlower = "Dreamflower_1";

bool CampPlaying() {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return platform::Engine::Current() && ashvale::Game::GameState() == ashvale::GameStateID::InLevel && level &&
         level->ID() == kHome && level->State() == ashvale::LevelStateID::Playing;
}

TEST(PurchaseHistoryHost, TwoItemsBoughtByTapsInTheTabbedShopAreSavedUnderTheirDisplayNames) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-purchase-history");
  std::filesystem::create_directories(dir);
  loopback::ABTestModule server;
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(
      std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;

  std::string flowerKey;
  std::set<std::string> displayNames, templateNames;
  std::map<std::string, std::int32_t> countsInPlay;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 500;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.abTestServer = server.BaseUrl();
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_tabbed_shop_tour.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      // The A/B calls take real time; the frames are given some.
      if (!ashvale::Game::IsLoaded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!CampPlaying()) return;
      if (++playing != 200) return;  // well after the shop has closed
      for (const auto& [prefab, definition] : ashvale::MatchObjectDefinition::Definitions) {
        if (!definition) continue;
        templateNames.insert(prefab);
        if (const std::string name = definition->Name(); !name.empty()) displayNames.insert(name);
      }
      if (const auto* flower = ashvale::MatchObjectDefinition::Definitions.Find(kFlower); flower && *flower)
        flowerKey = ashvale::PurchaseHistoryManager::KeyOf(**flower);
      for (const std::string& name : ashvale::PurchaseHistoryManager::GetPurchasedItemsNames())
        countsInPlay[name] = ashvale::PurchaseHistoryManager::GetPurchaseCount(name);
    };
    ASSERT_EQ(ashvale::host::RunHost(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (9 steps)"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  server.Stop();

  const nlohmann::json history = host_test::SavedFile(dir / "data", dir, "PurchaseHistory");
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(flowerKey.empty()) << "the camp was played";
  EXPECT_NE(flowerKey, kFlower) << "the flower has a display name in the shipped content";
  ASSERT_TRUE(history.is_object() && history.contains("0")) << history.dump();
  const nlohmann::json& rows = history["0"];
  int purchases = 0;
  for (const auto& [name, count] : rows.items()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty()) << "no count under the empty name";
    EXPECT_TRUE(displayNames.count(name)) << "a display name of the content";
    EXPECT_FALSE(templateNames.count(name)) << "not a template name";
    purchases += count.get<int>();
  }
  EXPECT_EQ(purchases, 2) << "the slot and the flower, once each: " << rows.dump();
  EXPECT_TRUE(rows.contains(flowerKey)) << rows.dump();
  std::map<std::string, std::int32_t> saved;
  for (const auto& [name, count] : rows.items()) saved[name] = count.get<std::int32_t>();
  EXPECT_EQ(saved, countsInPlay) << "the saved rows are the counts the decision eggs read in play";
}

}  // namespace
