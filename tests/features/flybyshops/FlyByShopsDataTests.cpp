/*
 * Checks how fly-by shop settings turn from text into typed tables: the experiment records from
 * tag strings and key-value JSON, and FlyByShopsData from tuning sheets. The experiment tests set
 * the raw text members or call ImportKV and then look at the parsed side; ImportKV leaves the
 * weight texts unparsed, while Import rebuilds the tables. The sheet test loads configs before
 * features, because a feature row names its config by id. Expected error lines are read from a
 * LogCapture that is created before the loads it watches.
 */
#include <gtest/gtest.h>

#include "FlyByShopsTestSupport.h"
#include "net/Logger.h"
#include "support/LogCapture.h"

namespace ashvale::flybyshops_test {
namespace {

// The table and the error are checked independently, because a bad entry does not discard the good
// ones: "a,b:1" logs an error for a and still yields b with 1.
struct WeightCase {
  std::string raw;
  std::map<std::string, float> expected;
  std::string logged;  // a fragment of the one error line, or empty for none
};

TEST(FlyByExperimentData, WeightTagsParseWithNothingTrimmed) {
  // For a repeated tag the last weight wins and the repeat is logged. A space before the colon
  // stays part of the tag ("a " is not "a"), while a space before the number does no harm. A
  // trailing comma makes an empty entry, which is an error, but a wholly empty text has no entries
  // and logs nothing.
  const std::vector<WeightCase> cases = {
      {"a:2,b:0.5", {{"a", 2.0f}, {"b", 0.5f}}, ""},
      {"a:2,a:3", {{"a", 3.0f}}, "duplicate tag parsing tag weights: a"},
      {"a :2", {{"a ", 2.0f}}, ""},
      {"a: 2", {{"a", 2.0f}}, ""},
      {"a,b:1", {{"b", 1.0f}}, "bad value parsing tag weights entry a"},
      {"a:2:3", {}, "bad value parsing tag weights entry a:2:3"},
      {"a:x", {}, "bad value parsing tag weight tag:a weight:x"},
      {"a:1,", {{"a", 1.0f}}, "bad value parsing tag weights entry "},
      {"", {}, ""},
  };
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.raw);
    // Each case gets its own capture, so the check for no errors cannot trip over lines logged by
    // an earlier case.
    testing_support::LogCapture log;
    FlyByShopsSetAndItemsOfferExperimentData record;
    record._setOfferBaseWeightTags = c.raw;
    record.ParseWeightTags();
    std::map<std::string, float> parsed;
    for (const auto& [tag, weight] : record.SetOfferWeightsByTag) parsed[tag] = weight;
    EXPECT_EQ(parsed, c.expected);
    if (c.logged.empty()) {
      EXPECT_TRUE(log.Errors().empty());
    } else {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

TEST(FlyByExperimentData, IapTagsKeepEmptyPiecesInOrder) {
  FlyByShopsIAPOfferExperimentData record;
  // Two commas give three pieces; the empty one in the middle is kept, so positions match the
  // text.
  record._iapTags = "a,,b";
  record.ParseIapTags();
  EXPECT_EQ(record.IapTags, (std::vector<std::string>{"a", "", "b"}));
}

TEST(FlyByExperimentData, KeyValueImportReadsPrefixedKeysAndRefusesNonBooleanSwitches) {
  // Percentages are given once as a string and once as a number, and both forms must read. The
  // event switch is left out and is expected to come back as false.
  const auto record = FlyByShopsSetAndItemsOfferExperimentData::ImportKV(nlohmann::json{
      {"parachute_enable_camp", true}, {"parachute_camp_config_id", "Camp"}, {"parachute_event_gem_cost_inc_percent", "1.2"},
      {"magic_enable", false}, {"magic_base_weight_tags", "egg:0"}, {"parachute_gem_cost_inc_percent", 1.5}});
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->SetOfferCampEnabled);
  EXPECT_FALSE(record->SetOfferEventEnabled);
  EXPECT_EQ(record->SetOfferCampConfigId, "Camp");
  EXPECT_FLOAT_EQ(record->SetOfferEventGemIncPercent, 1.2f);
  EXPECT_FLOAT_EQ(record->SetOfferGemIncPercent, 1.5f);
  EXPECT_EQ(record->_itemsOfferBaseWeightTags, "egg:0");
  EXPECT_TRUE(record->ItemsOfferWeightsByTag.Count() == 0);  // parsed only when adopted

  // An absent number is not a reason to refuse the import: it reads as 0.
  const auto missing = FlyByShopsSetAndItemsOfferExperimentData::ImportKV(nlohmann::json{{"parachute_enable_camp", true}});
  ASSERT_TRUE(missing);
  EXPECT_FLOAT_EQ(missing->SetOfferGemIncPercent, 0.0f);

  // Switches accept JSON booleans alone: the string "true" and the number 1 both make the import
  // fail, and the name of the refused key is written to the out parameter.
  std::string wrong;
  EXPECT_FALSE(FlyByShopsSetAndItemsOfferExperimentData::ImportKV(nlohmann::json{{"parachute_enable_camp", "true"}}, &wrong));
  EXPECT_EQ(wrong, "parachute_enable_camp");
  EXPECT_FALSE(FlyByShopsIAPOfferExperimentData::ImportKV(nlohmann::json{{"enable", 1}}, &wrong));
  EXPECT_EQ(wrong, "enable");

  const auto iap = FlyByShopsIAPOfferExperimentData::ImportKV(
      nlohmann::json{{"enable", true}, {"config_id", "IAP"}, {"iap_package_tags", "flybyshops,gems"}});
  ASSERT_TRUE(iap);
  EXPECT_TRUE(iap->Enabled);
  EXPECT_EQ(iap->_iapTags, "flybyshops,gems");
}

TEST(FlyByExperimentData, ExportImportKeepsRawTextsAndRebuildsTables) {
  // ParseWeightTags is not called on this record, so the weight of 2 found in the copy has to come
  // from the exported text "a:2".
  FlyByShopsSetAndItemsOfferExperimentData record;
  record.SetOfferCampEnabled = true;
  record.SetOfferCampConfigId = "Camp";
  record.SetOfferGemIncPercent = 1.25f;
  record._setOfferBaseWeightTags = "a:2";
  FlyByShopsSetAndItemsOfferExperimentData back;
  back.Import(record.Export());
  EXPECT_TRUE(back.SetOfferCampEnabled);
  EXPECT_EQ(back.SetOfferCampConfigId, "Camp");
  EXPECT_FLOAT_EQ(back.SetOfferGemIncPercent, 1.25f);
  float weight = 0;
  EXPECT_TRUE(back.SetOfferWeightsByTag.TryGetValue("a", weight));
  EXPECT_FLOAT_EQ(weight, 2.0f);
}

TEST(FlyByShopsSheets, RowsByPositionWithTheirLoadErrors) {
  testing_support::LogCapture log;
  FlyByShopsData data;
  // The second Camp row is dropped with an error, so the level cooldown stays 5 and does not
  // become 9. The row with an empty id adds nothing, which leaves two entries, Camp and Items.
  data.LoadConfigs(SheetOf("_Data_FlyByShops_Configs", 8,
                           {{"Camp", "5", "10", "60", "3", "300", "10", "2"}, {"Camp", "9"}, {"", "7"}, {"Items", "1"}}),
                   FlyByShopsManager::_log());
  // Again the first row for a feature wins, and a row naming an unknown config is left out. The
  // feature may also be written as a number: "4" is read as IAPOffer. Four rows therefore give two
  // entries.
  data.LoadFeatures(SheetOf("_Data_FlyByShops_Features", 2,
                            {{"CampSetOffer", "Camp"}, {"CampSetOffer", "Items"}, {"ItemsOffer", "Nope"}, {"4", "Items"}}),
                    FlyByShopsManager::_log());
  // Without a sheet the misc data stays unset and an error is logged; the later call with a real
  // sheet fills it.
  data.LoadMisc(nullptr, FlyByShopsManager::_log());
  ASSERT_EQ(data._configs.size(), 2u);
  EXPECT_EQ(data._configs.at("Camp")->LevelCooldownInSeconds, 5);
  EXPECT_EQ(data._configs.at("Camp")->DragonPowerUnlock, 10);
  EXPECT_EQ(data._configs.at("Camp")->CooldownInSeconds, 60);
  EXPECT_EQ(data._configs.at("Camp")->MaxGemCostFreeItem, 10);
  EXPECT_TRUE(log.Contains("Found duplicate Config ID Camp"));
  EXPECT_TRUE(log.Contains("Found duplicate FlyByShop Feature CampSetOffer"));
  EXPECT_TRUE(log.Contains("Found FlyByShops Feature ItemsOffer with no valid ConfigId specified."));
  EXPECT_TRUE(log.Contains("Failed to load FlyByShops Misc data"));
  EXPECT_EQ(data._featureConfigs.size(), 2u);
  EXPECT_EQ(data._featureConfigs.at(FlyByShopFeature::CampSetOffer)->Config->Id, "Camp");
  EXPECT_EQ(data._featureConfigs.at(FlyByShopFeature::IAPOffer)->Config->Id, "Items");
  EXPECT_FALSE(data.TuningMisc);

  data.LoadMisc(SheetOf("_Data_FlyByShops_Misc", 18, kMisc), FlyByShopsManager::_log());
  ASSERT_TRUE(data.TuningMisc);
  EXPECT_EQ(data.TuningMisc->FailedToFindItemRetryCooldownInS, 30);
  EXPECT_EQ(data.TuningMisc->SetOfferPrefab, "FlyBy_SetOffer_Parachute");
  EXPECT_FLOAT_EQ(data.TuningMisc->ShopCostMultiplierPermaIncreaseItems, 1.5f);
  // A missing configs sheet keeps the old table.
  data.LoadConfigs(nullptr, FlyByShopsManager::_log());
  EXPECT_EQ(data._configs.size(), 2u);
  EXPECT_TRUE(log.Contains("Failed to load FlyByShops Config data"));
}

}  // namespace
}  // namespace ashvale::flybyshops_test
