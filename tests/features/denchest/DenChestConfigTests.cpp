// The den chest's configuration and its event's life cycle: the statuses a fetch ends in, the
// re-fetch gate, the thresholds and their cache, the start and end checks, the retry routine, the
// claimable chest and the stored end notices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DenChestFixture.h"
#include "features/denchest/DenChestData.h"
#include "core/SystemEventsDataModels.h"
#include "game/experiments/QVExperimentConfig.h"

namespace ashvale::denchest_test {
namespace {

using Results = DenChestEventManager::Results;

// Drives the den chest's managers on the fixture's fake clock and in-memory store, then checks
// statuses, stored keys, raised events and requested waits. A test sets the fixture's members
// first, such as experiment or registerAnswer, then calls Start, whose fetch finishes before it
// returns because the fixture answers its service calls on the spot. Waits run only inside
// Advance, and Deliver hands out the queued bus events. Some tests skip Start and call the event
// manager's static methods directly, with the store filled by hand as an earlier session would
// have left it.
class DenChestConfigTest : public DenChestFixture {};

TEST_F(DenChestConfigTest, AFetchEndsInTheStatusOfItsDataAndRegistrationAndTellsListenersTwice) {
  struct Case {
    const char* name;
    bool hasData;
    bool active;
    RpcResponseCode answer;
    bool throws;
    Status status;
    // Whether the event can still be read after the fetch. An inactive event stays held under
    // NoEvent, while NoGroup and Error leave nothing behind.
    bool held;
  };
  const Case cases[] = {
      {"no experiment data", false, true, RpcResponseCode::Success, false, Status::Error, false},
      {"no active event", true, false, RpcResponseCode::Success, false, Status::NoEvent, true},
      {"registered", true, true, RpcResponseCode::Success, false, Status::ConfigLoaded, true},
      {"registration not allowed", true, true, RpcResponseCode::RegistrationNotAllowed, false, Status::ConfigLoaded, true},
      {"in no den", true, true, RpcResponseCode::PermissionDenied, false, Status::NoGroup, false},
      {"den service not ready", true, true, RpcResponseCode::NotAuthenticated, false, Status::Error, false},
      {"registration threw", true, true, RpcResponseCode::Success, true, Status::Error, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a den chest that has not fetched yet, so the fixture is taken down and set
    // up again inside the one test. The framework's own TearDown then matches the last SetUp.
    TearDown();
    SetUp();
    // SetUp leaves the recorders as they are, so without these clears the counts below would
    // include the earlier cases.
    statuses.clear();
    registered.clear();
    events.clear();
    experiment = c.hasData ? std::optional(Event()) : std::nullopt;
    if (experiment) experiment->Config.IsEventActive = c.active;
    registerAnswer = c.answer;
    registerThrows = c.throws;
    Start();
    EXPECT_EQ(DenChestConfigManager::GetStatus(), c.status);
    EXPECT_EQ(DenChestConfigManager::GetCurrentEventData() != nullptr, c.held);
    // One FetchingConfig plus the final status told twice makes three the least a finished fetch
    // can report.
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses.front(), Status::FetchingConfig);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), c.status), 2) << "the final status is told twice";
    // Registration is asked for only when there is data and its event is active. The first two
    // cases therefore never reach the server, and their registerAnswer plays no part.
    EXPECT_EQ(registered.size(), c.hasData && c.active ? 1u : 0u);
    Deliver();
    // An inactive event still raises the new-chest event, with false as its payload, so listeners
    // learn that there is none.
    if (!c.active) EXPECT_EQ(NewEventFlags(), std::vector<bool>{false});
  }
}

TEST_F(DenChestConfigTest, NothingIsFetchedBeforeTheFirstUpdateAndALoadedConfigIsNotFetchedAgainUntilCleared) {
  // Without an update the manager only waits: Init by itself asks the server for nothing.
  Start(false);
  EXPECT_EQ(DenChestConfigManager::GetStatus(), Status::WaitingToFetchConfig);
  EXPECT_TRUE(registered.empty());
  DenChestConfigManager::OnVireqUpdated();
  EXPECT_EQ(DenChestConfigManager::GetStatus(), Status::ConfigLoaded);
  DenChestConfigManager::OnVireqUpdated();
  EXPECT_EQ(registered.size(), 1u) << "a loaded configuration is not fetched again";
  // Clearing is what opens the way for the next update, which then registers a second time.
  DenChestConfigManager::ClearConfig();
  EXPECT_EQ(DenChestConfigManager::GetStatus(), Status::Cleared);
  DenChestConfigManager::OnVireqUpdated();
  EXPECT_EQ(registered.size(), 2u);
}

