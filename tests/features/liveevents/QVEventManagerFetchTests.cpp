// The event manager's fetch against the loopback event service: each answer ends in its status, the
// current definition and the saved records; refusals leave the saved player record as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EventServiceModule.h"
#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "app/IChinaEventService.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "core/AbstractService.h"
#include "core/ExcelTextDataObject.h"
#include "features/liveevents/EventDataHandler.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "game/LevelDataManager.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/ChinaEventService.h"
#include "support/Deadline.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Answer = loopback::EventServiceModule::ScriptedAnswer;
using Status = QVEventManager::EventFetchStatus;
// Both ends use this value: the client's settings below and the loopback server in the fixture.
// They have to stay equal for the requests to be accepted.
constexpr const char* kSecret = "5a1f0c3e-2b7d-4e96-8a40-1c9d3e7b6f25";

// The event client of the game over the loopback service, offered under the game's key.
class LoopbackEventService final : public AbstractService, public IChinaEventService {
 public:
  explicit LoopbackEventService(const std::string& url)
      : m_client({"ashvalecna", "player-7", "android", "1.4.2"}, Settings(url), 2.0f) {}
  // The lifecycle steps have nothing to do because the client is complete once the constructor has
  // run.
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void GetActiveEvent(SuccessAction success, ErrorAction error) override {
    m_client.GetActiveEvent(std::move(success), std::move(error));
  }
  void GetEventById(const std::string& eventId, SuccessAction success, ErrorAction error) override {
    m_client.GetEventById(eventId, std::move(success), std::move(error));
  }

 private:
  // Static because the constructor calls it while initialising m_client, before any member exists.
  // Only the production address is mapped, which is the environment the manager is in after Init.
  static ChinaEventServiceSettings Settings(const std::string& url) {
    ChinaEventServiceSettings settings;
    settings.sharedSecret = kSecret;
    settings.urlMappings[Environment::Production] = url;
    return settings;
  }
  ChinaEventService m_client;
};

// Uses the game's synced clock and not the system clock, so the times written into a record agree
// with the clock that events are judged by.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// The content's sample event, live from an hour ago for a week, with the given changes.
Json SampleEvent(const Json& custom = Json::object(), std::int64_t endFromNow = 7 * 86400) {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  // The start times are fixed relative to now and only the end varies. With endFromNow at -60 the
  // event began an hour ago and ended a minute ago, which makes it expired and not merely
  // upcoming.
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = Now() + endFromNow;
  // Changes apply to "CustomParameters" only. A null value removes the key, so {"levelName",
  // nullptr} yields an event without a level; any other value replaces or adds it. Changes
  // elsewhere, such as to the tiers, are made on the returned record.
  for (const auto& [key, value] : custom.items()) {
    if (value.is_null())
      record["CustomParameters"].erase(key);
    else
      record["CustomParameters"][key] = value;
  }
  return record;
}

