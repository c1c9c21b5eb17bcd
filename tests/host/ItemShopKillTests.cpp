// Item-shop purchases against a kill: a separate host process opens the shop window's chest tab by
// the touch script, buys a flower for coins again and again, and kills itself with SIGKILL at
// a seeded one of the purchase's points (after the charge, after the records, after the save set was
// handed over). After every kill the saved coins hold the charge of exactly the flowers saved on the
// camp's board. (A flower, not a chest: chests count against the partner's daily limit, which has no
// server here and so refuses them.)

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "KilledRun.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFlower = "Dreamflower_1";
constexpr int kPrice = 5;
constexpr int kTaps = 4;

// The camp's chest shop sells the flower for 5 coins, unlimited, at a price that never rises.
std::string CatalogSheet() {
  return "Num Columns: 18\nSave_ID\nPrefab\nStars_to_Unlock\nCost\nCost_Cap\nCost_Increment\n"
         "Cost_Increment_Category\nPerma_Increment\nPerma_Increment_Tag\nCurrency\nShow_in__Chest_Button\n"
         "Show_in__Egg_Button\nTag\nRequired_Discovery\nIcon_Scale_Factor\nPurchase_Limit\nOrder\nOrderV2\n"
         "ROW:1\nd:shop_kill_flower\nd:" +
         std::string(kFlower) + "\nd:0\nd:" + std::to_string(kPrice) +
         "\ne:5\nd:Emblems\nd:x\ne:1\nd:home\ne:3\nd:1\ne:1\n";
}

// Open the window, switch to the chest tab, buy the flower at every tap.
std::string TouchScript() {
  std::string script =
      "1.00 tap 0 InLevel_UI/UberShopContainer/HUD_Button_UberShop\n"
      "2.00 tap 0 InLevel_UI/UberShop/UberShopWindow/Aspect4x3/TabButtons/Tab_Chest\n";
  for (int tap = 0; tap < kTaps; ++tap)
    script += std::to_string(3 + tap) +
              ".00 tap 0 InLevel_UI/UberShop/UberShopWindow/ShopMenu_Container/"
              "ShopMenu_Grid/Item_shop_kill_flower/BuyButton\n";
  return script;
}

std::string Stored(const fs::path& db, const std::string& file) {
  sqlite3* handle = nullptr;
  std::string text;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT data FROM storage WHERE file = ?;", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(row, 1, file.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW &&
        sqlite3_column_text(row, 0))
      text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    sqlite3_finalize(row);
  }
  sqlite3_close(handle);
  return text;
}

// What the save holds: the coins and the flowers in the camp.
struct Held {
  long long coins = -1;
  std::size_t flowers = 0;
};

Held Read(const fs::path& db) {
  Held held;
  const std::string player = Stored(db, "_playerData");
  if (player.empty()) return held;
  held.coins = nlohmann::json::parse(player).value("8", -1LL);
  held.flowers = host_test::Count(Stored(db, "Level_Home"), std::string("\"") + kFlower + "\"");
  return held;
}

TEST(ItemShopKillHost, KilledBetweenPayingAndGrantingTheSaveHoldsTheChargeExactlyWhenTheFlowerIsOnTheBoard) {
  constexpr int kKills = 8;
  constexpr unsigned kSeed = 20261229;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-item-shop-kill");
  const fs::path content = host_test::CopyContent(dir);
  host_test::WriteText(content / "Data" / "_Data_Catalog_Shop.txt", CatalogSheet());
  host_test::WriteText(content / "Scripts" / "camp_item_shop_kill.touch", TouchScript());
  ASSERT_TRUE(host_test::PackContent(dir, content));
  const fs::path data = dir / "data";
  const fs::path db = data / "files" / "av_db.db";
  host_test::StoreTermsAccepted(data);
  const std::vector<std::string> arguments{ASHVALE_EXECUTABLE,
                                           "--frames",
                                           "1500",
                                           "--dt",
                                           "0.05",
                                           "--seed",
                                           "7",
                                           "--level",
                                           "Level_Home",
                                           "--data-dir",
                                           data.string(),
                                           "--content",
                                           content.string(),
                                           "--packaged",
                                           (dir / "packaged").string(),
                                           "--script",
                                           (content / "Scripts" / "camp_item_shop_kill.touch").string()};
  const auto run = [&](const std::string& killPoint) {
    return host_test::RunUntilKilledAt(arguments, killPoint, std::chrono::seconds(180));
  };
  // A first start that buys unkilled makes the camp's save; its flowers are charged.
  ASSERT_EQ(run(""), 0);
  const Held first = Read(db);
  ASSERT_GE(first.coins, 0);

  const std::vector<std::string> points{"item_shop.charged", "item_shop.counted", "item_shop.saved"};
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
  int kept = 0, lost = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string point = points[pick(random)];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const Held before = Read(db);
    if (before.coins < kPrice) break;  // the camp cannot pay for another flower
    const int status = run(point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run reached " << point << " (status " << status << ")";
    const Held after = Read(db);
    ASSERT_GE(after.flowers, before.flowers);
    const auto newFlowers = static_cast<long long>(after.flowers - before.flowers);
    EXPECT_EQ(before.coins - after.coins, newFlowers * kPrice) << "the charge is saved exactly with the flowers";
    if (point != "item_shop.saved") EXPECT_EQ(newFlowers, 0) << "nothing is saved before the set";
    EXPECT_LE(newFlowers, 1) << "a kill ends the run in its first purchase";
    (newFlowers > 0 ? kept : lost) += 1;
  }
  std::printf("[item shop kill test] kills=%d purchase_saved=%d purchase_lost=%d\n", kKills, kept, lost);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
