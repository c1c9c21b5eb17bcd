// A CRM gift's grant against a kill: a separate host process enters the camp, where the gift of
// two objects waiting on the loopback CRM service opens its dialog, takes it and kills itself with
// SIGKILL at each of the grant's points in turn (the objects placed, the grant saved). After every
// kill the save holds the gift's objects exactly when its ledger holds the gift, and a later start
// grants a gift the ledger holds never again, only confirms it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KilledRun.h"
#include "CRMModule.h"
#include "ContentCopy.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kObject = "Stone_1";
constexpr const char* kGiftId = "kill-gift";

// What the save holds: the gift's objects in the camp and whether the ledger holds the gift.
struct Held {
  std::size_t objects = 0;
  bool granted = false;
};

Held Read(const fs::path& db) {
  Held held;
  held.objects = host_test::Count(host_test::StoredFile(db, "Level_Home"), std::string("\"") + kObject + "\"");
  const std::string player = host_test::StoredFile(db, "_playerData");
  held.granted = player.find(kGiftId) != std::string::npos;
  return held;
}

std::string RestSecret() {
  const nlohmann::json rest = nlohmann::json::parse(
      testing_support::ReadFileText(fs::path(ASHVALE_CONTENT_DIR) / "config" / "rest.json"), nullptr, false);
  return rest.at(nlohmann::json::json_pointer("/crm/sharedSecret")).get<std::string>();
}

TEST(CRMGiftKillHost, KilledDuringAGiftsGrantTheSaveHoldsItsObjectsExactlyOnceAndTheGiftComesBackUntilSaved) {
  constexpr int kKills = 6;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-crm-gift-kill");
  const fs::path data = dir / "data";
  const fs::path db = data / "files" / "av_db.db";
  host_test::StoreTermsAccepted(data);
  loopback::CRMModule crm({{}, {}, RestSecret(), {}});
  ASSERT_TRUE(crm.Start("127.0.0.1", 0));
  crm.AddGift(nlohmann::json{{"id", kGiftId},
                             {"product", "ashvale_item"},
                             {"amount", 1},
                             {"redeemNotifyType", 0},
                             {"payloads", {{{"id", kObject}, {"amount", 2}, {"target", ""}}}}});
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
                                           "--crm-server",
                                           crm.BaseUrl(),
                                           "--script",
                                           (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_crm_gift.touch").string(),
                                           "--quiet"};
  const auto run = [&](const std::string& killPoint) {
    return host_test::RunUntilKilledAt(arguments, killPoint, std::chrono::seconds(180));
  };

  const std::vector<std::string> points{"crm_gift.granted", "crm_gift.saved"};
  Held before = Read(db);
  int saved = 0, lost = 0;
  for (int kill = 0; kill < kKills && !before.granted; ++kill) {
    // Each point in turn: kills before the save until one lands after it.
    const std::string point = points[static_cast<std::size_t>(kill) % points.size()];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const int status = run(point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run reached " << point << " (status " << status << ")";
    const Held after = Read(db);
    ASSERT_GE(after.objects, before.objects);
    const std::size_t added = after.objects - before.objects;
    EXPECT_EQ(added, after.granted ? 2u : 0u) << "the objects are saved exactly with the ledger's gift";
    if (point == "crm_gift.granted") EXPECT_FALSE(after.granted) << "nothing is saved before the set";
    (after.granted ? saved : lost) += 1;
    before = after;
  }
  const auto confirmations = [&crm] {
    int count = 0;
    for (const auto& entry : crm.Record().Entries())
      if (entry.path == "/redeem/gift/status" && entry.status == 200) ++count;
    return count;
  };
  EXPECT_EQ(confirmations(), 0) << "no gift is confirmed before its grant is saved";

  // A start unkilled: a gift the ledger holds is confirmed, not granted again; one it does not hold
  // is granted now.
  ASSERT_EQ(run(""), 0);
  const Held last = Read(db);
  EXPECT_TRUE(last.granted);
  EXPECT_EQ(last.objects, before.objects + (before.granted ? 0u : 2u));
  // Another start: the gift is delivered and nothing more arrives.
  ASSERT_EQ(run(""), 0);
  EXPECT_EQ(Read(db).objects, last.objects);
  EXPECT_GE(confirmations(), 1);
  std::printf("[crm gift kill test] kills=%d grant_saved=%d grant_lost=%d\n", kKills, saved, lost);
  crm.Stop();
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
