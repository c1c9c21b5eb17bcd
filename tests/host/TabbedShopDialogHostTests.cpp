// The tabbed shop dialog through the host's own start-up, with the loopback A/B test server offering
// the content's tabbed-shop variant: in the camp, the touch script taps the HUD's shop button, which
// opens the tabbed shop (not the older window) on the timed shop's tab, as the camp has its slots; it
// buys the first paid slot (a gem price after its confirmation), taps the treasure tab, buys its first item for
// coins and closes the shop. That leaves one loot orb holding both in the camp, the flower's 5 coins
// and the slot's price out of the wallet, and the slot's count up by one. The content copy's first
// price tier offers one row only (stone for 20 coins), so what the slot sells does not hang on the
// game's random draws.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/ShopSaveManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";

using host_test::CampPlaying;

int BasketOrbs(int* items = nullptr) {
  int orbs = 0;
  for (ashvale::DrawnObject* object : platform::Engine::Current()->FindObjectsOfType<ashvale::DrawnObject>()) {
    const ashvale::LootBundle* bundle = object->CustomLootBundleIfMade();
    if (!bundle || !bundle->HasInstanceLoot()) continue;
    ++orbs;
    if (items) *items += static_cast<int>(bundle->InstanceLoot.size());
  }
  return orbs;
}

int TimedSlotsBought() {
  int bought = 0;
  for (const auto& entry : ashvale::ShopSaveManager::Current().SmartTimedShopEntries) bought += entry.m_timesPurchased;
  return bought;
}

bool Has(const std::string& dump, const std::string& line) { return dump.find(line) != std::string::npos; }

TEST(TabbedShopDialogHost, TheHudShopButtonOpensTheTabbedShopWhereAnItemBoughtAndTheShopClosedLeaveOneOrb) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-tabbed-shop-dialog");
  loopback::ABTestModule server;
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(
      std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;

  // The flower row moves to the second tier: the first tier's only row is the stone.
  const std::filesystem::path content = host_test::CopyContent(dir);
  std::string sheet = testing_support::ReadFileText(content / "Data" / "_Data_TimedShop.txt");
  const std::string flower = "d:vavu_flower\nd:Dreamflower_2\nd:1\n";
  ASSERT_NE(sheet.find(flower), std::string::npos);
  sheet.replace(sheet.find(flower), flower.size(), "d:vavu_flower\nd:Dreamflower_2\nd:2\n");
  host_test::WriteText(content / "Data" / "_Data_TimedShop.txt", sheet);
  ASSERT_TRUE(host_test::PackContent(dir, content));

  std::string open, closed;
  long long coinsAtStart = -1, coinsAtEnd = -1, gemsAtStart = -1, gemsAtEnd = -1;
  int orbsAtStart = -1, orbsAtEnd = -1, itemsAtStart = 0, itemsAtEnd = 0, slotsAtStart = -1, slotsAtEnd = -1;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 500;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = content;
    options.packagedDir = dir / "packaged";
    options.echoLog = false;
    options.level = kHome;
    options.abTestServer = server.BaseUrl();
    options.touchScript = content / "Scripts" / "camp_tabbed_shop_tour.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      // The A/B calls take real time; the frames are given some.
      if (!ashvale::Game::IsLoaded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!CampPlaying()) return;
      ++playing;
      platform::Engine& engine = *platform::Engine::Current();
      if (playing == 5) {
        coinsAtStart = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
        gemsAtStart = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
        orbsAtStart = BasketOrbs(&itemsAtStart);
        slotsAtStart = TimedSlotsBought();
      }
      // After the tap on the shop button; then well after the close and the orb's drop.
      if (playing == 30) open = platform::UIDump::Text(engine);
      if (playing == 200) {
        closed = platform::UIDump::Text(engine);
        coinsAtEnd = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
        gemsAtEnd = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
        orbsAtEnd = BasketOrbs(&itemsAtEnd);
        slotsAtEnd = TimedSlotsBought();
      }
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (9 steps)"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  server.Stop();
  std::filesystem::remove_all(dir);

  ASSERT_FALSE(open.empty());
  EXPECT_TRUE(Has(open, "ModalShopV2(Clone)")) << open;
  EXPECT_FALSE(Has(open, "UberShopWindow")) << "not the older window";
  // The camp's timed shop has stock: the shop opens on its tab, the mystery slot apart.
  EXPECT_TRUE(Has(open, "Content_Tab_Vavu")) << open;
  EXPECT_TRUE(Has(open, "ShopV2_VavuItem(Clone)")) << open;
  EXPECT_TRUE(Has(open, "ShopV2_VavuMysteryItem(Clone)")) << open;
  EXPECT_TRUE(Has(open, "Tab_Build")) << "the camp's buildings";
  ASSERT_FALSE(closed.empty());
  EXPECT_FALSE(Has(closed, "ModalShopV2(Clone)")) << closed;
  EXPECT_EQ(orbsAtEnd - orbsAtStart, 1) << "one orb holds the basket";
  EXPECT_EQ(itemsAtEnd - itemsAtStart, 2) << "the slot's object and the flower";
  EXPECT_EQ(coinsAtStart - coinsAtEnd, 20 + 5) << "the stone's and the flower's prices, once each";
  EXPECT_EQ(gemsAtStart - gemsAtEnd, 0);
  EXPECT_EQ(slotsAtEnd - slotsAtStart, 1) << "the slot's count";
}

}  // namespace
