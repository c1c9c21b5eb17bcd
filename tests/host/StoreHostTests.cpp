// The real-money store played through the host, in processes of their own on the shipped content
// (without the loopback services: their A/B test turns the tabbed shop on, whose gem tab is not
// played here): a touch script opens the gem shop from the camp's gem button and buys the medium
// pack; the scripted partner is asked for 12800 fen and confirms the goods only after the grant is
// saved; the gems and the bought-gems dialog show, and the next run keeps them without a second grant.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TermsAccepted.h"
#include "StoreHost.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMediumGems = 450;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One run of the camp; the log goes to the file. Answers the exit status.
int RunCamp(const fs::path& data, const fs::path& script,
            const fs::path& log, int frames) {
  // The partner answers each payment at once (frames run faster than real time here).
  const fs::path partner = data.parent_path() / "partner.json";
  std::ofstream(partner) << R"({"pay": [{"result": "SUCCESS", "delayMs": 0}]})";
  host_test::StoreTermsAccepted(data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + data.string() +
                              "' --content '" + ASHVALE_CONTENT_DIR + "' --dt 0.05 --frames " + std::to_string(frames) +
                              " --seed 5 --level Level_Home --partner '" + partner.string() + "'" +
                              (script.empty() ? std::string() : " --script '" + script.string() + "'") +
                              " > '" + log.string() + "' 2>&1";
  return std::system(command.c_str());
}

TEST(StoreHost, TheCampsGemButtonBuysTheMediumPackThroughThePartnerAndTheNextRunKeepsIt) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-store-host");
  const fs::path data = dir / "data";
  fs::create_directories(data);

  // A first start makes the save of a new player.
  int status = RunCamp(data, {}, dir / "first.log", 600);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadFileText(dir / "first.log");
  const host_test::StoreState start = host_test::ReadStore(data);
  ASSERT_GE(start.gems, 0);

  status = RunCamp(data, fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_buy_gems.touch", dir / "buy.log", 1500);
  const std::string log = testing_support::ReadFileText(dir / "buy.log");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_FALSE(Has(log, "touch script: no UI object")) << log;
  EXPECT_TRUE(Has(log, "UI: dialog shown ModalDialogBoughtGems")) << log;
  const host_test::StoreState bought = host_test::ReadStore(data);
  EXPECT_EQ(bought.gems, start.gems + kMediumGems);
  EXPECT_EQ(bought.payments, 1u);
  EXPECT_EQ(bought.confirms, 1u);
  EXPECT_EQ(bought.Granted(), 1u);
  EXPECT_TRUE(bought.unconfirmed.empty());
  // The payment of 12800 fen, then its confirmation.
  const std::size_t paid = bought.calls.find("IAPInfo(12800");
  const std::size_t billed = bought.calls.find("Billing.doBilling(");
  const std::size_t confirmed = bought.calls.find("BillingResult.confirmGoodsGiven(");
  ASSERT_NE(paid, std::string::npos) << bought.calls;
  ASSERT_NE(confirmed, std::string::npos) << bought.calls;
  EXPECT_LT(paid, billed);
  EXPECT_LT(billed, confirmed);

  // The next run keeps the gems and grants nothing again.
  status = RunCamp(data, {}, dir / "next.log", 600);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadFileText(dir / "next.log");
  const host_test::StoreState next = host_test::ReadStore(data);
  EXPECT_EQ(next.gems, bought.gems);
  EXPECT_EQ(next.Granted(), 1u);
  EXPECT_EQ(next.payments, 1u);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
