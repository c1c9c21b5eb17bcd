// The assignment-service client: start-up from the save, the typed queries and the fetch cycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IBXIDService.h"
#include "core/AbstractService.h"
#include "game/experiments/QVExperimentState.h"
#include "game/experiments/VireqManager.h"
#include "net/Logger.h"
#include "save/PersistencyService.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// Holds the request until the test answers it (or answers at once when set to).
class HeldBxid final : public AbstractService, public IBXIDService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // A refusal is answered inside the call, so the manager hears of it before its own request has
  // returned. Otherwise the success callback is kept, a later request replacing an earlier one;
  // onFail is not kept, so a held request can end only through Answer.
  void GetBXID(SuccessCallback onSuccess, FailCallback onFail) override {
    ++calls;
    if (failAtOnce) {
      onFail("unavailable");
      return;
    }
    success = std::move(onSuccess);
  }
  // Empties the slot before the call, so a callback that asks for an id again stores a new request
  // that is not wiped afterwards. With nothing held it does nothing, which lets the fixture's
  // destructor call it whatever the test did.
  void Answer(const std::string& id) {
    SuccessCallback callback = std::move(success);
    success = nullptr;
    if (callback) callback(id);
  }
  SuccessCallback success;
  bool failAtOnce = false;
  // Counts refused requests as well as held ones.
  int calls = 0;
};

class VireqManagerTest : public ::testing::Test {
 protected:
  VireqManagerTest()
      : fixture(testing_support::UniqueTempPath("vireq-manager")),
        store(std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{})) {
    fixture.StartManager();
    // Members are built before this body runs, so the slot is an optional that can be filled here,
    // once StartManager has returned.
    experiments.emplace([this] { return store.get(); });
  }
  ~VireqManagerTest() override {
    // A player-id request still held ends, so the fetch waiting on it ends too.
    bxid.Answer("bx-end");
    // Gives work queued by that answer a turn while the fixture's members still exist; the
    // directory is deleted only after it. The error code keeps a failed deletion from being thrown
    // out of the destructor.
    fixture.engine.Advance(0.1);
    std::error_code ignored;
    std::filesystem::remove_all(fixture.dir, ignored);
  }

  // The clock and the cooldown are read through lambdas, so a test can change now or cooldown
  // after the manager is built. The lambdas hold this, so the manager must not outlive the
  // fixture; the tests keep it as a local of the test body.
  std::unique_ptr<VireqManager> Manager() {
    VireqManager::Services services;
    services.now = [this] { return now; };
    services.requestCooldown = [this] { return cooldown; };
    services.bxidService = [this]() -> IBXIDService* { return &bxid; };
    services.preferences = [this]() -> IPersistencyService* { return store.get(); };
    return std::make_unique<VireqManager>(std::move(services));
  }
  // One frame of the game: the clock, the main-thread queue, the manager's per-frame check.
  void Frame(VireqManager& manager, double dt = 1.0 / 60.0) {
    // Time adds up as a double and is cut to whole seconds only for now: sixty frames of 1/60 s
    // move the clock by about a second, where cutting each step would leave it still. The clock
    // moves first, then the queue, then Update, so the manager's check sees the time of its own
    // frame.
    elapsed += dt;
    now = start + static_cast<std::int64_t>(elapsed);
    fixture.engine.Advance(dt);
    manager.Update();
  }
  // The state is copied into the shared pointer, so a test may go on changing its own object or
  // let it go.
  void SaveState(const SaveData_ExperimentState& state) {
    // Written locally; the result is false here only because no cloud save is linked.
    (void)fixture.Await(QVSaveLoad::SaveExperimentData(std::make_shared<SaveData_ExperimentState>(state)));
  }
  static SaveData_Experiment Experiment(std::string id, std::map<std::string, std::string> variables) {
    SaveData_Experiment experiment;
    experiment.Id = std::move(id);
    experiment.Variables = std::move(variables);
    return experiment;
  }

  facade_test::FacadeFixture fixture;
  std::shared_ptr<PersistencyService> store;
  HeldBxid bxid;
  // Must stay above now, which is initialised from it: members are initialised in the order of
  // their declaration.
  const std::int64_t start = 1'700'000'000;
  std::int64_t now = start;
  double elapsed = 0;
  std::int32_t cooldown = 1800;
  testing_support::LogCapture log;
  // The experiment state of the test, over the store above, from after the manager started.
  std::optional<testing_support::OwnSlot<QVExperimentStateData>> experiments;
};

