// The tabbed shop's basket through the host's own start-up: two purchases in the camp go into one
// basket; handing it out makes one labelled loot orb at the screen centre that drops into a free
// cell a second later; a purchase left in the basket is saved with the player, and the next start
// turns it into one orb as soon as the camp has loaded, saving the camp and the emptied basket.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/ShopV2Manager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kEgg = "Dragon_Crimson_0";
constexpr const char* kHome = "Level_Home";
constexpr const char* kSaveLine = "ShopV2: saving Level_Home with the basket handed out";

using host_test::CampPlaying;

// The loot orbs on the board carrying instance loot (the basket's orbs).
std::vector<ashvale::DrawnObject*> BasketOrbs() {
  std::vector<ashvale::DrawnObject*> orbs;
  for (ashvale::DrawnObject* object : platform::Engine::Current()->FindObjectsOfType<ashvale::DrawnObject>()) {
    const ashvale::LootBundle* bundle = object->CustomLootBundleIfMade();
    if (bundle && bundle->HasInstanceLoot()) orbs.push_back(object);
  }
  return orbs;
}

std::size_t BasketItems(const nlohmann::json& player) {
  std::size_t items = 0;
  if (!player.contains("64") || !player["64"].contains("1")) return 0;
  for (const auto& basket : player["64"]["1"]) items += basket.contains("1") ? basket["1"].size() : 0;
  return items;
}

class TabbedShopHost : public ::testing::Test {
 protected:
  ~TabbedShopHost() override { std::filesystem::remove_all(m_dir); }

  ashvale::host::HostOptions Options(int frames) const {
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 7;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    return options;
  }
  nlohmann::json SavedFile(const std::string& fileId) const {
    return host_test::SavedFile(m_dir / "data", m_dir, fileId);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-tabbed-shop");
};

TEST_F(TabbedShopHost, TwoPurchasesBecomeOneOrbDroppedASecondLaterAndASavedBasketBecomesAnOrbAtTheNextStart) {
  std::filesystem::create_directories(m_dir);
  int flushFrame = -1, droppedFrame = -1, lastPurchaseFrame = -1;
  std::size_t basketsAfterTwo = 0, itemsAfterTwo = 0, itemsAfterFlush = 99, orbLoot = 0;
  int orbsAtFlush = -1;
  bool orbAtCentreUndropped = false;
  // The orb swoops off the grid to a free cell when it is dropped.
  ashvale::MatchStateID stateAtFlush{};
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options = Options(200);
    options.beforeFrame = [&](int frame) {
      if (!CampPlaying()) return;
      ashvale::ShopV2Manager* shop = ashvale::Game::Instance()->ShopV2Manager();
      ASSERT_TRUE(shop);
      const auto egg = ashvale::MatchObjectDefinition::Definitions.Find(kEgg);
      ASSERT_TRUE(egg && *egg);
      if (flushFrame < 0) {
        ASSERT_TRUE(shop->AddPurchasedItemToBasket(kHome, *egg, false));
        ASSERT_TRUE(shop->AddPurchasedItemToBasket(kHome, *egg, false));
        basketsAfterTwo = shop->SaveData()->Baskets.size();
        itemsAfterTwo = shop->SaveData()->GetBasketForLevel(kHome, false)->Items->size();
        shop->FlushPurchasedItemBasket(kHome);
        itemsAfterFlush = shop->SaveData()->GetBasketForLevel(kHome, false)->Items->size();
        const auto orbs = BasketOrbs();
        orbsAtFlush = static_cast<int>(orbs.size());
        if (orbs.size() == 1) {
          orbLoot = orbs.front()->CustomLootBundle().InstanceLoot.size();
          stateAtFlush = orbs.front()->MatchState();
          orbAtCentreUndropped = !orbs.front()->GetMetaCell().has_value();
        }
        flushFrame = frame;
        return;
      }
      if (droppedFrame < 0) {
        const auto orbs = BasketOrbs();
        if (orbs.size() == 1 && orbs.front()->MatchState() != stateAtFlush) droppedFrame = frame;
        return;
      }
      if (lastPurchaseFrame < 0 && frame > droppedFrame + 5) {
        // Left in the basket: the run quits before anything hands it out.
        ASSERT_TRUE(shop->AddPurchasedItemToBasket(kHome, *egg, false));
        lastPurchaseFrame = frame;
      }
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_EQ(log.Count("ShopV2Manager: 6 tabs and 2 layout variants"), 1) << "the content's sheets";
    EXPECT_EQ(log.Count(kSaveLine), 1);
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  ASSERT_GE(flushFrame, 0) << "the camp was played";
  EXPECT_EQ(basketsAfterTwo, 1u);
  EXPECT_EQ(itemsAfterTwo, 2u) << "two purchases in one level, one basket";
  EXPECT_EQ(itemsAfterFlush, 0u);
  EXPECT_EQ(orbsAtFlush, 1) << "one orb";
  EXPECT_EQ(orbLoot, 2u) << "holding both eggs";
  EXPECT_TRUE(orbAtCentreUndropped);
  ASSERT_GE(droppedFrame, 0) << "the orb was dropped";
  // One second at 0.1 s a frame: not before the tenth frame after the flush.
  EXPECT_GE(droppedFrame - flushFrame, 10);
  EXPECT_LE(droppedFrame - flushFrame, 13);
  ASSERT_GE(lastPurchaseFrame, 0);
  EXPECT_EQ(BasketItems(SavedFile("_playerData")), 1u) << "the third egg waits in the saved basket";
  const std::string campBefore = SavedFile(kHome).dump();

  host_test::StoreTermsAccepted(m_dir / "data");
  // The next start: the loaded camp hands the basket out as one orb and saves it with the player.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                              "' --frames 150 --dt 0.1 --seed 7 --level Level_Home --data-dir '" +
                              (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                              (m_dir / "second.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "second.log");
  const std::string second = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_EQ(host_test::Count(second, "[Error]"), 0u) << second;
  EXPECT_EQ(host_test::Count(second, kSaveLine), 1u) << second;
  EXPECT_EQ(BasketItems(SavedFile("_playerData")), 0u) << "the basket is empty";
  const std::string campAfter = SavedFile(kHome).dump();
  EXPECT_EQ(host_test::Count(campAfter, kEgg), host_test::Count(campBefore, kEgg) + 1) << "the egg is in the camp's orb";
}

}  // namespace