TEST_F(DenChestConfigTest, ARefetchWithinTwentySecondsIsRefusedUnlessTheHeldEventHasEnded) {
  Start();
  DenChestConfigManager::ReFetchDenChestConfig();
  ASSERT_EQ(refetchTimes.size(), 1u);
  // The waits add up from the last re-fetch that went through, not from the last attempt. After 5
  // s it is refused, after 5 + 20 = 25 s it goes, 5 s later it is refused again, and after 5 + 65
  // = 70 s it goes.
  for (const auto& [wait, goes] : std::vector<std::pair<double, bool>>{{5, false}, {20, true}, {5, false}, {65, true}}) {
    Advance(wait);
    const std::size_t before = refetchTimes.size();
    DenChestConfigManager::ReFetchDenChestConfig();
    EXPECT_EQ(refetchTimes.size() > before, goes) << "after " << wait << " s";
  }
  // A held event that has ended (before its end check cleared it) lets the re-fetch through at once.
  experiment = Event("E1", kNow - 100, now + 33);
  // 30 s is past the gate, so this re-fetch loads the event that now has 3 s left. The 4 s that
  // follow put the clock 1 s past its end, yet only 4 s after the last re-fetch, so only the ended
  // event can open the gate.
  Advance(30);
  DenChestConfigManager::ReFetchDenChestConfig();
  Advance(4);
  const std::size_t before = refetchTimes.size();
  // The event must still be held here. Had its end check already cleared it, the last expectation
  // would no longer test the exception for an ended event.
  ASSERT_NE(DenChestConfigManager::GetCurrentEventData(), nullptr);
  ASSERT_TRUE(DenChestEventManager::IsDenChestEventEnded());
  DenChestConfigManager::ReFetchDenChestConfig();
  EXPECT_EQ(refetchTimes.size(), before + 1);
}

TEST_F(DenChestConfigTest, ThresholdsComeFromTheHeldEventElseTheCacheElseThereAreNone) {
  Start(false);
  EXPECT_FALSE(DenChestConfigManager::GetDenChestThresholds().has_value());
  // With no thresholds known the answer is the largest 32-bit integer, so a missing configuration
  // makes nobody eligible, where a default of 0 would let everyone in.
  EXPECT_EQ(DenChestConfigManager::GetEligibilityThreshold(), 2147483647);
  DenChestConfigManager::OnVireqUpdated();
  // Loading the event also writes its thresholds to the store as JSON text, which is what the
  // reads after ClearConfig fall back on.
  EXPECT_EQ(store->strings[Keys::DEN_CHEST_THRESHOLDS], "[100,200,300]");
  EXPECT_EQ(DenChestConfigManager::GetEligibilityThreshold(), 100);
  DenChestConfigManager::ClearConfig();
  EXPECT_EQ(DenChestConfigManager::GetDenChestThresholds(), (std::vector<std::int32_t>{100, 200, 300}));
  EXPECT_EQ(DenChestConfigManager::GetEligibilityThreshold(), 100) << "the cache outlives the event";
  // Cached text that does not parse counts as no cache: the reader returns no value, and the
  // eligibility threshold goes back to its unreachable maximum.
  store->strings[Keys::DEN_CHEST_THRESHOLDS] = "not json";
  EXPECT_FALSE(DenChestConfigManager::GetCachedDenChestThresholds().has_value());
  EXPECT_EQ(DenChestConfigManager::GetEligibilityThreshold(), 2147483647);
}

