/*
 * Checks the parts of the competition API and the leaderboard types that need no server: building
 * tournament ids, writing and reading the registration config, parsing record lists, and sorting
 * and looking up records. Inputs are built in place and results compared directly. The id test
 * also routes the API's log lines into a local list through the shared log sink, which it clears
 * again at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "backend/competition/Leaderboard.h"
#include "backend/competition/LeaderboardRecord.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {
namespace {

using Api = QVNakamaCompetitionApi;

// One row of input and expected outcome. An empty eventId, leagueId, username or matchId leaves
// that optional field of the config unset instead of setting it to an empty text.
struct IdCase {
  const char* name;
  std::int32_t type;
  std::int32_t category;
  std::int32_t scoreType;
  const char* eventId;
  const char* leagueId;
  const char* username;
  const char* matchId;
  bool inDen;
  const char* id;     // empty: none
  const char* logged;  // empty: nothing logged
};

// In the accepted rows the closing number is the type times 100 plus the score type: type 3 with
// score type 1 gives 301, and with score type 0 gives 300. The id starts with the event id for
// category 1 and with the league id for category 2. A match row puts the username or match id in
// the middle, where the others have a fixed word.
TEST(CompetitionApi, TournamentIdsFollowTheirTypeAndCategoryAndEachRefusalSaysWhy) {
  const std::vector<IdCase> cases = {
      {"global", 1, 1, 1, "e1", "", "", "", false, "e1-pvp-101", ""},
      {"den", 3, 1, 1, "e1", "", "", "", true, "e1-pvpg-301", ""},
      {"den global", 4, 1, 1, "e1", "", "", "", false, "e1-gvg-401", ""},
      {"match by user", 2, 1, 1, "e1", "", "bob", "", false, "e1-bob-201", ""},
      {"den match", 5, 1, 1, "e1", "", "", "m7", false, "e1-m7-501", ""},
      {"undefined score type", 3, 1, 0, "e1", "", "", "", true, "e1-pvpg-300", ""},
      {"league", 1, 2, 1, "", "l9", "", "", false, "l9-pvp-101", ""},
      {"den outside a den", 3, 1, 1, "e1", "", "", "", false, "", "GetTournamentId error: PvP_Group requires Group"},
      {"undefined category", 3, 0, 1, "e1", "", "", "", true, "", ""},
      {"undefined type", 0, 1, 1, "e1", "", "", "", true, "", ""},
      {"no event id", 1, 1, 1, "", "", "", "", false, "", "GetTournamentId error: CategoryType_Event requires EventId"},
      {"no league id", 1, 2, 1, "e1", "", "", "", false, "", "GetTournamentId error: CategoryType_League requires LeagueId"},
      {"other category", 1, 7, 1, "e1", "", "", "", false, "", "GetTournamentId error: unhandled category type=7"},
      {"match without user", 2, 1, 1, "e1", "", "", "", false, "", "GetTournamentId error: PvP_Match requires Username"},
      {"den match without match", 5, 1, 1, "e1", "", "", "", false, "",
       "GetTournamentId error: RecordType_GvG_Match requires MatchId"},
      {"other type", 9, 1, 1, "e1", "", "", "", false, "", "GetTournamentId error: unhandled record type=9"},
  };
  for (const IdCase& c : cases) {
    std::vector<std::string> lines;
    // Each row installs a sink over its own list, so lines from an earlier row cannot satisfy a
    // later one.
    Api::SetLogSink([&lines](const std::string& line) { lines.push_back(line); });
    Api::CompetitionConfig config;
    config.ScoreType = c.scoreType;
    if (*c.eventId) config.EventId = c.eventId;
    if (*c.leagueId) config.LeagueId = c.leagueId;
    if (*c.username) config.Username = c.username;
    if (*c.matchId) config.MatchId = c.matchId;
    // Starts with a leftover text so that a refusal has to clear the output, not merely leave it
    // untouched.
    std::string id = "stale";
    const bool found = Api::TryGetTournamentId(Api::TournamentConfig{config, c.type, c.category}, id, c.inDen);
    EXPECT_EQ(found, *c.id != '\0') << c.name;
    EXPECT_EQ(id, c.id) << c.name;
    if (*c.logged) {
      // Stops here unless there is exactly one line, since the next check reads the first element.
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_THAT(lines[0], ::testing::EndsWith(std::string("[Nakama] [Competition] ") + c.logged)) << c.name;
    } else {
      EXPECT_TRUE(lines.empty()) << c.name;
    }
  }
  // The last sink refers to a list that ended with the loop, so it must be removed before anything
  // else logs.
  Api::SetLogSink({});
}

// Type 3 makes RequiresGroup true, and the one score reward makes HasScoreRewards true. Rank
// rewards are left unset, so their key is written as null and their flag is false. ElementsAre
// also fixes the order of the keys, so adding or moving a key in the payload changes this test.
TEST(CompetitionApi, TheRegistrationPayloadWritesEveryKeyNullsAndTheThreeDerivedFlags) {
  Api::CompetitionConfig config;
  config.PrimaryType = 3;
  config.GroupId = "den-1";
  config.ScoreRewards = std::vector<Api::RewardItem>{{100, "Chest_Red_1"}};
  const OrderedJson payload = config.ToRegistrationPayload();
  std::vector<std::string> keys;
  for (const auto& [key, value] : payload.items()) keys.push_back(key);
  EXPECT_THAT(keys, ::testing::ElementsAre("pt", "lt", "st", "bt", "et", "meta", "eid", "mid", "gid", "uid", "est", "eet",
                                           "lid", "lty", "let", "rws", "rwr", "rwu", "rwl", "rrj", "RequiresGroup",
                                           "HasScoreRewards", "HasRankRewards"));
  EXPECT_TRUE(payload["eid"].is_null());
  EXPECT_TRUE(payload["rwr"].is_null());
  EXPECT_EQ(payload["gid"], "den-1");
  EXPECT_EQ(payload["rws"].dump(), R"([{"s":100,"r":"Chest_Red_1"}])");
  EXPECT_EQ(payload["RequiresGroup"], true);
  EXPECT_EQ(payload["HasScoreRewards"], true);
  EXPECT_EQ(payload["HasRankRewards"], false);
  // And it reads back from the event's own block, missing keys left at their defaults.
  const auto read = nlohmann::json::parse(R"({"pt":3,"rwu":100,"rrj":true,"rws":[{"s":5,"r":"X"}]})").get<Api::CompetitionConfig>();
  EXPECT_EQ(read.UnlockRewardsThreshold, 100);
  EXPECT_TRUE(read.RestrictedJoinRule);
  EXPECT_TRUE(read.HasScoreRewards());
  // A key missing from the text leaves the optional unset, not holding an empty text.
  EXPECT_FALSE(read.EventId.has_value());
}

// An unset text, an empty one and malformed JSON all give no value instead of throwing. A valid
// list without owner records still gives a value, with that part empty.
TEST(CompetitionApi, ARecordListTextThatIsEmptyOrNoListGivesNoRecords) {
  Api::CompetitionRecordsResponse response;
  EXPECT_FALSE(response.Records().has_value());
  response.RecordsJson = "";
  EXPECT_FALSE(response.Records().has_value());
  response.RecordsJson = "{not json";
  EXPECT_FALSE(response.Records().has_value());
  response.RecordsJson = R"({"records":[{"owner_id":"a","score":"12","rank":"1"}]})";
  ASSERT_TRUE(response.Records().has_value());
  EXPECT_EQ(response.Records()->Records().size(), 1u);
  EXPECT_TRUE(response.Records()->OwnerRecords().empty());
}

TEST(Leaderboards, ARecordReadsItsNumbersFromTextsAndAnEmptyOneIsZero) {
  platform::nakama::LeaderboardRecord written;
  written.OwnerId = "p1";
  written.Rank = "3";
  written.Score = "1250";
  written.Subscore = "";
  const auto record = LeaderboardRecord::FromNakama(written);
  EXPECT_EQ(record->Rank, 3);
  EXPECT_EQ(record->Score, 1250);
  EXPECT_EQ(record->Subscore, 0);
}

// Builds a record with just the fields the sort uses, plus the owner id that the board finds it
// by.
std::shared_ptr<LeaderboardRecord> Rec(const char* owner, std::int64_t score, std::int32_t rank) {
  auto record = std::make_shared<LeaderboardRecord>();
  record->OwnerId = owner;
  record->Score = score;
  record->Rank = rank;
  return record;
}

TEST(Leaderboards, TheSortFollowsTheBoardsTypeAndRecordsAreShared) {
  using Board = Leaderboard<Api::LeaderboardRecordMetadata>;
  struct SortCase {
    Api::LeaderboardType type;
    std::vector<std::string> order;
  };
  // The records are a (score 10, rank 2), b (30, 3) and c (20, 1). Both descending types order by
  // score as 30, 20, 10 and the ascending one as 10, 20, 30. Undefined ignores the scores and
  // follows the ranks 1, 2, 3, hence c, a, b.
  const std::vector<SortCase> cases = {{Api::LeaderboardType::Desc_Incr, {"b", "c", "a"}},
                                       {Api::LeaderboardType::Desc_Best, {"b", "c", "a"}},
                                       {Api::LeaderboardType::Asc_Set, {"a", "c", "b"}},
                                       {Api::LeaderboardType::Undefined, {"c", "a", "b"}}};
  for (const SortCase& c : cases) {
    Board board("t", std::vector<Board::Record>{Rec("a", 10, 2), Rec("b", 30, 3), Rec("c", 20, 1)});
    board.SortType = c.type;
    std::vector<std::string> order;
    for (const auto& record : board.GetSortedRecords()) order.push_back(record->OwnerId);
    EXPECT_EQ(order, c.order) << static_cast<int>(c.type);
  }
  Board board("t", Rec("a", 10, 0));
  // The returned map is a copy whose entries point to the board's own records. Setting the score
  // through it therefore shows on the board, while erasing from it removes nothing there.
  auto all = board.GetAllRecords();
  all["a"]->Score = 99;
  all.erase("a");
  Board::Record kept;
  ASSERT_TRUE(board.TryGetRecord("a", kept));
  EXPECT_EQ(kept->Score, 99);
  board.UpdateRecord(Rec("a", 5, 0));
  // Looked up again, because the check is about what the board now holds for the owner and not
  // about the record fetched earlier.
  ASSERT_TRUE(board.TryGetRecord("a", kept));
  EXPECT_EQ(kept->Score, 5);
  kept->Metadata = "{broken";
  std::optional<Api::LeaderboardRecordMetadata> metadata;
  // The return value tells whether the owner has a record, not whether its metadata could be read.
  // Broken JSON gives true with no value, and an unknown owner gives false.
  EXPECT_TRUE(board.TryGetMetadata("a", metadata));
  EXPECT_FALSE(metadata.has_value());
  EXPECT_FALSE(board.TryGetMetadata("nobody", metadata));
}

}  // namespace
}  // namespace ashvale