// A migrated state builds the configuration from its saved experiments alone: the caches are not
// read, an id the configuration does not know is listed, one that does not read is dropped.
TEST_F(VireqManagerTest, InitWithAMigratedStateBuildsTheConfigurationFromTheSaveAlone) {
  // Planted so that a read of the caches would show: av_shop_v2 would then turn up in the
  // configuration.
  store->SetString("QVExperimentConfigCache:QUOR_AB", R"({"av_shop_v2":{"Active":true}})", PreferenceFlush::Later);
  SaveData_ExperimentState state(store.get());
  state.HasMigrated = true;
  state.BXID = "bx-saved";
  state.Experiments["av_w2e"] = Experiment("av_w2e", {{"Enabled", "true"}});
  // The text "slow" is what keeps this experiment from being read, so it is reported and dropped.
  // The next one is well formed but has no class in the configuration, so it is only listed.
  state.Experiments["av_scalabledragons"] = Experiment("av_scalabledragons", {{"assetChurnDelayInS", "slow"}});
  state.Experiments["av_garden_plots"] = Experiment("av_garden_plots", {{"enabled", "true"}, {"dp_threshold", "40"}});
  SaveState(state);

  // Set before the manager does anything, so that messages down to Info can reach the log the
  // checks read.
  Logger::Factory::Create<VireqManager>().SetLevel(LogLevel::Info);
  std::unique_ptr<VireqManager> manager = Manager();
  // Asked before Init on purpose: a value of 40 is already saved, yet the answer is the caller's 7
  // and a line in the log.
  EXPECT_EQ(manager->GetIntOrDefault("av_garden_plots", "dp_threshold", 7), 7) << "still initialising";
  EXPECT_TRUE(log.Contains("Vireq Manager is still Initializing!"));
  manager->Init();
  const QVExperimentConfig& data = QVExperimentState::Data();
  ASSERT_TRUE(data.W2EExperimentData.has_value());
  EXPECT_TRUE(data.W2EExperimentData->Enabled);
  EXPECT_FALSE(data.ScalableDragonsExperimentData.has_value());
  EXPECT_FALSE(data.ShopV2ExperimentData.has_value()) << "the A/B cache is not read";
  EXPECT_EQ(QVExperimentState::RawData(ExperimentSource::QUOR_AB), nullptr);
  // Matches the start of the report and wants exactly one, so a failure reported twice fails the
  // test just as a missing report does.
  EXPECT_EQ(
      std::count_if(fixture.reports.begin(), fixture.reports.end(),
                    [](const std::string& r) {
                      return r.find("ExperimentParsingFailure -- Failure parsing experiment: av_scalabledragons") == 0;
                    }),
      1);
  EXPECT_TRUE(log.Contains("The following experiments were missing classes:\n av_garden_plots"));
  EXPECT_TRUE(manager->IsVireqReady());
  EXPECT_EQ(manager->ExplicitExperiments().size(), 6u);
  EXPECT_EQ(manager->BXID(), "bx-saved") << "the saved id, without asking the service";
  EXPECT_EQ(bxid.calls, 0);
}

// No state is saved here, so there is no migrated flag to find and Init takes the configuration
// from the cached text instead.
TEST_F(VireqManagerTest, InitWithoutMigrationRestoresTheCachedSources) {
  store->SetString("QVExperimentConfigCache:QUOR_AB", R"({"av_w2e":{"Enabled":true}})", PreferenceFlush::Later);
  std::unique_ptr<VireqManager> manager = Manager();
  manager->Init();
  ASSERT_TRUE(QVExperimentState::Data().W2EExperimentData.has_value());
  EXPECT_TRUE(QVExperimentState::Data().W2EExperimentData->Enabled);
}

