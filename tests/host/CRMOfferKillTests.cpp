// A personalised gem offer bought in the camp against a kill: the saved offer record holds a gem
// offer not yet shown (as a saved game between two runs would have it), the camp's load shows its
// dialog and the touch script taps Buy, whose price is all of a new player's gems. A separate host
// process kills itself with SIGKILL after the grant and the charge but before their save set is
// handed over, and once after it: the first kill leaves the gems, the camp and the offer as they
// were; the second has the gems charged, the offer's chest in the camp and the offer bought and
// ended, all at once. A later start grants nothing again and shows no offer.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KilledRun.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "app/AVCRMOffer.h"
#include "game/crm/Modal_CRMOffer.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Record = ashvale::SaveData_MockCRMOfferManagement;

constexpr const char* kOfferId = "kill_gems";
constexpr const char* kChest = "\"Chest_Red_1\"";
// The stored record's keys of the running and the bought offers.
constexpr const char* kActiveOffers = "3";
constexpr const char* kPurchasedOffers = "0";

// The offer as the offer service keeps it before its first showing.
nlohmann::ordered_json GemOffer(long long price) {
  ashvale::AVCRMOffer offer;
  offer.Id = kOfferId;
  offer.ExperimentId = "av_kill_gems";
  offer.OfferType = "camp_entry_offer";
  offer.BundleId = "crm_offer_starter_pack";
  offer.Name = "Gem chest";
  offer.Currency = "gem";
  offer.Price = static_cast<std::int32_t>(price);
  offer.Duration = std::chrono::hours(24);
  offer.OfferedItems = {{"Chest_Red_1", 0, 1}};
  offer.ShowCount = 1;
  offer.PurchaseCount = 1;
  offer.IsShowed = false;
  return offer.ToJson();
}

// The stored offer record.
nlohmann::json StoredOffers(const fs::path& db) {
  return nlohmann::json::parse(host_test::StoredFile(db, Record::ID), nullptr, false);
}

bool Lists(const nlohmann::json& record, const char* key, const std::string& part) {
  return record.is_object() && record.contains(key) && record[key].is_string() &&
         record[key].get<std::string>().find(part) != std::string::npos;
}

TEST(CRMOfferKillHost, KilledDuringAGemBuyTheChargeTheChestAndTheOfferAreSavedTogetherOrNotAtAll) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-crm-offer-kill");
  const fs::path data = dir / "data";
  const fs::path db = data / "files" / "av_db.db";
  host_test::StoreTermsAccepted(data);
  const auto run = [&](const std::string& killPoint, bool script) {
    std::vector<std::string> arguments{ASHVALE_EXECUTABLE, "--frames", "300",      "--dt",
                                       "0.05",             "--seed",   "7",        "--level",
                                       "Level_Home",       "--data-dir", data.string(), "--content",
                                       ASHVALE_CONTENT_DIR, "--quiet"};
    if (script) {
      arguments.push_back("--script");
      arguments.push_back((fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_crm_offer_buy.touch").string());
    }
    return host_test::RunUntilKilledAt(arguments, killPoint, std::chrono::seconds(180));
  };
  // The offer waiting in the saved record, as a saved game between two runs would hold it.
  const auto seed = [&](long long price) {
    nlohmann::json record = StoredOffers(db);
    ASSERT_TRUE(record.is_object()) << "the first start saved the offer record";
    record[kActiveOffers] = nlohmann::ordered_json::array({GemOffer(price)}).dump();
    ASSERT_TRUE(host_test::SeedSavedFile(data, Record::ID, record.dump()));
  };

  ASSERT_EQ(run("", false), 0);
  const long long gems = host_test::ReadStore(data).gems;
  ASSERT_GT(gems, 0) << "a new player has gems";
  const std::size_t chests = host_test::Count(host_test::StoredFile(db, "Level_Home"), kChest);
  const std::string active = kActiveOffers;
  const std::string purchased = kPurchasedOffers;

  // Killed between the grant and the save set: nothing of the purchase was saved.
  seed(gems);
  int status = run(ashvale::CRMOfferDialogs::k_gemPurchaseGrantedKillPoint, true);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the buy was reached (status " << status << ")";
  EXPECT_EQ(host_test::ReadStore(data).gems, gems) << "no charge without the grant";
  EXPECT_EQ(host_test::Count(host_test::StoredFile(db, "Level_Home"), kChest), chests);
  EXPECT_TRUE(Lists(StoredOffers(db), active.c_str(), kOfferId)) << "the offer waits still";
  EXPECT_FALSE(Lists(StoredOffers(db), purchased.c_str(), kOfferId));

  // Killed once the set was handed over: all of it was saved, at once.
  seed(gems);
  status = run(ashvale::CRMOfferDialogs::k_gemPurchaseSavedKillPoint, true);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the buy was reached (status " << status << ")";
  EXPECT_EQ(host_test::ReadStore(data).gems, 0) << "exactly enough gems: none left";
  EXPECT_EQ(host_test::Count(host_test::StoredFile(db, "Level_Home"), kChest), chests + 1);
  EXPECT_FALSE(Lists(StoredOffers(db), active.c_str(), kOfferId)) << "the bought offer ended";
  EXPECT_TRUE(Lists(StoredOffers(db), purchased.c_str(), kOfferId));

  // A later start: the bought offer is not shown or granted again.
  ASSERT_EQ(run("", false), 0);
  EXPECT_EQ(host_test::ReadStore(data).gems, 0);
  EXPECT_EQ(host_test::Count(host_test::StoredFile(db, "Level_Home"), kChest), chests + 1);
  EXPECT_FALSE(Lists(StoredOffers(db), active.c_str(), kOfferId));
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
