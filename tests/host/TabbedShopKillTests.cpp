// Tabbed-shop purchases against a kill: a separate host process, with the loopback A/B test server
// offering the content's tabbed-shop variant, buys a treasure item (or a timed-shop slot) for coins by
// the touch script and kills itself with SIGKILL at a seeded one of the purchase's points, from the
// charge to the basket's orb dropping onto the board. After every kill the saved coins hold the charge
// of exactly the items that are saved in the basket or in a basket orb in the camp (and, for the
// slot, exactly the slot's saved count).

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

#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kPrice = 5;  // the content's flower in the treasure tab
// The source that every item handed out of a basket into an orb carries in the level's save.
constexpr const char* kBasketSource = "\"shopv2_basket\"";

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

// What the save holds: the coins, the items waiting in baskets, and the items in basket orbs in the
// camp.
struct Held {
  long long coins = 0;
  long long basketItems = 0;
  long long orbItems = 0;
  long long slotsBought = 0;  // the timed-shop slots' saved purchase counts
  long long Granted() const { return basketItems + orbItems; }
};

Held Read(const fs::path& db) {
  Held held;
  const std::string player = Stored(db, "_playerData");
  if (player.empty()) return held;
  const nlohmann::json record = nlohmann::json::parse(player);
  held.coins = record.value("8", 0LL);
  if (record.contains("64") && record["64"].contains("1"))
    for (const auto& basket : record["64"]["1"])
      held.basketItems += basket.contains("1") ? static_cast<long long>(basket["1"].size()) : 0;
  held.orbItems = static_cast<long long>(host_test::Count(Stored(db, "Level_Home"), kBasketSource));
  if (record.contains("55") && record["55"].contains("8"))
    for (const auto& entry : record["55"]["8"]) held.slotsBought += entry.value("3", 0LL);
  return held;
}

