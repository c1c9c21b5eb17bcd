/*
 * Checks that account save records survive being exported, turned into text or bytes, and read
 * back, and that older or damaged data is handled as intended. Most tests fill a record, pass its
 * export through JSON and compare; the binary tests write an older layout by hand or shorten a
 * current one to see which defaults fill the gap. Where a record depends on the device, a small
 * helper sets up an engine and a preference store in a temporary folder. Failed imports and
 * unsupported operations are checked through their return value or the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "save/PlayerPrefsAdapter.h"
#include "save/QVSyncUtils.h"
#include "save/records/SaveData_Cloud.h"
#include "save/records/SaveData_Experiment.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "save/records/SaveData_InnerMetrics.h"
#include "save/records/SaveData_ObjectDefState.h"
#include "save/records/SaveData_Settings.h"
#include "save/records/SaveRecordReading.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes through real JSON text instead of copying the object, so the import meets the value types
// that parsing produces and not those the export put in.
QVSyncObject ThroughJson(const QVSyncObject& data) {
  return QVSyncObject(data.WriteToJson());
}

// The prefix and the name are joined with an underscore in the export, so "Merge5" is stored as
// "EVENT_TYPE_Merge5".
class EventTypeKey final : public AFeatureFlagKey {
 public:
  using AFeatureFlagKey::AFeatureFlagKey;
  std::string KeyPrefix() const override { return "EVENT_TYPE"; }
};

// A device with an engine and a preference store of its own.
class Device {
 public:
  // The engine is created first because the preference adapter works on its preferences. The store
  // is then started in the order Awake, Start.
  explicit Device(const std::filesystem::path& dir) {
    engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
    store = std::make_unique<PersistencyService>(
        std::vector<std::shared_ptr<IDataStoreAdapter>>{std::make_shared<PlayerPrefsAdapter>(OnlyUseStrings::No, "")});
    store->Awake();
    store->Start();
  }
  // The order of these two members matters: members are destroyed in reverse, so the store goes
  // while the engine still exists.
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<PersistencyService> store;
};

class AccountRecordsTest : public testing::Test {
 protected:
  // Devices are local to the test bodies, so their engines are already gone when the folders are
  // removed here.
  void TearDown() override {
    for (const auto& dir : m_dirs) std::filesystem::remove_all(dir);
  }
  // The process id separates test processes running at the same time, and the number of folders
  // made so far separates those within one test: the first ends in "_0", the second in "_1".
  std::filesystem::path NewDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("ashvale_account_" + std::to_string(::getpid()) + "_" + std::to_string(m_dirs.size()));
    std::filesystem::create_directories(dir);
    m_dirs.push_back(dir);
    return dir;
  }

 private:
  std::vector<std::filesystem::path> m_dirs;
};

TEST_F(AccountRecordsTest, SettingsRoundTripAndOlderBinaryDefaults) {
  SaveData_Settings settings;
  settings.m_soundOn = true;
  settings.m_performanceVsBatteryRatio = 0.5f;
  settings.m_campAutonomyOn = true;
  settings.m_rvChaliceWatchCount = 3;
  // Far beyond the 32-bit range, so the round trip also shows that the time is kept as a 64-bit
  // number.
  settings.m_rvChaliceWatchTime = 638'400'000'000'000'000LL;
  settings.m_preferDragonMerge = true;
  settings.m_playerName = "Nobody";
  const QVSyncObject exported = settings.Export();
  // The player name is set above but deliberately absent from the export, so a record read back
  // from it does not carry the name.
  EXPECT_FALSE(exported.ContainsKey(SyncData_Settings::PlayerName));
  const SaveData_Settings back(ThroughJson(exported));
  EXPECT_EQ(back.Export(), exported);
  EXPECT_EQ(back.m_rvChaliceWatchTime, 638'400'000'000'000'000LL);

  struct Case {
    std::int32_t version;
    float performance;
    bool tapConfirm, campAutonomy;
  };
  // Each version lacks what later ones added. Version 1 ends after four flags, so the ratio
  // becomes 1.0, tap confirm is off and camp autonomy is on. Version 3 brings its own ratio and
  // tap confirm. Version 4 writes camp autonomy as false, the opposite of the default, so a reader
  // that ignored the stored value would fail.
  for (const Case& c : {Case{1, 1.0f, false, true}, Case{3, 0.25f, true, true}, Case{4, 0.25f, true, false}}) {
    SCOPED_TRACE(c.version);
    QVBinaryWriter w;
    w.Write(c.version);
    for (bool b : {true, false, true, false}) w.Write(b);
    // Later versions append their fields, so these writes must stay in this order and after the
    // four flags.
    if (c.version >= 2) w.Write(0.25f);
    if (c.version >= 3) w.Write(true);
    if (c.version >= 4) w.Write(false);
    QVBinaryResult<SaveData_Settings> read = ReadBinaryRecord<SaveData_Settings>(w.Bytes());
    // Stops the test before Value() is called on a failed read.
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read.Value().m_performanceVsBatteryRatio, c.performance);
    EXPECT_EQ(read.Value().m_tapConfirmOn, c.tapConfirm);
    EXPECT_EQ(read.Value().m_campAutonomyOn, c.campAutonomy);
  }
}

TEST_F(AccountRecordsTest, TutorialAndWalletForms) {
  SaveData_Tutorial tutorial;
  tutorial.m_tipsShownBefore = std::vector<std::string>{"tip_a", "tip_b"};
  EXPECT_EQ(SaveData_Tutorial(ThroughJson(tutorial.Export())).m_tipsShownBefore, tutorial.m_tipsShownBefore);
  QVBinaryResult<Bytes> bytes = WriteBinaryRecord(tutorial);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(ReadBinaryRecord<SaveData_Tutorial>(bytes.Value()).Value().m_tipsShownBefore, tutorial.m_tipsShownBefore);
  // An import with no tips at all gives an empty list, not an absent one, so the optional can be
  // dereferenced.
  EXPECT_TRUE(SaveData_Tutorial(QVSyncObject()).m_tipsShownBefore->empty());

  SaveData_Wallet wallet;
  wallet.m_stone = 4;
  wallet.m_cap_energy = 40;
  const QVSyncObject exported = wallet.Export();
  // The amounts come first and their caps after them, in a fixed order. Fields that were never set
  // are exported as well.
  EXPECT_EQ(exported.GetKeys(), (std::vector<std::string>{"emblems", "stone", "premium", "energy", "cap_emblems",
                                                          "cap_stone", "cap_premium", "cap_energy"}));
  const SaveData_Wallet back(ThroughJson(exported));
  EXPECT_EQ(back.m_stone, 4);
  EXPECT_EQ(back.m_cap_energy, 40);
}

TEST_F(AccountRecordsTest, FeatureAndMigrationFlags) {
  SaveData_FeatureFlags flags;
  flags.SetFeatureFlag(EventTypeKey("Merge5"), true);
  const QVSyncObject exported = flags.Export();
  EXPECT_EQ(exported.GetKeys(), std::vector<std::string>{"EVENT_TYPE_Merge5"});
  bool value = false;
  EXPECT_TRUE(SaveData_FeatureFlags(ThroughJson(exported)).TryGetFlagValue(EventTypeKey("Merge5"), value));
  EXPECT_TRUE(value);
  // A flag that was never stored makes the call itself return false, which is different from a
  // stored flag whose value is off.
  EXPECT_FALSE(SaveData_FeatureFlags(ThroughJson(exported)).TryGetFlagValue(EventTypeKey("Grinding"), value));

  // For these flags the presence of the key is what counts. The stored text is ignored, and the
  // export writes the flag's own name as its value.
  const SaveData_MigrationFlags migrations(QVSyncObject(R"({"LIVE_EVENT_EVENT_TYPES":"something else"})"));
  EXPECT_TRUE(migrations.HasFlag("LIVE_EVENT_EVENT_TYPES"));
  EXPECT_EQ(migrations.Export().GetString("LIVE_EVENT_EVENT_TYPES"), "LIVE_EVENT_EVENT_TYPES");
  SaveData_MigrationFlags fresh;
  // The return value tells whether the flag was newly set, so the second call gives false.
  EXPECT_TRUE(fresh.SetFlag("x"));
  EXPECT_FALSE(fresh.SetFlag("x"));
}

TEST_F(AccountRecordsTest, ExperimentsStayOnTheDeviceThatFetchedThem) {
  // Declared outside the block so that the exported state outlives the first device and can be
  // imported on another.
  QVSyncObject stored;
  {
    Device device(NewDir());
    SaveData_ExperimentState state(device.store.get());
    state.BXID = "bx_1";
    state.HasMigrated = true;
    state.Attributes = {{"level", 12}};
    SaveData_Experiment experiment;
    experiment.Id = "exp_1";
    experiment.Variables = {{"count", "12"}, {"bad", "abc"}, {"active", "false"}};
    state.Experiments["exp_1"] = experiment;
    stored = ThroughJson(state.Export());
    // Same device, same store: the experiment is accepted.
    const SaveData_ExperimentState again(stored, device.store.get());
    ASSERT_NE(again.GetExperiment("exp_1"), nullptr);
    const SaveData_Experiment& read = *again.GetExperiment("exp_1");
    // Variables are kept as text and converted on reading: "12" gives 12, while "abc" and a
    // missing name both fall back to the caller's 7.
    EXPECT_EQ(read.GetIntOrDefault("count", 0), 12);
    EXPECT_EQ(read.GetIntOrDefault("bad", 7), 7);
    EXPECT_EQ(read.GetIntOrDefault("missing", 7), 7);
    // The stored "false" overrides the default of true; an experiment without that variable
    // returns the default.
    EXPECT_FALSE(read.IsActive(true));
    EXPECT_TRUE(SaveData_Experiment().IsActive(true));
  }
  // Another folder means another preference store. The import drops the experiments there but
  // keeps the id, the migration mark and the attributes, so only the experiments are bound to the
  // device.
  Device other(NewDir());
  const SaveData_ExperimentState elsewhere(stored, other.store.get());
  EXPECT_TRUE(elsewhere.Experiments.empty());
  EXPECT_EQ(elsewhere.BXID, "bx_1");
  EXPECT_TRUE(elsewhere.HasMigrated);
  EXPECT_EQ(elsewhere.Attributes.at("level"), 12);

  // The dots are part of the flat keys and do not create nested objects, so the export matches the
  // input exactly.
  SaveData_Assignment assignments(QVSyncObject(R"({"exp.a":"v1","exp.b":"v2"})"));
  EXPECT_EQ(assignments.GetEntry("exp.b"), "v2");
  EXPECT_EQ(assignments.GetEntry("exp.c"), std::nullopt);
  EXPECT_EQ(assignments.Export().WriteToJson(), R"({"exp.a":"v1","exp.b":"v2"})");

  QVSyncObject malformed;
  // The variables are themselves JSON inside a string. When that inner text does not parse, the
  // whole import reports failure through its return value.
  malformed.SetValue(SyncData_Experiment::Variables, QVSyncValue("{not json"));
  EXPECT_FALSE(TryImportSaveRecord<SaveData_Experiment>(malformed, "SaveData_Experiment"));
}

TEST_F(AccountRecordsTest, CloudStateKeepsItsCredentialsOutOfEveryLog) {
  Device device(NewDir());
  // Has to be stored before the import below, which takes the id from this preference.
  device.engine->preferences().SetString(SaveData_Cloud::kChinaPlayerIdPreference, "china-secret-id");
  testing_support::LogCapture log;

  // An early save with nothing but the active flag. The import fills in the rest: custom
  // authentication, the stored id as both token and custom id, and the default backend.
  QVSyncObject firstVersion;
  firstVersion.SetValue(SyncData_Cloud::IsActive, QVSyncValue(true));
  const SaveData_Cloud upgraded(firstVersion);
  EXPECT_TRUE(upgraded.IsActive);
  EXPECT_EQ(upgraded.AuthType, NkAuthType::Custom);
  EXPECT_EQ(upgraded.LastAuthType, NkAuthType::Custom);
  EXPECT_EQ(upgraded.AuthToken, "china-secret-id");
  EXPECT_EQ(upgraded.CustomId, "china-secret-id");
  EXPECT_EQ(upgraded.Backend, "NAKAMA");
  EXPECT_TRUE(upgraded.PendingFiles.empty());

  SaveData_Cloud cloud;
  cloud.AuthType = NkAuthType::Facebook;
  cloud.AuthToken = "auth-secret-token";
  cloud.LastAuthToken = "last-secret-token";
  cloud.PendingFiles = {"_playerData"};
  const QVSyncObject exported = cloud.Export();
  // The keys are numbers written as text and come in the order of the export, not in numeric
  // order.
  EXPECT_EQ(exported.GetKeys(),
            (std::vector<std::string>{"3", "4", "5", "6", "2", "0", "1", "7", "8", "9", "11", "10"}));
  // Pending files are stored as an object with index keys. The same name under "0" and "1"
  // collapses into one entry, because the record keeps a set.
  QVSyncObject twice = exported;
  twice.SetValue(SyncData_Cloud::PendingFiles, QVSyncObject(R"({"0":"Tutorial","1":"Tutorial"})"));
  const SaveData_Cloud back(ThroughJson(twice));
  EXPECT_EQ(back.AuthToken, "auth-secret-token");
  EXPECT_EQ(back.PendingFiles, std::set<std::string>{"Tutorial"});

  // A cloud state that fails to read is reported without its content.
  QVSyncObject broken = exported;
  // Puts the token where the authentication type belongs, so the value that fails to parse is the
  // secret itself. An error message quoting the bad value would be caught by the counts below.
  broken.SetValue(SyncData_Cloud::AuthType, QVSyncValue("auth-secret-token"));
  EXPECT_FALSE(TryImportSaveRecord<SaveData_Cloud>(broken, "SaveData_Cloud"));
  QVBinaryWriter w;
  // Writing this record in binary form is refused with a log message.
  cloud.Write(w);
  // There is no account id for the Device type; the call is logged with the type but without the
  // id passed in.
  cloud.SetUniqueId(NkAuthType::Device, "device-secret");

  for (const char* secret : {"china-secret-id", "auth-secret-token", "last-secret-token", "device-secret"})
    EXPECT_EQ(log.Count(secret), 0) << secret;
  // These two checks also prove that the capture was working, so the zero counts above do not come
  // from an empty log.
  EXPECT_TRUE(log.Contains("SaveData_Cloud tried to write binary data"));
  EXPECT_TRUE(log.Contains("Unsupported auth type=Device"));
}

// While no Facebook id is stored, any non-empty one passes as unique. The first id set is kept:
// "fb2" does not replace "fb1", and from then on only "fb1" passes. The Device type is rejected
// throughout.
TEST_F(AccountRecordsTest, CloudStateAccountIds) {
  SaveData_Cloud cloud;
  EXPECT_FALSE(cloud.IsUniqueId(NkAuthType::Device, "d1"));
  EXPECT_TRUE(cloud.IsUniqueId(NkAuthType::Facebook, "fb1"));
  EXPECT_FALSE(cloud.IsUniqueId(NkAuthType::Facebook, ""));
  cloud.SetUniqueId(NkAuthType::Facebook, "fb1");
  cloud.SetUniqueId(NkAuthType::Facebook, "fb2");
  EXPECT_EQ(cloud.FacebookId, "fb1");
  EXPECT_TRUE(cloud.IsUniqueId(NkAuthType::Facebook, "fb1"));
  EXPECT_FALSE(cloud.IsUniqueId(NkAuthType::Facebook, "fb2"));
}

// Old saves had one numbered flag per event, newer ones a set of event names under "37". The flags
// are translated only when that set is absent, and some, such as "33", have no event name and add
// nothing.
TEST_F(AccountRecordsTest, InnerMetricsMigratesOldFlagsToEventNames) {
  struct Case {
    const char* name;
    const char* json;
    std::set<std::string> events;
  };
  const std::vector<Case> cases = {
      {"level 10 and dragon power 15", R"({"12":true,"26":true})", {"event_level_10_complete", "event_15_dragon_power"}},
      {"home unlocked", R"({"20":true})", {"event_home_unlocked"}},
      {"high dragon power marks nothing", R"({"33":true,"32":false})", {}},
      {"a set present: the flags are not read", R"({"26":true,"37":{"event_day_7":true}})", {"event_day_7"}},
      {"empty", "{}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveData_InnerMetrics metrics(QVSyncObject(std::string_view(c.json)));
    // Guards the dereference in the next check.
    ASSERT_TRUE(metrics.AnalyticsEvents);
    EXPECT_EQ(metrics.AnalyticsEvents->Events(), c.events);
    const QVSyncObject exported = ThroughJson(metrics.Export());
    // A second import must give the same events, which shows that the export carries the set and
    // that nothing is translated twice.
    EXPECT_EQ(SaveData_InnerMetrics(exported).AnalyticsEvents->Events(), c.events);
  }
  // An empty set still counts as present, so flag 26 is neither translated nor carried into the
  // next export.
  const SaveData_InnerMetrics withSet(QVSyncObject(R"({"26":true,"37":{}})"));
  EXPECT_FALSE(withSet.Export().GetBool(26));
  // Flag 33 adds no event but is still read into its own field, without switching on the lower
  // threshold.
  const SaveData_InnerMetrics high(QVSyncObject(R"({"33":true})"));
  EXPECT_TRUE(high.eventSentDragonPower250Reached);
  EXPECT_FALSE(high.eventSentDragonPower210Reached);
  // Braces are needed: with parentheses this line would declare a function instead of an object.
  const SaveData_InnerMetrics empty{QVSyncObject()};
  EXPECT_FALSE(empty.MetricsOn);
  EXPECT_TRUE(empty.TimeStamp_FirstSession.has_value());
  SaveData_InnerMetrics::AnalyticsEventsLookup lookup;
  // An empty name is refused and leaves no entry behind.
  EXPECT_FALSE(lookup.MarkEventAsSent(""));
  EXPECT_FALSE(lookup.HasEvent(""));
}

TEST_F(AccountRecordsTest, InnerMetricsBinaryVersions) {
  SaveData_InnerMetrics metrics;
  metrics.NumPurchasesMade = 1;
  metrics.DollarsSpent = 7;
  metrics.eventSentDragonPower70Reached = true;
  QVBinaryResult<Bytes> bytes = WriteBinaryRecord(metrics);
  ASSERT_TRUE(bytes);
  const SaveData_InnerMetrics back = ReadBinaryRecord<SaveData_InnerMetrics>(bytes.Value()).Value();
  // Whole-number division: half of 7 gives 3.
  EXPECT_EQ(back.DollarsSpentVerified, 3);  // a stored 0 with spending: half of it
  EXPECT_TRUE(back.eventSentDragonPower70Reached);
  EXPECT_TRUE(back.TimeStamp_MostRecentSpend.has_value());

  // Version 4 stops before the verified amount.
  Bytes v4 = bytes.Value();
  // The version is at the start of the data, and small numbers fit in its first byte, so changing
  // that byte is enough to relabel the record.
  v4[0] = 4;
  // Keeps the first 69 bytes, which is where the older layout ends. The fields cut off are those
  // that a version 4 reader must not expect.
  v4.resize(4 + 16 + 1 + 12 + 12 + 12 + 4 + 1 + 7);
  const SaveData_InnerMetrics old = ReadBinaryRecord<SaveData_InnerMetrics>(v4).Value();
  EXPECT_EQ(old.DollarsSpent, 7);
  // Stays 0 here although money was spent: the halving applies to a stored 0, not to a version
  // without the field.
  EXPECT_EQ(old.DollarsSpentVerified, 0);
}

// Three separate lists with different contents, so that mixing them up on the way through JSON
// would be noticed.
TEST_F(AccountRecordsTest, ObjectDiscoveryForms) {
  SaveData_ObjectDefState state;
  state.m_discoveredItems = {"Flower_1", "Flower_2"};
  state.m_justDiscoveredItems = {"Flower_2"};
  state.m_everTappedForTapArrows = {"Chest_1"};
  const SaveData_ObjectDefState back(ThroughJson(state.Export()));
  EXPECT_EQ(back.m_discoveredItems, state.m_discoveredItems);
  EXPECT_EQ(back.m_justDiscoveredItems, state.m_justDiscoveredItems);
  EXPECT_EQ(back.m_everTappedForTapArrows, state.m_everTappedForTapArrows);

  QVBinaryWriter w;
  // Version 1 has just two lists after its number. The third did not exist yet and must come out
  // empty instead of failing the read.
  w.Write(std::int32_t{1});
  w.Write(std::vector<std::string>{"Flower_1"});
  w.Write(std::vector<std::string>{});
  const SaveData_ObjectDefState v1 = ReadBinaryRecord<SaveData_ObjectDefState>(w.Bytes()).Value();
  EXPECT_EQ(v1.m_discoveredItems, std::vector<std::string>{"Flower_1"});
  EXPECT_TRUE(v1.m_everTappedForTapArrows.empty());
}

}  // namespace
}  // namespace ashvale
