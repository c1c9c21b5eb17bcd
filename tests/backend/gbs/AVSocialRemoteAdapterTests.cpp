/*
 * Drives the social adapter over a scripted client and checks what is sent, what reaches the
 * callbacks and what is logged. A table pairs each operation's log name with its event key and a
 * function that sends a sample request, so most rules are tested by looping over that table. A
 * pass builds a Rig that scripts the answer for one event, sends, runs frames so that the answer
 * can arrive, and then reads the Outcome filled by the callbacks. The mock goes through the same
 * table, but without frames, because it answers inside the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptedBackend.h"
#include "backend/gbs/AVSocialRemoteAdapter.h"
#include "backend/gbs/MockAVSocialRemoteAdapter.h"
#include "support/LogCapture.h"

namespace ashvale::gbs_test {
namespace {

using Answer = GameSparksScript::Answer;
using Json = nlohmann::json;
using Adapter = IAVSocialRemoteAdapter;

// What one operation's callbacks saw.
struct Outcome {
  // A count and not a flag, so that a request ended twice shows up as 2.
  int successes = 0;
  std::vector<std::string> errors;
  // JSON of the latest error. It is empty both when no error came and when the error carried none,
  // so read it together with errors.
  std::optional<std::string> raw;
  std::optional<std::string> status;
  std::optional<std::string> type;
};

// Fills in the parts common to all requests and calls the operation through a member pointer.
// Request is deduced from the pointer and from the argument, so a request of the wrong type does
// not compile. Callbacks set here replace those given to the constructor, which is why the table
// can pass nullptr.
template <class Request>
void Send(Adapter& adapter, void (Adapter::*operation)(const Request&), Request request, Outcome& outcome) {
  request.RequesterQVClientID = "me";
  // Holds outcome by reference: the caller must keep it alive until the frames that deliver the
  // answer have run.
  request.SuccessCallback = [&outcome](const typename Request::Response& response) {
    ++outcome.successes;
    outcome.status = response.Status;
    outcome.type = response.Type;
  };
  request.ErrorCallback = [&outcome](const GameBackendServiceException& error) {
    // Copies the text, as the pointer from what() is not valid beyond the exception.
    outcome.errors.emplace_back(error.what());
    outcome.raw = error.rawAsJson;
  };
  (adapter.*operation)(request);
}

// One row of the table. The name appears in log lines and error messages, while the event key is
// what the client sends and what the script answers.
struct Operation {
  const char* name;
  const char* eventKey;
  // Hides the request type, so operations with different requests fit in one vector. It takes the
  // interface, so the same row drives the real adapter and the mock.
  std::function<void(Adapter&, Outcome&)> send;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid. An
// operation added here also changes the count asserted in the first test.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"EnableSocialModuleForPlayer", "avSocialEnableSocialModuleForPlayer",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::EnableSocialModuleForPlayer, EnableSocialModuleForPlayerRequest(), o);
       }},
      {"GetPlayerProfileByID", "avSocialGetPlayerProfile",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::GetPlayerProfileByID, GetPlayerProfileByIDGBSRequest("u2", nullptr), o);
       }},
      {"GetPlayerProfileByIDList", "avSocialGetPlayerProfileList",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::GetPlayerProfileByIDList,
              GetPlayerProfileByIDListGBSRequest(std::vector<std::string>{"u2"}, nullptr), o);
       }},
      {"GetPlayerProfileByTag", "avSocialGetPlayerProfileByTag",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::GetPlayerProfileByTag, GetPlayerProfileByTagGBSRequest("TAG", nullptr), o);
       }},
      {"UpdatePlayerProfileCampName", "avSocialUpdatePlayerProfileCampName",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::UpdatePlayerProfileCampName, UpdatePlayerProfileCampNameRequest("Camp", nullptr), o);
       }},
      {"UpdatePlayerProfilePictureURL", "avSocialUpdatePlayerProfilePicture",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::UpdatePlayerProfilePictureURL, UpdatePlayerProfilePictureURLRequest("pic", nullptr), o);
       }},
      {"UpdatePlayerProfileCampData", "avSocialUpdatePlayerProfileCampData",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::UpdatePlayerProfileCampData, UpdatePlayerProfileCampDataRequest("Camp", "pic", nullptr), o);
       }},
      {"UpdatePlayerMetaProfile", "avSocialUpdatePlayerMetaProfile",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::UpdatePlayerMetaProfile,
              UpdatePlayerMetaProfileRequest(PlayerMetaProfileRO(1, 2, 3, 4, std::string("l")), nullptr), o);
       }},
      {"GetPlayerCampData", "avSocialGetPlayerCampData",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::GetPlayerCampData, GetPlayerCampDataRequest("u2", nullptr), o);
       }},
      {"AddPlayerAsFriend", "avSocialAddPlayerAsFriend",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::AddPlayerAsFriend, AddPlayerAsFriendRequest("u2", "INGAME", nullptr), o);
       }},
      {"SendFriendRequest", "avSocialSendFriendRequest",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::SendFriendRequest, SendFriendRequestRequest("u2", "INGAME", nullptr), o);
       }},
      {"RespondFriendRequest", "avSocialRespondFriendRequest",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::RespondFriendRequest, RespondFriendRequestRequest("k", 0, nullptr), o);
       }},
      {"BlockPlayer", "avSocialBlockPlayer",
       [](Adapter& a, Outcome& o) { Send(a, &Adapter::BlockPlayer, BlockPlayerRequest("u2", nullptr), o); }},
      {"UnblockPlayer", "avSocialUnblockPlayer",
       [](Adapter& a, Outcome& o) { Send(a, &Adapter::UnblockPlayer, UnblockPlayerRequest("u2", nullptr), o); }},
      {"RemoveFriend", "avSocialRemoveFriend",
       [](Adapter& a, Outcome& o) { Send(a, &Adapter::RemoveFriend, RemoveFriendRequest("u2", nullptr), o); }},
      {"SendGift", "avSocialSendGift",
       [](Adapter& a, Outcome& o) { Send(a, &Adapter::SendGift, SendGiftRequest("u2", "Egg", nullptr), o); }},
      {"GetFriendLists", "avSocialGetFriendLists",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::GetFriendLists, GetFriendListsRequest(true, true, false, nullptr), o);
       }},
      {"GetGiftLists", "avSocialGetGiftLists",
       [](Adapter& a, Outcome& o) { Send(a, &Adapter::GetGiftLists, GetGiftListsRequest(true, false, nullptr), o); }},
      {"RespondGiftRequest", "avSocialRespondGiftRequest",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::RespondGiftRequest, RespondGiftRequestRequest("g", 0, nullptr), o);
       }},
      // Names itself by its event key.
      {"avSocialRespondGiftRequestBulk", "avSocialRespondGiftRequestBulk",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::RespondGiftRequestBulk, RespondGiftRequestBulkRequest(1, nullptr), o);
       }},
      {"GetFriendRequests", "avSocialGetFriendRequests",
       [](Adapter& a, Outcome& o) { Send(a, &Adapter::GetFriendRequests, GetFriendRequestsRequest(), o); }},
      {"GetRandomFriendSuggestions", "avSocialGetRandomFriendSuggestions",
       [](Adapter& a, Outcome& o) {
         Send(a, &Adapter::GetRandomFriendSuggestions, GetRandomFriendSuggestionsRequest(10, nullptr), o);
       }},
  };
  return operations;
}

// The adapter over a scripted client that answers `eventKey` with `answer`.
struct Rig {
  Rig(const std::string& eventKey, Answer answer) {
    GameSparksScript script;
    // A list with a single answer, registered before the script is moved into the backend.
    script.logEvents[eventKey] = {std::move(answer)};
    backend = std::make_unique<ScriptedBackend>(std::move(script));
    adapter = std::make_unique<GameSparksAVSocialRemoteAdapter>(backend->Host());
  }
  // Declared before the adapter on purpose: members are destroyed in reverse order, so the adapter
  // goes before the backend whose host it was given.
  std::unique_ptr<ScriptedBackend> backend;
  std::unique_ptr<GameSparksAVSocialRemoteAdapter> adapter;
};

// One reply for all operations: status and type sit directly in result, the payload under
// data.responseData. The camp name is a marker that the log check searches for.
constexpr const char* kReply =
    R"({"result":{"status":"ok","type":"t","data":{"responseData":{"unknown":1,"campName":"Secret Camp"}}}})";

TEST(AVSocialRemoteAdapter, EachOperationIsOneLogEventAndReadsTheReply) {
  // Stops the test if a row is lost, since a loop over a shorter table would still pass.
  ASSERT_EQ(Operations().size(), 22u);
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.eventKey);
    Rig rig(op.eventKey, Answer::Data(kReply));
    // Created before the send, so that lines logged during the call are caught too.
    testing_support::LogCapture log;
    Outcome outcome;
    op.send(*rig.adapter, outcome);
    rig.backend->Frames(2);

    const auto& sent = rig.backend->client->LogEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].eventKey, op.eventKey);
    // The whole request travels as JSON text in a single attribute, which is why it is parsed
    // again below.
    ASSERT_EQ(sent[0].attributes.size(), 1u);
    EXPECT_EQ(sent[0].attributes[0].first, "requestData");
    const Json requestData = Json::parse(sent[0].attributes[0].second);
    // at() throws on a missing key, which fails the test; operator[] on a const Json has no
    // defined result there.
    EXPECT_EQ(requestData.at("qvClientID"), "me");
    // The time of sending can't be predicted, so only its sign is checked.
    EXPECT_GT(requestData.at("requestTimestamp").get<std::int64_t>(), 0);

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_EQ(outcome.status, "ok");
    EXPECT_EQ(outcome.type, "t");
    // For SendGift this gives "Finished calling SendGift: ", a new line with a tab, then "-
    // Response: " and the JSON. Only status and type are in it, not the data.
    const std::string line = std::string("Finished calling ") + op.name + ": \n\t- Response: " +
                             R"({"status":"ok","type":"t"})";
    // GetPlayerCampData is the one row expected to log no such line.
    EXPECT_EQ(log.Count(line), std::string(op.name) == "GetPlayerCampData" ? 0 : 1);
    EXPECT_FALSE(log.Contains("Secret Camp")) << "the reply's data stays out of the log";
  }
}

TEST(AVSocialRemoteAdapter, AnErrorListReachesTheErrorCallbackWithItsJson) {
  const std::string errors = R"({"code":"NOT_FRIENDS"})";
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.eventKey);
    Rig rig(op.eventKey, Answer::Errors(errors));
    testing_support::LogCapture log;
    Outcome outcome;
    op.send(*rig.adapter, outcome);
    rig.backend->Frames(2);

    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.errors.size(), 1u);
    // For SendGift the text is: Finished calling SendGift with error! Error details:
    // {"code":"NOT_FRIENDS"}.
    EXPECT_EQ(outcome.errors[0], std::string("Finished calling ") + op.name + " with error! Error details: " + errors);
    // The list arrives unchanged, so a caller can read the code from it without taking the message
    // apart.
    EXPECT_EQ(outcome.raw, errors);
    // The bulk operation reports its error through the callback only and logs nothing.
    const bool bulk = std::string(op.eventKey) == "avSocialRespondGiftRequestBulk";
    EXPECT_EQ(log.Count(std::string("Finished calling ") + op.name + " with error: \n\t- Error Response: " + errors),
              bulk ? 0 : 1);
    if (bulk) EXPECT_EQ(log.Count("Finished calling"), 0);
  }
}

// Each case breaks the reply at another depth, from the JSON itself down to a single field, and
// all must end in one error callback.
TEST(AVSocialRemoteAdapter, AReplyThatDoesNotReadIsOneErrorNamingTheEvent) {
  struct Case {
    const char* what;
    std::string scriptData;
  };
  // Some rows have no status, but that is not what fails them: a missing status is accepted, as
  // the next test shows. A status of the wrong type is refused.
  const Case cases[] = {
      {"not JSON", "{"},
      {"no result", R"({"other":{}})"},
      {"no data", R"({"result":{"status":"ok"}})"},
      {"no responseData", R"({"result":{"status":"ok","data":{}}})"},
      {"responseData not an object", R"({"result":{"data":{"responseData":[1]}}})"},
      {"a list of the wrong kind", R"({"result":{"data":{"responseData":{"activeFriendsList":{"a":1}}}}})"},
      {"a text for a number", R"({"result":{"data":{"responseData":{"activeFriendsList":[{"status":"two"}]}}}})"},
      {"a number for the status", R"({"result":{"status":200,"data":{"responseData":{}}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig("avSocialGetFriendLists", Answer::Data(c.scriptData));
    testing_support::LogCapture log;
    Outcome outcome;
    // This operation is used because the last rows but one break activeFriendsList, a field of its
    // response.
    Send(*rig.adapter, &Adapter::GetFriendLists, GetFriendListsRequest(true, true, true, nullptr), outcome);
    rig.backend->Frames(2);
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("\"avSocialGetFriendLists\""), std::string::npos) << outcome.errors[0];
    // No raw JSON here, unlike an error list from the backend, so callers can tell the two apart.
    EXPECT_FALSE(outcome.raw);
    EXPECT_EQ(log.Count("Finished calling"), 0);
  }
}

TEST(AVSocialRemoteAdapter, AMissingStatusOrTypeStaysNull) {
  // Only status is left out, which shows that the two fields are read independently. An empty
  // responseData object counts as a readable reply.
  Rig rig("avSocialSendGift", Answer::Data(R"({"result":{"type":"gift","data":{"responseData":{}}}})"));
  Outcome outcome;
  Send(*rig.adapter, &Adapter::SendGift, SendGiftRequest("u2", "Egg", nullptr), outcome);
  rig.backend->Frames(2);
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_FALSE(outcome.status);
  EXPECT_EQ(outcome.type, "gift");
}

TEST(AVSocialRemoteAdapter, ARequestEndsOnceWhetherAnsweredTwiceOrNever) {
  {
    Rig rig("avSocialSendGift", Answer::Data(kReply).Twice());
    Outcome outcome;
    Send(*rig.adapter, &Adapter::SendGift, SendGiftRequest("u2", "Egg", nullptr), outcome);
    // Leaves time for the second delivery, which must not reach the callbacks.
    rig.backend->Frames(3);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.errors.empty());
  }
  {
    Rig rig("avSocialSendGift", Answer::None());
    Outcome outcome;
    Send(*rig.adapter, &Adapter::SendGift, SendGiftRequest("u2", "Egg", nullptr), outcome);
    // The time-out has to fall after frame 150 and no later than frame 210. A change to its length
    // or to the time a frame takes means choosing both counts anew.
    rig.backend->Frames(150);
    EXPECT_TRUE(outcome.errors.empty()) << "still waiting before the time-out";
    rig.backend->Frames(60);
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("avSocialSendGift"), std::string::npos);
  }
}

// Calls the adapter directly, because Send would install a success callback.
TEST(AVSocialRemoteAdapter, ARespondingRequestWithoutSuccessCallbackIsDroppedAfterTheReply) {
  Rig rig("avSocialRespondGiftRequest", Answer::Data(kReply));
  int errors = 0;
  RespondGiftRequestRequest request("g", 0, nullptr, [&errors](const GameBackendServiceException&) { ++errors; });
  request.RequesterQVClientID = "me";
  rig.adapter->RespondGiftRequest(request);
  rig.backend->Frames(2);
  // Proves that the request did go out, so the silence is about the reply and not about a send
  // that never happened.
  EXPECT_EQ(rig.backend->client->CountLogEvents("avSocialRespondGiftRequest"), 1u);
  EXPECT_EQ(errors, 0);
}

TEST(AVSocialRemoteAdapter, TheFactoryPicksByName) {
  ScriptedBackend backend;
  struct Case {
    std::optional<std::string> name;
    bool development;
    const char* expected;  // "gamesparks", "mock" or "none"
  };
  // The name must match exactly. "gamesparks" in lower case falls back to the mock in a
  // development build; a release build gives no adapter for "Mock" or for no name.
  const Case cases[] = {
      {"Gamesparks", false, "gamesparks"}, {"Gamesparks", true, "gamesparks"}, {"Mock", true, "mock"},
      {std::nullopt, true, "mock"},        {"gamesparks", true, "mock"},       {"Mock", false, "none"},
      {std::nullopt, false, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("<none>") + (c.development ? " (development)" : ""));
    // Static state shared by the whole process, so each case sets it before asking the factory.
    platform::EngineLog::SetDevelopmentBuild(c.development);
    testing_support::LogCapture log;
    const std::shared_ptr<Adapter> adapter = AVSocialRemoteAdapterFactory::GetAVSocialRemoteAdapter(c.name, backend.Host());
    const std::string expected = c.expected;
    // A dynamic_cast of a null pointer gives null, so a case expecting "none" makes both casts
    // fail without a separate check.
    EXPECT_EQ(dynamic_cast<GameSparksAVSocialRemoteAdapter*>(adapter.get()) != nullptr, expected == "gamesparks");
    EXPECT_EQ(dynamic_cast<MockAVSocialRemoteAdapter*>(adapter.get()) != nullptr, expected == "mock");
    EXPECT_EQ(log.Count("[AVSocialRemoteAdapterFactory] Using the mock adapter for the Ashvale Social Module."),
              expected == "mock" ? 1 : 0);
    // An error is logged exactly when no adapter is given; falling back to the mock is not one.
    EXPECT_EQ(log.Errors().empty(), expected != "none");
  }
}

TEST(AVSocialRemoteAdapter, TheMockAnswersEveryOperationAtOnceWithAnEmptyResponse) {
  MockAVSocialRemoteAdapter mock;
  testing_support::LogCapture log;
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.eventKey);
    Outcome outcome;
    // No frames are run: the callback has to fire before send returns.
    op.send(mock, outcome);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_FALSE(outcome.status);
    EXPECT_FALSE(outcome.type);
  }
  // The capture spans the loop, so this covers all operations at once.
  EXPECT_TRUE(log.Entries().empty());
  // A record without a success callback gets no call, and never an error.
  int errors = 0;
  mock.RespondFriendRequest(RespondFriendRequestRequest("k", 0, nullptr, [&errors](const auto&) { ++errors; }));
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace ashvale::gbs_test
