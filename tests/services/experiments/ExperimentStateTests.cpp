// The experiment configuration: the merge rules, the sources and their caches, and hostile input.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "game/experiments/ExperimentJson.h"
#include "game/experiments/JSONMergeExtension.h"
#include "game/experiments/QVExperimentConfig.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/TextNesting.h"
#include "save/PersistencyService.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// Gives nested arrays only: Deep(3) is "[[[]]]". An object around it adds one level, so "{\"a\":"
// + Deep(20) + "}" is 21 levels deep.
std::string Deep(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// The three texts are JSON: `content` is merged into `target`, which must then equal `expected`.
struct MergeCase {
  const char* name;
  const char* target;
  const char* content;
  const char* expected;
};

class JsonMergeTest : public ::testing::TestWithParam<MergeCase> {};

// Merge changes the target in place. The comparison is between parsed values, so spacing and the
// order of members in the texts do not matter.
TEST_P(JsonMergeTest, TheLaterDocumentWinsByTheMergeRules) {
  const MergeCase& c = GetParam();
  Json target = Json::parse(c.target);
  JSONMergeExtension::Merge(&target, Json::parse(c.content));
  EXPECT_EQ(target, Json::parse(c.expected));
}

// The null cases are the least obvious. A null leaves an existing scalar such as 1 alone, yet it
// replaces an object, and it is added when the property is new. At the root, an array is ignored
// by an object but replaces the items of another array. The names become part of the test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMergeTest,
    ::testing::Values(MergeCase{"NestedObjectsMergeMemberByMember", R"({"a":{"x":1,"y":2}})", R"({"a":{"y":3}})",
                                R"({"a":{"x":1,"y":3}})"},
                      MergeCase{"AnArrayIsReplacedWhole", R"({"a":[1,2]})", R"({"a":[3]})", R"({"a":[3]})"},
                      MergeCase{"ANullKeepsAScalar", R"({"a":1})", R"({"a":null})", R"({"a":1})"},
                      MergeCase{"ANullReplacesAnObject", R"({"a":{"x":1}})", R"({"a":null})", R"({"a":null})"},
                      MergeCase{"AContainerOfAnotherKindIsReplaced", R"({"a":{"x":1}})", R"({"a":[1]})",
                                R"({"a":[1]})"},
                      MergeCase{"NewPropertiesAreAddedNullsToo", R"({"a":1})", R"({"b":null,"c":{"d":2}})",
                                R"({"a":1,"b":null,"c":{"d":2}})"},
                      MergeCase{"ANonObjectIntoAnObjectIsIgnored", R"({"a":1})", R"([1,2])", R"({"a":1})"},
                      MergeCase{"AnArrayIntoAnArrayReplacesItsItems", R"([1,2,3])", R"([4])", R"([4])"}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// There is no expectation because returning without a crash is the whole test.
TEST(JsonMergeNullTarget, NothingHappensWithoutATarget) {
  JSONMergeExtension::Merge(nullptr, Json::object());
}

// The state over an in-memory preference store, with the crash-reporter notices counted.
class ExperimentStateTest : public ::testing::Test {
 protected:
  // The store gets an empty list of adapters, so what it holds lives in memory and each test
  // starts with no caches.
  ExperimentStateTest()
      : store(std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{})) {
    // The state reaches the store through this callback, which captures the fixture. `store` is
    // declared before `experiments`, so it is destroyed after the state that uses it.
    experiments.emplace([this] { return store.get(); });
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // Only the message is kept, since the tests match on its text; the error keys are dropped.
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    errorBackend.emplace(backend);
  }
  ~ExperimentStateTest() override {
    // The backend's callback writes to `reports`. It is taken down first because `experiments`,
    // declared last, would otherwise be destroyed while the callback is still installed.
    errorBackend.reset();
  }

  // False covers both a section that is absent and one that is present but switched off, so tests
  // that need to tell them apart look at the optional itself.
  static bool W2EOn() {
    const auto& w2e = QVExperimentState::Data().W2EExperimentData;
    return w2e && w2e->Enabled;
  }
  // Counts messages that begin with the name, not those that merely contain it: rfind with
  // position 0 can match at the start only.
  int Reports(const std::string& name) const {
    int count = 0;
    for (const std::string& report : reports) count += report.rfind(name, 0) == 0 ? 1 : 0;
    return count;
  }

  std::shared_ptr<PersistencyService> store;
  std::vector<std::string> reports;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
  testing_support::LogCapture log;
  // The experiment state of the test, over the store above.
  std::optional<testing_support::OwnSlot<QVExperimentStateData>> experiments;
};

TEST_F(ExperimentStateTest, WithoutDataTheSevenNewRecordMembersAreSetAndTheOthersNone) {
  // No source has been set, so what follows are the defaults of the configuration. The seven
  // members set are the five in the first loop, the dragon missions and the basic camp.
  ASSERT_TRUE(QVExperimentState::RegenerateData());
  const QVExperimentConfig& data = QVExperimentState::Data();
  for (const auto* member :
       {&data.RoyalPassBeaconExperimentData, &data.NotificationExperimentData,
        &data.DragonHouseExperimentData, &data.CloudIsleExperimentData,
        &data.SeasonalOffersExperimentData})
    EXPECT_TRUE(member->has_value());
  for (const auto* member :
       {&data.RoyalPassExperimentData, &data.BoutiqueExperimentData,
        &data.ShopV2ExperimentData, &data.ChinaFunnel})
    EXPECT_FALSE(member->has_value());
  EXPECT_FALSE(data.DenChestExperimentData.has_value());
  EXPECT_FALSE(data.DailyStreakExperimentData.has_value());
  ASSERT_TRUE(data.DragonMissionsExperimentData.has_value());
  EXPECT_FALSE(data.DragonMissionsExperimentData->Active);
  EXPECT_EQ(data.DragonMissionsExperimentData->MaxActiveMissions, 3);
  ASSERT_TRUE(data.BasicCampExperimentData.has_value());
  EXPECT_EQ(data.BasicCampExperimentData->VavuDPThreshold, 10);
  EXPECT_EQ(data.BasicCampExperimentData->DailyChestDPThreshold, 25);
  EXPECT_TRUE(data.BasicCampExperimentData->EventPortalUXRevampEnabled_AVRG14326);
  EXPECT_FALSE(data.BasicCampExperimentData->ProgressOptionsEnabled_AVRG13115);
  EXPECT_FALSE(data.BasicCampExperimentData->BeaconMissions.has_value());
  EXPECT_FALSE(data.W2EExperimentData.has_value());
  EXPECT_FALSE(data.ScalableDragonsExperimentData.has_value());
  // The count is exact, so adding or removing a section key in the lookup means changing this
  // number too. ChinaFunnel is a member of the configuration, but "china_funnel" is not one of the
  // keys.
  EXPECT_EQ(QVExperimentConfig::DeserialisationLookup().size(), 20u);
  EXPECT_TRUE(QVExperimentConfig::DeserialisationLookup().contains("av_dens"));
  EXPECT_FALSE(QVExperimentConfig::DeserialisationLookup().contains("china_funnel"));
}

// The A/B source wins over the assignment source; clearing it brings back the assignment values,
// and its cache brings it back with the next restore. The sources' own objects are not changed by
// the merge.
TEST_F(ExperimentStateTest, ClearingTheABSourceLeavesTheAssignmentSourceAndItsCacheReturns) {
  int regenerated = 0;
  const QuorAction<> counter([&regenerated] { ++regenerated; });
  QVExperimentState::DataRegenerated().AddListener(counter);
  const Json vireq = Json::parse(R"({"av_w2e":{"Enabled":false,"QuestSkip":{"Enabled":true,"RateConfigId":"r1"}}})");
  // With no key, the value is the whole document of the source; with a key, as in the tests
  // further down, it is the value under that key.
  ASSERT_TRUE(QVExperimentState::SetData(std::nullopt, vireq, ExperimentSource::Vireq));
  ASSERT_TRUE(QVExperimentState::SetData(std::nullopt, Json::parse(R"({"av_w2e":{"Enabled":true}})"),
                                         ExperimentSource::QUOR_AB));
  EXPECT_TRUE(W2EOn());
  ASSERT_TRUE(QVExperimentState::Data().W2EExperimentData->QuestSkip.has_value());
  // The A/B document holds only Enabled, so the merged section takes true from it and QuestSkip
  // from the assignment source.
  EXPECT_EQ(QVExperimentState::Data().W2EExperimentData->QuestSkip->RateConfigId, "r1") << "kept from the first source";
  // The stored assignment document must still say Enabled false. Had the merge written into it,
  // clearing the A/B source could not bring the old value back.
  EXPECT_EQ(*QVExperimentState::RawData(ExperimentSource::Vireq), vireq);

  // Clearing drops the source from memory and rebuilds the data, but leaves its text in the store.
  // That is why RawData gives null here while the cache can still be read.
  QVExperimentState::ClearData(ExperimentSource::QUOR_AB);
  EXPECT_FALSE(W2EOn());
  EXPECT_EQ(QVExperimentState::RawData(ExperimentSource::QUOR_AB), nullptr);
  EXPECT_EQ(Json::parse(store->GetString("QVExperimentConfigCache:QUOR_AB", "")),
            Json::parse(R"({"av_w2e":{"Enabled":true}})"));

  QVExperimentState::RetrievePersistedData();
  EXPECT_TRUE(W2EOn());
  // The four are the two SetData calls, the ClearData and the restore. The restore counts once,
  // although both sources have a cache.
  EXPECT_EQ(regenerated, 4);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ExperimentStateTest, AKeyedValueMergesIntoTheObjectAlreadyUnderIt) {
  ASSERT_TRUE(QVExperimentState::SetData("av_w2e", Json::parse(R"({"Enabled":true,"ChestRoom":{"Enabled":true}})"),
                                         ExperimentSource::QUOR_AB));
  // The second value names only RateConfigId inside ChestRoom. Both Enabled flags survive because
  // the merge goes down into nested objects; a merge of the top level alone would replace
  // ChestRoom and lose its flag.
  ASSERT_TRUE(QVExperimentState::SetData("av_w2e", Json::parse(R"({"ChestRoom":{"RateConfigId":"c"}})"),
                                         ExperimentSource::QUOR_AB));
  const auto& w2e = QVExperimentState::Data().W2EExperimentData;
  ASSERT_TRUE(w2e && w2e->ChestRoom);
  EXPECT_TRUE(w2e->Enabled);
  EXPECT_TRUE(w2e->ChestRoom->Enabled);
  EXPECT_EQ(w2e->ChestRoom->RateConfigId, "c");
}

struct HostileCase {
  const char* name;
  std::string text;
};

// Takes the state and the report counter from the fixture and adds the hostile text as the
// parameter, so each text runs against a newly made state.
class HostileCacheTest : public ExperimentStateTest, public ::testing::WithParamInterface<HostileCase> {};

// A cache that does not read leaves the configuration as it was, is reported once and is removed;
// the good cache beside it stays.
TEST_P(HostileCacheTest, LeavesTheDataAsItWasWithOneReport) {
  ASSERT_TRUE(QVExperimentState::SetData(std::nullopt, Json::parse(R"({"av_w2e":{"Enabled":true}})"),
                                         ExperimentSource::QUOR_AB));
  ASSERT_TRUE(QVExperimentState::SetData(std::nullopt, Json::parse(R"({"av_shop_v2":{"Active":true}})"),
                                         ExperimentSource::Vireq));
  // The count of one below must belong to the restore alone, so reports from the setup are
  // dropped.
  reports.clear();
  // Only the stored text is overwritten. The good A/B document from the first SetData is still in
  // memory, and that is what keeps W2E on after the failed restore.
  store->SetString("QVExperimentConfigCache:QUOR_AB", GetParam().text, PreferenceFlush::Later);

  QVExperimentState::RetrievePersistedData();
  EXPECT_TRUE(W2EOn());
  EXPECT_TRUE(QVExperimentState::Data().ShopV2ExperimentData.has_value());
  EXPECT_EQ(Reports("QVExperimentStateException"), 1);
  EXPECT_FALSE(store->HasKey("QVExperimentConfigCache:QUOR_AB"));
  // The removal is per source: a bad A/B text must not cost the player the assignment cache, which
  // was read without error.
  EXPECT_TRUE(store->HasKey("QVExperimentConfigCache:Vireq"));
}

// The texts fail at different stages. The cut-off text does not parse, and the array parses but is
// no object. Those with a wrong type or count are sound JSON that fails only on conversion: 1e10
// lies above the 32-bit maximum of 2147483647, and 2.5 has a fraction. The last two test size,
// with 10 << 20 = 10485760 letters, and depth, with 100001 levels.
INSTANTIATE_TEST_SUITE_P(
    Caches, HostileCacheTest,
    ::testing::Values(HostileCase{"NotJson", "{\"av_w2e\": tru"}, HostileCase{"AnArray", "[{\"av_w2e\":{}}]"},
                      HostileCase{"TenMegabytes", "{\"x\":\"" + std::string(10 << 20, 'a') + "\"}"},
                      HostileCase{"AMemberOfTheWrongType", R"({"av_w2e":"on"})"},
                      HostileCase{"AFlagOfTheWrongType", R"({"av_w2e":{"Enabled":[1]}})"},
                      HostileCase{"ACountPastInt", R"({"av_dragon_missions":{"MaxActiveMissions":1e10}})"},
                      HostileCase{"ACountWithAFraction", R"({"av_dragon_missions":{"MaxActiveMissions":2.5}})"},
                      HostileCase{"TooDeep", "{\"a\":" + Deep(100000) + "}"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST_F(ExperimentStateTest, AValueThatDoesNotConvertChangesNothing) {
  ASSERT_TRUE(QVExperimentState::SetData(std::nullopt, Json::parse(R"({"av_w2e":{"Enabled":true}})"),
                                         ExperimentSource::QUOR_AB));
  const std::string cached = store->GetString("QVExperimentConfigCache:QUOR_AB", "");
  EXPECT_FALSE(QVExperimentState::SetData("av_w2e", Json::parse(R"({"Enabled":"maybe"})"), ExperimentSource::QUOR_AB));
  EXPECT_FALSE(QVExperimentState::SetData(std::nullopt, Json::parse("[1]"), ExperimentSource::QUOR_AB));
  // The text alone is as long as the limit, so with its quotes and its key the document would be
  // longer still.
  EXPECT_FALSE(QVExperimentState::SetData("big", std::string(ExperimentJson::kMaxDocumentBytes, 'a'),
                                          ExperimentSource::QUOR_AB));
  // One level more than the limit, the smallest depth that has to be refused.
  EXPECT_FALSE(
      QVExperimentState::SetData("deep", Json::parse(Deep(ExperimentJson::kMaxDepth + 1)), ExperimentSource::QUOR_AB));
  EXPECT_TRUE(W2EOn());
  // The cached text is compared as it was before the calls, so a value must be checked before
  // anything is written to the store.
  EXPECT_EQ(store->GetString("QVExperimentConfigCache:QUOR_AB", ""), cached);
  // One report for each of the four refused calls.
  EXPECT_EQ(Reports("QVExperimentStateException"), 4);
}

// Readers keep what they made of the data while its version holds: every store of the data moves
// the version on, a new state has a version no state had, and a refused value, which stores
// nothing, leaves it.
TEST_F(ExperimentStateTest, TheDataVersionMovesOnWithEveryStoreOfTheDataOnly) {
  struct Case {
    const char* label;
    std::function<bool()> change;
    bool moves;
  };
  // The cases share one state and run in this order. The first sets the A/B source that "a source
  // cleared" later removes, so moving a case can change what it tests.
  const Case cases[] = {
      {"a source set", [] {
         return QVExperimentState::SetData(std::nullopt, Json::parse(R"({"av_w2e":{"Enabled":true}})"),
                                           ExperimentSource::QUOR_AB);
       }, true},
      {"a value that does not convert", [] {
         return QVExperimentState::SetData("av_w2e", Json::parse(R"({"Enabled":"maybe"})"), ExperimentSource::QUOR_AB);
       }, false},
      {"regenerated", [] { return QVExperimentState::RegenerateData(); }, true},
      {"replaced", [] {
         QVExperimentState::ReplaceData(QVExperimentConfig());
         return true;
       }, true},
      {"a source cleared", [] {
         QVExperimentState::ClearData(ExperimentSource::QUOR_AB);
         return true;
       }, true},
      {"a new state", [this] {
         // emplace destroys the old state and makes another in the same slot. If the version
         // started over with each state, a reader could take data of the old state for current.
         experiments.emplace([this] { return store.get(); });
         return true;
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::uint64_t before = QVExperimentState::DataVersion();
    (void)c.change();
    // Only a difference is asked for, since readers compare the version they kept with the present
    // one and need no order between them.
    EXPECT_EQ(QVExperimentState::DataVersion() != before, c.moves);
  }
}

TEST_F(ExperimentStateTest, TheLegacyCachesBecomeTheAssignmentSourceAndAreRemoved) {
  // Each old key holds a bare value without its section name: the season object goes under
  // av_royal_pass, and the two beacon arrays share av_basic_camp as beacon_missions and beacons.
  store->SetString("RoyalPassCacheDbKey", R"({"season":4})", PreferenceFlush::Later);
  store->SetString("BeaconsCacheDbKey", R"([{"id":"m1"}])", PreferenceFlush::Later);
  store->SetString("BeaconsThresholdsCacheDbKey", R"([{"Prefab":"Camp_Event_Beacon","DpThreshold":5}])",
                   PreferenceFlush::Later);
  QVExperimentState::RetrievePersistedData();
  const Json* vireq = QVExperimentState::RawData(ExperimentSource::Vireq);
  ASSERT_NE(vireq, nullptr);
  EXPECT_EQ(*vireq,
            Json::parse(
                R"({"av_royal_pass":{"season":4},"av_basic_camp":{"beacon_missions":[{"id":"m1"}],"beacons":[{"Prefab":"Camp_Event_Beacon","DpThreshold":5}]}})"));
  // The combined document is also written under the cache key of the assignment source. This has
  // to happen because the legacy keys are removed, and the next restore would find nothing
  // otherwise.
  EXPECT_EQ(Json::parse(store->GetString("QVExperimentConfigCache:Vireq", "")), *vireq);
  EXPECT_EQ((*QVExperimentState::Data().RoyalPassExperimentData)["season"], 4);
  const auto& camp = *QVExperimentState::Data().BasicCampExperimentData;
  // The section is named "beacons" here, while the reading tests below write "Beacons"; both
  // spellings fill the same member.
  ASSERT_EQ(camp.Beacons.size(), 1u);
  EXPECT_EQ(camp.Beacons[0].DpThreshold, 5);
  ASSERT_TRUE(camp.BeaconMissions.has_value());
  EXPECT_EQ(camp.BeaconMissions->at(0).Id, "m1");
  for (const char* key : {"RoyalPassCacheDbKey", "BeaconsCacheDbKey", "BeaconsThresholdsCacheDbKey"})
    EXPECT_FALSE(store->HasKey(key)) << key;
}

// A restored A/B cache is the data over the assignment source the legacy caches make (empty without
// them); the A/B cache wins where both have a value.
TEST_F(ExperimentStateTest, ARestoredCacheIsTheDataAloneOrMergedOverTheLegacyCaches) {
  store->SetString("QVExperimentConfigCache:QUOR_AB", R"({"av_w2e":{"Enabled":true},"av_royal_pass":{"season":7}})",
                   PreferenceFlush::Later);
  QVExperimentState::RetrievePersistedData();
  EXPECT_TRUE(W2EOn());
  EXPECT_EQ((*QVExperimentState::Data().RoyalPassExperimentData)["season"], 7);
  // The A/B cache says nothing about the camp and there is no legacy cache, so the camp is at its
  // defaults, with no missions.
  EXPECT_FALSE(QVExperimentState::Data().BasicCampExperimentData->BeaconMissions.has_value());

  // The same A/B cache, now with legacy caches and no assignment source in memory or cached.
  QVExperimentState::ClearData(ExperimentSource::QUOR_AB);
  QVExperimentState::ClearData(ExperimentSource::Vireq);
  // ClearData leaves cached texts in the store. The assignment cache is removed by hand so that
  // the restore has only the legacy caches to make that source from.
  store->Remove("QVExperimentConfigCache:Vireq");
  store->SetString("RoyalPassCacheDbKey", R"({"season":4})", PreferenceFlush::Later);
  store->SetString("BeaconsCacheDbKey", R"([{"id":"m1"}])", PreferenceFlush::Later);
  QVExperimentState::RetrievePersistedData();
  ASSERT_NE(QVExperimentState::RawData(ExperimentSource::Vireq), nullptr);
  EXPECT_TRUE(W2EOn());
  // Both sources have a season, 7 in the A/B cache and 4 in the legacy one. The missions are in
  // the legacy cache alone, so they come through the merge untouched.
  EXPECT_EQ((*QVExperimentState::Data().RoyalPassExperimentData)["season"], 7) << "the A/B cache wins";
  ASSERT_TRUE(QVExperimentState::Data().BasicCampExperimentData->BeaconMissions.has_value());
  EXPECT_EQ(QVExperimentState::Data().BasicCampExperimentData->BeaconMissions->at(0).Id, "m1");
  EXPECT_TRUE(reports.empty());
}

// The royal pass cache is good and only the beacon cache is bad, yet neither is used: the legacy
// caches are taken together or not at all. Both keys go, so the next restore does not meet the
// same error again.
TEST_F(ExperimentStateTest, ABadLegacyCacheIsRecordedAndRemovedAndSetsNothing) {
  store->SetString("RoyalPassCacheDbKey", R"({"season":4})", PreferenceFlush::Later);
  store->SetString("BeaconsCacheDbKey", R"({"not":"an array"})", PreferenceFlush::Later);
  QVExperimentState::RetrievePersistedData();
  EXPECT_EQ(QVExperimentState::RawData(ExperimentSource::Vireq), nullptr);
  EXPECT_FALSE(store->HasKey("QVExperimentConfigCache:Vireq"));
  EXPECT_EQ(Reports("QVExperimentStateException -- [Legacy Cache] Error while loading config from cache"), 1);
  EXPECT_FALSE(store->HasKey("RoyalPassCacheDbKey"));
  EXPECT_FALSE(store->HasKey("BeaconsCacheDbKey"));
}

// An integer member is a whole number of its range: 1e10 was cast into the count (undefined), and
// the error names the member without the value.
TEST(ExperimentConfigReading, AnIntegerOutOfRangeOrWithAFractionIsTheConfigurationsErrorNamingTheMember) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // -1e300 tests the lower end of the range. 123.25 lies within the range and fails for its
  // fraction alone; its digits are easy to spot, which lets the last check below show that the
  // value is not in the message.
  const Case cases[] = {
      {R"({"av_dragon_missions":{"MaxActiveMissions":1e10}})", "outside the range of a 32-bit integer"},
      {R"({"av_dragon_missions":{"MaxActiveMissions":-1e300}})", "outside the range of a 32-bit integer"},
      {R"({"av_dragon_missions":{"MaxActiveMissions":123.25}})", "not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)QVExperimentConfig::FromJson(Json::parse(c.text));
      ADD_FAILURE() << "no error";
    } catch (const ExperimentConfigError& error) {
      const std::string message = error.what();
      // The error gives the path from the section key to the member, joined by a dot, so that a
      // bad entry can be found in a large document.
      EXPECT_NE(message.find("av_dragon_missions.MaxActiveMissions"), std::string::npos) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
      EXPECT_EQ(message.find("123"), std::string::npos) << message;
    }
  }
  // 4.0 is written as a floating-point number but has no fraction, so it reads as 4. The rule
  // looks at the value and not at how the JSON spells it.
  const QVExperimentConfig read =
      QVExperimentConfig::FromJson(Json::parse(R"({"av_dragon_missions":{"MaxActiveMissions":4.0}})"));
  ASSERT_TRUE(read.DragonMissionsExperimentData);
  EXPECT_EQ(read.DragonMissionsExperimentData->MaxActiveMissions, 4);
}

// A float member is a finite number within the range of float, as a number or a text: 1e300 was
// narrowed into the float (undefined) and the text "inf" read as infinity.
TEST(ExperimentConfigReading, AFloatOutOfRangeOrNotFiniteIsTheConfigurationsErrorNamingTheMember) {
  struct Case {
    // Raw JSON text that is pasted into the document, so a value with its own quotes becomes a
    // JSON text and one without them a number.
    const char* value;
    std::optional<float> read;  // none: the configuration's error
  };
  // The largest float is about 3.4e38, so -1e39 is just past the range on the negative side. 1e-30
  // is tiny but still a normal float and must not be taken for an error.
  const Case cases[] = {
      {"0.5", 0.5f},           {"\"0.25\"", 0.25f},         {"1e-30", 1e-30f},         {"1e300", std::nullopt},
      {"-1e39", std::nullopt}, {"\"1e300\"", std::nullopt}, {"\"inf\"", std::nullopt}, {"\"nan\"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Json config =
        Json::parse(std::string(R"({"av_dragon_missions":{"MasteryPointBaseDropChance":)") + c.value + "}}");
    try {
      const QVExperimentConfig read = QVExperimentConfig::FromJson(config);
      // Checked before `c.read` is dereferenced below. A value that should have failed but was
      // read stops the test here.
      ASSERT_TRUE(c.read) << "no error";
      ASSERT_TRUE(read.DragonMissionsExperimentData);
      EXPECT_FLOAT_EQ(read.DragonMissionsExperimentData->MasteryPointBaseDropChance, *c.read);
    } catch (const ExperimentConfigError& error) {
      // The opposite mistake: a value that should have been read ended in an error.
      EXPECT_FALSE(c.read) << error.what();
      EXPECT_NE(std::string(error.what()).find("av_dragon_missions.MasteryPointBaseDropChance"), std::string::npos)
          << error.what();
    }
  }
}

// A beacon's dragon-power threshold is the record's "dp_threshold"; a record cached before, under
// "DpThreshold", still reads, and the level table keeps its entries' own "DpThreshold".
TEST(ExperimentConfigReading, ABeaconsThresholdIsItsDpThresholdAndACachedRecordsOlderKeyStillReads) {
  struct Case {
    const char* what;
    const char* beacon;
    std::int32_t threshold;
  };
  // When both keys are present, the record's own key wins and gives 12, not 5. With neither, the
  // threshold is 0 and the beacon is still kept.
  const Case cases[] = {
      {"the record's key", R"({"Prefab":"Camp_Event_Beacon","dp_threshold":12})", 12},
      {"a record cached before", R"({"Prefab":"Camp_Event_Beacon","DpThreshold":5})", 5},
      {"both, the record's key first", R"({"Prefab":"Camp_Event_Beacon","DpThreshold":5,"dp_threshold":12})", 12},
      {"neither", R"({"Prefab":"Camp_Event_Beacon"})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json config = Json::object();
    config["av_basic_camp"]["Beacons"] = Json::array({Json::parse(c.beacon)});
    const QVExperimentConfig read = QVExperimentConfig::FromJson(config);
    ASSERT_TRUE(read.BasicCampExperimentData);
    ASSERT_EQ(read.BasicCampExperimentData->Beacons.size(), 1u);
    EXPECT_EQ(read.BasicCampExperimentData->Beacons[0].DpThreshold, c.threshold);
  }
  // The beacon has 3 under "dp_threshold" and its level 20 under "DpThreshold". Since the older
  // key is also accepted for a beacon, this shows that the two thresholds are not mixed up.
  const QVExperimentConfig levels = QVExperimentConfig::FromJson(Json::parse(
      R"({"av_basic_camp":{"Beacons":[{"dp_threshold":3,"Levels":[{"DpThreshold":20,"MissionThreshold":2}]}]}})"));
  const FeatureBeaconExperiment& beacon = levels.BasicCampExperimentData->Beacons.at(0);
  EXPECT_EQ(beacon.DpThreshold, 3);
  ASSERT_TRUE(beacon.Levels.has_value());
  EXPECT_EQ(beacon.Levels->at(0).DpThreshold, 20);
  try {
    (void)QVExperimentConfig::FromJson(Json::parse(R"({"av_basic_camp":{"Beacons":[{"dp_threshold":"many"}]}})"));
    ADD_FAILURE() << "no error";
  } catch (const ExperimentConfigError& error) {
    // For a list, the path includes the index of the entry, and it names the key as it was written
    // in the input.
    EXPECT_NE(std::string(error.what()).find("av_basic_camp.Beacons[0].dp_threshold"), std::string::npos)
        << error.what();
  }
}

TEST(ExperimentJsonTest, TheDepthCountSkipsBracketsInsideTexts) {
  // Two levels deep: within a limit of 2, past a limit of 1.
  constexpr std::string_view kText = R"({"a":"[[[\"{{"  ,"b":[1]})";
  // The object is level one and the array under "b" level two. The escaped quote must not end the
  // text, or the two braces after it would be counted and the depth would pass the limit of 2. No
  // value in the result means that the limit was kept.
  EXPECT_FALSE(platform::FindJsonNestingPastLimit(kText, 2).has_value());
  EXPECT_TRUE(platform::FindJsonNestingPastLimit(kText, 1).has_value());
  // ParseObject refuses forty nested arrays, whose root is no object either, while an object 21
  // levels deep is still accepted.
  EXPECT_FALSE(ExperimentJson::ParseObject(Deep(40)).value.has_value());
  EXPECT_TRUE(ExperimentJson::ParseObject("{\"a\":" + Deep(20) + "}").value.has_value());
}

}  // namespace
}  // namespace ashvale