// Saved experiments that do not read are reported; the manager starts from an empty state (the
// cached sources) and the stored row stays as it was.
TEST_F(VireqManagerTest, SavedExperimentsThatDoNotReadLeaveTheRowAndUseTheCaches) {
  SaveData_ExperimentState state(store.get());
  state.HasMigrated = true;
  // The saved "false" and the cached true disagree on purpose: the value found at the end tells
  // which source was used.
  state.Experiments["av_w2e"] = Experiment("av_w2e", {{"Enabled", "false"}});
  SaveState(state);
  // The text stops in the middle of an array, so it cannot be parsed.
  store->SetString(SaveData_ExperimentState::kPersistencyKey, "{\"av_w2e\": [", PreferenceFlush::Later);
  store->SetString("QVExperimentConfigCache:QUOR_AB", R"({"av_w2e":{"Enabled":true}})", PreferenceFlush::Later);
  // Taken from the database file before a manager exists. The thirty frames below are half a
  // second of game time in which a delayed write could happen; the last check shows that no empty
  // state was written over the row.
  const std::string before = sync_test::ReadRows(fixture.DbFile()).at("ExperimentState");

  std::unique_ptr<VireqManager> manager = Manager();
  manager->Init();
  for (int frame = 0; frame < 30; ++frame) Frame(*manager);
  EXPECT_TRUE(log.Contains("[Save] The saved file ExperimentState could not be read"));
  ASSERT_TRUE(QVExperimentState::Data().W2EExperimentData.has_value());
  EXPECT_TRUE(QVExperimentState::Data().W2EExperimentData->Enabled) << "from the A/B cache";
  // The cache feeds the configuration only. The manager's own experiments stay empty, so the same
  // id that is enabled above is unknown here.
  EXPECT_EQ(manager->GetExperiment("av_w2e"), nullptr);
  EXPECT_EQ(sync_test::ReadRows(fixture.DbFile()).at("ExperimentState"), before);
}

// Saved variables are texts, converted when asked for. For an int, "40" gives 40, while "4x" is
// refused as a whole and gives the default 7; for a bool, "True" is accepted with its capital.
TEST_F(VireqManagerTest, TheTypedQueriesAnswerTheDefaultForWhatIsMissingOrDoesNotConvert) {
  SaveData_ExperimentState state(store.get());
  state.Experiments["av_dens"] = Experiment(
      "av_dens",
      {{"dp_threshold", "40"}, {"bad", "4x"}, {"on", "True"}, {"list", "[1,2]"}, {"broken", "[1,"}, {"empty", ""}});
  SaveState(state);
  std::unique_ptr<VireqManager> manager = Manager();
  manager->Init();
  EXPECT_EQ(manager->GetIntOrDefault("av_dens", "dp_threshold", 7), 40);
  for (const char* name : {"", "missing", "bad"}) EXPECT_EQ(manager->GetIntOrDefault("av_dens", name, 7), 7) << name;
  EXPECT_EQ(manager->GetIntOrDefault("av_none", "dp_threshold", 7), 7);
  EXPECT_TRUE(manager->GetBoolOrDefault("av_dens", "on", false));
  EXPECT_EQ(manager->GetJsonArray<int>("av_dens", "list"), (std::vector<int>{1, 2}));
  // GetJsonArray keeps two cases apart: an unknown experiment gives nullopt, a known one whose
  // variable is missing or broken gives an empty list. GetJson gives nullopt for an empty and for
  // a broken text.
  EXPECT_EQ(manager->GetJsonArray<int>("av_none", "list"), std::nullopt) << "no experiment";
  EXPECT_EQ(manager->GetJsonArray<int>("av_dens", "missing"), std::vector<int>{}) << "a known experiment";
  EXPECT_EQ(manager->GetJsonArray<int>("av_dens", "broken"), std::vector<int>{});
  EXPECT_EQ(manager->GetJson<Json>("av_dens", "empty"), std::nullopt);
  EXPECT_EQ(manager->GetJson<Json>("av_dens", "broken"), std::nullopt);
  // Seen as one JSON object, the variables keep their saved form: dp_threshold is the string "40",
  // not a number.
  EXPECT_EQ(manager->GetExperimentAsType<Json>("av_dens")->at("dp_threshold"), "40");
  // Asks through the base class with a default of 0, so the 40 can only come from the saved
  // variable.
  const AshvaleAppConfig::ExperimentOverrides& overrides = *manager;
  EXPECT_EQ(overrides.GetIntOrDefault("av_dens", "dp_threshold", 0), 40);
}

// Once the player id arrives, a minute of frames starts one fetch: the fetch itself sets no wait,
// so the attempt does.
TEST_F(VireqManagerTest, AFrameSteppedMinuteAfterThePlayerIdArrivesStartsAtMostOneFetch) {
  std::unique_ptr<VireqManager> manager = Manager();
  manager->Init();
  EXPECT_EQ(manager->CurrentState(), VireqManager::State::FetchingBXID);
  // A second of game time with the request still held: the per-frame check must not ask again
  // while one is pending.
  for (int frame = 0; frame < 60; ++frame) Frame(*manager);
  EXPECT_EQ(bxid.calls, 1) << "one pending request";
  bxid.Answer("bx-9");
  Frame(*manager);
  EXPECT_EQ(manager->BXID(), "bx-9");
  // 3600 frames of 1/60 s are one minute, far less than the cooldown of 1800 s, so a second fetch
  // could start only if the first attempt had left no wait.
  for (int frame = 0; frame < 3600; ++frame) Frame(*manager);
  EXPECT_EQ(manager->FetchesStarted(), 1);
  EXPECT_EQ(manager->CurrentState(), VireqManager::State::Cooldown);
  // A lower bound, because the attempt begins about a second after start and its wait therefore
  // ends a little later than start + 1800.
  EXPECT_GE(manager->NextFetchTime(), start + 1800);
}