TEST(TabbedShopKillHost, KilledFromTheChargeToTheOrbsDropTheSaveHoldsTheChargeExactlyWithTheItem) {
  constexpr int kKills = 10;
  constexpr unsigned kSeed = 20261229;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-tabbed-kill");
  loopback::ABTestModule server;
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(fs::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json",
                                                 problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
  const fs::path data = dir / "data";
  const fs::path db = data / "files" / "av_db.db";
  host_test::StoreTermsAccepted(data);
  const std::vector<std::string> arguments{ASHVALE_EXECUTABLE,
                                           "--frames",
                                           "400",
                                           "--dt",
                                           "0.05",
                                           "--seed",
                                           "7",
                                           "--level",
                                           "Level_Home",
                                           "--data-dir",
                                           data.string(),
                                           "--content",
                                           ASHVALE_CONTENT_DIR,
                                           "--ab-test-server",
                                           server.BaseUrl(),
                                           "--script",
                                           (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_tabbed_shop.touch").string()};
  std::string lastLog;
  const auto run = [&](const std::string& killPoint) {
    lastLog.clear();
    if (killPoint.empty())
      ::unsetenv("ASHVALE_KILL_POINT");
    else
      ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
    testing_support::ChildProcess child(arguments);
    ::unsetenv("ASHVALE_KILL_POINT");
    if (!child.Started()) return -1;
    child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(180),
                         [&lastLog](const std::string& line) {
                           lastLog += line + "\n";
                           return false;
                         });
    return child.Wait();
  };
  // A first start that buys unkilled: the flower's price out, one orb holding it in the camp.
  ASSERT_EQ(run(""), 0);
  const Held first = Read(db);
  ASSERT_GT(first.coins, 0);
  ASSERT_EQ(first.orbItems, 1);
  ASSERT_EQ(first.basketItems, 0);

  const std::vector<std::string> points{"shop_v2.charged", "shop_v2.saved", "shop_v2.orb_made", "shop_v2.orb_saved",
                                        "shop_v2.orb_dropped"};
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
  int granted1 = 0, neither = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string point = points[pick(random)];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const Held before = Read(db);
    const int status = run(point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run did not reach " << point << " (status " << status << "):\n" << lastLog;
    const Held after = Read(db);
    const long long granted = after.Granted() - before.Granted();
    EXPECT_EQ(before.coins - after.coins, kPrice * granted) << "the charge is saved exactly with the item";
    if (point == "shop_v2.charged") EXPECT_EQ(granted, 0) << "nothing is saved before the purchase's save";
    // Killed after the purchase's save: charged and granted; killed before it, or while handing out
    // a basket saved by an earlier run: neither.
    (granted > 0 ? granted1 : neither) += 1;
  }
  std::printf("[tabbed shop kill test] kills=%d charged_and_granted=%d neither=%d\n", kKills, granted1, neither);
  server.Stop();
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// The same for a timed-shop slot bought in the tabbed shop: its count goes into the basket's one
// save with the charge and the item. The content copy's first tier sells only the stone, for 1 coin,
// with no price increase and room for every run's purchase.
TEST(TabbedShopKillHost, KilledWhileBuyingATimedSlotTheSaveHoldsTheChargeExactlyWithTheSlotsCountAndTheItem) {
  constexpr int kKills = 8;
  constexpr unsigned kSeed = 20261230;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-tabbed-vavu-kill");
  const fs::path content = host_test::CopyContent(dir);
  std::string sheet = testing_support::ReadFileText(content / "Data" / "_Data_TimedShop.txt");
  const auto replace = [&sheet](const std::string& from, const std::string& to) {
    const std::size_t at = sheet.find(from);
    if (at != std::string::npos) sheet.replace(at, from.size(), to);
    return at != std::string::npos;
  };
  ASSERT_TRUE(replace("d:vavu_flower\nd:Dreamflower_2\nd:1\n", "d:vavu_flower\nd:Dreamflower_2\nd:2\n"));
  ASSERT_TRUE(replace("d:vavu_stone\nd:Stone_1\nd:1\nd:1\ne:1\ne:1\nd:20\nd:Emblems\nd:10\nd:3\n",
                      "d:vavu_stone\nd:Stone_1\nd:1\nd:1\ne:1\ne:1\nd:1\nd:Emblems\nd:0\nd:50\n"));
  host_test::WriteText(content / "Data" / "_Data_TimedShop.txt", sheet);
  ASSERT_TRUE(host_test::PackContent(dir, content));
  loopback::ABTestModule server;
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(content / "config" / "abtest" / "shop-v2.json", problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
  const fs::path data = dir / "data";
  const fs::path db = data / "files" / "av_db.db";
  host_test::StoreTermsAccepted(data);
  const std::vector<std::string> arguments{ASHVALE_EXECUTABLE, "--frames", "400", "--dt", "0.05", "--seed", "7",
                                           "--level", "Level_Home", "--data-dir", data.string(), "--content",
                                           content.string(), "--packaged", (dir / "packaged").string(),
                                           "--ab-test-server", server.BaseUrl(), "--script",
                                           (content / "Scripts" / "camp_tabbed_shop_vavu.touch").string()};
  std::string lastLog;
  const auto run = [&](const std::string& killPoint) {
    lastLog.clear();
    if (killPoint.empty())
      ::unsetenv("ASHVALE_KILL_POINT");
    else
      ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
    testing_support::ChildProcess child(arguments);
    ::unsetenv("ASHVALE_KILL_POINT");
    if (!child.Started()) return -1;
    child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(180),
                         [&lastLog](const std::string& line) {
                           lastLog += line + "\n";
                           return false;
                         });
    return child.Wait();
  };
  // The camp's first entry; the second, unkilled too, switches the daily quest on, which draws the
  // day's timed stock that the later starts keep.
  ASSERT_EQ(run(""), 0);
  ASSERT_EQ(run(""), 0);
  const Held first = Read(db);
  ASSERT_GT(first.coins, 0) << lastLog;
  ASSERT_EQ(first.slotsBought, 1) << "the second unkilled run bought the new day's slot once";
  ASSERT_EQ(first.orbItems, 2) << "an orb of each unkilled run";

  const std::vector<std::string> points{"shop_v2.charged", "shop_v2.saved", "shop_v2.orb_made", "shop_v2.orb_saved",
                                        "shop_v2.orb_dropped"};
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
  int granted1 = 0, neither = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string point = points[pick(random)];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const Held before = Read(db);
    const int status = run(point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run did not reach " << point << " (status " << status << "):\n" << lastLog;
    const Held after = Read(db);
    const long long granted = after.Granted() - before.Granted();
    EXPECT_EQ(after.slotsBought - before.slotsBought, granted) << "the slot's count is saved exactly with the item";
    EXPECT_EQ(before.coins - after.coins, granted) << "the charge (1 coin) is saved exactly with the item";
    if (point == "shop_v2.charged") EXPECT_EQ(granted, 0) << "nothing is saved before the purchase's save";
    (granted > 0 ? granted1 : neither) += 1;
  }
  std::printf("[tabbed shop slot kill test] kills=%d charged_and_granted=%d neither=%d\n", kKills, granted1, neither);
  server.Stop();
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