// Runs the manager with the real event client over local HTTP. Bundles, templates and competition
// registration are answered by callbacks, and time moves only when a test advances the engine.
class QVEventManagerFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Port 0 lets the system pick a free port, so the address is known only after Start and the
    // client has to be created later.
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    // Has to come before the assets are loaded below, as they are looked up under this root.
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Levels");
    ASSERT_NE(sheet, nullptr);
    // The level data is static and would otherwise carry over from whatever ran before.
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadSheet(sheet.get(), "").Ok());
    // The sample event's offer is sold as a gem pack of the content's catalogue.
    ASSERT_TRUE(PremiumCurrencyPackDefinition::LoadDefinitions().sheetFound);
    LoadContentTerms();
    ServiceBatch batch;
    batch.Add<IChinaEventService>(std::make_shared<LoopbackEventService>(server.BaseUrl()));
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    QVEventManager::Services services;
    services.savePlayerFile = [this] { Save(); };
    // Reads registrationCode when it is called, so a test can change the code between two fetches
    // without installing the services again.
    services.registerCompetition = [this](const QVEventDefinition&, std::function<void(std::int32_t)> answer) {
      answer(registrationCode);
    };
    eventManager.emplace(services);
    // Answers on the spot with no bundles and no failure, so a fetch normally passes this step
    // within the same call. A test that needs the load to stay open installs its own loader.
    QVEventManager::SetLevelBundleLoader([](const std::string&, auto done) { done(AssetBundleMap{}, std::nullopt); });
    // A template exists unless its name contains "Missing", which lets a record ask for a failure
    // simply through its reward name.
    QVEventManager::SetTemplateExists([](std::string_view name) { return name.find("Missing") == std::string_view::npos; });
    QVEventManager::Init();
    engine.Advance(0.02);
  }
  void TearDown() override {
    // The pack catalogue and level data are static and outlive the fixture, so they are emptied
    // for the next test.
    PremiumCurrencyPackDefinition::Definitions().clear();
    PremiumCurrencyPackDefinition::DefinitionMap().Clear();
    LevelDataManager::Clear();
    // The services go before the server, so the client is released while its server is still
    // running.
    ServiceLocator::Instance().Destroy();
    server.Stop();
  }

  // The player record as the save would write it.
  void Save() {
    // Counts saves by the manager and direct calls from a test alike; a test that calls this
    // itself has to correct the count.
    ++saves;
    SaveData_PlayerData record;
    QVEventManager::OnSave(record);
    savedRows = record.Export().WriteToJson();
  }
  // Fetches (when due) and steps frames until the manager has left InProgress and Error of the
  // experiment step behind, or 10 s pass.
  void FetchAndWait() {
    // Both counts are taken before the fetch, so lines left in the log by an earlier fetch cannot
    // end the wait.
    const int finalized = log.Count("FinalizeEventResponse");
    const int failed = log.Count("ChinaEventService: the active event request failed");
    QVEventManager::TryLoadEvent();
    // The experiment step's answer, then the service's (or its failure).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      // Game time advances in small frames while the short real sleep gives the server time to
      // answer. Running out of time raises no failure here; the caller's own checks then fail.
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // A completed fetch logs this line twice, once for the experiment step's Error and once for
      // the service's answer. Starting from 3 lines, the wait ends at 5. A failed request is
      // recognised by its own line instead.
      if (log.Count("FinalizeEventResponse") >= finalized + 2) break;
      if (log.Count("ChinaEventService: the active event request failed") > failed) break;
    }
    // A few more frames let work that follows the logged line finish before the caller checks the
    // result.
    for (int i = 0; i < 5; ++i) engine.Advance(0.02);
  }
  std::vector<std::string> StatusLines() const {
    std::vector<std::string> lines;
    // The prefix is 29 characters long, so what remains is the bare status name. Changing the
    // prefix means changing that number too.
    for (const std::string& line : log.Messages(platform::LogType::Log))
      if (line.starts_with("[EventManager] Fetch status: ")) lines.push_back(line.substr(29));
    return lines;
  }

  // Optional because it can only be built once the services are loaded, and because the quick
  // event test replaces it with a fresh one.
  std::optional<OwnEventManager> eventManager;
  // The test's own offers: their services, loaded offers and shown flag go with it.
  testing_support::OwnSlot<QVEventOfferManager> ownOffers;
  platform::Engine engine;
  loopback::EventServiceModule server{{{}, kSecret}};
  testing_support::LogCapture log;
  int saves = 0;
  std::string savedRows;
  std::int32_t registrationCode = QVEventManager::kRpcSuccess;
};