// After a cloud restore the installed state is read again (its configuration stays as built), the
// saved id is taken and the fetch answers false; without an id it counts as a failed attempt.
TEST_F(VireqManagerTest, ReloadingFromACloudSaveReadsTheInstalledState) {
  std::unique_ptr<VireqManager> manager = Manager();
  // Refusing the id leaves the manager with one failed attempt and no id, so an id found after the
  // reload can only be the restored one.
  bxid.failAtOnce = true;
  manager->Init();
  EXPECT_EQ(manager->FailedAttemptsCount(), 1);
  SaveData_ExperimentState restored(store.get());
  restored.BXID = "bx-restored";
  restored.Experiments["av_dens"] = Experiment("av_dens", {{"dp_threshold", "12"}});
  SaveState(restored);

  EXPECT_FALSE(fixture.Await(manager->ReloadFromCloudSave()));
  EXPECT_EQ(manager->BXID(), "bx-restored");
  EXPECT_EQ(manager->GetIntOrDefault("av_dens", "dp_threshold", 0), 12);
  EXPECT_EQ(manager->FailedAttemptsCount(), 1);
  // The clock has not moved in this test, and the failure in Init had put the next fetch at start
  // + 1800. Finding now here shows that the reload replaced that wait.
  EXPECT_EQ(manager->NextFetchTime(), now);
  EXPECT_EQ(manager->CurrentState(), VireqManager::State::Cooldown);
}

// One row of the table: the cooldown setting, how many failures in a row to bring about, and the
// wait in seconds expected after the last of them.
struct CooldownCase {
  // Becomes the end of the test's name, so it must be unique in the table and use only characters
  // GoogleTest accepts there, such as letters and digits.
  const char* name;
  std::int32_t setting;
  int failures;
  std::int64_t wait;  // after the last failure; -1: never again
};

// Joins the fixture to the parameter, so each row runs with its own store, clock and player-id
// service.
class VireqCooldownTest : public VireqManagerTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(VireqCooldownTest, AFailedPlayerIdLengthensTheWaitByTheFailureCount) {
  const CooldownCase& c = GetParam();
  cooldown = c.setting;
  bxid.failAtOnce = true;
  std::unique_ptr<VireqManager> manager = Manager();
  manager->Init();
  std::int64_t failedAt = now;
  // Each later failure is started by the per-frame check on the frame the wait has passed.
  for (int attempt = 0; attempt < 10 && manager->FailedAttemptsCount() < c.failures; ++attempt) {
    // Jumps to the end of the wait in one frame, but by at least a second, so the clock moves even
    // when the wait is already over. The loop's limit of ten passes ends a run in which the
    // failures stop coming; the assertion after it then reports the count.
    Frame(*manager, std::max<double>(1.0, static_cast<double>(manager->NextFetchTime() - now)));
    failedAt = now;
  }
  // For a setting that never fetches again, 100 frames of 100 s pass, which is 10,000 s and more
  // than the 5400 s of the third failure, and the count must still be one.
  if (c.wait < 0) {
    EXPECT_FALSE(manager->CanRefetch());
    for (int frame = 0; frame < 100; ++frame) Frame(*manager, 100.0);
    EXPECT_EQ(manager->FailedAttemptsCount(), 1);
    return;
  }
  // Has to hold before the next check, because failedAt is the time of the last failure only once
  // the wanted count is reached.
  ASSERT_EQ(manager->FailedAttemptsCount(), c.failures);
  EXPECT_EQ(manager->NextFetchTime(), failedAt + c.wait);
}