TEST_F(DenChestConfigTest, TheExperimentRecordReadsTypedAndABadOneLeavesNoEventWithItsError) {
  // The JSON library reads a braced list as an object when each element is a pair that starts with
  // a string, and as an array otherwise. So {100, 200} stays an array while the pairs around it
  // become objects.
  const nlohmann::json record = {{"Config",
                                  {{"IsEventActive", true},
                                   {"DenChestEventID", "DC_7"},
                                   {"StartDate", 1800000000},
                                   {"EndDate", 1800086400},
                                   {"ChestLevelThresholds", {100, 200}},
                                   {"DragonPowerDivideFactor", 2.5},
                                   {"CustomData", {{"competition", {{"pt", 4}, {"eid", "DC_7"}}}}}}}};
  const QVExperimentConfig config = QVExperimentConfig::FromJson({{"av_den_chest", record}});
  ASSERT_TRUE(config.DenChestExperimentData.has_value());
  const DenChestConfig& c = config.DenChestExperimentData->Config;
  EXPECT_EQ(c.DenChestEventID, "DC_7");
  EXPECT_EQ(c.EndDate, 1800086400);
  EXPECT_FLOAT_EQ(c.DragonPowerDivideFactor, 2.5f);
  // The record has no LocalNotificationTime, so 17 is the default that an absent key leaves in
  // place.
  EXPECT_FLOAT_EQ(c.LocalNotificationTime, 17.0f);
  ASSERT_TRUE(c.CustomData.competition.has_value());
  EXPECT_EQ(c.CustomData.competition->PrimaryType, 4);

  // The set-up data's element records, as the app configuration writes them.
  const auto content = nlohmann::json::parse(
                           R"([{"RewardPrefabName":"Chest_Gold","RewardAmount":2,"RandomPremiumEggCount":1,)"
                           R"("RandomChainItemCount":3,"GemCost":40}])")
                           .get<std::vector<QVDenChestContent>>();
  ASSERT_EQ(content.size(), 1u);
  EXPECT_EQ(content[0].RewardPrefabName, "Chest_Gold");
  EXPECT_EQ(content[0].RandomChainItemCount, 3);
  EXPECT_EQ(content[0].GemCost, 40);
  const auto chain = nlohmann::json::parse(R"({"ChainID":"Flowers","PossibleItems":["F_1","F_2"]})")
                         .get<QVDenChestRandomChainItem>();
  EXPECT_EQ(chain.PossibleItems, (std::vector<std::string>{"F_1", "F_2"}));

  // StartDate holds text where a number is expected. The whole record is dropped rather than kept
  // half filled, and the error must name the key so that a bad configuration can be traced.
  const QVExperimentConfig bad = QVExperimentConfig::FromJson({{"av_den_chest", {{"Config", {{"StartDate", "soon"}}}}}});
  EXPECT_FALSE(bad.DenChestExperimentData.has_value());
  ASSERT_TRUE(bad.DenChestExperimentDataError.has_value());
  EXPECT_NE(bad.DenChestExperimentDataError->find("StartDate"), std::string::npos) << *bad.DenChestExperimentDataError;
}

TEST_F(DenChestConfigTest, ANewEventIdResetsTheMessageCountOnceAndTheSameIdDoesNot) {
  // The state an earlier event E0 would leave: four messages shown, progress made and eligibility
  // passed. Loading E1 has to reset all of it, since the stored last id differs.
  store->ints[Keys::EVENT_COMPLETE_COMMUNICATION_COUNT_KEY] = 4;
  store->strings[Keys::EVENT_COMPLETE_COMMUNICATION_LAST_EVENT_ID_KEY] = "E0";
  store->bools[Keys::HAS_MADE_PROGRESS] = true;
  store->bools[Keys::DEN_CHEST_PASSED_ELIGIBILITY] = true;
  Start();
  Deliver();
  EXPECT_EQ(NewEventFlags(), std::vector<bool>{true});
  EXPECT_EQ(store->ints[Keys::EVENT_COMPLETE_COMMUNICATION_COUNT_KEY], 0);
  EXPECT_EQ(store->strings[Keys::EVENT_COMPLETE_COMMUNICATION_LAST_EVENT_ID_KEY], "E1");
  EXPECT_FALSE(store->bools[Keys::HAS_MADE_PROGRESS]);
  EXPECT_FALSE(store->bools[Keys::DEN_CHEST_PASSED_ELIGIBILITY]);

  // The count runs from 0 to 4 while the question is answered yes, and the fifth increment brings
  // it to 5, where the answer turns to no.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(DenChestEventManager::ShouldCommunicateEventComplete());
    DenChestEventManager::IncrementEventCompleteCommunication();
  }
  EXPECT_FALSE(DenChestEventManager::ShouldCommunicateEventComplete()) << "the sixth message is not shown";
  // Set again by hand so that the second load of E1 has something to wipe if it wrongly took the
  // id for a new one.
  store->bools[Keys::HAS_MADE_PROGRESS] = true;
  DenChestConfigManager::ClearConfig();
  DenChestConfigManager::TryFetchConfig();
  Deliver();
  // The recorder was not cleared, so the single true is still the one from the first load.
  EXPECT_EQ(NewEventFlags(), std::vector<bool>{true}) << "the same event raises nothing";
  EXPECT_EQ(DenChestEventManager::EventCompleteCommunicationCount(), 5);
  EXPECT_TRUE(store->bools[Keys::HAS_MADE_PROGRESS]);
}

