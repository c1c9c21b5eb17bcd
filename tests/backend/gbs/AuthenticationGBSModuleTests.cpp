/*
 * Tests the sign-in module through a scripted client and an in-memory store. Start lets the
 * service sign in by itself, and the frames that follow deliver the reply, after which the player
 * id is stored and the user mapping is sent as a log event. Tests that need their own callbacks
 * either begin with an unavailable client, so that the waiting sign-in takes them over, or call
 * Authenticate again later. A new run of the game is played by building the backend afresh and
 * carrying only the store across. Further tests cover the active-player query, the events, the
 * time-out and the choice of adapter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedBackend.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "support/LogCapture.h"

namespace ashvale::gbs_test {
namespace {

using Consts = GameBackendServiceConsts;
using Answer = GameSparksScript::Answer;

// What the callbacks of one sign-in saw.
struct Calls {
  // Counted, so that a callback running twice for one sign-in is noticed.
  int successes = 0;
  int errors = 0;
  std::vector<std::string> messages;
  std::optional<std::string> raw;

  // The callbacks made here capture this, so the object must stay in place for as long as the
  // module may call them.
  AuthenticationGBSModule::SuccessAction Success() {
    return [this] { ++successes; };
  }
  AuthenticationGBSModule::ErrorAction Error() {
    return [this](const GameBackendServiceException& e) {
      ++errors;
      messages.push_back(e.what());
      raw = e.rawAsJson;
    };
  }
};

// Gives the first value with that name. The marker for a missing attribute makes a failed
// comparison readable where a throw would end the test.
std::string AttributeOf(const GameSparksLogEventRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.attributes)
    if (key == name) return value;
  return "<absent>";
}

TEST(AuthenticationGBSModule, TheFirstDeviceIdEverStoredIsSentOnEveryLaterSignIn) {
  // Lives outside both blocks: it stands for the storage that survives between runs, while client,
  // service and modules are built anew.
  MemoryStore kept;
  {
    SCOPED_TRACE("first run: the platform reports A");
    GameSparksScript script;
    script.deviceId = "A";
    ScriptedBackend backend(script);
    backend.Start();
    backend.Frames(3);
    // Has to be an ASSERT, because the next line indexes the first element.
    ASSERT_EQ(backend.client->DeviceAuthentications().size(), 1u);
    EXPECT_EQ(backend.client->DeviceAuthentications()[0].Field("deviceId"), "A");
    EXPECT_EQ(backend.store.Text(Consts::LocalDBDeviceId), "A");
    EXPECT_EQ(backend.store.Text(Consts::LocalDBGamesparksPlayerId), "scripted-player");
    EXPECT_TRUE(backend.service->IsAuthenticated());
    // Taken after the frames, so it holds the device id, the player id and the mapping status.
    kept = backend.store;
  }
  {
    SCOPED_TRACE("later run: the platform reports B, the backend another player");
    GameSparksScript script;
    script.deviceId = "B";
    script.deviceAuthentication = {Answer::Data(R"({"userId":"other-player","newPlayer":false})")};
    ScriptedBackend backend(script);
    // Must be in place before Start, where the sign-in looks for a stored id.
    backend.store = kept;
    testing_support::LogCapture log;
    backend.Start();
    backend.Frames(3);
    ASSERT_EQ(backend.client->DeviceAuthentications().size(), 1u);
    const GameSparksDeviceAuthenticationRequest& sent = backend.client->DeviceAuthentications()[0];
    EXPECT_EQ(sent.Field("deviceId"), "A");
    // The stored id has to replace the platform's and not sit beside it; a lookup by name alone
    // would not show a second field.
    EXPECT_EQ(std::count_if(sent.data.begin(), sent.data.end(), [](const auto& f) { return f.first == "deviceId"; }), 1);
    EXPECT_EQ(backend.store.Text(Consts::LocalDBDeviceId), "A");
    EXPECT_TRUE(log.Contains("Stored device id: A | current device id: B"));
    // The stored player id is kept; the module reports the one of the reply.
    EXPECT_EQ(backend.store.Text(Consts::LocalDBGamesparksPlayerId), "scripted-player");
    EXPECT_EQ(GameBackendModules::AuthenticationModule()->PlayerId(), "other-player");
    // Logged because the stored player id and the one in the reply differ.
    EXPECT_TRUE(log.Contains("This is not normal."));
  }
}

TEST(AuthenticationGBSModule, WhileUnavailableOneSubscriptionRunsTheLatestCallbacksOnEachChange) {
  GameSparksScript script;
  script.available = false;
  ScriptedBackend backend(script);
  backend.Start();  // the service's own sign-in subscribes
  AuthenticationGBSModule& module = *GameBackendModules::AuthenticationModule();
  Calls first;
  Calls second;
  module.Authenticate(first.Success(), first.Error());
  module.Authenticate(second.Success(), second.Error());
  // Three sign-ins were asked for, by the service and by the two calls above, yet the client holds
  // a single subscription.
  EXPECT_EQ(backend.client->AvailabilityCallbackCount(), 1u);
  EXPECT_TRUE(backend.client->DeviceAuthentications().empty());

  backend.client->SetAvailable(true);
  backend.Frames(3);
  // Becoming available sends one request for all the waiting calls, with the callbacks given last.
  EXPECT_EQ(backend.client->DeviceAuthentications().size(), 1u);
  EXPECT_EQ(second.successes, 1);
  EXPECT_EQ(first.successes + first.errors, 0);

  // The connection goes: the stored error callback hears of it, once per change.
  backend.client->SetAvailable(false);
  // Repeats the same value on purpose: the client reports each call, so the error callback runs
  // twice.
  backend.client->SetAvailable(false);
  EXPECT_EQ(second.errors, 2);
  // Each also accepts an empty list; the count of 2 above rules that out.
  EXPECT_THAT(second.messages, testing::Each(std::string("GameSparks core is not available yet!")));
  EXPECT_EQ(first.successes + first.errors, 0);

  // A destroyed module leaves no callback behind in the client.
  backend.service->Destroy();
  backend.modules.reset();
  backend.service.reset();
  EXPECT_EQ(backend.client->AvailabilityCallbackCount(), 0u);
  // One more change after the end: a callback still registered would now run on a destroyed
  // module.
  backend.client->SetAvailable(true);
}

// Only a readable false gives "False". A flag that is absent or of the wrong type counts as a new
// player, and the wrong type is also logged.
TEST(AuthenticationGBSModule, TheUserIdIsMappedOnceWithTheReplysNewPlayerFlag) {
  struct Case {
    const char* name;
    const char* reply;
    bool alreadyMapped;
    const char* newUser;  // nullptr: no mapping sent
    bool readError;
  };
  const Case cases[] = {
      {"newPlayer absent", R"({"userId":"p1"})", false, "True", false},
      {"newPlayer false", R"({"userId":"p1","newPlayer":false})", false, "False", false},
      {"newPlayer true", R"({"userId":"p1","newPlayer":true})", false, "True", false},
      {"newPlayer of the wrong type", R"({"userId":"p1","newPlayer":"no"})", false, "True", true},
      {"already mapped", R"({"userId":"p1","newPlayer":false})", true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSparksScript script;
    script.deviceAuthentication = {Answer::Data(c.reply)};
    ScriptedBackend backend(script);
    // Set before Start, as if an earlier run had completed the mapping.
    if (c.alreadyMapped) backend.store.values[Consts::LocalDBGamesparksPlayerAlreadyMappedWithNimbrelUser] = true;
    testing_support::LogCapture log;
    backend.Start();
    // Two answers follow each other here, since the mapping goes out only after the sign-in reply.
    backend.Frames(4);
    EXPECT_EQ(backend.client->CountLogEvents("mapUserWithNimbrel"), c.newUser ? 1u : 0u);
    if (c.newUser) {
      const GameSparksLogEventRequest& mapping = backend.client->LogEvents().at(0);
      EXPECT_EQ(AttributeOf(mapping, "nimbrelUserID"), "nimbrel-1");
      EXPECT_EQ(AttributeOf(mapping, "newUser"), c.newUser);
      // Nothing else is sent along with the two attributes.
      EXPECT_EQ(mapping.attributes.size(), 2u);
    }
    // True in every row: the mapping has just set it, or it was set beforehand.
    EXPECT_TRUE(backend.store.GetBool(Consts::LocalDBGamesparksPlayerAlreadyMappedWithNimbrelUser, false));
    EXPECT_EQ(log.Contains("Could not read GameSparks newPlayer from the response."), c.readError);
    // An unreadable flag affects the mapping only, not the sign-in.
    EXPECT_TRUE(backend.service->IsAuthenticated());
  }
}

TEST(AuthenticationGBSModule, AFailedOrUnansweredMappingIsTriedAgainOnTheNextSignIn) {
  const Answer answers[] = {
      Answer::Errors(R"({"code":"BROKEN"})"),
      Answer::None(),  // never answered: the time-out ends it
  };
  for (const Answer& failure : answers) {
    SCOPED_TRACE(failure.errors ? "error list" : "no answer");
    GameSparksScript script;
    // Answers are used up in order, and a new client starts again at the first.
    script.logEvents["mapUserWithNimbrel"] = {failure, Answer::Data(R"({"result":{"data":{}}})")};
    ScriptedBackend backend(script);
    backend.Start();
    backend.Frames(250);  // past the 20 s time-out
    // The flag is written on a good mapping reply only; setting it on sending would lose the
    // retry.
    EXPECT_FALSE(backend.store.GetBool(Consts::LocalDBGamesparksPlayerAlreadyMappedWithNimbrelUser, false));

    // The next run signs in again (the client is new) and maps.
    MemoryStore kept = backend.store;
    // The old service is shut down before its client is replaced. Client and store are then in
    // place before the new modules are made and started.
    backend.service->Destroy();
    backend.client = std::make_shared<ScriptedGameSparksClient>(script);
    backend.store = kept;
    backend.modules.emplace();
    backend.Start();
    backend.Frames(3);
    // Counted on the new client, so 1 means that this run tried again.
    EXPECT_EQ(backend.client->CountLogEvents("mapUserWithNimbrel"), 1u);
    EXPECT_FALSE(backend.store.GetBool(Consts::LocalDBGamesparksPlayerAlreadyMappedWithNimbrelUser, false))
        << "the second run's first mapping answer is the failure again";
  }
}

TEST(AuthenticationGBSModule, TheReplyDecidesTheCallbacksOnceAndItsContentStaysOutOfTheLog) {
  struct Case {
    const char* name;
    Answer answer;
    int successes;
    // A null pointer means that no error is expected.
    const char* message;  // of the one error
  };
  // What the reply contains does not decide the outcome: even "<html>" or a numeric userId is a
  // success. Only an error list or silence until the time-out makes the sign-in fail.
  const Case cases[] = {
      {"error list", Answer::Errors(R"({"DETAILS":"UNRECOGNISED"})"), 0,
       R"(Authentication failed! Error details: {"DETAILS":"UNRECOGNISED"})"},
      {"answered twice", Answer::Data(R"({"userId":"p-secret-7","authToken":"tok-secret-9"})").Twice(), 1,
       nullptr},
      {"a late answer", Answer::Data(R"({"userId":"p-secret-7","authToken":"tok-secret-9"})").After(5), 1, nullptr},
      {"no answer", Answer::None(), 0,
       "The backend did not answer the request DeviceAuthenticationRequest within 20 s."},
      {"not JSON", Answer::Data("<html>"), 1, nullptr},
      {"userId of the wrong type", Answer::Data(R"({"userId":7})"), 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSparksScript script;
    script.available = false;
    script.deviceAuthentication = {c.answer};
    ScriptedBackend backend(script);
    testing_support::LogCapture log;
    backend.Start();
    Calls calls;
    // In place of the service's own callbacks; the request goes once the client is available.
    GameBackendModules::AuthenticationModule()->Authenticate(calls.Success(), calls.Error());
    backend.client->SetAvailable(true);
    // Runs past the time-out in every row, which also shows that a sign-in already answered gets
    // no error from it later.
    backend.Frames(250);
    EXPECT_EQ(backend.client->DeviceAuthentications().size(), 1u);
    EXPECT_EQ(calls.successes, c.successes);
    EXPECT_EQ(calls.errors, c.message ? 1 : 0);
    if (c.message) {
      ASSERT_EQ(calls.messages.size(), 1u);
      EXPECT_EQ(calls.messages[0], c.message);
      // Only an error list brings JSON with it; the time-out error has none.
      EXPECT_EQ(calls.raw.has_value(), c.answer.errors.has_value());
    }
    // The log may say that the sign-in succeeded, but neither the token nor the name of its field
    // may appear.
    EXPECT_FALSE(log.Contains("tok-secret-9"));
    EXPECT_FALSE(log.Contains(R"("authToken")"));
    if (c.successes) EXPECT_TRUE(log.Contains("Authentication succeeded. Response: "));
  }
}

TEST(AuthenticationGBSModule, IsPlayerActiveReadsTheScriptDataOrFails) {
  struct Case {
    const char* name;
    Answer answer;
    bool signedIn;
    // Decides which callback is expected, and false is a valid answer: a row with false still
    // expects the success callback.
    std::optional<bool> active;  // none: the error callback
    std::optional<std::string> reason;
    const char* message;
  };
  // A reason is passed on only for an inactive player. A missing isActive reads as false, whereas
  // one of the wrong type is an error that names the field.
  const Case cases[] = {
      {"active", Answer::Data(R"({"result":{"data":{"isActive":true,"reason":"ignored"}}})"), true, true,
       std::nullopt, ""},
      {"inactive with a reason", Answer::Data(R"({"result":{"data":{"isActive":false,"reason":"banned"}}})"),
       true, false, "banned", ""},
      {"isActive absent", Answer::Data(R"({"result":{"data":{"reason":"gone"}}})"), true, false, "gone", ""},
      {"error list", Answer::Errors(R"({"code":"X"})"), true, std::nullopt, std::nullopt,
       R"(Failed to tell whether the player is active or not due to an error from the backend. Error details: {"code":"X"})"},
      {"no result", Answer::Data(R"({"other":{}})"), true, std::nullopt, std::nullopt,
       R"(The answer to GameSparks event "isPlayerActive" cannot be read: its script data has no object "result".)"},
      {"isActive of the wrong type", Answer::Data(R"({"result":{"data":{"isActive":"yes"}}})"), true,
       std::nullopt, std::nullopt,
       R"(The answer to GameSparks event "isPlayerActive" cannot be read: "isActive" is a text, not a bool.)"},
      {"not signed in", Answer{}, false, std::nullopt, std::nullopt,
       "Device must be authenticated before checking whether the user is active or not."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSparksScript script;
    // An unavailable client keeps the sign-in of Start waiting, which gives the row that is not
    // signed in.
    script.available = c.signedIn;
    script.logEvents["isPlayerActive"] = {c.answer};
    ScriptedBackend backend(script);
    backend.Start();
    // Completes the sign-in first, because the query is refused without it.
    backend.Frames(3);
    int successes = 0;
    std::optional<bool> active;
    std::optional<std::string> reason;
    std::vector<std::string> errors;
    GameBackendModules::AuthenticationModule()->IsPlayerActive(
        [&](bool isActive, const std::optional<std::string>& why) {
          ++successes;
          active = isActive;
          reason = why;
        },
        [&](const GameBackendServiceException& e) { errors.emplace_back(e.what()); });
    backend.Frames(3);
    EXPECT_EQ(successes, c.active ? 1 : 0);
    // Two empty optionals are equal, so in the error rows this checks that the success callback
    // never wrote a value.
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(errors, c.active ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // Without a sign-in the query fails locally and no event is sent.
    EXPECT_EQ(backend.client->CountLogEvents("isPlayerActive"), c.signedIn ? 1u : 0u);
  }
}

TEST(AuthenticationGBSModule, WithoutAUserIdOrAStoreTheSignInStillSucceeds) {
  {
    SCOPED_TRACE("no user id: no mapping, tried next time");
    ScriptedBackend backend;
    // Changed before Start, as the mapping that follows the sign-in needs it.
    backend.userId = std::nullopt;
    testing_support::LogCapture log;
    backend.Start();
    backend.Frames(3);
    EXPECT_TRUE(backend.service->IsAuthenticated());
    EXPECT_EQ(backend.client->CountLogEvents("mapUserWithNimbrel"), 0u);
    EXPECT_TRUE(log.Contains("Failed to map Nimbrel User Id with the GameSparks Id. Will try next time."));
  }
  {
    SCOPED_TRACE("no store: the platform id is sent as it is and the mapping is done to be sure");
    ScriptedBackend backend;
    backend.storeAvailable = false;
    testing_support::LogCapture log;
    backend.Start();
    backend.Frames(3);
    EXPECT_TRUE(backend.service->IsAuthenticated());
    // With nothing stored to prefer, the id reported by the platform goes out.
    EXPECT_EQ(backend.client->DeviceAuthentications().at(0).Field("deviceId"), "scripted-device");
    // The mapping status can't be read without a store, so the mapping is sent even though it may
    // have been done before.
    EXPECT_EQ(backend.client->CountLogEvents("mapUserWithNimbrel"), 1u);
    EXPECT_TRUE(log.Contains("Can't save the device id because the DB instance is null"));
    EXPECT_TRUE(log.Contains("DB is not ready; so cannot save the mapping status."));
    // No store: the player id of the reply is not taken.
    EXPECT_EQ(GameBackendModules::AuthenticationModule()->PlayerId(), std::nullopt);
  }
}

TEST(AuthenticationGBSModule, TheEventsFollowTheCallersCallbacks) {
  std::vector<std::string> order;
  GameSparksScript script;
  // The first answer serves the sign-in made by Start, the error list the one made after the
  // client comes back.
  script.deviceAuthentication = {Answer::Data(R"({"userId":"p1"})"), Answer::Errors(R"({"code":"NO"})")};
  ScriptedBackend backend(script);
  backend.Start();
  backend.Frames(3);
  AuthenticationGBSModule& module = *GameBackendModules::AuthenticationModule();
  // Added after the first sign-in has finished, so that its event is not recorded.
  module.GBSAuthenticationSuccess.Add([&](AuthenticationGBSModule* sender, const GBSAuthenticationEventArgs&) {
    EXPECT_EQ(sender, &module);
    order.emplace_back("success event");
  });
  module.GBSAuthenticationError.Add(
      [&](AuthenticationGBSModule*, const GBSAuthenticationEventArgs&) { order.emplace_back("error event"); });
  // Made while already signed in. It is expected to succeed although the next scripted answer is
  // an error list.
  module.Authenticate([&] { order.emplace_back("success"); }, [&](const GameBackendServiceException&) {
    order.emplace_back("error");
  });
  backend.Frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"success", "success event"}));
  order.clear();
  backend.client->SetAvailable(false);
  EXPECT_EQ(order, (std::vector<std::string>{}));  // subscribed only while unavailable at the call
  // Made while unavailable, so it waits; nothing is reported until the client is back and the
  // reply has arrived.
  module.Authenticate([&] { order.emplace_back("success"); }, [&](const GameBackendServiceException&) {
    order.emplace_back("error");
  });
  backend.client->SetAvailable(true);
  backend.Frames(2);
  // The caller's own callback comes before the event on failure too.
  EXPECT_EQ(order, (std::vector<std::string>{"error", "error event"}));

  // Afterwards the module has no adapter, and both calls must report that at once: no frames are
  // run before the messages are checked.
  module.Destroy();
  std::vector<std::string> messages;
  module.Authenticate([] {}, [&](const GameBackendServiceException& e) { messages.emplace_back(e.what()); });
  module.IsPlayerActive([](bool, const std::optional<std::string>&) {},
                        [&](const GameBackendServiceException& e) { messages.emplace_back(e.what()); });
  EXPECT_THAT(messages, testing::ElementsAre("Authentication adapter is not set. Try again later.",
                                             "Authentication adapter is not set. Try again later."));
  EXPECT_FALSE(module.IsAuthenticated());
}

TEST(AuthenticationGBSModule, TheFactoryGivesTheBackendOrInDevelopmentTheMockAndNothingElse) {
  enum class Kind { GameSparks, Mock, None };
  struct Case {
    const char* name;
    // Holds any type, as the setting itself may: one row passes a number.
    std::any adapter;
    bool development;
    Kind kind;
  };
  // The names are wrapped in std::string because std::any keeps the exact type, and a bare literal
  // would be stored as const char*. Unlike the social adapter's factory, this one has no fallback:
  // "gamesparks" in a development build gives no adapter.
  const Case cases[] = {
      {"Gamesparks", std::string("Gamesparks"), false, Kind::GameSparks},
      {"Mock in a development build", std::string("Mock"), true, Kind::Mock},
      {"Mock in a release build", std::string("Mock"), false, Kind::None},
      {"gamesparks", std::string("gamesparks"), true, Kind::None},
      {"empty", std::string(), true, Kind::None},
      {"not a text", 3, true, Kind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend({}, c.adapter);
    // A setting of the whole process, so each row makes its own before Start.
    platform::EngineLog::SetDevelopmentBuild(c.development);
    testing_support::LogCapture log;
    backend.Start();
    backend.Frames(3);
    AuthenticationGBSModule& module = *GameBackendModules::AuthenticationModule();
    // A module left without an adapter still counts as started; the missing adapter shows only in
    // Adapter() and in the sign-in state.
    EXPECT_EQ(module.Status(), ModuleStatus::Started);
    IAuthenticationRemoteAdapter* adapter = module.Adapter();
    EXPECT_EQ(dynamic_cast<GameSparksAuthenticationRemoteAdapter*>(adapter) != nullptr, c.kind == Kind::GameSparks);
    EXPECT_EQ(dynamic_cast<MockAuthenticationRemoteAdapter*>(adapter) != nullptr, c.kind == Kind::Mock);
    EXPECT_EQ(adapter == nullptr, c.kind == Kind::None);
    // Only a real or a development sign-in reports the player signed in.
    EXPECT_EQ(module.IsAuthenticated(), c.kind != Kind::None);
    if (c.kind == Kind::Mock) EXPECT_EQ(module.PlayerId(), "mockPlayerId");
    EXPECT_EQ(log.Count("the module stays without one"), c.kind == Kind::None ? 2 : 0);  // both modules
  }
}

}  // namespace
}  // namespace ashvale::gbs_test
