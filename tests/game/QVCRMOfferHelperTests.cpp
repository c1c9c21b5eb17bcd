// The offer requests and the player's payer facts: what each request sends to the offer service (a
// recording one), in which order its attributes come, and the day counts behind the payer status.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/TimeStamp.h"
#include "game/InnerMetrics.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/shop/ShopSaveManager.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// Keeps every request it is asked.
class RecordingOfferService final : public AbstractService, public ICRMOfferManagementService {
 public:
  struct Request {
    std::string operation;
    std::string experiment;
    CRMAttributeMap attributes;
    OfferOverwrite overwrite = OfferOverwrite::No;
  };
  std::vector<Request> requests;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RegisterScheduledOffer(const std::string&, const std::string&) override {}
  void RequestOfferAssignment(const std::string& id, const CRMAttributeMap& attributes) override {
    requests.push_back({"assignment", id, attributes});
  }
  void RequestOffer(const std::string& id, const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                    UseOfferState) override {
    requests.push_back({"offer", id, attributes, overwrite});
  }
  void RequestGameWideOffer(const std::string& id, const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                            UseOfferState) override {
    requests.push_back({"game_wide", id, attributes, overwrite});
  }
  void RequestOfferFromOfferSet(const std::string& id) override { requests.push_back({"offer_set", id, {}}); }
  void ExpireOffer(const std::string&) override {}
  void MakeNewOffer(Offer) override {}
  std::vector<Offer> GetOffers() override { return {}; }
  std::int32_t GetOffersCount() override { return 0; }
  void LoadOffers() override {}
  Offer GetOfferWithID(const std::string&) override { return nullptr; }
  void GetOfferImage(const Offer&, ImageCallback) override {}
  bool ShowOffer(const Offer&) override { return false; }
  void ShowPopup(const Offer&, OfferPopupShow, OfferPopupFrom) override {}
  void ShowButton(const Offer&) override {}
  void SetPendingPurchaseOffer(Offer) override {}
  Offer GetPendingPurchaseOffer() override { return nullptr; }
  Offer GetLastPendingPurchaseOffer() override { return nullptr; }
  void OnOfferPurchased(const std::string&) override {}
  std::int32_t GetShowCount(const std::string&) override { return 1; }
};

constexpr std::int64_t kDay = 86400;

class QVCRMOfferHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    metrics = std::make_shared<SaveData_InnerMetrics>();
    InnerMetrics::Init(metrics);
    service = std::make_shared<RecordingOfferService>();
    ServiceBatch batch;
    batch.Add<ICRMOfferManagementService>(service);
    ServiceLocator::Instance().LoadServices(batch);
  }
  void TearDown() override {
    ServiceLocator::Instance().Destroy();
    InnerMetrics::Reset();
    ShopSaveManager::Current().DidPurchasePremiumLand = false;
  }
  static std::int64_t Now() { return static_cast<std::int64_t>(TimeStamp::GetUnixEpochSeconds()); }
  static SaveData_TimeStamp Ago(std::int64_t seconds) { return SaveData_TimeStamp{static_cast<std::uint64_t>(Now() - seconds)}; }
  static std::vector<std::string> Keys(const CRMAttributeMap& attributes) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : attributes) keys.push_back(key);
    return keys;
  }

  std::shared_ptr<SaveData_InnerMetrics> metrics;
  std::shared_ptr<RecordingOfferService> service;
};

const std::vector<std::string> kPayload = {
    "request.custom.dragon_power",   "request.custom.is_payer_user", "request.custom.dollars_spent",
    "request.custom.most_recent_spend", "request.custom.nimbrel-id",  "request.client.appversion",
    "request.custom.gem_count",      "request.custom.user_age"};

