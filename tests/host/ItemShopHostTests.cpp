// The older item shops through the host's own start-up: in the camp the touch script opens the shop
// window from the HUD's shop button, switches to the chest tab, which lists the chest shop's rows of
// the shipped catalogue, and buys the flower for coins: it appears on the board near the middle of
// the screen, the coins are charged once, and the camp's save holds both. The egg tab then lists the
// egg shop in place of the chest shop.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";
constexpr const char* kFlower = "Dreamflower_1";

using host_test::CampPlaying;

bool Has(const std::string& dump, const std::string& line) {
  return dump.find(line) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

TEST(ItemShopHost, TheChestTabListsTheCampsChestItemsAndATapBuysTheFlowerOnceNearTheScreenCentre) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-item-shop");
  std::string opened, chest, eggs, closed;
  long long coinsBefore = -1, coinsAfter = -1;
  std::size_t flowersBefore = 0, flowersAfter = 0;
  // Where the new flower first shows, as a fraction of the screen.
  std::optional<platform::Vector3> seenAt;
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
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_shop_window_tabs.touch";
    int playing = 0;
    const auto flowers = [] {
      std::vector<const ashvale::DrawnObject*> found;
      for (const auto& handle : ashvale::GameBoardContext::CurrentRegistries().GetAllDrawnObjects())
        if (const ashvale::DrawnObject* object = handle.Get(); object && object->PrefabName() == kFlower)
          found.push_back(object);
      return found;
    };
    std::vector<const ashvale::DrawnObject*> initial;
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      ++playing;
      platform::Engine& engine = *platform::Engine::Current();
      if (playing == 10) {
        coinsBefore = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
        initial = flowers();
        flowersBefore = initial.size();
      }
      if (playing > 10 && !seenAt) {
        for (const ashvale::DrawnObject* object : flowers()) {
          if (std::find(initial.begin(), initial.end(), object) != initial.end()) continue;
          if (const platform::Camera* camera = ashvale::GlobalsSceneUtils::GetMainCamera()) {
            const platform::Vector3 screen = camera->WorldToScreenPoint(object->DrawnObjectPosition());
            seenAt = platform::Vector3{screen.x / static_cast<float>(camera->pixelWidth()),
                                       screen.y / static_cast<float>(camera->pixelHeight()), 0.0f};
          }
        }
      }
      // After the shop button, the chest tab, the purchase and the egg tab, and the close button.
      if (playing == 36) opened = platform::UIDump::Text(engine);
      if (playing == 56) chest = platform::UIDump::Text(engine);
      if (playing == 90) eggs = platform::UIDump::Text(engine);
      if (playing == 110) {
        closed = platform::UIDump::Text(engine);
        coinsAfter = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
        flowersAfter = flowers().size();
      }
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (5 steps)"));
    EXPECT_EQ(log.Count("ItemShop: bought shop_dreamflower for 5"), 1);
    EXPECT_TRUE(log.Contains("ItemShop: saving Level_Home with the purchase"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }

  // The window opens on its first tab; the chest tab is available, with its pip.
  EXPECT_TRUE(Has(opened, "UberShopWindow")) << opened;
  EXPECT_FALSE(Has(opened, "Item_shop_dreamflower")) << opened;
  // The chest tab: the camp's chest items, the flower for 5 coins and the red chest locked at 0 of 3
  // stars; the egg, not a chest item, is not among them.
  EXPECT_TRUE(Has(chest, "ShopMenu_Container")) << chest;
  EXPECT_FALSE(Has(chest, "TimedShopMenu_Container")) << chest;
  EXPECT_TRUE(Has(chest, "Item_shop_dreamflower")) << chest;
  EXPECT_TRUE(Has(chest, "Item_shop_chest_red")) << chest;
  EXPECT_TRUE(Has(chest, "UnlockStarCount UILabel \"0/3\"")) << chest;
  EXPECT_FALSE(Has(chest, "Item_shop_egg_crimson")) << chest;
  // The egg tab: the egg shop's row; the chest grid was emptied when the egg list was built.
  EXPECT_TRUE(Has(eggs, "EggMenu_Container")) << eggs;
  EXPECT_TRUE(Has(eggs, "Item_shop_egg_crimson")) << eggs;
  EXPECT_FALSE(Has(eggs, "ShopMenu_Container")) << eggs;
  EXPECT_FALSE(Has(eggs, "Item_shop_dreamflower")) << eggs;
  EXPECT_FALSE(Has(closed, "UberShopWindow")) << closed;

  // Charged once, one flower more, first shown in the middle part of the screen.
  EXPECT_EQ(coinsBefore - coinsAfter, 5);
  EXPECT_EQ(flowersAfter, flowersBefore + 1);
  ASSERT_TRUE(seenAt);
  EXPECT_GT(seenAt->x, 0.2f);
  EXPECT_LT(seenAt->x, 0.8f);
  EXPECT_GT(seenAt->y, 0.3f) << "raised above the menu";
  EXPECT_LT(seenAt->y, 0.9f);

  // The save holds the charge and the flower.
  const nlohmann::json player = host_test::SavedFile(dir / "data", dir, "_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player.value("8", -1LL), coinsAfter);
  const std::string camp = host_test::SavedFileText(dir / "data", dir, kHome);
  EXPECT_EQ(Count(camp, std::string("\"") + kFlower + "\""), flowersAfter);
  std::filesystem::remove_all(dir);
}

}  // namespace
