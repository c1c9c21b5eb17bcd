// Timed-shop purchases against a kill: a separate host process buys the camp's timed slots by the
// touch script and kills itself with SIGKILL at a seeded one of the purchase's points (after the
// charge, after the slot's count, after the save set was handed over). After every kill the saved
// gems hold the charge of exactly the purchases whose slot count and object are saved with them.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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

constexpr const char* kChest = "Chest_Red_1";

// Every tier sells the chest for gems, many times over, at a price rising by 1 per purchase.
struct Offer {
  const char* id;
  const char* tier;
  int base;
};
constexpr Offer kOffers[] = {
    {"kill_one", "1", 10}, {"kill_two", "2", 12}, {"kill_three", "3", 14}, {"kill_mystery", "Mystery", 0}};
constexpr int kIncrement = 1;

std::string TimedShopSheet() {
  std::string text =
      "Num Columns: 12\nTimed_Shop_ID\nLoot_or_Prefab_ID\nPrice_Tier\nWeight\nStars_Min\nStars_Max\n"
      "Base_Cost\nCurrency\nCost_Increment\nSale_Limit_Range\nTag\nRequired_Discovery\n";
  int row = 0;
  for (const Offer& offer : kOffers) {
    text += "ROW:" + std::to_string(++row) + "\nd:" + offer.id + "\nd:" + kChest + "\nd:" + offer.tier +
            "\nd:1\ne:1\ne:1\nd:" + std::to_string(offer.base) + "\nd:Premium\nd:" + std::to_string(kIncrement) +
            "\nd:6\nd:home\ne:1\n";
  }
  return text;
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

// What the save holds: the gems, each slot's purchases, and the chests in the camp.
struct Held {
  long long gems = 0;
  std::map<std::string, int> bought;
  std::size_t chests = 0;
  int TotalBought() const {
    int total = 0;
    for (const auto& [id, count] : bought) total += count;
    return total;
  }
};

Held Read(const fs::path& db) {
  Held held;
  const std::string player = Stored(db, "_playerData");
  if (player.empty()) return held;
  const nlohmann::json record = nlohmann::json::parse(player);
  held.gems = record.value("10", 0LL);
  if (record.contains("55") && record["55"].contains("8"))
    for (const auto& [key, entry] : record["55"]["8"].items()) held.bought[entry.value("0", "")] = entry.value("3", 0);
  held.chests = host_test::Count(Stored(db, "Level_Home"), std::string("\"") + kChest + "\"");
  return held;
}

// The gems the purchases between the two counts of a slot cost.
long long CostOf(const std::string& id, int from, int to) {
  for (const Offer& offer : kOffers) {
    if (id != offer.id) continue;
    long long cost = 0;
    for (int unit = from; unit < to; ++unit) cost += offer.base + unit * kIncrement;
    return cost;
  }
  return -1;
}

TEST(TimedShopKillHost, KilledBetweenPayingAndGrantingTheSaveHoldsTheChargeExactlyWithTheCountAndTheObject) {
  constexpr int kKills = 12;
  constexpr unsigned kSeed = 20261229;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-timed-kill");
  const fs::path content = host_test::CopyContent(dir);
  host_test::WriteText(content / "Data" / "_Data_TimedShop.txt", TimedShopSheet());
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
                                           (content / "Scripts" / "camp_timed_shop.touch").string()};
  const auto run = [&](const std::string& killPoint) {
    return host_test::RunUntilKilledAt(arguments, killPoint, std::chrono::seconds(180));
  };
  // A first start that buys unkilled makes the slots and the camp's save; a second one switches the
  // daily quest on, which draws the day's stock that the later starts keep.
  ASSERT_EQ(run(""), 0);
  ASSERT_EQ(run(""), 0);
  ASSERT_EQ(Read(db).bought.size(), 4u);

  const std::vector<std::string> points{"timed_shop.charged", "timed_shop.counted", "timed_shop.saved"};
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
  int kept = 0, lost = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string point = points[pick(random)];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const Held before = Read(db);
    const int status = run(point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run reached " << point << " (status " << status << ")";
    const Held after = Read(db);
    long long cost = 0;
    for (const auto& [id, count] : after.bought) {
      const int was = before.bought.count(id) ? before.bought.at(id) : 0;
      ASSERT_GE(count, was) << id;
      cost += CostOf(id, was, count);
    }
    const int newlyBought = after.TotalBought() - before.TotalBought();
    EXPECT_EQ(before.gems - after.gems, cost) << "the charge is saved exactly with the counts";
    EXPECT_EQ(after.chests - before.chests, static_cast<std::size_t>(newlyBought)) << "and with the objects";
    if (point != "timed_shop.saved") EXPECT_EQ(newlyBought, 0) << "nothing is saved before the set";
    (newlyBought > 0 ? kept : lost) += 1;
  }
  std::printf("[timed shop kill test] kills=%d purchase_saved=%d purchase_lost=%d\n", kKills, kept, lost);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
