/*
 * Exercises the competition service end to end against the loopback game server: registering,
 * submitting scores, listing boards and handling notices. The usual path is to load the den
 * service, register the event, submit, then compare the response code with the save record, the
 * server's own records, the recorded requests and the log lines. The service is called through
 * static functions, so its session, hooks, clock and cache are shared by the calls of a test.
 * Tests shape a case by changing the fixture's event and save before calling. Behaviour of a
 * second player, or of the server alone, is reached through the lower API calls that take a
 * session.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CompetitionFixture.h"
#include "backend/competition/QVNakamaTournamentApi.h"
#include "platform/async/TaskCompletionSource.h"

namespace ashvale::testing_competition {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Adds a second signed-in player and short forms for registering and for reading a score straight
// from the server.
class CompetitionService : public CompetitionFixture {
 protected:
  // Another player signed in on the same server, leading a den of its own (its den id).
  std::string OtherDenLeader(const std::string& device, std::shared_ptr<QVNakamaSessionApi>& other) {
    // The account comes first because the den is created with its user id as the leader.
    const std::string id = server.AddDeviceAccount(device);
    const std::string den = server.AddDen(id, "Den " + device, kMeta);
    other = std::make_shared<QVNakamaSessionApi>(QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    other->SetSession(Await(other->client().AuthenticateDeviceAsync(device)));
    // The account request is made with the session stored one line above, so the two cannot be
    // swapped.
    other->SetAccount(Await(other->client().GetAccountAsync(*other->session())));
    return den;
  }

  // Passes the fixture's event as it stands at the call, so a test's changes to its state, type or
  // rules take effect at the next registration.
  RpcResponseCode Register() { return Await(C::RegisterCompetitionAsync(event)).ResponseCode; }

  std::int64_t ServerScore(const std::string& owner) {
    for (const auto& entry : server.TournamentRecords(kTournament))
      if (entry.ownerId == owner) return entry.score;
    // Marks an owner without a record, which a score of 0 would not tell apart.
    return -1;
  }
};

// LoadDen is left out on purpose: the registration has to find the den service not ready and wait
// for it.
TEST_F(CompetitionService, ADenServiceStillLoadingAfterSixtyOneSecondsAnswersNotAuthenticated) {
  // The den service never loads; the clock moves only with the registration's waits.
  double now = 0.0;
  int waits = 0;
  // The replaced wait returns a finished task and moves the time by the step asked for, so a
  // minute of waiting passes without real delay. A step of 1000 ms adds 1.0 to the time.
  C::SetClock(C::Clock{[&](std::chrono::milliseconds step) {
                         ++waits;
                         now += static_cast<double>(step.count()) / 1000.0;
                         return platform::Task<void>::FromResult();
                       },
                       [&] { return now; }});
  EXPECT_EQ(Register(), RpcResponseCode::NotAuthenticated);
  EXPECT_EQ(waits, 61);  // checks at 0, 1, ..., 61 s: the first past 60 s gives up
  EXPECT_THAT(lines, Contains(HasSubstr(
                         "RegisterCompetition error: Timed out while waiting for QVNakamaGroupService to initialize")));
  // Giving up happens before any request, so the server sees no registration.
  EXPECT_EQ(server.Record().Count("/v2/rpc/comp_reg2", "comp_reg2"), 0);
}

// With the restricted rule on, the saved den differs from the player's own in every row. Pending
// and Countdown overwrite it with the player's den and register. Live and Finished refuse, keep
// "den-A" and send nothing to the server.
TEST_F(CompetitionService, ARestrictedCompetitionMovesTheSavedDenOnlyBeforeTheEventIsLive) {
  LoadDen();
  struct StateCase {
    C::EventState state;
    RpcResponseCode answer;
    bool moved;
  };
  const std::vector<StateCase> cases = {{C::EventState::Pending, RpcResponseCode::Success, true},
                                        {C::EventState::Countdown, RpcResponseCode::Success, true},
                                        {C::EventState::Live, RpcResponseCode::PermissionDenied, false},
                                        {C::EventState::Finished, RpcResponseCode::PermissionDenied, false}};
  for (const StateCase& c : cases) {
    server.Record().Clear();
    lines.clear();
    event.competition->RestrictedJoinRule = true;
    event.state = c.state;
    // Set again for each row, since an accepted row replaces it with the player's den.
    save.m_denEventGroupId = "den-A";
    EXPECT_EQ(Register(), c.answer) << static_cast<int>(c.state);
    EXPECT_EQ(save.m_denEventGroupId, c.moved ? denId : "den-A") << static_cast<int>(c.state);
    EXPECT_EQ(server.Record().Count("/v2/rpc/comp_reg2", "comp_reg2"), c.moved ? 1 : 0);
    if (!c.moved)
      EXPECT_THAT(lines, Contains(HasSubstr(
                             "RegisterCompetition error: the event already started. you cannot join or switch dens.")));
  }
}

TEST_F(CompetitionService, PastTheRewardsThresholdAnUnrestrictedEventKeepsItsDenAndRefusesWritesForAnother) {
  LoadDen();
  // Differs from the den the player leads, which is what makes the later write a write for another
  // den.
  save.m_denEventGroupId = "den-A";
  save.m_eventProgress = 150;  // past the rewards threshold of 100
  EXPECT_EQ(Register(), RpcResponseCode::Success);
  EXPECT_EQ(save.m_denEventGroupId, "den-A");
  // Registration succeeded, yet the score is refused because the save still names "den-A" while
  // the player is in another den.
  EXPECT_EQ(Await(C::SubmitScoreAsync(10, 0, std::nullopt)), RpcResponseCode::PermissionDenied);
  // Below it the saved den follows the player.
  save.m_eventProgress = 20;
  EXPECT_EQ(Register(), RpcResponseCode::Success);
  EXPECT_EQ(save.m_denEventGroupId, denId);
}

TEST_F(CompetitionService, OnlyADenCompetitionIsRegisteredAndItsPayloadNamesTheDenTheEventAndTheFlags) {
  LoadDen();
  event.competition->PrimaryType = 4;
  // A competition of another type is answered with Success but is not sent, so the code alone does
  // not prove that a registration took place.
  EXPECT_EQ(Register(), RpcResponseCode::Success);
  EXPECT_TRUE(server.Record().Entries().empty());
  event.competition->PrimaryType = 3;
  EXPECT_EQ(Register(), RpcResponseCode::Success);
  const std::vector<std::string> requests = Requests();
  // One registration makes two requests: the registration itself, then the listing of the
  // tournament whose board ends up in the cache.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[0], HasSubstr("rpc comp_reg2 "));
  for (const std::string& part : {std::string("\"gid\":\"") + denId + "\"", std::string("\"eid\":\"e1\""),
                                  std::string("\"et\":0"), std::string("\"RequiresGroup\":true"),
                                  std::string("\"HasScoreRewards\":false"), std::string("\"HasRankRewards\":false")})
    EXPECT_THAT(requests[0], HasSubstr(part));
  EXPECT_EQ(requests[1], std::string("rpc comp_list2 {\"id\":\"") + kTournament + "\"}");
  C::BoardPtr board;
  EXPECT_TRUE(C::TryGetCachedLeaderboard(kTournament, board));
}

// The save starts with 470 points the server has never seen. The first submission of 30 sends 470
// + 30 = 500, and the second sends just its 20, which the server adds up to 520. Sending the
// backlog twice would count it twice.
TEST_F(CompetitionService, TheFirstWriteCarriesTheSavedBacklogAndALaterWriteOnlyItsPoints) {
  LoadDen();
  save.m_eventProgress = 470;
  save.m_denEventSubscore = 4;
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  std::vector<std::string> joined;
  // Added after the registration and before the first submission, so the list holds exactly the
  // joins that the submissions cause.
  C::Event_JoinCompetition().Add(C::CompetitionJoinDelegate::Handler([&](const std::string& id) { joined.push_back(id); }));
  server.Record().Clear();

  EXPECT_EQ(Await(C::SubmitScoreAsync(30, 0, std::nullopt)), RpcResponseCode::Success);
  EXPECT_EQ(ServerScore(playerId), 500);
  EXPECT_EQ(Await(C::SubmitScoreAsync(20, 0, std::nullopt)), RpcResponseCode::Success);
  EXPECT_EQ(ServerScore(playerId), 520);

  const std::vector<loopback::RecordedRequest> entries = server.Record().Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_THAT(entries[0].rpcPayload, HasSubstr("\"score\":\"500\""));
  // The submission passes a subscore of 0, so the 4 comes from the save: the backlog covers the
  // subscore as well.
  EXPECT_THAT(entries[0].rpcPayload, HasSubstr("\"subscore\":\"4\""));
  // The metadata is a JSON text inside the JSON payload, which is why its quotes appear escaped
  // once more here.
  EXPECT_THAT(entries[0].rpcPayload, HasSubstr("\\\"gid\\\":\\\"" + denId + "\\\""));
  // The 7 is what the fixture's healedCellCount hook returns.
  EXPECT_THAT(entries[0].rpcPayload, HasSubstr("\\\"hl\\\":7"));
  EXPECT_THAT(entries[1].rpcPayload, HasSubstr("\"score\":\"20\""));
  // The first record at the leaderboard threshold joins once.
  EXPECT_EQ(joined, std::vector<std::string>{playerId});
  EXPECT_TRUE(save.m_didJoinCompetition);
  // Both submissions are done, yet the save holds 500 and not 520: the second one's 20 points are
  // on the server but not in this field. The test sets 520 itself before asking for the player's
  // score.
  EXPECT_EQ(save.m_eventProgress, 500);
  EXPECT_EQ(analytics, std::vector<std::string>{"e1 join 1 1"});
  C::Record mine;
  save.m_eventProgress = 520;
  ASSERT_TRUE(C::TryGetMyScore(kTournament, mine));
  EXPECT_EQ(mine->Score, 520);
  EXPECT_EQ(mine->Rank, 1);
}

// The fixture's threshold is 100. The first submission goes from below it to above it and raises
// the event; the second starts above it and must stay silent.
TEST_F(CompetitionService, CrossingTheRewardsThresholdUnlocksTheRewardsOnce) {
  LoadDen();
  save.m_eventProgress = 90;
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  int unlocked = 0;
  C::Event_UnlockRewards().Add(C::CompetitionUnlockRewardsDelegate::Handler([&](const std::string&) { ++unlocked; }));
  ASSERT_EQ(Await(C::SubmitScoreAsync(20, 0, std::nullopt)), RpcResponseCode::Success);  // 90 -> 110
  EXPECT_EQ(unlocked, 1);
  ASSERT_EQ(Await(C::SubmitScoreAsync(20, 0, std::nullopt)), RpcResponseCode::Success);  // 110 -> 130
  EXPECT_EQ(unlocked, 1);
}

TEST_F(CompetitionService, TheNextRegistrationRestoresTheSavedProgressFromThePlayersRecord) {
  LoadDen();
  save.m_eventProgress = 0;
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  ASSERT_EQ(Await(C::SubmitScoreAsync(60, 0, std::nullopt)), RpcResponseCode::Success);
  // A new process: nothing cached, the save behind the server.
  competition.emplace();
  // The new service has neither hooks nor session, so both must be set again before registering.
  InstallHooks();
  C::SetSession(session);
  // Clears what the first run left in the save, so the 60 and the joined flag checked below can
  // only come from the player's record on the server.
  save.m_eventProgress = 0;
  save.m_didJoinCompetition = false;
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  EXPECT_EQ(save.m_eventProgress, 60);
  EXPECT_TRUE(save.m_didJoinCompetition);
}

// The third member's new total of 900 falls between 1000 and 850, so it moves to rank 2 and the
// former second drops to 3. Had the notice's score of 5 been added instead, the total would be 805
// and no rank would change.
TEST_F(CompetitionService, AScoreNoticeSetsTheMembersTotalAndRenumbersEveryRank) {
  LoadDen();
  auto board = std::make_shared<C::Board>(kTournament);
  const auto add = [&](const char* owner, std::int64_t score, std::int32_t rank) {
    auto record = std::make_shared<LeaderboardRecord>();
    record->OwnerId = owner;
    record->Score = score;
    record->Rank = rank;
    board->UpdateRecord(record);
  };
  add("first", 1000, 1);
  add("second", 850, 2);
  add("third", 800, 3);
  // The cache keeps this same board object, so the changes made by the notice can be read through
  // the test's own pointer.
  C::UpdateCachedLeaderboard(kTournament, board, QVEventType::Grinding);
  Api::ScoreNotificationMetadata notice;
  notice.OwnerId = "third";
  notice.Score = 5;  // not used: the total is
  notice.Total = 900;
  C::HandleScoreNotification(notice);
  C::Record record;
  ASSERT_TRUE(board->TryGetRecord("third", record));
  EXPECT_EQ(record->Score, 900);
  EXPECT_EQ(record->Rank, 2);
  ASSERT_TRUE(board->TryGetRecord("second", record));
  EXPECT_EQ(record->Rank, 3);
  ASSERT_TRUE(board->TryGetRecord("first", record));
  EXPECT_EQ(record->Rank, 1);
  // A notice for someone not on the board adds nobody.
  notice.OwnerId = "stranger";
  C::HandleScoreNotification(notice);
  EXPECT_EQ(board->Count(), 3u);
}

// The limit itself is accepted and one more is refused. The four refused writes leave nothing
// behind, so the final score equals the one accepted write.
TEST_F(CompetitionService, TheServerRefusesARecordForAnotherDenAndAWritePastTheCap) {
  LoadDen();
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  const std::string ours = std::string(R"({"gid":")") + denId + R"("})";
  struct WriteCase {
    const char* name;
    std::int32_t score;
    std::string metadata;
    RpcResponseCode answer;
  };
  const std::vector<WriteCase> cases = {
      {"another den", 10, R"({"gid":"someone-elses-den"})", RpcResponseCode::UnknownError},
      {"no den", 10, "{}", RpcResponseCode::UnknownError},
      {"past the cap", static_cast<std::int32_t>(loopback::GameServerModule::kMaxRecordDelta) + 1, ours,
       RpcResponseCode::UnknownError},
      {"negative", -5, ours, RpcResponseCode::UnknownError},
      {"within the cap", static_cast<std::int32_t>(loopback::GameServerModule::kMaxRecordDelta), ours,
       RpcResponseCode::Success},
  };
  for (const WriteCase& c : cases) {
    // Writes through the tournament API and not through the service, so the metadata and score
    // reach the server exactly as given in the row.
    const auto written =
        Await(QVNakamaTournamentApi::WriteTournamentRecordAsync(session, kTournament, c.score, 0, c.metadata));
    EXPECT_EQ(written.ResponseCode, c.answer) << c.name;
  }
  EXPECT_EQ(ServerScore(playerId), loopback::GameServerModule::kMaxRecordDelta);
}

TEST_F(CompetitionService, TheListAndTheDensScoreHoldOnlyTheCallersDen) {
  LoadDen();
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  std::shared_ptr<QVNakamaSessionApi> other;
  const std::string otherDen = OtherDenLeader("device-competition-other", other);
  // Copies the fixture's competition and changes the den, so both dens register for the same
  // tournament and their records sit side by side on the server.
  Api::CompetitionConfig config = *event.competition;
  config.EventId = "e1";
  config.GroupId = otherDen;
  // Registered with the other player's session directly, because the service holds the session of
  // the fixture's player.
  ASSERT_EQ(Await(Api::RegisterCompetitionAsync(other, config)).ResponseCode, RpcResponseCode::Success);
  ASSERT_EQ(Await(QVNakamaTournamentApi::WriteTournamentRecordAsync(other, kTournament, 400, 0,
                                                                   R"({"gid":")" + otherDen + R"("})"))
                .ResponseCode,
            RpcResponseCode::Success);
  ASSERT_EQ(Await(C::SubmitScoreAsync(30, 0, std::nullopt)), RpcResponseCode::Success);

  const auto listed = Await(C::FetchLeaderboardAsync(kTournament, QVEventType::Grinding));
  ASSERT_EQ(listed.ResponseCode, RpcResponseCode::Success);
  ASSERT_TRUE(listed.Data);
  // The server now has records of 400 and 30 in this tournament, but the caller's list holds just
  // its own den's one.
  EXPECT_EQ(listed.Data->Count(), 1u);
  C::Record record;
  EXPECT_FALSE(listed.Data->TryGetRecord(server.UserIdOfDevice("device-competition-other"), record));

  // A board that somehow holds another den's record: the den's score counts its own records only.
  auto foreign = std::make_shared<LeaderboardRecord>();
  foreign->OwnerId = "intruder";
  foreign->Score = 999;
  // The den named in the metadata decides whether a record counts, so this 999 is left out and the
  // total stays 30.
  foreign->Metadata = R"({"gid":"someone-elses-den"})";
  listed.Data->UpdateRecord(foreign);
  std::int64_t total = 0;
  ASSERT_TRUE(C::TryGetMyGroupScore(total));
  EXPECT_EQ(total, 30);
}

// Records of the den whose scores sum past the 64-bit range: the den's score holds at the largest.
TEST_F(CompetitionService, TheDensScoreHoldsAtTheLargestInsteadOfWrappingNegative) {
  LoadDen();
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  ASSERT_EQ(Await(C::SubmitScoreAsync(30, 0, std::nullopt)), RpcResponseCode::Success);
  const auto listed = Await(C::FetchLeaderboardAsync(kTournament, QVEventType::Grinding));
  ASSERT_EQ(listed.ResponseCode, RpcResponseCode::Success);
  ASSERT_TRUE(listed.Data);
  // The den's score is computed from the listed board, so records added here count at once. 30
  // plus two scores at the 64-bit maximum passes the range, and the sum must stop at the maximum.
  for (const char* owner : {"member-1", "member-2"}) {
    auto huge = std::make_shared<LeaderboardRecord>();
    huge->OwnerId = owner;
    huge->Score = std::numeric_limits<std::int64_t>::max();
    huge->Metadata = R"({"gid":")" + denId + R"("})";
    listed.Data->UpdateRecord(huge);
  }
  std::int64_t total = 0;
  ASSERT_TRUE(C::TryGetMyGroupScore(total));
  EXPECT_EQ(total, std::numeric_limits<std::int64_t>::max());
}

// The den service is loaded before the fault is set, and no registration is made, so no board is
// cached beforehand.
TEST_F(CompetitionService, AListThatGetsNoAnswerIsLeaderboardNotFoundAndTheCacheStays) {
  LoadDen();
  server.InjectFault("rpc/comp_list2", loopback::GameServerModule::Drop());
  std::vector<int> updates;
  C::Event_UpdatedCompetition().Add(C::CompetitionUpdateDelegate::Handler(
      [&](RpcResponseCode code, const std::string&, const C::BoardPtr& board, QVEventType) {
        // Packs two facts into one number: the response code, made negative when no board came
        // with it. The expected 1040 thus also shows that the listener was handed a board despite
        // the failure.
        updates.push_back(static_cast<int>(code) * (board ? 1 : -1));
      }));
  const auto listed = Await(C::FetchLeaderboardAsync(kTournament, QVEventType::Grinding));
  EXPECT_EQ(listed.ResponseCode, RpcResponseCode::LeaderboardNotFound);
  EXPECT_EQ(updates, std::vector<int>{1040});
  C::BoardPtr board;
  // The board handed to the listener was not stored, so a failed listing leaves the cache without
  // an entry.
  EXPECT_FALSE(C::TryGetCachedLeaderboard(kTournament, board));
  EXPECT_THAT(lines, Contains(HasSubstr(std::string("FetchLeaderboardAsync error: Tournament not found: ") + kTournament)));
}

TEST_F(CompetitionService, TheEndNotifiesEachMemberOnceWithItsResultAndADenChestWithTheDensRecords) {
  LoadDen();
  ASSERT_EQ(Register(), RpcResponseCode::Success);
  ASSERT_EQ(Await(C::SubmitScoreAsync(30, 0, std::nullopt)), RpcResponseCode::Success);
  EXPECT_TRUE(server.EndTournament(kTournament));
  // A second end of the same tournament is refused, and the notice count of two further down shows
  // that it sent nothing more.
  EXPECT_FALSE(server.EndTournament(kTournament));
  // The den chest's tournament.
  C::DenChestConfig chest;
  chest.competition = *event.competition;
  chest.denChestEventId = "chest1";
  ASSERT_EQ(Await(C::RegisterDenChestEventAsync(chest)).ResponseCode, RpcResponseCode::Success);
  // SetHooks takes a whole set, so the current one is read, changed in one place and put back;
  // starting from an empty set would drop the fixture's hooks.
  C::Hooks hooks = C::GetHooks();
  hooks.denChestConfig = [chest] { return std::optional<C::DenChestConfig>(chest); };
  C::SetHooks(hooks);
  std::vector<RpcResponseCode> written;
  ASSERT_EQ(Await(C::SubmitDenChestScoreAsync(12, 0, [&](RpcResponseCode code) { written.push_back(code); })),
            RpcResponseCode::Success);
  // The callback gets the same answer as the returned task, exactly once.
  EXPECT_EQ(written, std::vector<RpcResponseCode>{RpcResponseCode::Success});
  EXPECT_TRUE(server.EndTournament("chest1-pvpg-301"));

  const auto notices = Await(session->client().ListNotificationsAsync(*session->session(), 10));
  // One notice for the event and one for the den chest, in the order the two tournaments were
  // ended.
  ASSERT_EQ(notices.Notifications.size(), 2u);
  EXPECT_EQ(notices.Notifications[0].Code, 1002);
  // The notice code selects which type the content is read into, so the type is checked before
  // std::get, which throws on a mismatch.
  const auto end = C::GetNotificationPayloadFromContent(1002, notices.Notifications[0].Content);
  ASSERT_TRUE(std::holds_alternative<Api::CompetitionEndNotificationMetadata>(end));
  EXPECT_EQ(std::get<Api::CompetitionEndNotificationMetadata>(end).Results.Score, 30);
  EXPECT_EQ(std::get<Api::CompetitionEndNotificationMetadata>(end).Results.Rank, 1);
  EXPECT_EQ(notices.Notifications[1].Code, 1004);
  const auto chestEnd = C::GetNotificationPayloadFromContent(1004, notices.Notifications[1].Content);
  ASSERT_TRUE(std::holds_alternative<Api::DenChestEndNotificationMetadata>(chestEnd));
  const auto& results = std::get<Api::DenChestEndNotificationMetadata>(chestEnd);
  EXPECT_EQ(results.DenID, denId);
  // The den chest notice carries a list of records and not a single result; here the player is the
  // only member with a score.
  ASSERT_EQ(results.Results.size(), 1u);
  EXPECT_EQ(results.Results[0].Score, 12);
  EXPECT_EQ(results.Results[0].LeaderboardId, "chest1-pvpg-301");
}

// Without results nothing runs at all. Results for another den reset the leave state but calculate
// nothing and store nothing. Results for the player's den do all three, and the stored text is a
// JSON list of the leaderboard ids handled.
TEST_F(CompetitionService, ADenChestEndIsHandledOnlyWithResultsAndForThePlayersDen) {
  LoadDen();
  int resets = 0;
  std::vector<std::size_t> calculated;
  std::string stored;
  C::Hooks hooks = C::GetHooks();
  hooks.resetDenLeaveState = [&] { ++resets; };
  // Records how many results were passed and answers with a finished task, so the outcome can be
  // checked right after the call without running frames.
  hooks.calculateClaimableChest = [&](std::vector<Api::DenChestResults> results) {
    calculated.push_back(results.size());
    return platform::Task<bool>::FromResult(true);
  };
  hooks.readProcessedEndIds = [&] { return stored; };
  hooks.writeProcessedEndIds = [&](const std::string& json) { stored = json; };
  C::SetHooks(hooks);
  struct NoticeCase {
    const char* name;
    std::string content;
    int resets;
    std::vector<std::size_t> calculated;
    std::string stored;
  };
  const std::vector<NoticeCase> cases = {
      {"no results", R"({"r":[],"d":")" + denId + R"("})", 0, {}, ""},
      {"another den", R"({"r":[{"rank":1,"score":5,"owner_id":"x","leaderboard_id":"c1"}],"d":"other"})", 1, {}, ""},
      {"the player's den",
       R"({"r":[{"rank":1,"score":5,"owner_id":"x","leaderboard_id":"c1"}],"d":")" + denId + R"("})", 1, {1},
       R"(["c1"])"},
  };
  for (const NoticeCase& c : cases) {
    resets = 0;
    calculated.clear();
    // Also forgets the processed ids, so no row can be skipped because of an id stored by an
    // earlier one.
    stored.clear();
    lines.clear();
    platform::nakama::Notification notification;
    notification.Code = 1004;
    notification.Content = c.content;
    C::OnReceivedNotification(denId, notification);
    EXPECT_EQ(resets, c.resets) << c.name;
    EXPECT_EQ(calculated, c.calculated) << c.name;
    EXPECT_EQ(stored, c.stored) << c.name;
  }
  // The notice without results was consumed with an error line.
  resets = 0;
  // The loop clears the lines for each row, so the first row's notice is sent again to have its
  // error line at hand.
  platform::nakama::Notification empty;
  empty.Code = 1004;
  empty.Content = cases[0].content;
  C::OnReceivedNotification(denId, empty);
  EXPECT_THAT(lines, Contains(HasSubstr("a den chest end without results")));
}

}  // namespace
}  // namespace ashvale::testing_competition