TEST_F(DenChestConfigTest, AnEventThirtySecondsAheadStartsAtTheFirstCheckAfterItsStartAndEndsAtItsEnd) {
  // Starts 30 s ahead and lasts 70 s, so both the start check and the end check have to run on the
  // fake clock.
  experiment = Event("E1", kNow + 30, kNow + 100);
  std::vector<std::pair<std::string, double>> told;
  DenChestEventManager::OnDenChestEventStarted().Add(
      [&](const std::string& id) { told.push_back({"start " + id, now}); });
  DenChestEventManager::OnDenChestEventEnded().Add([&](const std::string& id) { told.push_back({"end " + id, now}); });
  Start();
  EXPECT_FALSE(DenChestEventManager::IsDenChestEventOnGoing());
  Advance(30);
  // Reaching the start second exactly does not raise the event yet; that is left to the first
  // check after it.
  EXPECT_TRUE(told.empty());
  Advance(6);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, "start E1");
  EXPECT_GT(told[0].second, kNow + 30);
  // The start may be told up to one check interval late. 36 s have passed by now, which is beyond
  // the latest allowed moment of 35.111 s.
  EXPECT_LE(told[0].second, kNow + 30 + 5.111);
  EXPECT_TRUE(DenChestEventManager::IsDenChestEventOnGoing());
  Advance(70);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].first, "end E1");
  EXPECT_GE(told[1].second, kNow + 100);
  // The end has its own interval of 5.333 s. The clock stands at 106 s, beyond the latest allowed
  // moment of 105.333 s.
  EXPECT_LE(told[1].second, kNow + 100 + 5.333);
  EXPECT_EQ(storedNoticeFetches, 1) << "the chat is offline: the stored end notice is asked for";
  EXPECT_EQ(DenChestConfigManager::GetStatus(), Status::Cleared);
}

TEST_F(DenChestConfigTest, AFetchAfterTheEndGoesStraightToTheEndAndTheConnectedChatFetchesNothing) {
  experiment = Event("E1", kNow - 200, kNow - 10);
  chatConnected = true;
  std::vector<std::string> ended;
  DenChestEventManager::OnDenChestEventEnded().Add([&](const std::string& id) { ended.push_back(id); });
  Start();
  // No Advance is needed: the end is told within the fetch itself, because the event was over 10 s
  // before it was loaded.
  EXPECT_EQ(ended, std::vector<std::string>{"E1"});
  EXPECT_EQ(storedNoticeFetches, 0);
  EXPECT_EQ(DenChestConfigManager::GetStatus(), Status::Cleared);
  EXPECT_TRUE(waits.empty()) << "no check is left running";
}

TEST_F(DenChestConfigTest, TheRetryRoutinePausesGrowToTheirLastAndAnEndCheckWaitsARandomTimeFirst) {
  // Without experiment data no fetch can load an event, so the pauses can grow all the way to
  // their last value.
  experiment.reset();
  Start(false);
  DenChestEventManager::WaitAndFetchDenChestEventConfig(false);
  // Runs the first nine waits, 9815 s in all, and 1 s more. The tenth wait has been asked for by
  // then but is not due, so ten pauses are recorded.
  Advance(1 + 7 + 31 + 59 + 151 + 359 + 1021 + 4093 + 4093 + 1);
  EXPECT_EQ(requested, (std::vector<double>{1, 7, 31, 59, 151, 359, 1021, 4093, 4093, 4093}));
  std::vector<double> gaps;
  for (std::size_t i = 1; i < refetchTimes.size(); ++i) gaps.push_back(refetchTimes[i] - refetchTimes[i - 1]);
  ASSERT_FALSE(refetchTimes.empty());
  EXPECT_EQ(refetchTimes.front(), kNow + 1);
  // Attempts follow each wait, at 1, 8, 39 s and so on. The one at 8 s comes 7 s after the first
  // and is refused, so it leaves no entry and the first gap is 7 + 31 = 38 s.
  EXPECT_EQ(gaps, (std::vector<double>{31 + 7, 59, 151, 359, 1021, 4093, 4093}))
      << "the 7-second retry falls inside the 20-second gate";
  DenChestEventManager::StopWaitAndFetch();
  EXPECT_TRUE(waits.empty());

  requested.clear();
  DenChestEventManager::WaitAndFetchDenChestEventConfig(true);
  Advance(1 + 42 + 7);
  // The random wait, fixed at 42 by the fixture, comes once between the opening second and the
  // growing pauses. Spread over 1 to 120 s, it keeps players whose event ended at the same moment
  // from all asking at once.
  EXPECT_EQ(requested, (std::vector<double>{1, 42, 7, 31}));
  EXPECT_EQ(randomBounds, (std::pair<double, double>{1, 120}));
}

