// The fly-by purchases against a kill: a separate host process plays the camp and buys; with the
// kill point set it is killed with SIGKILL between the gem charge and the orb, or between the orb
// and the save set. After every kill the saved gems and bought objects are those of before; the
// purchases of an unkilled start are saved with exactly their charge, so nothing is charged without
// its object or granted twice.
// - The set offer: each hovering parachute is tapped and its object bought (the wallet, the offer
//   and the orb in one set).
// - The items offer: its orb is tapped and its items bought (the wallet and the saved purchase
//   bubble in one set).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "FlyByShopsPlay.h"
#include "KvStoreServer.h"
#include "MerchantTip.h"
#include "host/Host.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDirVariable = "ASHVALE_FLYBY_KILL_DIR";
constexpr const char* kStoreVariable = "ASHVALE_FLYBY_KILL_STORE";
constexpr const char* kModeVariable = "ASHVALE_FLYBY_KILL_MODE";

// The camp's offers come quickly: a 2 s level-start wait and 3 s between offers.
std::string QuickConfigs() {
  return "Num Columns: 8\nConfigId\nLevelStartCooldown\nUnlockDragonPower\nCooldownInS\nFlaggedItemCooldown\n"
         "OfferDurationInS\nMaxGemCostFreeItem\nFreeItemCooldown\n"
         "ROW:1\nd:Camp_Default\nd:2\nd:0\nd:3\nd:0\nd:180\nd:5\nd:3\n"
         "ROW:2\nd:Event_Default\nd:2\nd:0\nd:3\nd:0\nd:180\nd:5\nd:3\n"
         "ROW:3\nd:Items_Default\nd:2\nd:0\nd:3\nd:0\nd:600\nd:5\nd:3\n";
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

// The saved gems and the camp's objects bought from set offers (by the item source their records
// keep). The kinds themselves are not counted: the camp's producers make more of them in play.
struct Held {
  long long gems = -1;
  std::size_t objects = 0;
};

Held Read(const fs::path& db, bool bubble = false) {
  Held held;
  const std::string player = Stored(db, "_playerData");
  if (!player.empty()) {
    const nlohmann::json record = nlohmann::json::parse(player);
    held.gems = record.value("10", 0LL);
    if (bubble) {
      // The items waiting in the bubble: the fly-by record (69), its items offer (3), the offer's
      // bubble (5) and its items (1); and those dropped from it into the camp (by the source of the
      // bubble's hand-out).
      const nlohmann::json::json_pointer items("/69/3/5/1");
      if (record.contains(items) && record[items].is_array()) held.objects = record[items].size();
      held.objects += host_test::Count(Stored(db, "Level_Home"), "\"shopv2_basket\"");
      return held;
    }
  }
  const std::string camp = Stored(db, "Level_Home");
  held.objects = host_test::Count(camp, "\"fly_by_shop_set_offer\"");
  return held;
}

struct StartResult {
  int status = -1;
  int bought = 0;
  long long paid = 0;
  std::string output;  // the child's lines, for a failure's message
};

StartResult Start(const std::string& killPoint) {
  if (killPoint.empty())
    ::unsetenv("ASHVALE_KILL_POINT");
  else
    ::setenv("ASHVALE_KILL_POINT", killPoint.c_str(), 1);
  testing_support::ChildProcess child({fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                                       "--gtest_filter=FlyBySetOfferKillRun.DISABLED_OneStart"});
  ::unsetenv("ASHVALE_KILL_POINT");
  StartResult run;
  if (!child.Started()) return run;
  child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(240), [&](const std::string& line) {
    run.output += line + "\n";
    const std::size_t at = line.find("FLYBY_BOUGHT price=");
    if (at != std::string::npos) {
      ++run.bought;
      run.paid += std::atoll(line.c_str() + at + 19);
    }
    return false;
  });
  run.status = child.Wait();
  return run;
}

