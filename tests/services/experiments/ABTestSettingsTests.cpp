/*
 * Checks how experiment variants turn into settings: registering a variant parses its keys by
 * their type and writes them to the preferences and to the settings context, and a restart fills a
 * fresh context from the preferences alone. The fixture therefore keeps one PersistencyService for
 * the whole test and replaces only the context and the chalice manager. Tests look at both sides,
 * since a value can be kept in one and be absent from the other, and at the log for keys or
 * records that are reported.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/Context.h"
#include "economy/ChaliceTestManager.h"
#include "game/experiments/QVABTestUtils.h"
#include "save/PersistencyService.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using testing_support::LogCapture;

class ABTestSettingsTest : public ::testing::Test {
 protected:
  std::shared_ptr<PersistencyService> prefs =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  std::optional<testing_support::OwnSlot<ChaliceTestManager>> chalice;

  void SetUp() override {
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    UseStore();
  }
  // A chalice manager of the test's own, new at each start, reading the test's store.
  void UseStore() { chalice.emplace([this]() -> IPersistencyService* { return prefs.get(); }); }
  void TearDown() override { Context::Destroy(); }

  void Register(const char* variant, const std::string& slug = "shop_v2") {
    const Json value = Json::parse(variant);
    QVABTestUtils::PersistAndLoadToContextABTestConfigOnRegisterSuccess(*prefs, &value, slug);
  }
  // A fresh context filled from the store, as at the next start.
  void Restart() {
    // The old context goes first, so whatever the tests find afterwards was read from the
    // preferences and not left over from Register.
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    UseStore();
    QVABTestUtils::ReadPersistedABTestConfigToContext(*prefs);
  }
  template <class T>
  const T* InContext(const char* key) const {
    return Context::GetInstance().GetDataAs<T>(AVConsts::SETTINGS__CONTEXT_KEY, key);
  }
};

TEST_F(ABTestSettingsTest, VariantValuesAreParsedByTypeAndSurviveARestart) {
  Register(R"({"sp_gem_amount": 300, "rv_enabled": "TRUE", "locked_chest_tier": "3.5", "sp_time": 12.5,
              "camp_shop_tags": "a,b", "loot_table_override": "big", "iap_tags": "x",
              "lock_level": [{"LevelID": "L7", "TimeStamp": 1700000000}]})");
  // From here on the context holds only what made the round trip through the store. Text is
  // accepted where it reads as the key's type: "TRUE" becomes true and "3.5" becomes 3.5.
  Restart();
  EXPECT_EQ(AshvaleAppConfig::STARTER_PACK_GEM_AMOUNT(), 300);
  ASSERT_NE(InContext<bool>("rv_enabled"), nullptr);
  EXPECT_TRUE(*InContext<bool>("rv_enabled"));
  EXPECT_FLOAT_EQ(*InContext<float>("locked_chest_tier"), 3.5f);
  EXPECT_EQ(*InContext<int>("sp_time"), 600) << "a fraction is not an integer: the key is skipped";
  EXPECT_EQ(*InContext<std::string>("camp_shop_tags"), "a,b");
  // The preferences keep this one as JSON text, quotes included, while the context gets the bare
  // word.
  EXPECT_EQ(prefs->GetString("loot_table_override", ""), "\"big\"");
  EXPECT_EQ(*InContext<std::string>("loot_table_override"), "big");
  const auto* schedule = InContext<std::vector<AshvaleAppConfig::LevelUnlockSchedule>>("lock_level");
  ASSERT_NE(schedule, nullptr);
  ASSERT_EQ(schedule->size(), 1u);
  EXPECT_EQ((*schedule)[0].LevelID, "L7");
  EXPECT_FALSE(prefs->HasKey("iap_tags"));
}

TEST_F(ABTestSettingsTest, ValuesThatAreNotTheirTypeChangeNothing) {
  Register(R"({"sp_gem_amount": 300, "sp_enabled": true})");
  // Created after the good values are registered, so it sees only what the second variant causes.
  // "abc" is no integer, an object does not fit lock_level and a list does not fit egg_bank, so
  // the 300 stays and no new keys appear.
  LogCapture log;
  Register(R"({"sp_gem_amount": "abc", "sp_enabled": 1, "lock_level": {"LevelID": "L7"},
              "lock_level_typo": 3, "egg_bank": [1]})", "slug-1");
  EXPECT_EQ(prefs->GetInt("sp_gem_amount", 0), 300);
  EXPECT_EQ(*InContext<int>("sp_gem_amount"), 300);
  EXPECT_TRUE(prefs->GetBool("sp_enabled", false));
  EXPECT_FALSE(prefs->HasKey("lock_level"));
  EXPECT_FALSE(prefs->HasKey("egg_bank"));
  EXPECT_TRUE(log.Contains("Unregistered feature lock_level_typo coming from test slug-1"));
  EXPECT_FALSE(prefs->HasKey("lock_level_typo"));
}

// The variant is also the experiment state's A/B source: the experiments it carries are passed over
// quietly, while a key that is neither a feature nor an experiment is reported.
TEST_F(ABTestSettingsTest, OnlyKeysThatAreNeitherFeaturesNorExperimentsAreReported) {
  // Names must match exactly: av_shop_v2 passes, while av_shop_V2 is reported for its capital
  // letter and scalabledragons for its missing prefix.
  const struct {
    const char* key;
    bool reported;
  } cases[] = {
      {"av_shop_v2", false},         {"av_dragon_missions", false},
      {"av_scalabledragons", false}, {"china_event_overrides", false},
      {"av_shop_v3", true},          {"av_shop_V2", true},
      {"scalabledragons", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    LogCapture log;
    Json variant = Json::object();
    variant[c.key] = Json{{"Active", true}};
    QVABTestUtils::PersistAndLoadToContextABTestConfigOnRegisterSuccess(*prefs, &variant, "shop_v2");
    EXPECT_EQ(log.Count(std::string("Unregistered feature ") + c.key + " coming from test shop_v2"),
              c.reported ? 1 : 0);
    EXPECT_EQ(log.Errors().size(), c.reported ? 1u : 0u);
    EXPECT_FALSE(prefs->HasKey(c.key)) << "an experiment is no setting";
    EXPECT_FALSE(Context::GetInstance().ContainsData(AVConsts::SETTINGS__CONTEXT_KEY, c.key));
  }
}

TEST_F(ABTestSettingsTest, AnEmptyStoreRestoresTheStartUpValues) {
  Restart();
  EXPECT_EQ(*InContext<int>("sp_gem_amount"), 250);
  EXPECT_EQ(*InContext<int>("sp_time"), 600);
  EXPECT_EQ(*InContext<int>("vavu_refresh_time"), 24);
  EXPECT_FLOAT_EQ(*InContext<float>("locked_chest_tier"), 2.0f);
  // These two have no start-up value, so an empty store leaves them out of the context instead of
  // giving them a zero or an empty record.
  EXPECT_FALSE(Context::GetInstance().ContainsData(AVConsts::SETTINGS__CONTEXT_KEY, "initial_gem_amount"));
  EXPECT_FALSE(Context::GetInstance().ContainsData(AVConsts::SETTINGS__CONTEXT_KEY, "chalice_data"));
}

TEST_F(ABTestSettingsTest, LegacyKeysAreRestoredUnderTheFeatureKeyAndDeletedWithIt) {
  prefs->SetBool("sttg/starterpackenabled", true, PreferenceFlush::Now);
  prefs->SetInt("sttg/initialgemamount", 40, PreferenceFlush::Now);
  Restart();
  EXPECT_TRUE(*InContext<bool>("sp_enabled"));
  EXPECT_EQ(*InContext<int>("initial_gem_amount"), 40);
  // The old name is used only for reading from the store; the value appears in the context under
  // the feature key alone.
  EXPECT_EQ(InContext<bool>("sttg/starterpackenabled"), nullptr);

  prefs->SetBool("sp_enabled", false, PreferenceFlush::Now);
  prefs->SetInt("sp_time", 5, PreferenceFlush::Now);
  // Both the new and the old name are now stored for sp_enabled. Deleting by the feature key must
  // remove both, otherwise the next start would bring the setting back from the old one.
  QVABTestUtils::DeleteData(*prefs, "sp_enabled");
  QVABTestUtils::DeleteData(*prefs, "sp_time");
  EXPECT_FALSE(prefs->HasKey("sp_enabled"));
  EXPECT_FALSE(prefs->HasKey("sttg/starterpackenabled"));
  EXPECT_FALSE(prefs->HasKey("sp_time"));
  EXPECT_FALSE(Context::GetInstance().ContainsData(AVConsts::SETTINGS__CONTEXT_KEY, "sp_enabled"));
}

TEST_F(ABTestSettingsTest, DeletingAllDataLetsTheAccessorsFallBackAndKeepsOtherPreferences) {
  prefs->SetString("player_name", "Ada", PreferenceFlush::Now);
  Register(R"({"sp_gem_amount": 300, "chalice_data": {}, "object_data_override": "{}"})");
  // chalice_data is stored under this different name, so deleting everything has to map the
  // feature key to it too.
  EXPECT_TRUE(prefs->HasKey("sttg/chalicedata"));
  QVABTestUtils::DeleteAllABTestData(*prefs);
  EXPECT_EQ(AshvaleAppConfig::STARTER_PACK_GEM_AMOUNT(), 250);
  EXPECT_FALSE(prefs->HasKey("sp_gem_amount"));
  EXPECT_FALSE(prefs->HasKey("sttg/chalicedata"));
  EXPECT_FALSE(prefs->HasKey("object_data_override"));
  EXPECT_EQ(prefs->GetString("player_name", ""), "Ada");
}

TEST_F(ABTestSettingsTest, TheFeatureListHasItsFortyFiveEntries) {
  const auto& keys = QVABTestUtils::REGISTERED_AB_TEST_FEATURES();
  ASSERT_EQ(keys.size(), 45u);
  EXPECT_EQ(keys.front(), "sp_enabled");
  // With 45 entries this is index 43 and back() is index 44, so the order at both ends is fixed as
  // well as the count.
  EXPECT_EQ(keys[keys.size() - 2], "iap_tags");
  EXPECT_EQ(keys.back(), "china_funnel");
}

TEST_F(ABTestSettingsTest, AStoredRecordThatDoesNotReadIsReportedAndLeftOut) {
  // Written straight to the preferences, past the checks of Register: the LevelID is a number
  // where the record wants text, so reading it fails only on the restart.
  prefs->SetString("lock_level", "[{\"LevelID\": 5}]", PreferenceFlush::Now);
  LogCapture log;
  Restart();
  EXPECT_EQ(InContext<std::vector<AshvaleAppConfig::LevelUnlockSchedule>>("lock_level"), nullptr);
  EXPECT_FALSE(log.Errors().empty());
  EXPECT_TRUE(prefs->HasKey("lock_level")) << "the stored text is left for whoever looks at it";
}

}  // namespace
}  // namespace ashvale