TEST_F(DenChestConfigTest, TheGameRootStartsTheRoutineOnErrorAndAnEndAndStopsItOnOtherStatuses) {
  using S = Status;
  // The rows build on each other. FetchingConfig and Cleared are checked with the routine already
  // running and must not stop it, while NoEvent and WaitingToFetchConfig are checked after NoGroup
  // has stopped it.
  const std::pair<S, bool> table[] = {{S::Error, true},          {S::FetchingConfig, true}, {S::Cleared, true},
                                      {S::ConfigLoaded, false},  {S::Error, true},          {S::NoGroup, false},
                                      {S::NoEvent, false},       {S::WaitingToFetchConfig, false}};
  for (const auto& [status, running] : table) {
    DenChestEventManager::OnGameConfigStatusChanged(status);
    EXPECT_EQ(DenChestEventManager::IsWaitAndFetchRunning(), running) << DenChestConfigStatusName(status);
  }
  requested.clear();
  DenChestEventManager::OnGameEventEnded("E1");
  DenChestEventManager::OnGameEventEnded("E1");
  EXPECT_EQ(requested, std::vector<double>{1}) << "a running routine is not started again";
  Advance(1);
  // The second wait is the random one, so an ended event starts the routine with the random delay.
  EXPECT_EQ(requested, (std::vector<double>{1, 42}));
}

// Builds one leaderboard with the player first and the others after: scores {250, 7} become
// entries 2 and 3 of users m0 and m1.
Results DenResults(std::int64_t mine, std::vector<std::int64_t> others, const std::string& board = "LB_E1") {
  Results results;
  results.push_back({1, mine, "me", board});
  int i = 0;
  // A braced list is evaluated from left to right, so 2 + i reads i before i++ raises it. With
  // parentheses around the arguments that order would not be certain.
  for (std::int64_t score : others) results.push_back({2 + i, score, "m" + std::to_string(i++), board});
  return results;
}

