// The daily gem pass bought against a kill: a separate host process buys the pass from the camp's
// gem shop (its confirmation, then the partner's payment) and kills itself (SIGKILL) at one of the
// purchase's points (the partner's result reached the main thread, the pass was granted, the grant
// was saved, the goods were confirmed), each point on a data folder of its own; the partner delivers
// every unconfirmed result again at the next start. After each start the save holds the pass exactly
// when the ledger holds its granted order, with the first day's gems; two more starts leave the one
// payment granted once and confirmed, and no day paid twice.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KilledRun.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGemsPerDay = 50;
constexpr int kDays = 30;

// The pass bought from the older gem shop, after closing the collect dialog of a grant the start
// may have made from a result delivered again (absent: the tap finds nothing and the script goes
// on). Once the pass runs the shop no longer offers it and the script waits to the end.
constexpr const char* kBuyPass =
    "0.50 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyPassCollect_UGUI(Clone)/OkayButton\n"
    "1.50 tap 0 InLevel_UI/Bar_Premium/Button\n"
    "2.00 await UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_daily_pass_30/Button\n"
    "2.50 tap 0 UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_daily_pass_30/Button\n"
    "3.00 await UIPanelManager/UI Canvas/UGUI_Modal/ModalConfirmDailyPass_UGUI(Clone)/OkayButton\n"
    "3.50 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalConfirmDailyPass_UGUI(Clone)/OkayButton\n";

TEST(DailyPassKillHost, ThePassAndItsFirstDayAreSavedWithTheirGrantOnceWhereverThePurchaseIsKilled) {
  for (const char* point : {"billing.result", "billing.granted", "billing.saved", "billing.confirmed"}) {
    SCOPED_TRACE(std::string("killed at ") + point);
    const fs::path dir = testing_support::UniqueTempPath("ashvale-daily-pass-kill");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const fs::path partner = dir / "partner.json";
    std::ofstream(partner) << R"({"pay": [{"result": "SUCCESS", "delayMs": 0}]})";
    const fs::path script = dir / "buy_pass.touch";
    std::ofstream(script) << kBuyPass;
    const auto run = [&](const std::string& killPoint, bool buy) {
      host_test::StoreTermsAccepted(data);
      std::vector<std::string> arguments{ASHVALE_EXECUTABLE, "--frames", buy ? "900" : "600", "--dt", "0.05", "--seed",
                                         "5", "--level", "Level_Home", "--data-dir", data.string(), "--content",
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
    ASSERT_TRUE(host_test::SavedDailyPass(data).is_null());
    // What a save holds: no pass, or the pass with one day of the pack's 30 collected and its gems,
    // exactly when the ledger holds the pass's granted order.
    const auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      const host_test::StoreState now = host_test::ReadStore(data);
      const nlohmann::json pass = host_test::SavedDailyPass(data);
      EXPECT_LE(now.Granted(), 1u);
      EXPECT_EQ(pass.is_object(), now.Granted() == 1u) << pass.dump();
      EXPECT_EQ(now.gems - start.gems, static_cast<long long>(now.Granted()) * kGemsPerDay);
      if (pass.is_object()) {
        EXPECT_EQ(pass.value("1", 0), kDays) << pass.dump();
        EXPECT_EQ(pass.value("2", 0), 1) << pass.dump();
        EXPECT_EQ(pass.value("3", 0), kDays - 1) << pass.dump();
      }
      return now;
    };

    const int status = run(point, true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the purchase reached " << point << " (status " << status << ")";
    check("after the kill");
    // The next start settles a result delivered again; its buy finds the pass already running.
    EXPECT_EQ(run("", true), 0);
    check("after the next start");
    EXPECT_EQ(run("", false), 0);
    const host_test::StoreState end = check("after the last start");
    EXPECT_TRUE(end.unconfirmed.empty());
    EXPECT_EQ(end.payments, 1u) << end.calls;
    EXPECT_EQ(end.Granted(), 1u);
    std::printf("[daily pass kill test] killed at %s: payments=%zu granted=%zu gems=+%lld\n", point, end.payments,
                end.Granted(), end.gems - start.gems);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

}  // namespace
