// Real-money purchases against a kill: a separate host process buys the medium pack from the camp's
// gem button again and again and kills itself (SIGKILL) at a seeded one of the purchase's points (the
// partner's result reached the main thread, the pack was granted, the grant was saved, the goods were
// confirmed). The partner delivers every unconfirmed result again at the next start. After every kill
// the saved gems hold exactly the granted orders of the saved ledger, every confirmed order is
// granted there, and a last unkilled run leaves each paid order granted once and confirmed.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "KilledRun.h"
#include "TermsAccepted.h"
#include "StoreHost.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMediumGems = 450;

TEST(BillingKillHost, EveryPaidOrderIsGrantedOnceAndConfirmedOnlyAfterItsSaveAcrossKills) {
  constexpr int kKills = 100;
  constexpr unsigned kSeed = 20261231;
  const fs::path dir = testing_support::UniqueTempPath("ashvale-billing-kill");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // The partner answers each payment at once (frames run faster than real time here).
  const fs::path partner = dir / "partner.json";
  {
    std::ofstream out(partner);
    out << R"({"pay": [{"result": "SUCCESS", "delayMs": 0}]})";
  }
  // The shipped purchase, after closing the bought-gems dialog of a grant the start may have made
  // from a result delivered again (absent: the tap finds nothing and the script goes on).
  const fs::path script = dir / "buy_after_regrant.touch";
  {
    std::ofstream out(script);
    out << "0.50 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialogBoughtGems(Clone)/CloseButton\n"
           "1.50 tap 0 InLevel_UI/Bar_Premium/Button\n"
           "2.00 await UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_gems_medium/Button\n"
           "2.50 tap 0 UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_gems_medium/Button\n";
  }
  const auto run = [&](const std::string& killPoint, bool buy) {
    host_test::StoreTermsAccepted(data);
    std::vector<std::string> arguments{ASHVALE_EXECUTABLE, "--frames", buy ? "1500" : "600", "--dt", "0.05", "--seed", "5",
                                       "--level", "Level_Home", "--data-dir", data.string(), "--content",
                                       ASHVALE_CONTENT_DIR, "--partner", partner.string(), "--quiet"};
    if (buy) {
      arguments.emplace_back("--script");
      arguments.push_back(script.string());
    }
    return host_test::RunUntilKilledAt(arguments, killPoint);
  };
  ASSERT_EQ(run("", false), 0);
  const host_test::StoreState start = host_test::ReadStore(data);
  ASSERT_GE(start.gems, 0);

  const std::vector<std::string> points{"billing.result", "billing.granted", "billing.saved", "billing.confirmed"};
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
  int killed = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string point = points[pick(random)];
    SCOPED_TRACE("kill " + std::to_string(kill) + " at " + point);
    const host_test::StoreState before = host_test::ReadStore(data);
    const int status = run(point, true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run reached " << point << " (status " << status << ")";
    ++killed;
    const host_test::StoreState after = host_test::ReadStore(data);
    EXPECT_EQ(after.gems - start.gems, static_cast<long long>(after.Granted()) * kMediumGems)
        << "the saved gems are those of the granted orders";
    EXPECT_GE(after.Granted(), before.Granted());
    // An order no longer waiting for its confirmation was confirmed: only after its grant was saved.
    for (const std::string& id : before.unconfirmed) {
      if (std::find(after.unconfirmed.begin(), after.unconfirmed.end(), id) != after.unconfirmed.end()) continue;
      ASSERT_TRUE(after.orders.contains(id)) << id << " was confirmed without a saved grant";
      EXPECT_EQ(after.orders.at(id), 1) << id;
    }
    for (const auto& [id, state] : after.orders) {
      const bool waiting = std::find(after.unconfirmed.begin(), after.unconfirmed.end(), id) != after.unconfirmed.end();
      if (!waiting) EXPECT_EQ(state, 1) << id;
    }
  }
  // A last run without a kill: every result delivered again is settled.
  ASSERT_EQ(run("", false), 0);
  const host_test::StoreState end = host_test::ReadStore(data);
  EXPECT_TRUE(end.unconfirmed.empty());
  EXPECT_EQ(end.Granted(), end.payments) << "each paid order is granted once";
  EXPECT_EQ(end.gems - start.gems, static_cast<long long>(end.payments) * kMediumGems);
  std::printf("[billing kill test] kills=%d payments=%zu granted=%zu\n", killed, end.payments, end.Granted());
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