TEST(FlyBySetOfferKill, KilledBetweenTheChargeAndTheSaveNothingIsChargedWithoutTheObjectOrGrantedTwice) {
  constexpr int kKills = 4;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-flyby-kill");
  const fs::path content = host_test::CopyContent(dir);
  ASSERT_TRUE(host_test::PutOnFreeEntityCells(content / "Levels/Level_Home.xml", 24, 2));
  host_test::WriteText(content / "Data" / "_Data_FlyByShops_Configs.txt", QuickConfigs());
  ASSERT_TRUE(host_test::PackContent(dir, content));
  host_test::KvStoreServer store(content);
  ::setenv(kDirVariable, dir.c_str(), 1);
  ::setenv(kStoreVariable, store.Url().c_str(), 1);
  const fs::path db = dir / "data" / "files" / "av_db.db";

  // An unkilled start takes the free first offer and buys on.
  const StartResult first = Start("");
  ASSERT_EQ(first.status, 0);
  ASSERT_GE(first.bought, 2) << "the free offer and a paid one";
  // Killed between the charge and the orb, or between the orb and the save set, by turns.
  const char* const points[] = {"flyby_set_offer_paid", "flyby_set_offer_charged"};
  for (int kill = 0; kill < kKills; ++kill) {
    const char* const point = points[kill % 2];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const Held before = Read(db);
    ASSERT_GE(before.gems, 0);
    const StartResult killed = Start(point);
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL) << "status " << killed.status;
    const Held after = Read(db);
    EXPECT_EQ(after.gems, before.gems) << "no charge is saved without its object";
    EXPECT_EQ(after.objects, before.objects) << "and no object without its charge";
  }
  // Unkilled again: every purchase is saved with exactly its charge and one object.
  const Held before = Read(db);
  const StartResult last = Start("");
  ASSERT_EQ(last.status, 0);
  ASSERT_GE(last.bought, 1);
  const Held after = Read(db);
  EXPECT_EQ(before.gems - after.gems, last.paid);
  EXPECT_EQ(after.objects - before.objects, static_cast<std::size_t>(last.bought));
  std::printf("[fly-by kill test] kills=%d bought_first=%d bought_last=%d paid_last=%lld\n", kKills, first.bought,
              last.bought, last.paid);
  ::unsetenv(kDirVariable);
  ::unsetenv(kStoreVariable);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(FlyBySetOfferKill, ItemsBoughtFromTheMerchantAreNeverChargedWithoutTheirPlaceInTheSavedBubble) {
  constexpr int kKills = 3;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-flyby-items-kill");
  const fs::path content = host_test::CopyContent(dir);
  host_test::WriteText(content / "Data" / "_Data_FlyByShops_Configs.txt", QuickConfigs());
  // The merchant is switched on for this camp.
  nlohmann::json kv = nlohmann::json::parse(testing_support::ReadFileText(content / "config" / "kvstore.json"));
  for (auto& entry : kv["entries"])
    if (entry.value("key", "") == "av_fbs") entry["data"]["magic_enable"] = true;
  host_test::WriteText(content / "config" / "kvstore.json", kv.dump(2));
  ASSERT_TRUE(host_test::PackContent(dir, content));
  host_test::KvStoreServer store(content);
  ::setenv(kDirVariable, dir.c_str(), 1);
  ::setenv(kStoreVariable, store.Url().c_str(), 1);
  ::setenv(kModeVariable, "items", 1);
  const fs::path db = dir / "data" / "files" / "av_db.db";

  const StartResult first = Start("");
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_GE(first.bought, 1) << first.output;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const Held before = Read(db, true);
    ASSERT_GE(before.gems, 0);
    const StartResult killed = Start("flyby_item_offer_charged");
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL) << "status " << killed.status;
    const Held after = Read(db, true);
    EXPECT_EQ(after.gems, before.gems) << "no charge is saved without its item";
    EXPECT_EQ(after.objects, before.objects) << "and no item without its charge";
  }
  const Held before = Read(db, true);
  const StartResult last = Start("");
  ASSERT_EQ(last.status, 0);
  const Held after = Read(db, true);
  EXPECT_EQ(before.gems - after.gems, last.paid);
  EXPECT_EQ(after.objects - before.objects, static_cast<std::size_t>(last.bought));
  std::printf("[fly-by items kill test] kills=%d bought_first=%d bought_last=%d paid_last=%lld items=%zu\n", kKills,
              first.bought, last.bought, last.paid, after.objects);
  ::unsetenv(kDirVariable);
  ::unsetenv(kStoreVariable);
  ::unsetenv(kModeVariable);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// One start for the kill tests: the camp on the test's data and content, its parachutes (or, in the
// items mode, the merchant's items) tapped and bought; each purchase is printed once it is made.
TEST(FlyBySetOfferKillRun, DISABLED_OneStart) {
  const char* dirText = std::getenv(kDirVariable);
  const char* storeText = std::getenv(kStoreVariable);
  ASSERT_TRUE(dirText && storeText);
  const fs::path dir(dirText);
  ashvale::host::HostOptions options;
  options.frames = 1500;
  options.dt = 0.1;
  options.seed = 7;
  options.level = "Level_Home";
  options.dataDir = dir / "data";
  options.contentDir = dir / "content";
  options.packagedDir = dir / "packaged";
  options.kvStoreServer = storeText;
  options.echoLog = false;
  const char* mode = std::getenv(kModeVariable);
  host_test::ParachuteBuyer player;
  player.onBought = [](const host_test::ParachuteBuyer::Purchase& purchase) {
    std::printf("FLYBY_BOUGHT price=%d %s\n", purchase.price, purchase.prefab.c_str());
    std::fflush(stdout);
  };
  host_test::ItemsOrbBuyer merchant;
  merchant.onBought = [](int price) {
    std::printf("FLYBY_BOUGHT price=%d item\n", price);
    std::fflush(stdout);
  };
  const bool items = mode && std::string(mode) == "items";
  // The merchant's tip that the second camp entry brings up is read first.
  host_test::MerchantTipReader tip;
  options.beforeFrame = [&](int) {
    if (platform::Engine* engine = platform::Engine::Current(); engine && tip.Holding(*engine)) return;
    if (items) {
      merchant.Frame();
    } else {
      player.Frame();
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
}

}  // namespace
