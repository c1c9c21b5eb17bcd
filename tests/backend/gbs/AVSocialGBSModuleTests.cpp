/*
 * Sends requests through the social module over a scripted client and checks where they end up: as
 * a log event on the client, or as a message in the error callback. SocialRig starts the service
 * and runs a few frames first, so the scripted sign-in can be answered before a test sends
 * anything. A request is turned away when the player is not signed in, the record is not valid or
 * the module has no adapter, and then the client's event log must not grow. Tests build their own
 * rigs, so scripts and counts do not carry over.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptedBackend.h"
#include "backend/gbs/AVSocialGBSModule.h"
#include "backend/gbs/GameBackendModuleType.h"
#include "backend/gbs/MockAVSocialRemoteAdapter.h"
#include "support/LogCapture.h"

namespace ashvale::gbs_test {
namespace {

using Answer = GameSparksScript::Answer;
using Json = nlohmann::json;

// An any_cast succeeds only for the exact type stored, so the list is wrapped as a vector of
// module types and not as a bare initializer list.
std::any SocialModuleEnabled() {
  return std::any(std::vector<GameBackendModuleType>{GameBackendModuleType::Of<AVSocialGBSModule>()});
}

// The service with the social module, signed in (or not) over the scripted client.
struct SocialRig {
  // The module is looked up only after the start and three frames. The pointer may still be null,
  // and a constructor cannot use ASSERT, so the tests check it themselves.
  explicit SocialRig(GameSparksScript script = {}, std::string adapter = "Gamesparks")
      : backend(std::move(script), adapter, SocialModuleEnabled()) {
    backend.Start();
    backend.Frames(3);
    module = backend.service->GetModule<AVSocialGBSModule>();
  }
  ScriptedBackend backend;
  AVSocialGBSModule* module = nullptr;
};

// Collects the text of the errors in order. Action captures this object by address, so it must
// outlive the request that holds the callback.
struct Errors {
  std::vector<std::string> messages;
  BaseAVGBSRequest::ErrorAction Action() {
    return [this](const GameBackendServiceException& error) { messages.emplace_back(error.what()); };
  }
};

// Builds the full error text: the given prefix followed by, for example,
// "AVSocialGBSModule][request:SendGiftRequest]".
std::string Message(const char* prefix, const char* record) {
  return std::string(prefix) + "AVSocialGBSModule][request:" + record + "]";
}

TEST(AVSocialGBSModule, TheServiceCreatesItFromTheListAndItPicksItsAdapter) {
  testing_support::LogCapture log;
  SocialRig rig;
  ASSERT_NE(rig.module, nullptr);
  EXPECT_EQ(rig.module->Status(), ModuleStatus::Started);
  EXPECT_NE(dynamic_cast<GameSparksAVSocialRemoteAdapter*>(rig.module->Adapter()), nullptr);
  EXPECT_TRUE(log.Contains("GameBackendService Ashvale Social GameBackendService module is awake!"));
  EXPECT_TRUE(log.Contains("GameBackendService Ashvale Social GameBackendService module is started!"));
  // Shared ownership keeps the module alive past the service's Destroy, so its final status and
  // its dropped adapter can still be read.
  const std::shared_ptr<AVSocialGBSModule> kept = rig.backend.service->GetSharedModule<AVSocialGBSModule>();
  rig.backend.service->Destroy();
  EXPECT_EQ(kept->Status(), ModuleStatus::Destroyed);
  EXPECT_EQ(kept->Adapter(), nullptr);
  EXPECT_TRUE(log.Contains("Ashvale Social GameBackendService module is destroyed!"));
}

TEST(AVSocialGBSModule, BeforeTheSignInARequestFailsAndNothingIsSent) {
  GameSparksScript script;
  // The sign-in is answered with an error, so the service runs but the player stays
  // unauthenticated.
  script.deviceAuthentication = {Answer::Errors(R"({"code":"NO"})")};
  SocialRig rig(script);
  ASSERT_NE(rig.module, nullptr);
  Errors errors;
  int successes = 0;
  rig.module->SendGift(SendGiftRequest("u2", "Egg", [&](const SendGiftResponse&) { ++successes; }, errors.Action()));
  rig.backend.Frames(2);
  EXPECT_EQ(errors.messages, std::vector<std::string>{Message(AVSocialGBSModule::kNotAuthenticated, "SendGiftRequest")});
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(rig.backend.client->CountLogEvents("avSocialSendGift"), 0u);
}

// Each row breaks one condition on a fresh rig that is otherwise ready, and expects exactly one
// error naming that condition and the record.
TEST(AVSocialGBSModule, AnInvalidRecordOrAMissingAdapterReachesTheErrorCallbackAndNothingIsSent) {
  struct Case {
    const char* what;
    bool destroy;
    bool noUserId;
    std::function<void(AVSocialGBSModule&, Errors&)> send;
    std::string expected;
  };
  // A generic lambda converts to the success callback of any record, so a missing callback is
  // never what makes a row invalid.
  const auto ok = [](const auto&) {};
  const Case cases[] = {
      {"no suggestions asked", false, false,
       [&](AVSocialGBSModule& m, Errors& e) {
         m.GetRandomFriendSuggestions(GetRandomFriendSuggestionsRequest(0, ok, e.Action()));
       },
       Message(AVSocialGBSModule::kNotValid, "GetRandomFriendSuggestionsRequest")},
      {"no id list", false, false,
       [&](AVSocialGBSModule& m, Errors& e) {
         m.GetPlayerProfileByIDList(GetPlayerProfileByIDListGBSRequest(std::nullopt, ok, e.Action()));
       },
       Message(AVSocialGBSModule::kNotValid, "GetPlayerProfileByIDListGBSRequest")},
      {"no in-house user id", false, true,
       [&](AVSocialGBSModule& m, Errors& e) { m.GetFriendRequests(GetFriendRequestsRequest(ok, e.Action())); },
       Message(AVSocialGBSModule::kNotValid, "GetFriendRequestsRequest")},
      {"after the module is destroyed", true, false,
       [&](AVSocialGBSModule& m, Errors& e) { m.BlockPlayer(BlockPlayerRequest("u2", ok, e.Action())); },
       Message(AVSocialGBSModule::kAdapterNotSet, "BlockPlayerRequest")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SocialRig rig;
    ASSERT_NE(rig.module, nullptr);
    // Compares against the count before the call, so events logged during the start do not matter.
    const std::size_t sentBefore = rig.backend.client->LogEvents().size();
    // Taken away after the start, so the request passes the sign-in check and fails validation for
    // want of a requester.
    if (c.noUserId) rig.backend.userId = std::nullopt;
    if (c.destroy) rig.module->Destroy();
    Errors errors;
    c.send(*rig.module, errors);
    rig.backend.Frames(2);
    EXPECT_EQ(errors.messages, std::vector<std::string>{c.expected});
    EXPECT_EQ(rig.backend.client->LogEvents().size(), sentBefore);
  }
}

// The module overwrites the requester before sending: the request says "someone-else", but the
// JSON that leaves the client carries "nimbrel-1".
TEST(AVSocialGBSModule, TheRequesterIsAlwaysTheInHouseUser) {
  GameSparksScript script;
  script.logEvents["avSocialSendGift"] = {Answer::Data(R"({"result":{"data":{"responseData":{}}}})")};
  SocialRig rig(script);
  ASSERT_NE(rig.module, nullptr);
  int successes = 0;
  SendGiftRequest request("u2", "Egg", [&](const SendGiftResponse&) { ++successes; });
  request.RequesterQVClientID = "someone-else";
  rig.module->SendGift(request);
  rig.backend.Frames(2);
  // Must hold before the next line, because back() on an empty log would be undefined.
  ASSERT_EQ(rig.backend.client->CountLogEvents("avSocialSendGift"), 1u);
  const auto& sent = rig.backend.client->LogEvents().back();
  EXPECT_EQ(Json::parse(sent.attributes.at(0).second).at("qvClientID"), "nimbrel-1");
  EXPECT_EQ(successes, 1);
}

// No frames run after the calls, so the counts show that the mock calls back before each call
// returns.
TEST(AVSocialGBSModule, WithTheMockEveryValidRequestSucceedsAtOnceWithAnEmptyResponse) {
  platform::EngineLog::SetDevelopmentBuild(true);
  SocialRig rig({}, "Mock");
  ASSERT_NE(rig.module, nullptr);
  ASSERT_NE(dynamic_cast<MockAVSocialRemoteAdapter*>(rig.module->Adapter()), nullptr);
  int lists = 0;
  rig.module->GetFriendLists(GetFriendListsRequest(true, true, true, [&](const GetFriendListsResponse& r) {
    // Adds 1 only if all three lists are null, although all three were asked for. A final count of
    // 1 therefore proves both that the callback ran once and that the response was empty.
    lists += !r.ActiveFriendsList && !r.HiddenFriendsList && !r.BlockedPlayersList;
  }));
  int noProfile = 0;
  rig.module->GetPlayerProfileByTag(
      GetPlayerProfileByTagGBSRequest("TAG", [&](const GetPlayerProfileByTagGBSResponse& r) { noProfile += !r.PlayerProfile; }));
  int noKey = 0;
  rig.module->SendGift(SendGiftRequest("u2", "Egg", [&](const SendGiftResponse& r) { noKey += !r.GiftRequestKey; }));
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(noProfile, 1);
  EXPECT_EQ(noKey, 1);
  EXPECT_TRUE(rig.backend.client->LogEvents().empty());
}

}  // namespace
}  // namespace ashvale::gbs_test
