// The daily streak's experiment record from the key-value store's DailyRewards entry.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/IKVStoreService.h"
#include "game/GameDailyStreakSource.h"
#include "game/experiments/KvStoreManager.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Answers every request at once: with the data when set, else with the error code.
class FixedStore final : public IKVStoreService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Notes the key and answers before returning, which lets a test read the outcome straight after
  // asking. Either callback may be empty and is checked before the call.
  void GetValueForNamespaceKeyPair(const std::string&, const std::string&, const std::string& key,
                                   SuccessCallback success, ErrorCallback error) override {
    keys.push_back(key);
    if (data) {
      if (success) success(KVStoreData{data});
    } else if (error) {
      error(code);
    }
  }
  // Empty by default, so a test that sets nothing gets the failure path with the code below.
  std::optional<nlohmann::ordered_json> data;
  std::int32_t code = 10000002;
  std::vector<std::string> keys;
};

class GameDailyStreakSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameDailyStreakSource::Install();
  }
  // Takes the installed source out again, then drops the manager, which was built on a pointer to
  // this fixture's store.
  void TearDown() override {
    DailyStreakExperimentData::SetSource(nullptr);
    kvStore.reset();
  }
  // One request: the records delivered and the failures.
  std::pair<std::vector<std::shared_ptr<DailyStreakExperimentData>>, int> Ask() {
    // The callbacks below write to these locals by reference. That works only because the store
    // answers within the request; a later answer would reach variables that are gone.
    std::vector<std::shared_ptr<DailyStreakExperimentData>> records;
    int failures = 0;
    DailyStreakExperimentData::GetFromServer([&](auto record) { records.push_back(std::move(record)); },
                                             [&] { ++failures; });
    return {records, failures};
  }
  // Declared before kvStore, so it is destroyed after the manager that points to it.
  FixedStore store;
  // The key-value store's manager of the test, over the store above.
  std::optional<testing_support::OwnSlot<KvStoreManager>> kvStore;
  testing_support::OwnSlot<GameDailyStreakSource> source;  // the test's, with no attempt kept
};

TEST_F(GameDailyStreakSourceTest, AFetchedRecordIsKeptAndReportedTwiceOnTheNextRequest) {
  // The unlock value arrives as the text "25" and is read as the number 25. No gem cost entry is
  // given, so that field stays nullopt.
  store.data = nlohmann::ordered_json{{"active", true}, {"unlock_dp", "25"}, {"intro_reward_set_config", "G1"}};
  kvStore.emplace(&store, nullptr);
  auto [records, failures] = Ask();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(records[0]->Active);
  EXPECT_EQ(records[0]->FeatureUnlockDP, 25);
  EXPECT_EQ(records[0]->IntroGroupId, "G1");
  EXPECT_EQ(records[0]->GemCostConfig, std::nullopt);
  EXPECT_EQ(store.keys, std::vector<std::string>{"av_daily_streak"});

  // One request now calls the success callback twice, so code using GetFromServer must cope with a
  // repeated record.
  auto [again, none] = Ask();
  EXPECT_EQ(again.size(), 2u) << "the kept record, then the record read again";
  EXPECT_EQ(none, 0);
}

TEST_F(GameDailyStreakSourceTest, AFailedFetchFailsOnceAndThenAtOnce) {
  // No data is set, so the store answers with its error code.
  kvStore.emplace(&store, nullptr);
  testing_support::LogCapture log;
  auto [records, failures] = Ask();
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(log.Contains("ValueNotFound => 10000002"));
  // The failure is remembered: this request still reports one failure, but the store is not asked
  // again and its key list stays at one.
  auto [later, laterFailures] = Ask();
  EXPECT_TRUE(later.empty());
  EXPECT_EQ(laterFailures, 1);
  EXPECT_EQ(store.keys.size(), 1u) << "no second request after a failure";
}

}  // namespace
}  // namespace ashvale