TEST_F(QVEventManagerFetch, AValidAnswerGoesThroughTheExperimentsErrorToSuccessAndSavesOneRecord) {
  // Answers are scripted ahead of the fetch, and requests take them in the order they were queued.
  server.QueueAnswer(Answer::WithData(SampleEvent()));
  FetchAndWait();
  // The Error in the middle is part of every good fetch: the experiment step has no event to
  // offer, and the service is asked next.
  EXPECT_EQ(StatusLines(), (std::vector<std::string>{"Initialized", "InProgress", "Error", "Success"}));
  ASSERT_EQ(QVEventManager::Status(), Status::Success);
  ASSERT_NE(QVEventManager::GetCurrentEvent(), nullptr);
  EXPECT_EQ(QVEventManager::GetCurrentEventLevelID(), "Level_Event_Harvest_1");
  EXPECT_TRUE(log.Contains(
      "[EventManager] FinalizeEventResponse: result=Success, name=Harvest Festival, level=Level_Event_Harvest_1"));
  ASSERT_EQ(QVEventManager::UserEventData().size(), 1u);
  const SaveData_Event& record = QVEventManager::UserEventData()[0];
  EXPECT_EQ(record.m_eventId, "evt_harvest_1");
  EXPECT_EQ(record.m_eventLevelId, "Level_Event_Harvest_1");
  EXPECT_TRUE(record.m_hasUserClaimedEndOfCompetitionNotification) << "no competition";
  ASSERT_TRUE(record.m_rewardMap);
  EXPECT_EQ(record.m_rewardMap->size(), 6u);
  // One threshold per reward: six entries here for the six in the map above.
  EXPECT_EQ(record.m_rewardProgressThresholds, (std::vector<std::int32_t>{50, 150, 200, 280, 1800, 3500}));
  EXPECT_EQ(saves, 1);
  EXPECT_NE(savedRows.find("evt_harvest_1"), std::string::npos);
  // Loaded and live: no fetch is due until it has ended.
  EXPECT_FALSE(QVEventManager::ShouldTryFetchNewEvent());
  // Although the status passes through Error, a good fetch must not log any error.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Each refusal ends in its status with a line in the log, no current event, and the saved player
// record of the valid event before it, unchanged.
TEST_F(QVEventManagerFetch, EveryRefusedAnswerEndsInItsStatusAndLeavesTheSavedRowsAsTheyWere) {
  server.QueueAnswer(Answer::WithData(SampleEvent()));
  FetchAndWait();
  ASSERT_EQ(QVEventManager::Status(), Status::Success);
  // The baseline for all rows. It comes from a real successful fetch, so there is a record that a
  // refusal could damage.
  const std::string rows = savedRows;
  const int savesBefore = saves;
  struct Row {
    const char* name;
    Answer answer;
    Status expected;
    const char* logged;
  };
  // Two borders matter here. A readable answer without an event means Holdout, while a body that
  // cannot be read means Error. A record that reads is then refused for its time, its level or its
  // rewards, each with its own status or log text.
  const std::vector<Row> table = {
      {"an empty object", Answer::WithData(Json::object()), Status::Holdout, "result=Holdout"},
      {"no data", Answer::WithoutData(), Status::Holdout, "result=Holdout"},
      {"an empty body", Answer::RawBody(""), Status::Error, "request failed"},
      {"not JSON", Answer::RawBody("<html>busy</html>"), Status::Error, "request failed"},
      {"a record that does not read", Answer::WithData(Json{{"ID", 5}}), Status::Error, "does not read"},
      {"an expired event", Answer::WithData(SampleEvent(Json::object(), -60)), Status::Expired, "result=Expired"},
      {"an ordinary level", Answer::WithData(SampleEvent({{"levelName", "Level_Grasslands_1"}})), Status::Error,
       "neither the camp nor an event level"},
      {"a level the game lacks", Answer::WithData(SampleEvent({{"levelName", "Level_Nowhere"}})), Status::Error,
       "neither the camp nor an event level"},
      {"a path as level", Answer::WithData(SampleEvent({{"levelName", "../../files/av_db"}})), Status::Error,
       "<not a level id>"},
      {"a rerun over an ordinary level",
       Answer::WithData([] {
         // The base level is a proper event level; the record is refused because its own level is
         // an ordinary one.
         Json record = SampleEvent({{"levelName", "Level_Grasslands_2"}});
         record["RerunParameters"] = {{"levelNameBase", "Level_Event_Harvest_1"}};
         return record;
       }()),
       Status::Error, "is a level of the game, not an event level"},
      {"a missing reward template",
       Answer::WithData([] {
         // The name contains "Missing", so the fixture's template check says no. The record passes
         // the earlier checks and fails at the bundle step.
         Json record = SampleEvent();
         record["RewardData"]["Tiers"][2]["RewardObjectID"] = "Missing_Chest";
         return record;
       }()),
       Status::BundleFailed, "result=BundleFailed"},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    // The valid event ended a while ago, so a fetch is due.
    QVEventManager::FinalizeEventResponse(nullptr, Status::Expired);
    // Cleared after the call above, so its line cannot satisfy this row's expected text.
    log.Clear();
    server.QueueAnswer(row.answer);
    FetchAndWait();
    EXPECT_EQ(QVEventManager::Status(), row.expected);
    // The two rows whose request itself fails are left out of this check; the other refusals must
    // leave no current event.
    if (row.expected != Status::Error || std::string(row.logged) != "request failed")
      EXPECT_EQ(QVEventManager::GetCurrentEvent(), nullptr);
    EXPECT_TRUE(log.Contains(row.logged));
    // Checked before the test saves by itself below, so the count covers the manager's saves only.
    EXPECT_EQ(saves, savesBefore) << "nothing is saved";
    EXPECT_EQ(QVEventManager::UserEventData().size(), 1u);
    Save();
    // Takes back the count of the test's own save, so the next row can compare with savesBefore
    // again.
    --saves;
    EXPECT_EQ(savedRows, rows) << "the saved player record is byte for byte the same";
  }
}

TEST_F(QVEventManagerFetch, AnEventWithoutLevelNeedsAnUpdateIsSavedAndIsNeverFetchedAgain) {
  // The null removes the level name from the record, which is different from naming a level the
  // game lacks: that one is refused with Error and not saved.
  server.QueueAnswer(Answer::WithData(SampleEvent({{"levelName", nullptr}})));
  FetchAndWait();
  EXPECT_EQ(QVEventManager::Status(), Status::ClientNeedsUpdate);
  ASSERT_NE(QVEventManager::GetCurrentEvent(), nullptr) << "the definition stays current";
  EXPECT_EQ(QVEventManager::UserEventData().size(), 1u);
  EXPECT_EQ(saves, 1);
  // The count after the first fetch is the reference. Three more attempts and twenty frames then
  // give a further request the chance to appear.
  const int asked = server.Record().Count("/active-event");
  for (int i = 0; i < 3; ++i) QVEventManager::TryLoadEvent();
  for (int i = 0; i < 20; ++i) engine.Advance(0.02);
  EXPECT_EQ(server.Record().Count("/active-event"), asked) << "never fetched again";
}

TEST_F(QVEventManagerFetch, TheCompetitionRegistrationDecidesBetweenSuccessAndTheServersError) {
  // Goes into the record's custom parameters and makes the manager register the player before it
  // finishes the fetch.
  const Json competition = {{"competition", {{"pt", 3}}}};
  struct Row {
    std::int32_t code;
    Status expected;
  };
  // Being denied permission still lets the player into the event, whereas another failure code
  // ends in NakamaError without an event. The success row comes last and shows that the error does
  // not stick.
  for (const Row row : {Row{QVEventManager::kRpcPermissionDenied, Status::Success}, Row{-5, Status::NakamaError},
                        Row{QVEventManager::kRpcSuccess, Status::Success}}) {
    SCOPED_TRACE(row.code);
    QVEventManager::FinalizeEventResponse(nullptr, Status::Expired);
    // Set before the fetch, because the registration callback reads it while the answer is
    // processed.
    registrationCode = row.code;
    server.QueueAnswer(Answer::WithData(SampleEvent(competition)));
    FetchAndWait();
    EXPECT_EQ(QVEventManager::Status(), row.expected);
    // The registration code is kept as the permission level, so a denied player can still be told
    // apart from a registered one after Success.
    if (row.expected == Status::Success) EXPECT_EQ(QVEventManager::UserPermissionLevel(), row.code);
    if (row.expected == Status::NakamaError) EXPECT_EQ(QVEventManager::GetCurrentEvent(), nullptr);
  }
}

TEST_F(QVEventManagerFetch, OneRequestIsOutAtATimeAndAnAnswerFromBeforeAReloadIsDropped) {
  // The late answer names an ordinary level and would end in Error if it were used, so the final
  // Success shows that it was dropped. The order matters: the first request takes the delayed
  // answer and the reload's request the good one.
  server.QueueAnswer(Answer::WithData(SampleEvent({{"levelName", "Level_Grasslands_1"}})).Delayed(std::chrono::milliseconds(400)));
  server.QueueAnswer(Answer::WithData(SampleEvent()));
  QVEventManager::TryLoadEvent();
  // The experiment step answered Error at once, so another fetch is due; it sends nothing more.
  QVEventManager::TryLoadEvent();
  EXPECT_TRUE(log.Contains("no second request"));
  // A cloud save is installed while the first answer is out: its answer is dropped.
  QVEventManager::ReloadFromSave();
  FetchAndWait();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The delayed answer may arrive after the reload's fetch has finished, so the test keeps
  // stepping until the drop is logged.
  while (!log.Contains("A stale event answer is dropped") && std::chrono::steady_clock::now() < deadline) {
    engine.Advance(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(log.Contains("A stale event answer is dropped"));
  // One request from the first attempt and one from the reload; the attempt in between sent none.
  EXPECT_EQ(server.Record().Count("/active-event"), 2);
  EXPECT_EQ(QVEventManager::Status(), Status::Success) << "the answer of the reload stands";
  EXPECT_EQ(QVEventManager::GetCurrentEventLevelID(), "Level_Event_Harvest_1");
}

TEST_F(QVEventManagerFetch, AReloadDuringTheBundleLoadDropsThatLoadAndLoadsAgain) {
  // Holds the completion callbacks instead of calling them, so the test decides when each load
  // finishes and in which order.
  std::vector<std::function<void(const AssetBundleMap&, const std::optional<std::string>&)>> pending;
  QVEventManager::SetLevelBundleLoader([&pending](const std::string&, auto done) { pending.push_back(done); });
  server.QueueAnswer(Answer::WithData(SampleEvent()));
  // The second answer is for the fetch that the reload starts.
  server.QueueAnswer(Answer::WithData(SampleEvent()));
  QVEventManager::TryLoadEvent();
  for (testing_support::Deadline deadline; pending.empty() && !deadline.Passed();) {
    engine.Advance(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(pending.size(), 1u);
  // The experiment step left Error, so a fetch is due; the answer being loaded is still out.
  QVEventManager::TryLoadEvent();
  EXPECT_TRUE(log.Contains("no second request"));
  // A cloud save is installed while the bundles load.
  QVEventManager::ReloadFromSave();
  for (testing_support::Deadline deadline; pending.size() < 2 && !deadline.Passed();) {
    engine.Advance(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(pending.size(), 2u) << "the reload fetched again";
  // The old load completes while the new one is still open. It reports success, so only its age
  // can be the reason for dropping it.
  pending[0](AssetBundleMap{}, std::nullopt);
  EXPECT_TRUE(log.Contains("A stale event load is dropped"));
  EXPECT_NE(QVEventManager::Status(), Status::Success) << "the dropped load finalises nothing";
  EXPECT_EQ(saves, 0);
  // Finishing the current load completes the fetch within this call, so status and save are
  // checked without another frame. The single save shows that the dropped load left nothing
  // behind.
  pending[1](AssetBundleMap{}, std::nullopt);
  EXPECT_EQ(QVEventManager::Status(), Status::Success);
  EXPECT_EQ(saves, 1);
}

TEST_F(QVEventManagerFetch, TheResumeFetchRunsAtMostOncePerHalfHourOfGameTime) {
  server.QueueAnswer(Answer::WithData(SampleEvent()));
  QVEventManager::WaitAndFetchEventData();  // the first half hour: nothing
  // Two seconds of frames, long enough for a request to show up if the first call had wrongly
  // started one.
  for (int i = 0; i < 100; ++i) engine.Advance(0.02);
  EXPECT_EQ(server.Record().Count("/active-event"), 0);
  // Brings the game clock to a little over 1802 seconds, past the half hour. The next call may
  // fetch, and the one 600 seconds later may not.
  engine.Advance(1800.0);
  QVEventManager::WaitAndFetchEventData();
  engine.Advance(600.0);
  QVEventManager::WaitAndFetchEventData();  // ten minutes later: still within the half hour
  for (testing_support::Deadline deadline; server.Record().Count("/active-event") == 0 && !deadline.Passed();) {
    engine.Advance(0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Three more seconds of frames give a second request time to arrive, so a count of one means it
  // was never sent.
  for (int i = 0; i < 60; ++i) engine.Advance(0.05);
  EXPECT_EQ(server.Record().Count("/active-event"), 1);
}

TEST_F(QVEventManagerFetch, AQuickEventStandsInFrontOfTheMainEventUntilTheMainEventIsSwitchedOn) {
  // Starts over with a fresh manager, so the loader, template check, services and Init all have to
  // be set up again below.
  eventManager.emplace();
  // Has to be set before the first check on the next line, which settles the choice for the rest
  // of the run.
  eventManager->Manager().SetUseBeaconV5ForTests(true);
  ASSERT_TRUE(QVEventManager::DataHandler().CheckIfUsingBeaconV5()) << "chosen now, kept for the run";
  QVEventManager::SetLevelBundleLoader([](const std::string&, auto done) { done(AssetBundleMap{}, std::nullopt); });
  QVEventManager::SetTemplateExists([](std::string_view) { return true; });
  QVEventManager::SetTextAssetSource([](std::string_view key) -> std::optional<std::string> {
    // The key is the quick event's name behind a fixed folder: "Sprint" in the main record asks
    // for "QuickEventData/Sprint".
    if (key != "QuickEventData/Sprint") return std::nullopt;
    Json quick = SampleEvent({{"levelName", "Level_Event_Puzzle_1"}});
    quick["ID"] = "evt_sprint";
    quick["Name"] = "Sprint";
    return quick.dump();
  });
  QVEventManager::Services services;
  services.savePlayerFile = [this] { Save(); };
  // A power of 10 is below the main event's threshold of 50, which is what puts the quick event in
  // front.
  services.campDragonPower = [] { return 10; };
  eventManager->Manager().SetServices(services);
  QVEventManager::Init();
  server.QueueAnswer(Answer::WithData(SampleEvent({{"quickEventName", "Sprint"}, {"dragonPowerThreshold", 50}})));
  FetchAndWait();
  ASSERT_EQ(QVEventManager::Status(), Status::Success);
  EXPECT_EQ(QVEventManager::GetCurrentEventLevelID(), "Level_Event_Puzzle_1") << "below the main event's threshold";
  EXPECT_EQ(QVEventManager::GetCurrentMainEvent()->GetLevelId(), "Level_Event_Harvest_1");
  // The name joins the main and the quick event, although the current level is the quick event's
  // alone.
  EXPECT_EQ(QVEventManager::GetCurrentEventName(), "Event_Harvest_Sprint");
  ASSERT_EQ(QVEventManager::UserEventData().size(), 1u);
  EXPECT_EQ(QVEventManager::UserEventData()[0].m_eventId, "evt_harvest_1") << "one record for both";
  EXPECT_FALSE(QVEventManager::UserEventData()[0].m_mainEventUnlocked);

  // Switches over although the power is still 10, so the switch does not depend on the threshold.
  // No answer is queued for it either; the main event is already held.
  QVEventManager::SetMainEventsOn();
  for (int i = 0; i < 5; ++i) engine.Advance(0.02);
  EXPECT_EQ(QVEventManager::Status(), Status::Success);
  EXPECT_EQ(QVEventManager::GetCurrentEventLevelID(), "Level_Event_Harvest_1");
  // The switch is written to the one shared record and adds no second one.
  EXPECT_TRUE(QVEventManager::UserEventData()[0].m_mainEventUnlocked);
  EXPECT_EQ(QVEventManager::UserEventData().size(), 1u);
}

TEST_F(QVEventManagerFetch, InTheEventLevelTheEventIsPlayableItsEffectsLoadAndItsPlayButtonEntersIt) {
  std::optional<std::string> level;
  std::vector<std::string> entered;
  // Starts from the installed services, so the save and registration callbacks of the fixture stay
  // in place.
  QVEventManager::Services services = QVEventManager::GetServices();
  // Captured by reference: assigning level later moves the player without installing the services
  // again. An empty optional means that no level is loaded.
  services.currentLevelId = [&level] { return level; };
  services.currentLevelIsHomeArea = [&level] { return level == "Level_Home"; };
  services.enterLevel = [&entered](const std::string& id) {
    entered.push_back(id);
    return true;
  };
  eventManager->Manager().SetServices(services);
  EXPECT_FALSE(QVEventManager::EnterEvent()) << "no event yet";
  // The effects asset does not exist, which matters only when the level has loaded; the fetch
  // itself still succeeds.
  server.QueueAnswer(Answer::WithData(SampleEvent({{"vfxConfig", "FX_Harvest_Missing"}, {"dragonPowerThreshold", 25}})));
  FetchAndWait();
  ASSERT_EQ(QVEventManager::Status(), Status::Success);

  EXPECT_FALSE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable()) << "on the map";
  level = "Level_Grasslands_1";
  EXPECT_FALSE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable());
  level = "Level_Event_Harvest_1";
  // The right level is not enough: with no record to hold the unlock, the event is not playable.
  EXPECT_FALSE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable()) << "no feature-flag record yet";

  // The event type unlocks at the event's dragon-power threshold (25) and stays unlocked after.
  struct Flags {
    // A minimal save that carries only the member read by OnLoad. The record is shared, so the
    // test can look at what the service writes into it.
    std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  } flags;
  FeaturesFlagService::Instance().OnLoad(flags);
  std::int32_t power = 24;
  services.campDragonPower = [&power] { return power; };
  // The manager has to be given the services again, because services is a local copy. From here
  // on, changing power is enough.
  eventManager->Manager().SetServices(services);
  EXPECT_FALSE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable()) << "below the threshold";
  // The threshold is inclusive: 24 is refused and 25 unlocks.
  power = 25;
  EXPECT_TRUE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable());
  power = 0;
  EXPECT_TRUE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable()) << "an unlocked type stays unlocked";
  // Asking three times stores one flag, and that flag keeps the event playable at a power of 0.
  EXPECT_EQ(flags.FeaturesUnlocked->Flags().Count(), 1);
  EXPECT_FALSE(QVEventManager::IsInCampEvent()) << "not a home area";

  log.Clear();
  // The effects load over the following frames, so the error is looked for after stepping. Exactly
  // one is expected: a failed load is not tried again and again.
  QVEventManager::InitLevelLoaded();
  for (int i = 0; i < 10; ++i) engine.Advance(0.02);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("[EventManager] Failed to load FX Config: FX_Harvest_Missing"), std::string::npos)
      << log.Errors()[0];

  EXPECT_TRUE(QVEventManager::EnterEvent());
  // The button passes on the event's own level id, once; the refused attempt before the fetch
  // entered nothing.
  EXPECT_EQ(entered, std::vector<std::string>{"Level_Event_Harvest_1"});
  // The service is shared across tests, so it is detached from this test's record before that goes
  // out of scope.
  FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
}

// In the first case the upper half, 1234, is ignored. The lower half, ffff, is -1 when signed and
// gives 1; read as unsigned 65535 it would give 35.
TEST(QVEventManagerDen, TheDenHashIsTheFirstGroupsLow16BitsSignedMadePositiveModulo100) {
  EXPECT_EQ(QVEventManager::CalculateHashForGUID("1234ffff-0000-0000-0000-000000000000"), 1);  // -1
  EXPECT_EQ(QVEventManager::CalculateHashForGUID("00000064-aaaa-bbbb-cccc-dddddddddddd"), 0);  // 100
  // Braces and upper case are accepted: 7B is 123, and 123 modulo 100 is 23.
  EXPECT_EQ(QVEventManager::CalculateHashForGUID("{0000007B-AAAA-BBBB-CCCC-DDDDDDDDDDDD}"), 23);
  EXPECT_EQ(QVEventManager::CalculateHashForGUID("not-a-guid"), std::nullopt);
  // One character that is not a hex digit makes the whole text invalid, giving no hash instead of
  // one from the digits before it.
  EXPECT_EQ(QVEventManager::CalculateHashForGUID("0000007g-aaaa-bbbb-cccc-dddddddddddd"), std::nullopt);
}

}  // namespace
}  // namespace ashvale::liveevents_test