TEST_F(QVCRMOfferHelperTest, ThePayerFactsFollowThePurchasesAndTheLastSpend) {
  struct Case {
    const char* name;
    std::int32_t gemsPurchased, purchases;
    std::optional<std::int64_t> spentSecondsAgo;
    bool payer;
    std::int32_t mostRecentSpend;
    QVCRMOfferHelper::PayerStatus status;
  };
  using S = QVCRMOfferHelper::PayerStatus;
  const Case cases[] = {
      {"never bought", 0, 0, std::nullopt, false, -1, S::NonPayer},
      {"one gem purchase, no spend time", 1, 0, std::nullopt, true, -1, S::RecentPayer},
      {"a purchase 30 days 23 hours ago", 0, 1, 30 * kDay + 23 * 3600, true, 30, S::RecentPayer},
      {"a purchase exactly 31 days ago", 0, 2, 31 * kDay, true, 31, S::LapsedPayer},
      {"a spend but no purchase", 0, 0, 40 * kDay, false, 40, S::NonPayer},
      {"a spend time in the future", 5, 0, -2 * kDay + 60, true, -1, S::RecentPayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    metrics->GemsPurchased = c.gemsPurchased;
    metrics->NumPurchasesMade = c.purchases;
    metrics->TimeStamp_MostRecentSpend.reset();
    if (c.spentSecondsAgo) metrics->TimeStamp_MostRecentSpend = Ago(*c.spentSecondsAgo);
    testing_support::LogCapture log;
    EXPECT_EQ(QVCRMOfferHelper::isPayerUser(), c.payer);
    EXPECT_EQ(log.Count(std::string("[BrellixCRMOfferService] Is payer user: ") + (c.payer ? "True" : "False")), 1);
    EXPECT_EQ(QVCRMOfferHelper::getMostRecentSpend(), c.mostRecentSpend);
    EXPECT_EQ(QVCRMOfferHelper::GetPayerStatus(), c.status);
  }
  EXPECT_EQ(QVCRMOfferHelper::DaysBetween(0, kDay - 1), 0);
  EXPECT_EQ(QVCRMOfferHelper::DaysBetween(kDay + 1, 0), -1) << "truncated toward zero, not down";
}

TEST_F(QVCRMOfferHelperTest, TheLevelCompletedRequestCarriesTheLevelFirstThenThePayload) {
  metrics->GemsPurchased = 3;
  metrics->DollarsSpentVerified = 12;
  metrics->TimeStamp_FirstSession = Ago(10 * kDay + 5);
  QVCRMOfferHelper::RequestLevelCompletedOffer("Level_1_3");
  ASSERT_EQ(service->requests.size(), 1u);
  const auto& request = service->requests.front();
  EXPECT_EQ(request.operation, "offer");
  EXPECT_EQ(request.experiment, "av_level_complete_offer");
  EXPECT_EQ(request.overwrite, OfferOverwrite::No);
  std::vector<std::string> expected = {"request.custom.completed_level"};
  expected.insert(expected.end(), kPayload.begin(), kPayload.end());
  EXPECT_EQ(Keys(request.attributes), expected) << "nine entries, the level first";
  EXPECT_EQ(request.attributes.at("request.custom.completed_level"), "Level_1_3");
  EXPECT_EQ(request.attributes.at("request.custom.is_payer_user"), true);
  EXPECT_EQ(request.attributes.at("request.custom.dollars_spent"), 12);
  EXPECT_EQ(request.attributes.at("request.custom.user_age"), 10);
  EXPECT_EQ(request.attributes.at("request.custom.most_recent_spend"), -1);
}

TEST_F(QVCRMOfferHelperTest, EachRequestGoesToItsOperationWithItsExperiment) {
  ShopSaveManager::Current().DidPurchasePremiumLand = true;
  QVCRMOfferHelper::RequestOfferAssignment();
  QVCRMOfferHelper::RequestCampEntryOffer();
  QVCRMOfferHelper::RequestLimitedTimeOffer();
  QVCRMOfferHelper::RequestDragonPowerOffer();
  QVCRMOfferHelper::OnDragonPowerChanged(10, 20);
  ASSERT_EQ(service->requests.size(), 3u) << "the dragon-power requests ask for nothing";
  EXPECT_EQ(service->requests[0].operation, "assignment");
  EXPECT_EQ(service->requests[0].experiment, "av_camp_entry_offer");
  EXPECT_EQ(Keys(service->requests[0].attributes), kPayload);
  EXPECT_EQ(service->requests[0].attributes.at("request.custom.user_age"), 0) << "no first session recorded";
  EXPECT_EQ(service->requests[1].operation, "offer_set");
  EXPECT_EQ(service->requests[1].experiment, "av_camp_entry_offer_set");
  EXPECT_TRUE(service->requests[1].attributes.empty());
  EXPECT_EQ(service->requests[2].operation, "game_wide");
  EXPECT_EQ(service->requests[2].experiment, "av_limited_time_offer");
  EXPECT_EQ(service->requests[2].overwrite, OfferOverwrite::Yes);
  std::vector<std::string> expected = {"request.custom.did_purchase_pl1", "request.custom.did_purchase_pl2",
                                       "request.custom.did_purchase_pl3"};
  expected.insert(expected.end(), kPayload.begin(), kPayload.end());
  EXPECT_EQ(Keys(service->requests[2].attributes), expected);
  EXPECT_EQ(service->requests[2].attributes.at("request.custom.did_purchase_pl1"), true);
  EXPECT_EQ(service->requests[2].attributes.at("request.custom.did_purchase_pl2"), false);
}

TEST_F(QVCRMOfferHelperTest, AKeyAlreadyInTheRequestKeepsItsValueAndIsReported) {
  CRMAttributeMap attributes;
  attributes.emplace("request.custom.gem_count", 7);
  testing_support::LogCapture log;
  QVCRMOfferHelper::addPayload(attributes);
  EXPECT_EQ(attributes.size(), 8u);
  EXPECT_EQ(attributes.at("request.custom.gem_count"), 7);
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace ashvale
