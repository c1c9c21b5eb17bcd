// The shop catalogues and purchase records reached through the host's own start-up: the start-up
// names the shop and building catalogues with their counts, and a purchase of the catalogue's egg
// (made through the game's purchase calls, as the boon plinth makes it) raises the egg's price by its
// permanent increment and counts the purchase under the egg's display name; both are saved, and the next start loads them into
// their managers and saves them again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "board/BoardContext.h"
#include "board/CustomCallServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kEgg = "Dragon_Crimson_0";

using host_test::CampPlaying;

class ShopHost : public ::testing::Test {
 protected:
  ~ShopHost() override { std::filesystem::remove_all(m_dir); }

  ashvale::host::HostOptions Options(int frames) const {
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 7;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    return options;
  }
  nlohmann::json SavedFile(const std::string& fileId) const {
    return host_test::SavedFile(m_dir / "data", m_dir, fileId);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-shop");
};

TEST_F(ShopHost, TheStartUpNamesTheCataloguesAndAPermanentIncreaseAndAPurchaseCountSurviveARestart) {
  std::filesystem::create_directories(m_dir);
  std::optional<std::int32_t> priceBefore, priceAfter;
  std::string eggKey;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options = Options(150);
    options.beforeFrame = [&](int /*frame*/) {
      if (priceBefore || !CampPlaying()) return;
      ashvale::CustomCallServices& calls = ashvale::GameBoardContext::CurrentBoardContext().CustomCalls();
      const std::optional<ashvale::BoonShopItem> item = calls.FindShopItem(kEgg);
      ASSERT_TRUE(item) << "the shop catalogue offers the egg";
      priceBefore = item->currentCost;
      // The purchase path's records: the permanent increase of the item's tag, one more purchase,
      // and the save of the paid grant.
      calls.ItemPurchasedWithIncrementTag(item->permaIncrementTag, item->permaCostIncrement);
      calls.IncPurchaseCount(kEgg);
      if (const auto* egg = ashvale::MatchObjectDefinition::Definitions.Find(kEgg); egg && *egg)
        eggKey = ashvale::PurchaseHistoryManager::KeyOf(**egg);
      calls.SaveAfterGrant();
      priceAfter = calls.FindShopItem(kEgg)->currentCost;
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_EQ(log.Count("ShopMenu_ItemDefinition: 10 shop items under 3 tags in the shop catalogue"), 1);
    EXPECT_EQ(log.Count("BuildMenu_ItemDefinition: 2 buildings in the building catalogue"), 1);
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  ASSERT_TRUE(priceBefore && priceAfter) << "the camp was played";
  EXPECT_EQ(*priceBefore, 20) << "the egg's base price";
  EXPECT_EQ(*priceAfter, 25) << "one purchase adds the egg's permanent increment of 5";
  const nlohmann::json player = SavedFile("_playerData");
  ASSERT_TRUE(player.is_object() && player.contains("18")) << player.dump();
  EXPECT_EQ(player["18"]["0"]["egg_crimson"], 5) << player["18"].dump();
  ASSERT_FALSE(eggKey.empty());
  EXPECT_NE(eggKey, kEgg) << "the egg's display name, not its template name";
  EXPECT_EQ(SavedFile("PurchaseHistory")["0"][eggKey], 1);

  host_test::StoreTermsAccepted(m_dir / "data");
  // The restart, a new process: its start-up loads the records into their managers (and says so),
  // and its save at the quit writes what the managers then hold.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                              "' --frames 150 --dt 0.1 --seed 7 --level Level_Home --data-dir '" +
                              (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                              (m_dir / "second.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "second.log");
  const std::string second = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_EQ(host_test::Count(second, "[Error]"), 0u) << second;
  EXPECT_EQ(host_test::Count(second, "PermaCostIncManager: the permanent increases of 1 tags loaded"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "PurchaseHistoryManager: the purchase counts of 1 items loaded"), 1u) << second;
  EXPECT_EQ(SavedFile("_playerData")["18"]["0"]["egg_crimson"], 5) << "and saved again";
  EXPECT_EQ(SavedFile("PurchaseHistory")["0"][eggKey], 1) << "and saved again";
}

}  // namespace