// The player's own score decides whether there is a chest at all, and the den's sum decides its
// level.
TEST_F(DenChestConfigTest, TheClaimableChestNeedsThePlayersOwnEligibleResultAndFollowsTheDensTotal) {
  store->strings[Keys::DEN_CHEST_THRESHOLDS] = "[100,200,300]";
  struct Case {
    const char* name;
    std::string user;
    Results results;
    bool answer;
    std::optional<std::int32_t> level;
  };
  // The expected levels fit thresholds that add up: level 1 at 100, level 2 at 300, level 3 at
  // 600. So 100 + 250 = 350 gives 2 and 300 + 300 gives 3. In the first case 99 + 251 is also 350,
  // but the player's own 99 is below 100. The answer is false only where the user id is empty.
  const Case cases[] = {
      {"99 against 100", "me", DenResults(99, {251}), true, std::nullopt},
      {"100 of 350", "me", DenResults(100, {250}), true, 2},
      {"the whole chest", "me", DenResults(300, {300}), true, 3},
      {"no own result", "me", Results{{1, 350, "other", "LB_E1"}}, true, std::nullopt},
      {"no member record", "", DenResults(300, {50}), false, std::nullopt},
      {"no results", "me", Results{}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A level stored by an earlier case would otherwise be read back as this case's result.
    store->ints.erase(Keys::CLAIMABLE_DEN_CHEST);
    store->strings[Keys::EXPECTED_END_NOTIFICATION_ID] = "E1";
    me = c.user;
    const platform::Task<bool> task = DenChestEventManager::CalculateClaimableChest(c.results);
    // Result is read right after this, so the task must already be complete; the test has no loop
    // that could finish it later.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), c.answer);
    EXPECT_EQ(QVDenUtils::GetClaimableDenChestLevel(), c.level);
    if (c.level) {
      EXPECT_EQ(store->strings[Keys::CLAIMABLE_DENCHEST_LEADERBOARD_ID], "LB_E1");
      EXPECT_EQ(store->strings[Keys::EXPECTED_END_NOTIFICATION_ID], "") << "the expected notice has come";
    } else {
      EXPECT_EQ(store->strings[Keys::EXPECTED_END_NOTIFICATION_ID], "E1");
    }
  }
}

// The list of notices inside is empty on purpose: the fixture's endNoticesOf ignores what it is
// given and returns storedNotices.
Bus::SystemEvent Parsed(bool ok = true) {
  Bus::SystemEvent event;
  event.EventType = SystemEventType::OnPersistentNotificationParsed;
  event.Data = BoxedValue::Box(SystemEventsDataModels::OnPersistentNotificationsParsedData(
      ok, std::make_shared<const std::vector<platform::nakama::Notification>>()));
  return event;
}

TEST_F(DenChestConfigTest, OfStoredEndNoticesOnlyTheLastOfThePlayersDenCountsAndTheOthersAreConsumed) {
  store->strings[Keys::DEN_CHEST_THRESHOLDS] = "[100,200,300]";
  store->strings[Keys::PROCESSED_END_NOTIFICATION_IDS] = R"(["LB_OLD"])";
  store->bools[Keys::HAS_MADE_PROGRESS] = true;
  store->strings[Keys::FIRST_PROGRESS_DEN_ID] = "den1";
  // Only k1 and k4 are kept: k2's board is already processed, k3 belongs to another den and k5 has
  // no results. k4 names no den and still counts as the player's.
  storedNotices = {{"k1", "den1", DenResults(100, {0}, "LB_A")},
                   {"k2", "den1", DenResults(100, {0}, "LB_OLD")},
                   {"k3", "den9", DenResults(600, {0}, "LB_X")},
                   {"k4", "", DenResults(100, {250}, "LB_B")},
                   {"k5", "den1", {}}};
  cachedKeys = {"k1", "k4"};
  Start(false);
  DenChestEventManager::HandleParsedPersistentNotifications(Parsed());
  // The level tells which notice was used: k4 sums to 350, which is level 2, while k1 sums to 100
  // and would give level 1.
  EXPECT_EQ(QVDenUtils::GetClaimableDenChestLevel(), 2) << "the last kept notice (LB_B) is evaluated";
  EXPECT_EQ(store->strings[Keys::CLAIMABLE_DENCHEST_LEADERBOARD_ID], "LB_B");
  // The rejected notices are consumed first, in their stored order, then the kept ones.
  EXPECT_EQ(consumed, (std::vector<std::string>{"k2", "k3", "k5", "k1", "k4"}));
  EXPECT_EQ(store->strings[Keys::PROCESSED_END_NOTIFICATION_IDS], "");
  EXPECT_EQ(endReceivedSources, std::vector<std::int32_t>{0});
  EXPECT_FALSE(store->bools[Keys::HAS_MADE_PROGRESS]) << "the leave state is reset";

  // A failed parse and a payload of another type change nothing.
  consumed.clear();
  DenChestEventManager::HandleParsedPersistentNotifications(Parsed(false));
  Bus::SystemEvent wrong;
  // A boxed integer stands in for a payload of the wrong type. The handler has to log it and
  // return before it touches any notice.
  wrong.Data = BoxedValue::Box(7);
  DenChestEventManager::HandleParsedPersistentNotifications(wrong);
  EXPECT_TRUE(consumed.empty());
  EXPECT_TRUE(log.Contains("[DEN CHEST] Incorrect event data for HandleParsedPersistentNotifications"));
}

TEST_F(DenChestConfigTest, StoredEndNoticesBeforeTheDenServiceIsUpAreNeitherConsumedNorEvaluated) {
  store->strings[Keys::DEN_CHEST_THRESHOLDS] = "[100,200,300]";
  // With the den service down the player's den id is empty, so den1 would look like a foreign den
  // and its notice would be consumed unseen. The handler therefore has to leave everything alone
  // until the service is up.
  denReady = false;
  den.clear();
  storedNotices = {{"k1", "den1", DenResults(300, {0}, "LB_A")}};
  cachedKeys = {"k1"};
  DenChestEventManager::HandleParsedPersistentNotifications(Parsed());
  EXPECT_TRUE(consumed.empty()) << "the player's own den's notice stays on the server for the next read";
  EXPECT_FALSE(QVDenUtils::GetClaimableDenChestLevel().has_value());

  denReady = true;
  den = "den1";
  DenChestEventManager::HandleParsedPersistentNotifications(Parsed());
  // The same notice is now evaluated: 300 + 0 reaches level 2.
  EXPECT_EQ(QVDenUtils::GetClaimableDenChestLevel(), 2);
  EXPECT_EQ(consumed, std::vector<std::string>{"k1"});
}

}  // namespace
}  // namespace ashvale::denchest_test