// The wait is the setting times the failures: 1800 gives 1800, 3600 and 5400. One failure at a
// setting of 100 waits 900 instead, and 2,000,000,000 twice would be 4,000,000,000, so the wait is
// held to 2147483647.
INSTANTIATE_TEST_SUITE_P(Cases, VireqCooldownTest,
                         ::testing::Values(CooldownCase{"FirstFailure", 1800, 1, 1800},
                                           CooldownCase{"SecondFailure", 1800, 2, 3600},
                                           CooldownCase{"ThirdFailure", 1800, 3, 5400},
                                           CooldownCase{"ShortSettingWaitsTheMinimum", 100, 1, 900},
                                           CooldownCase{"HugeSettingHeldTo32Bits", 2'000'000'000, 2, 2147483647},
                                           CooldownCase{"ZeroSettingNeverRefetches", 0, 1, -1}),
                         [](const ::testing::TestParamInfo<CooldownCase>& info) { return info.param.name; });

// Unset gives the same text as Production, and GetEnvironment, asked here without any set-up,
// answers Production.
TEST(VireqEnvironmentTest, EnvironmentTexts) {
  using E = VireqManager::VireqEnvironment;
  EXPECT_EQ(VireqManager::GetEnvironmentString(E::Unset), "production");
  EXPECT_EQ(VireqManager::GetEnvironmentString(E::Production), "production");
  EXPECT_EQ(VireqManager::GetEnvironmentString(E::Development), "development");
  EXPECT_EQ(VireqManager::GetEnvironmentString(E::Staging), "staging");
  EXPECT_EQ(VireqManager::GetEnvironment(), E::Production);
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// An answer without an error becomes the saved, configured and announced state; one with an error
// is counted. Both start the cooldown.
TEST_F(VireqManagerTest, AnAnswerReplacesTheStateAndAnErrorIsCounted) {
  std::unique_ptr<VireqManager> manager = Manager();
  std::vector<VireqManager::VireqUpdateEventData> raised;
  {
    // Spelled out because Manager() sets no raiseUpdated; here each announcement is collected for
    // the checks below.
    VireqManager::Services services;
    services.now = [this] { return now; };
    services.requestCooldown = [this] { return cooldown; };
    services.bxidService = [this]() -> IBXIDService* { return &bxid; };
    services.preferences = [this]() -> IPersistencyService* { return store.get(); };
    services.raiseUpdated = [&](const VireqManager::VireqUpdateEventData& data) { raised.push_back(data); };
    manager = std::make_unique<VireqManager>(std::move(services));
  }
  // Init is not called: the answers are handed straight to ProcessAssignmentsAnswer. A successful
  // one is enough for the query below to give 12 and not its default.
  manager->SetBXID("bx-answer");
  // The failure comes first so that the success after it has a count of one to bring back to zero.
  // It also ends the first fetch, but announces nothing: the list holds a single event at the end.
  VireqAssignmentsClient::ManagerAnswer failed{std::nullopt, "unavailable"};
  EXPECT_FALSE(manager->ProcessAssignmentsAnswer(failed));
  EXPECT_EQ(manager->FailedAttemptsCount(), 1);
  EXPECT_TRUE(log.Contains("Fetch Assignments Result has Error: unavailable"));
  EXPECT_TRUE(manager->FirstFetchComplete());

  VireqAssignmentsClient::ManagerAnswer answer;
  // The part of the name before the dot becomes the experiment's id, av_dens, while the assignment
  // is saved under the full name, av_dens.x, with its variant v1.
  answer.data = std::vector<ExperimentDataResponse>{
      {std::nullopt, "av_dens.x", "v1", nlohmann::json{{"dp_threshold", 12}}}};
  EXPECT_TRUE(manager->ProcessAssignmentsAnswer(answer));
  EXPECT_EQ(manager->FailedAttemptsCount(), 0);
  EXPECT_EQ(manager->GetIntOrDefault("av_dens", "dp_threshold", 0), 12);
  EXPECT_TRUE(manager->GetSaveDataObject().HasMigrated);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].NewState.Experiments.count("av_dens"), 1u);
  EXPECT_TRUE(raised[0].PreviousState.Experiments.empty());
  // With the failure count back at zero the wait is the plain cooldown, 1800 s from now.
  EXPECT_EQ(manager->NextFetchTime(), now + cooldown);
  // The state and the assignment are saved.
  fixture.engine.Advance(0.1);
  // Loaded again through QVSaveLoad, so these checks see what was stored and not the manager's own
  // copy.
  const auto saved = QVSaveLoad::LoadExperimentData(store.get());
  ASSERT_TRUE(saved.record);
  EXPECT_EQ(saved.record->Experiments.count("av_dens"), 1u);
  const auto assignments = QVSaveLoad::LoadAssignments();
  ASSERT_TRUE(assignments.record);
  EXPECT_EQ(assignments.record->GetEntry("av_dens.x"), "v1");
}

}  // namespace
}  // namespace ashvale
