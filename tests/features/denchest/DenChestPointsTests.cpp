// The den chest points: what a created dragon earns and where, the floating texts, the writes and
// the unsent points kept across a lost connection and a restart, the leaderboard listing and leaving
// the den.
#include <gtest/gtest.h>

#include "DenChestFixture.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/SystemEventsDataModels.h"

namespace ashvale::denchest_test {
namespace {

// The tests create dragons and follow their points through the system: a live dragon's points are
// floated and submitted, and a success moves them to the acknowledged score. Offline or after a
// failed write they join the transient score, which is mirrored in the store and sent by a retry
// as one sum. The fixture's switches (online, holdSubmits, submitAnswer) decide how a write ends,
// and Advance moves the clock that the retry waits on. The expected scores follow from a divide
// factor of 2, so a dragon of power 10 is worth 5 points.
DenChestCreatedDragon Dragon(std::int32_t power) {
  DenChestCreatedDragon dragon;
  dragon.dragonPower = power;
  dragon.isDragon = true;
  return dragon;
}

class DenChestPointsTest : public DenChestFixture {
 protected:
  void Create(std::int32_t power) { Points()->HandleCreatedDragon(Dragon(power), nullptr); }
};

TEST_F(DenChestPointsTest, PointsAreTheCeilingOfPowerOverTheFactorInSinglePrecision) {
  // The last row depends on single precision: 0.7f lies slightly below 0.7, so the exact quotient
  // is a little over 10. A float rounds it to 10 and the ceiling stays 10, where a division in
  // double would give 11.
  const std::tuple<std::int32_t, float, std::int32_t> table[] = {
      {10, 3.0f, 4}, {5, 2.5f, 2}, {6, 2.0f, 3}, {1, 100.0f, 1}, {0, 2.0f, 0}, {7, 0.7f, 10}};
  for (const auto& [power, factor, points] : table)
    EXPECT_EQ(DenChestPointSystem::PointsFor(power, factor), points) << power << " / " << factor;
}

TEST_F(DenChestPointsTest, OnlyANewDragonAtHomeEarnsAndASavedOneOnlyWhenACrmOfferRecordedIt) {
  struct Case {
    const char* name;
    std::string level;
    DenChestCreatedDragon dragon;
    bool recordCrm;
    std::vector<std::int32_t> sent;
  };
  // The later dragons are copies of this one, so the loot and the CRM dragon also count as loaded
  // from a save. Each must earn in spite of that flag, through its own exception.
  DenChestCreatedDragon saved = Dragon(10);
  saved.loadedFromSave = true;
  DenChestCreatedDragon savedLoot = saved;
  savedLoot.droppedFromInstanceLoot = true;
  DenChestCreatedDragon crm = saved;
  crm.fromCrm = true;
  crm.objectId = 77;
  DenChestCreatedDragon forSave = Dragon(10);
  forSave.createdForSaveData = true;
  DenChestCreatedDragon egg = Dragon(10);
  egg.isDragon = false;
  const Case cases[] = {
      {"a new dragon at home", "Level_Home", Dragon(10), false, {5}},
      {"in another level", "Level_3", Dragon(10), false, {}},
      {"not a dragon", "Level_Home", egg, false, {}},
      {"loaded from a save", "Level_Home", saved, false, {}},
      {"from a save but dropped from instance loot", "Level_Home", savedLoot, false, {5}},
      {"only made for save data", "Level_Home", forSave, false, {}},
      {"a CRM dragon nobody recorded", "Level_Home", crm, false, {}},
      {"a recorded CRM dragon, once", "Level_Home", crm, true, {5}},
  };
  // The system starts once for all rows, so scores add up from row to row. They reach 25 at most,
  // well short of the 100 of the first threshold, so no row is affected by a full chest.
  StartWithPoints();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    submits.clear();
    level = c.level;
    // The record has to exist before the dragon is handled, and it is matched by the dragon's
    // object id.
    if (c.recordCrm) Points()->OnCRMDragonAcquired(c.dragon.objectId, true);
    Points()->HandleCreatedDragon(c.dragon, nullptr);
    // The second call shows whether a permission is used up. A new dragon earns again and gives
    // {5, 5}, while the recorded CRM dragon spends its record on the first call and gives {5}
    // only.
    Points()->HandleCreatedDragon(c.dragon, nullptr);
    EXPECT_EQ(SubmittedScores(), c.recordCrm ? c.sent : [&] {
      std::vector<std::int32_t> twice = c.sent;
      twice.insert(twice.end(), c.sent.begin(), c.sent.end());
      return twice;
    }());
  }
}

TEST_F(DenChestPointsTest, NothingIsSentOutsideADenOrWithoutAnActiveEvent) {
  StartWithPoints();
  den.clear();
  Create(10);
  EXPECT_TRUE(submits.empty());
  // Back in the den, the cleared config is the only thing left that can stop the write.
  den = "den1";
  DenChestConfigManager::ClearConfig();
  Create(10);
  EXPECT_TRUE(submits.empty());
}

TEST_F(DenChestPointsTest, ALiveDragonShowsItsPointsIsWrittenAndMarksProgressAndEligibility) {
  StartWithPoints();
  // 120 / 2 gives 60 points, short of the first threshold at 100. The 80 below adds 40 and lands
  // exactly on it, which already counts as reached.
  Create(120);
  EXPECT_EQ(SubmittedScores(), std::vector<std::int32_t>{60});
  EXPECT_EQ(floated, (std::vector<std::pair<std::int32_t, std::string>>{{60, "FloatingTextPro_Dens_CollectPoints"}}));
  EXPECT_EQ(Points()->AcknowledgedScore(), 60);
  EXPECT_EQ(Points()->GetCurrentMemberScores().at("me"), 60);
  EXPECT_TRUE(store->bools[Keys::HAS_MADE_PROGRESS]);
  EXPECT_EQ(store->strings[Keys::FIRST_PROGRESS_DEN_ID], "den1");
  EXPECT_FALSE(store->bools[Keys::DEN_CHEST_PASSED_ELIGIBILITY]);
  Create(80);
  EXPECT_TRUE(store->bools[Keys::DEN_CHEST_PASSED_ELIGIBILITY]) << "100 points reach the first threshold";
  EXPECT_EQ(store->strings[Keys::EXPECTED_END_NOTIFICATION_ID], "E1");
  // The events are read only after this delivery, so the counts below cover both dragons: progress
  // for each, eligibility only for the second, which crosses the threshold.
  Deliver();
  int progress = 0, eligible = 0;
  for (const auto& event : events) {
    if (event.EventType == SystemEventType::DenChestOnChestProgress) {
      const auto* data = event.Data.As<SystemEventsDataModels::DenChestOnChestProgressData>();
      ASSERT_NE(data, nullptr);
      EXPECT_FALSE(data->ChatNotified);
      ++progress;
    }
    if (event.EventType == SystemEventType::DenChestOnBecomeEligible) ++eligible;
  }
  EXPECT_EQ(progress, 2);
  EXPECT_EQ(eligible, 1);
}

TEST_F(DenChestPointsTest, OfflineDragonsMakeOneWriteOfTheirSumOnceTheConnectionReturns) {
  StartWithPoints();
  online = false;
  // The powers 4, 6 and 8 give 2, 3 and 4 points, 9 in all. Each dragon still floats its own
  // points, with the reconnect text, so the last one shows 4 and not the sum.
  for (std::int32_t power : {4, 6, 8}) Create(power);
  EXPECT_TRUE(submits.empty());
  EXPECT_EQ(Points()->TransientScore(), 9);
  EXPECT_EQ(store->ints[Keys::TRANSIENT_POINTS], 9);
  EXPECT_EQ(floated.back(), (std::pair<std::int32_t, std::string>{4, "FloatingTextPro_Dens_ReconnectPoints"}));
  // The first retry comes after 5 s and the next ones 15 s apart. Being online again does not send
  // anything by itself: the points wait for the retry at 35 s, and 20 + 14 s is still one second
  // short.
  Advance(5 + 15);
  EXPECT_TRUE(submits.empty()) << "still offline at 5 and 20 s";
  online = true;
  Advance(14);
  EXPECT_TRUE(submits.empty());
  Advance(1);
  EXPECT_EQ(SubmittedScores(), std::vector<std::int32_t>{9}) << "one write at 35 s";
  EXPECT_EQ(Points()->TransientScore(), 0);
  EXPECT_EQ(store->ints[Keys::TRANSIENT_POINTS], 0);
  EXPECT_EQ(Points()->AcknowledgedScore(), 9);
  EXPECT_FALSE(Points()->IsRetryRunning());
}

TEST_F(DenChestPointsTest, PointsEarnedWhileTheUnsentOnesAreOutSurviveARestart) {
  StartWithPoints();
  online = false;
  Create(10);
  online = true;
  // Holding the answer keeps the write of 5 points open, so that more points can be earned before
  // it is settled.
  holdSubmits = true;
  Advance(5);
  ASSERT_EQ(SubmittedScores(), std::vector<std::int32_t>{5});
  online = false;
  Create(6);  // 3 more while the write is out
  // The success settles only the 5 points that were sent. Emptying the whole transient score here
  // would lose the 3 earned in the meantime.
  submits[0].answered(RpcResponseCode::Success);
  EXPECT_EQ(Points()->TransientScore(), 3);
  EXPECT_EQ(store->ints[Keys::TRANSIENT_POINTS], 3) << "the store keeps the points still unsent";

  // A restart reads them back; the same leaderboard keeps them and they go out.
  QuorHandler::Destroy();
  StartDenChest();
  // The waits of the destroyed system are dropped, so only those the new one starts can run.
  waits.clear();
  submits.clear();
  holdSubmits = false;
  online = true;
  StartWithPoints();
  EXPECT_EQ(Points()->TransientScore(), 3);
}

TEST_F(DenChestPointsTest, ARefusedOrFailedWriteKeepsThePointsForLater) {
  StartWithPoints();
  // A write can go wrong in two ways, and both must keep the points: here the server answers with
  // a refusing code, further down the call itself fails. The 5 points of the first and the 2 of
  // the second make 7, sent later as one write.
  submitAnswer = RpcResponseCode::TournamentNotFound;
  Create(10);
  EXPECT_EQ(Points()->TransientScore(), 5);
  EXPECT_TRUE(Points()->IsRetryRunning());
  // With the answer held, the test can call the failure callback itself.
  holdSubmits = true;
  submitAnswer = RpcResponseCode::Success;
  Create(4);
  submits.back().failed("socket closed", "at the test");
  EXPECT_EQ(Points()->TransientScore(), 7);
  EXPECT_EQ(store->ints[Keys::TRANSIENT_POINTS], 7);
  holdSubmits = false;
  submits.clear();
  Advance(5);
  EXPECT_EQ(SubmittedScores(), std::vector<std::int32_t>{7});
}

// The den is carried in each record's metadata as its group id. That is how a listing of the whole
// leaderboard can be narrowed to the player's own den.
QVNakamaCompetition::BoardPtr Board(const std::string& id, std::vector<std::tuple<std::string, std::int64_t, std::string>> rows) {
  std::vector<QVNakamaCompetition::Record> records;
  for (const auto& [owner, score, den] : rows) {
    auto record = std::make_shared<LeaderboardRecord>();
    record->OwnerId = owner;
    record->Score = score;
    QVNakamaCompetitionApi::LeaderboardRecordMetadata metadata;
    metadata.GroupId = den;
    record->SetEventScoreMetadata(metadata);
    records.push_back(record);
  }
  return std::make_shared<QVNakamaCompetition::Board>(id, records);
}

// The board goes in through the event bus as a successful response, so the tests also cover the
// points system's subscription to the listing event.
void List(Bus& bus, QVNakamaCompetition::BoardPtr board) {
  bus.RaiseEvent(SystemEventType::OnDenChestLeaderboardListed,
                 RpcResponseT<QVNakamaCompetition::BoardPtr>::Create(RpcResponseCode::Success, std::move(board)));
  bus.ProcessSystemEvents();
  bus.ProcessSystemEvents();
}

TEST_F(DenChestPointsTest, AListingCountsTheDensRecordsAndAnotherLeaderboardDropsTheUnsentPointsOnce) {
  // The leftovers must be in the store before the start, which reads them back together with the
  // leaderboard they were earned on.
  store->ints[Keys::TRANSIENT_POINTS] = 6;
  store->strings[Keys::TRANSIENT_POINTS_EVENT_ID] = "LB_OLD";
  StartWithPoints();
  // Of the three records, 40 and 70 belong to den1 and make 110; the 500 of den2 stays out. The
  // board's id differs from the stored LB_OLD, which is what drops the 6 points.
  List(bus, Board("LB_E1", {{"me", 40, "den1"}, {"m1", 70, "den1"}, {"x", 500, "den2"}}));
  EXPECT_EQ(Points()->AcknowledgedScore(), 40);
  EXPECT_EQ(Points()->TransientScore(), 0) << "the points of an earlier leaderboard are dropped";
  EXPECT_EQ(store->strings[Keys::TRANSIENT_POINTS_EVENT_ID], "LB_E1");
  EXPECT_EQ(Points()->GetChestScoreTotal(), 110) << "the other den's record is not counted";

  online = false;
  Create(10);
  // The stored id is now LB_E1, so this listing matches and the 5 new points stay. The player's
  // own score is the listed 40 plus those 5.
  List(bus, Board("LB_E1", {{"me", 40, "den1"}}));
  EXPECT_EQ(Points()->TransientScore(), 5) << "the same leaderboard keeps new unsent points";
  EXPECT_EQ(Points()->GetMyChestScore(), 45);
}

TEST_F(DenChestPointsTest, WithTheChestCompleteAndThePlayerEligibleNothingIsSentAndTheMaxTextShowsFiveTimes) {
  StartWithPoints();
  // Two conditions must hold before points stop being sent: the player is eligible and the den's
  // total completes the chest. The other member's 500 covers most of the total, and the player's
  // own 100 meets both.
  Points()->UpdateMemberScore("m1", 500);
  Create(200);  // 100 points: eligible, the den's total 600 completes the chest
  // The dragon that completed the chest was still sent and floated, so its traces are removed
  // before counting. Of the seven dragons that follow, the last two show no text.
  submits.clear();
  floated.clear();
  for (int i = 0; i < 7; ++i) Create(10);
  EXPECT_TRUE(submits.empty());
  EXPECT_EQ(floated.size(), 5u);
  EXPECT_EQ(floated.front().second, "FloatingTextPro_Dens_MaxLevelReached");
}

TEST_F(DenChestPointsTest, LeavingTheDenEmptiesTheScoresTheUnsentPointsAndTheExpectedNotice) {
  StartWithPoints();
  Create(200);
  // Every kind of state that leaving must clear is filled first: an acknowledged score of 100,
  // which also set the expected notice, and 5 unsent points.
  online = false;
  Create(10);
  ASSERT_EQ(store->strings[Keys::EXPECTED_END_NOTIFICATION_ID], "E1");
  Points()->OnLeaveDen(RpcResponseCode::Success, "den1");
  EXPECT_TRUE(Points()->GetCurrentMemberScores().empty());
  EXPECT_EQ(Points()->GetMyChestScore(), 0);
  EXPECT_EQ(store->ints[Keys::TRANSIENT_POINTS], 0);
  EXPECT_EQ(store->strings[Keys::EXPECTED_END_NOTIFICATION_ID], "");
  EXPECT_EQ(DenChestConfigManager::GetStatus(), Status::Cleared);

  const std::size_t before = registered.size();
  Points()->OnJoinedDen(RpcResponseCode::Success, nullptr);
  EXPECT_EQ(registered.size(), before + 1) << "joining a den registers again";
}

// The points follow the den service their services hand them, from the system's start to its end:
// a leave or a join there counts, the same on another den service (another game's) changes nothing,
// and once the system is gone its den service calls nobody.
TEST_F(DenChestPointsTest, ThePointsFollowTheDenServiceTheyAreHandedUntilTheSystemEnds) {
  // Both services are locals that the getter below captures by reference, so the system has to be
  // destroyed before this test returns.
  QVNakamaGroupService handed;
  QVNakamaGroupService other;
  denChestServices.denGroups = [&handed] { return &handed; };
  // The restart comes after the getter is replaced, so the system subscribes to this service.
  StartDenChest();
  StartWithPoints();
  Points()->UpdateMemberScore("m1", 50);

  // The unrelated service goes first, while the member score is still there to show that nothing
  // was cleared.
  other.Event_LeftGroup.Invoke(RpcResponseCode::Success, "den1");
  other.Event_JoinedGroup.Invoke(RpcResponseCode::Success, nullptr);
  EXPECT_EQ(Points()->GetCurrentMemberScores().count("m1"), 1u) << "another den service's leave";
  EXPECT_NE(DenChestConfigManager::GetStatus(), Status::Cleared);

  handed.Event_LeftGroup.Invoke(RpcResponseCode::Success, "den1");
  EXPECT_TRUE(Points()->GetCurrentMemberScores().empty()) << "the handed den service's leave";
  EXPECT_EQ(DenChestConfigManager::GetStatus(), Status::Cleared);
  const std::size_t before = registered.size();
  handed.Event_JoinedGroup.Invoke(RpcResponseCode::Success, nullptr);
  EXPECT_EQ(registered.size(), before + 1) << "the handed den service's join registers again";

  QuorHandler::Destroy();
  // The created event is never raised in this test, but its handler has to go as well: a handler
  // left behind would call into a destroyed system.
  EXPECT_TRUE(handed.Event_CreatedGroup.Empty());
  EXPECT_TRUE(handed.Event_JoinedGroup.Empty());
  EXPECT_TRUE(handed.Event_LeftGroup.Empty());
}

}  // namespace
}  // namespace ashvale::denchest_test
