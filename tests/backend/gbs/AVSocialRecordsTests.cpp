/*
 * Pins the JSON text of the social requests and responses, and the conditions under which a
 * request counts as valid. Requests are built, given a fixed requester and time, and written;
 * responses go the other way, parsed from a fixture, read into their record and written again.
 * Both are compared as whole strings, so a missing, extra, renamed or moved key fails. Validation
 * is tested apart from writing, because a record that would not validate can still be written. The
 * tests share no state and send nothing to a backend.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/gbs/AVSocialGBSModuleConsts.h"
#include "backend/gbs/AVSocialJson.h"
#include "backend/gbs/AVSocialRequests.h"
#include "backend/gbs/AVSocialResponses.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Consts = AVSocialGBSModuleConsts;

// A request as it is sent: requester and time fixed, so the text can be compared whole.
template <class Request>
std::string Sent(Request request) {
  // Construction stamps the current time, so the fixed values have to be set afterwards. The
  // request is a copy of its concrete type, which lets Write pick the keys of that record and not
  // just those of the base.
  request.RequesterQVClientID = "me";
  request.RequestTimestamp = 1700000000;
  return av_social_json::Write(request);
}

// The two keys written first in every request, without braces so that a record's own keys can
// follow.
constexpr const char* kBase = R"("qvClientID":"me","requestTimestamp":1700000000)";
// Adds the comma only when there are own keys. Object() gives just the two base keys in braces,
// while an argument of "count":20 gives the same text with ,"count":20 before the closing brace.
std::string Object(const std::string& own = "") {
  return std::string("{") + kBase + (own.empty() ? "" : "," + own) + "}";
}

// The expected keys stand in the order of the record, base keys first, and not in alphabetical
// order. Json sorts its keys, so parsing and dumping the text before comparing would hide a change
// of order.
TEST(AVSocialRecords, EachRequestWritesExactlyItsKeys) {
  // Every number differs, so two fields swapped in the constructor or in the writer would show in
  // the text.
  const PlayerMetaProfileRO meta(12, 340, 5600, 7, std::string("level_9"));
  // The text is produced while the table is built; the loop at the end only compares.
  struct Case {
    const char* record;
    std::string written;
    std::string expected;
  };
  // Some rows pin values that the names do not give away: IN_GAME is written as "INGAME",
  // REJECT_AND_BLOCK as 3, and an empty id list as [] and not null. Flags that are false are
  // written out instead of being left off. The success callbacks are null or absent throughout,
  // which writing does not mind although most of these records would then fail validation.
  const Case cases[] = {
      {"EnableSocialModuleForPlayer", Sent(EnableSocialModuleForPlayerRequest()), Object()},
      {"GetPlayerProfileByID", Sent(GetPlayerProfileByIDGBSRequest("u2", nullptr)),
       Object(R"("qvClientIDToGet":"u2")")},
      {"GetPlayerProfileByIDList (empty)",
       Sent(GetPlayerProfileByIDListGBSRequest(std::vector<std::string>{}, nullptr)),
       Object(R"("qvClientIDsToGet":[])")},
      {"GetPlayerProfileByIDList", Sent(GetPlayerProfileByIDListGBSRequest(std::vector<std::string>{"a", "b"}, nullptr)),
       Object(R"("qvClientIDsToGet":["a","b"])")},
      {"GetPlayerProfileByTag", Sent(GetPlayerProfileByTagGBSRequest("TAG1", nullptr)), Object(R"("playerTag":"TAG1")")},
      {"UpdatePlayerProfileCampName", Sent(UpdatePlayerProfileCampNameRequest("Camp", nullptr)),
       Object(R"("campName":"Camp")")},
      {"UpdatePlayerProfilePictureURL", Sent(UpdatePlayerProfilePictureURLRequest("pic", nullptr)),
       Object(R"("profilePictureURL":"pic")")},
      {"UpdatePlayerProfileCampData", Sent(UpdatePlayerProfileCampDataRequest("Camp", "pic", nullptr)),
       Object(R"("campName":"Camp","profilePictureURL":"pic")")},
      {"UpdatePlayerMetaProfile", Sent(UpdatePlayerMetaProfileRequest(meta, nullptr)),
       Object(R"("metaProfile":{"starCount":12,"dragonPower":340,"score":5600,"dragonsDiscovered":7,)"
              R"("bestLevelID":"level_9"})")},
      {"UpdatePlayerMetaProfile (no level)",
       Sent(UpdatePlayerMetaProfileRequest(PlayerMetaProfileRO(1, 2, 3, 4, std::nullopt), nullptr)),
       Object(R"("metaProfile":{"starCount":1,"dragonPower":2,"score":3,"dragonsDiscovered":4,"bestLevelID":null})")},
      {"GetPlayerCampData", Sent(GetPlayerCampDataRequest("u2", nullptr)), Object(R"("qvClientIDToGet":"u2")")},
      {"AddPlayerAsFriend", Sent(AddPlayerAsFriendRequest("u2", Consts::FriendSources::FACEBOOK, nullptr)),
       Object(R"("qvClientIDToAddAsFriend":"u2","friendSource":"FACEBOOK")")},
      {"SendFriendRequest", Sent(SendFriendRequestRequest("u2", Consts::FriendSources::IN_GAME, nullptr)),
       Object(R"("qvClientIDToAddAsFriend":"u2","friendSource":"INGAME")")},
      {"RespondFriendRequest",
       Sent(RespondFriendRequestRequest("k1", Consts::FriendRequestResponseType::REJECT_AND_BLOCK, nullptr)),
       Object(R"("requestKey":"k1","responseType":3)")},
      {"BlockPlayer", Sent(BlockPlayerRequest("u2", nullptr)), Object(R"("qvClientIDToBlock":"u2")")},
      {"UnblockPlayer", Sent(UnblockPlayerRequest("u2", nullptr)), Object(R"("qvClientIDToUnblock":"u2")")},
      {"RemoveFriend", Sent(RemoveFriendRequest("u2", nullptr)), Object(R"("qvClientIDToRemove":"u2")")},
      {"SendGift", Sent(SendGiftRequest("u2", "Egg_1", nullptr)),
       Object(R"("qvClientIDToSendGift":"u2","giftID":"Egg_1")")},
      {"GetFriendLists (all false)", Sent(GetFriendListsRequest(false, false, false, nullptr)),
       Object(R"("fetchActiveFriendsListFlag":false,"fetchHiddenFriendsListFlag":false,)"
              R"("fetchBlockedPlayerListFlag":false)")},
      {"GetGiftLists", Sent(GetGiftListsRequest(true, false, nullptr)),
       Object(R"("fetchReceivedGiftsListFlag":true,"fetchSentGiftsListFlag":false)")},
      {"RespondGiftRequest", Sent(RespondGiftRequestRequest("g1", 0, nullptr)),
       Object(R"("giftKey":"g1","responseType":0)")},
      {"RespondGiftRequestBulk", Sent(RespondGiftRequestBulkRequest(1, nullptr)), Object(R"("responseType":1)")},
      {"GetFriendRequests", Sent(GetFriendRequestsRequest()), Object()},
      {"GetRandomFriendSuggestions", Sent(GetRandomFriendSuggestionsRequest(20, nullptr)), Object(R"("count":20)")},
  };
  // The record's name is added to the failure message, since the loop gives every row the same
  // source line.
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected) << c.record;
}

// A value that is not set keeps its key and is written as null, so the set of keys does not depend
// on what was filled in. Both callbacks are given here to show that they leave no trace in the
// text.
TEST(AVSocialRecords, AnEmptyValueIsWrittenAsNullAndTheCallbacksNever) {
  SendGiftRequest request(std::nullopt, "Egg_1", [](const SendGiftResponse&) {},
                          [](const GameBackendServiceException&) {});
  request.RequestTimestamp = 5;
  EXPECT_EQ(av_social_json::Write(request),
            R"({"qvClientID":null,"requestTimestamp":5,"qvClientIDToSendGift":null,"giftID":"Egg_1"})");
  // A list that was never set is written as null, unlike the empty list in the table above, which
  // is written as []. Validation keeps them apart as well: it rejects the first and accepts the
  // second.
  GetPlayerProfileByIDListGBSRequest noList;
  noList.RequestTimestamp = 5;
  EXPECT_EQ(av_social_json::Write(noList), R"({"qvClientID":null,"requestTimestamp":5,"qvClientIDsToGet":null})");
}

// The constructor fills in the time but leaves the requester open, so a new request is not valid
// until someone sets it, even with a success callback in place.
TEST(AVSocialRecords, ANewRequestIsStampedAndWaitsForItsRequester) {
  GetFriendRequestsRequest request([](const GetFriendRequestsResponse&) {});
  // Only a lower bound can be checked, since the stamp comes from the clock; it rules out a stamp
  // left at zero.
  EXPECT_GT(request.RequestTimestamp, 1600000000);
  EXPECT_FALSE(request.RequesterQVClientID);
  EXPECT_FALSE(request.Validate());
  request.RequesterQVClientID = "me";
  EXPECT_TRUE(request.Validate());
}

// Runs Validate over records that are each wrong in one respect, with valid neighbours at the
// limits: a count of 0 fails and 1 passes, a response type of -1 fails and 0 passes.
TEST(AVSocialRecords, ValidationTable) {
  // Accepts any response type, so one lambda serves as the success callback of every record in the
  // table.
  const auto ok = [](const auto&) {};
  struct Case {
    const char* what;
    // A function and not a result, so each record is built and validated in the loop, next to the
    // check that reports it.
    std::function<bool()> validate;
    bool expected;
  };
  // Each record made valid except for the one condition the row names.
  const auto check = [](auto request) {
    // Fills in the requester only if it is not set. An empty string counts as set and would be
    // left alone. The request is a copy, so the caller's record does not change.
    if (!request.RequesterQVClientID) request.RequesterQVClientID = "me";
    return request.Validate();
  };
  // Most records need a success callback, but the three that respond to a friend request, a gift
  // or all gifts are valid without one. For ids and other texts an empty string fails just as a
  // missing value does. The first two rows test the conditions that all requests share; the empty
  // requester calls Validate directly because nothing needs filling in.
  const Case cases[] = {
      {"base: empty requester id",
       [&] {
         GetFriendRequestsRequest r(ok);
         r.RequesterQVClientID = "";
         return r.Validate();
       },
       false},
      {"base: time stamp 0",
       [&] {
         GetFriendRequestsRequest r(ok);
         r.RequestTimestamp = 0;
         return check(r);
       },
       false},
      {"no success callback", [&] { return check(GetFriendRequestsRequest()); }, false},
      {"enable without success callback", [&] { return check(EnableSocialModuleForPlayerRequest()); }, false},
      {"profile by id: empty id", [&] { return check(GetPlayerProfileByIDGBSRequest("", ok)); }, false},
      {"profile by id", [&] { return check(GetPlayerProfileByIDGBSRequest("u2", ok)); }, true},
      {"id list: null list", [&] { return check(GetPlayerProfileByIDListGBSRequest(std::nullopt, ok)); }, false},
      {"id list: empty list",
       [&] { return check(GetPlayerProfileByIDListGBSRequest(std::vector<std::string>{}, ok)); }, true},
      {"tag: empty", [&] { return check(GetPlayerProfileByTagGBSRequest("", ok)); }, false},
      {"camp data: no picture", [&] { return check(UpdatePlayerProfileCampDataRequest("Camp", std::nullopt, ok)); },
       false},
      {"camp data", [&] { return check(UpdatePlayerProfileCampDataRequest("Camp", "pic", ok)); }, true},
      {"meta profile: none", [&] { return check(UpdatePlayerMetaProfileRequest(std::nullopt, ok)); }, false},
      {"friend request: no source", [&] { return check(SendFriendRequestRequest("u2", "", ok)); }, false},
      {"respond friend request without success callback",
       [&] { return check(RespondFriendRequestRequest("k", 0, nullptr)); }, true},
      {"respond friend request: negative type", [&] { return check(RespondFriendRequestRequest("k", -1, nullptr)); },
       false},
      {"respond friend request: empty key", [&] { return check(RespondFriendRequestRequest("", 0, nullptr)); }, false},
      {"respond gift without success callback", [&] { return check(RespondGiftRequestRequest("g", 1, nullptr)); },
       true},
      {"respond gift: negative type", [&] { return check(RespondGiftRequestRequest("g", -1, nullptr)); }, false},
      {"bulk without success callback", [&] { return check(RespondGiftRequestBulkRequest(0, nullptr)); }, true},
      {"bulk: negative type", [&] { return check(RespondGiftRequestBulkRequest(-1, nullptr)); }, false},
      {"gift: empty gift id", [&] { return check(SendGiftRequest("u2", "", ok)); }, false},
      {"suggestions: count 0", [&] { return check(GetRandomFriendSuggestionsRequest(0, ok)); }, false},
      {"suggestions: count 1", [&] { return check(GetRandomFriendSuggestionsRequest(1, ok)); }, true},
  };
  // The row's description is added to the message, as a bare mismatch of true and false would not
  // say which condition failed.
  for (const Case& c : cases) EXPECT_EQ(c.validate(), c.expected) << c.what;
}

// A response read from a fixture and written back: the keys it knows, in its order, and nothing
// of the unknown ones.
template <class Response>
std::string ReadBack(const std::string& fixture) {
  // The response type has to be named by the caller, as it cannot be deduced from a string. A key
  // that the record knows but the fixture lacks comes back as null, so the result also shows what
  // was missing.
  return av_social_json::Write(av_social_json::Read<Response>(Json::parse(fixture)));
}

// Each fixture is the common part plus the record's own keys, and the expected text is the same
// without the unknown keys. Reading is thus tested through the writer, and the whole record is
// covered without naming its fields.
TEST(AVSocialRecords, EachResponseReadsItsKeysAndIgnoresUnknownOnes) {
  // Has no braces, so each row can add its own keys after it. The unknown key holds an object,
  // which shows that a nested value is skipped whole.
  const std::string base = R"("status":"ok","type":"t","responseTimestamp":17,"unknown":{"x":1})";
  // Lists all keys of a profile in the order in which they are written, so the same text can serve
  // as input and as expected output.
  const std::string profile =
      R"({"qvProfileID":"p1","playerTag":"TAG","profilePictureURL":"pic","playerName":"Ann","campName":"Camp",)"
      R"("profileType":1,"metaProfile":{"starCount":1,"dragonPower":2,"score":3,"dragonsDiscovered":4,)"
      R"("bestLevelID":"l5"}})";
  // The common part as it is written back: the opening brace is included and the unknown key is
  // gone.
  const std::string head = R"({"status":"ok","type":"t","responseTimestamp":17)";
  struct Case {
    const char* record;
    std::string read;
    std::string expected;
  };
  // Unknown keys are dropped inside list entries too, such as "extra" in the friend list. Lists
  // that are absent turn into null while an empty one stays []: the friend lists come back with
  // hiddenFriendsList null and blockedPlayersList []. A null entry within a list is kept, so
  // positions do not shift. Output order belongs to the record, which is why sentGiftsList
  // precedes the received gifts.
  const Case cases[] = {
      {"Enable", ReadBack<EnableSocialModuleForPlayerResponse>("{" + base + R"(,"profileData":)" + profile + "}"),
       head + R"(,"profileData":)" + profile + "}"},
      {"ProfileByIDList",
       ReadBack<GetPlayerProfileByIDListGBSResponse>("{" + base + R"(,"profileDataList":[)" + profile + ",null]}"),
       head + R"(,"profileDataList":[)" + profile + ",null]}"},
      {"CampData",
       ReadBack<GetPlayerCampDataResponse>("{" + base + R"(,"playerHomeSaveData":"home","other":2})"),
       head + R"(,"playerHomeSaveData":"home","playerMonstersSaveData":null})"},
      {"AddPlayerAsFriend", ReadBack<AddPlayerAsFriendResponse>("{" + base + "}"), head + "}"},
      {"SendFriendRequest",
       ReadBack<SendFriendRequestResponse>(
           "{" + base +
           R"(,"friendRequestData":{"playerID_1":"a","playerID_2":"b","status":4,"source":"INGAME","requestKey":"k"}})"),
       head + R"(,"friendRequestData":{"playerID_1":"a","playerID_2":"b","status":4,"source":"INGAME","requestKey":"k"}})"},
      {"SendGift", ReadBack<SendGiftResponse>("{" + base + R"(,"giftRequestKey":"gk"})"),
       head + R"(,"giftRequestKey":"gk"})"},
      {"FriendLists",
       ReadBack<GetFriendListsResponse>("{" + base + R"(,"activeFriendsList":[{"profileData":)" + profile +
                                        R"(,"source":"FACEBOOK","status":1,"extra":0}],"blockedPlayersList":[]})"),
       head + R"(,"activeFriendsList":[{"profileData":)" + profile +
           R"(,"source":"FACEBOOK","status":1}],"hiddenFriendsList":null,"blockedPlayersList":[]})"},
      {"GiftLists",
       ReadBack<GetGiftListsResponse>("{" + base + R"(,"receivedGiftsList":[{"participantPlayerProfile":null,)"
                                                   R"("giftID":"Egg","status":2,"type":9,"requestKey":"r"}]})"),
       head + R"(,"sentGiftsList":null,"receivedGiftsList":[{"participantPlayerProfile":null,"giftID":"Egg",)"
              R"("status":2,"type":9,"requestKey":"r"}]})"},
      {"RespondGift", ReadBack<RespondGiftRequestResponse>("{" + base + R"(,"giftKey":"g","responseType":1})"),
       head + R"(,"giftKey":"g","responseType":1})"},
      {"RespondGiftBulk",
       ReadBack<RespondGiftRequestBulkResponse>("{" + base + R"(,"giftKeys":["a","b"],"responseType":0})"),
       head + R"(,"giftKeys":["a","b"],"responseType":0})"},
      {"FriendRequests",
       ReadBack<GetFriendRequestsResponse>(
           "{" + base + R"(,"activeFriendRequestsList":[{"requesterPlayerProfile":)" + profile +
           R"(,"requestStatus":6,"friendSource":"INGAME","requestKey":"rk"}],"activeSentFriendRequestsIDList":["x"]})"),
       head + R"(,"activeFriendRequestsList":[{"requesterPlayerProfile":)" + profile +
           R"(,"requestStatus":6,"friendSource":"INGAME","requestKey":"rk"}],"activeSentFriendRequestsIDList":["x"]})"},
      {"Suggestions", ReadBack<GetRandomFriendSuggestionsResponse>("{" + base + R"(,"randomPlayersList":[]})"),
       head + R"(,"randomPlayersList":[]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read, c.expected) << c.record;
}

// Absent keys are no error: nullable fields stay empty and numbers stay 0, both in the profile and
// in the response around it. A caller therefore cannot tell a missing profileType from one sent as
// 0.
TEST(AVSocialRecords, AProfileWithOnlyANameKeepsEverythingElseAtItsDefault) {
  const auto response =
      av_social_json::Read<GetPlayerProfileByTagGBSResponse>(Json::parse(R"({"profileData":{"playerName":"Ann"}})"));
  // Stops the test here if there is no profile, since the next line dereferences it.
  ASSERT_TRUE(response.PlayerProfile);
  const PlayerProfileRO& profile = *response.PlayerProfile;
  EXPECT_EQ(profile.PlayerName, "Ann");
  EXPECT_FALSE(profile.QVClientID);
  EXPECT_FALSE(profile.PlayerTag);
  EXPECT_FALSE(profile.CampName);
  EXPECT_FALSE(profile.ProfilePictureURL);
  EXPECT_EQ(profile.ProfileType, 0);
  EXPECT_FALSE(profile.MetaProfile);
  EXPECT_FALSE(response.Status);
  EXPECT_EQ(response.ResponseTimestamp, 0);
}

// A key may be missing, but a value of the wrong kind makes the whole read throw instead of
// falling back to the default.
TEST(AVSocialRecords, AValueOfTheWrongKindDoesNotRead) {
  // In order: a text for a number, a number for a text, a fraction for an integer and an array for
  // an object. The fraction needs a check of its own, because the library's plain conversion to an
  // integer would quietly turn 1.5 into 1.
  const char* fixtures[] = {
      R"({"profileData":{"profileType":"one"}})",
      R"({"profileData":{"qvProfileID":7}})",
      R"({"profileData":{"metaProfile":{"score":1.5}}})",
      R"({"profileData":[]})",
  };
  // All fixtures are well-formed JSON, so the exception comes from Read and not from the parser
  // inside the same expression. Its type is left open; only the failure is fixed.
  for (const char* fixture : fixtures)
    EXPECT_ANY_THROW(av_social_json::Read<GetPlayerProfileByTagGBSResponse>(Json::parse(fixture))) << fixture;
}

}  // namespace
}  // namespace ashvale
