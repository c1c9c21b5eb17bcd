/*
 * Checks how the persistency module reads, writes, partly updates, clears and syncs player data,
 * through the GameSparks adapter and through the in-memory mock. The GameBackend fixture writes
 * the adapter setting into the global Context and starts a real service over a RecordingSender,
 * which records requests and gives queued answers. The callbacks of an operation fill an Outcome,
 * and the tests compare it with the requests sent or with the mock's store. Answers arrive inside
 * the call unless the sender is silent; only then does a test advance the engine by hand to reach
 * the time-out. The last test does without the fixture and starts a service that has no client.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "support/GameSparksSenderDouble.h"
#include "support/OwnSlot.h"
#include "app/Context.h"
#include "backend/GameBackendService.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/CommonGBSModule.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/GameBackendServiceUtils.h"
#include "backend/gbs/PersistencyGBSModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale::gbs_test {

using testing_support::RecordingSender;
namespace {

using Json = nlohmann::json;
using Utils = GameBackendServiceUtils;
using Map = std::map<std::string, std::string>;

// The game-backend service started with an adapter setting and a recording client.
class GameBackend {
 public:
  // The order is fixed: the modules are created in Start and choose their adapter by the setting,
  // so the context must be filled before the service starts.
  explicit GameBackend(std::any adapterType, std::optional<std::string> userId = "nimbrel-1")
      : m_userId(std::move(userId)) {
    // The context is a singleton, so settings left by an earlier backend are dropped first.
    Context::Destroy();
    Context& context = Context::GetInstance();
    context.CreateContext(Utils::kContextName, ForceOverride::Yes);
    // An empty value leaves the key out altogether, which is a different case from a value of the
    // wrong type.
    if (adapterType.has_value()) context.PutData(Utils::kContextName, Utils::kKeyUsedAdapter, adapterType, IfExists::Update);
    GameBackendModuleHost host;
    host.sender = sender;
    // Reads the member on each call, so a later SetUserId takes effect. It captures this, so the
    // fixture must not be moved.
    host.nimbrelUserId = [this] { return m_userId; };
    // The time-out test counts its frames against this value.
    host.requestTimeoutSeconds = 5.0;
    service = std::make_unique<GameBackendService>(std::move(host));
    service->Awake();
    service->Start();
  }
  // This body runs before the members are destroyed, so the context is already gone when the
  // service is released.
  ~GameBackend() { Context::Destroy(); }

  // Dereferences without a check, so it may only be called while the service still holds the
  // module. Destroying the module itself does not end that.
  PersistencyGBSModule& module() { return *service->GetModule<PersistencyGBSModule>(); }
  void SetUserId(std::optional<std::string> id) { m_userId = std::move(id); }

  // The modules' record of the service and their caches, the backend's own for its life.
  testing_support::OwnSlot<GameBackendModules> modules;
  // Shared with the host, so a test can change the sender's switches and queue answers after the
  // service has started.
  std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
  std::unique_ptr<GameBackendService> service;

 private:
  std::optional<std::string> m_userId;
};

// What one operation ended in.
struct Outcome {
  // Successes and errors are counted apart, so a test can tell a request that ended twice from one
  // that ended once.
  int successes = 0;
  int errors = 0;
  std::string message;
  std::optional<std::string> raw;
  Map synced;
  // Filled only by the namespaced form of GetData; after the plain form it stays empty.
  std::optional<std::string> ns;
  std::string key;
  std::optional<std::string> value;

  // This callback and the ones below hold the Outcome's address, so it must outlive every request
  // that can still end.
  PersistencyGBSModule::ErrorAction Error() {
    return [this](const GameBackendServiceException& e) {
      ++errors;
      message = e.what();
      raw = e.rawAsJson;
    };
  }
  PersistencyGBSModule::SuccessAction Success() {
    return [this] { ++successes; };
  }
  PersistencyGBSModule::SyncSuccess Synced() {
    return [this](const Map& data) {
      ++successes;
      synced = data;
    };
  }
  PersistencyGBSModule::GetDataSuccess Got() {
    return [this](const std::string& k, const std::optional<std::string>& v) {
      ++successes;
      key = k;
      value = v;
    };
  }
  PersistencyGBSModule::GetDataNamespacedSuccess GotNamespaced() {
    return [this](const std::optional<std::string>& n, const std::string& k, const std::optional<std::string>& v) {
      ++successes;
      ns = n;
      key = k;
      value = v;
    };
  }
};

// Every data operation of the module, run once.
void RunEach(PersistencyGBSModule& m, const std::function<void(const std::string&, Outcome&)>& check) {
  const std::vector<std::pair<std::string, std::function<void(Outcome&)>>> operations = {
      {"GetData", [&m](Outcome& o) { m.GetData("k", o.Got(), o.Error()); }},
      {"GetData ns", [&m](Outcome& o) { m.GetData("k", "n", o.GotNamespaced(), o.Error()); }},
      {"SetData", [&m](Outcome& o) { m.SetData("k", "v", o.Success(), o.Error()); }},
      {"SetData ns", [&m](Outcome& o) { m.SetData("k", "v", "n", o.Success(), o.Error()); }},
      {"SetDataPartially", [&m](Outcome& o) { m.SetDataPartially("k", "{}", o.Success(), o.Error()); }},
      {"SetDataPartially ns", [&m](Outcome& o) { m.SetDataPartially("k", "{}", "n", o.Success(), o.Error()); }},
      {"ClearData", [&m](Outcome& o) { m.ClearData("k", o.Success(), o.Error()); }},
      {"ClearData ns", [&m](Outcome& o) { m.ClearData("k", "n", o.Success(), o.Error()); }},
      {"SyncDataWithFacebookAuth", [&m](Outcome& o) { m.SyncDataWithFacebookAuth("token", o.Synced(), o.Error()); }},
      {"SyncDataWithAppleAuth", [&m](Outcome& o) { m.SyncDataWithAppleAuth("apple", o.Synced(), o.Error()); }},
  };
  for (const auto& [name, run] : operations) {
    SCOPED_TRACE(name);
    Outcome outcome;
    run(outcome);
    check(name, outcome);
  }
}

TEST(PersistencyGBSModule, TheAdapterIsTheBackendsOnlyForExactlyGamesparks) {
  struct Case {
    const char* name;
    std::any value;
    bool gameSparks;
  };
  // The comparison is exact: other casing, an empty text, the number 7 and an absent setting all
  // lead to the mock.
  const Case cases[] = {
      {"Gamesparks", std::string("Gamesparks"), true},
      {"other casing", std::string("gamesparks"), false},
      {"upper casing", std::string("GAMESPARKS"), false},
      {"empty text", std::string(), false},
      {"Mock", std::string("Mock"), false},
      {"not a text", 7, false},
      {"absent", std::any(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameBackend backend(c.value);
    IPersistencyRemoteAdapter* adapter = backend.module().Adapter();
    ASSERT_NE(adapter, nullptr);
    // The two casts are checked against opposite expectations, so exactly one kind of adapter fits
    // in each row.
    EXPECT_EQ(dynamic_cast<GameSparksPersistencyRemoteAdapter*>(adapter) != nullptr, c.gameSparks);
    EXPECT_EQ(dynamic_cast<MockPersistencyRemoteAdapter*>(adapter) != nullptr, !c.gameSparks);
    EXPECT_EQ(backend.module().Status(), ModuleStatus::Started);
  }
}

TEST(PersistencyGBSModule, WithoutAnAdapterOrASignedInPlayerNothingIsSent) {
  {
    SCOPED_TRACE("destroyed module");
    GameBackend backend(std::string("Gamesparks"));
    // The service keeps a module that was destroyed directly, which is why module() can still be
    // used below.
    backend.module().Destroy();
    EXPECT_EQ(backend.module().Status(), ModuleStatus::Destroyed);
    RunEach(backend.module(), [](const std::string&, Outcome& o) {
      EXPECT_EQ(o.errors, 1);
      EXPECT_EQ(o.successes, 0);
      EXPECT_EQ(o.message, "Persistency module adapter is not set.");
    });
    EXPECT_TRUE(backend.sender->requests.empty());
  }
  {
    SCOPED_TRACE("not authenticated to the backend");
    GameBackend backend(std::string("Gamesparks"));
    // Switched off after the start, which shows that the sign-in is checked for each operation and
    // not remembered.
    backend.sender->authenticated = false;
    RunEach(backend.module(), [](const std::string&, Outcome& o) {
      EXPECT_EQ(o.errors, 1);
      EXPECT_EQ(o.message, "You must authenticate to the backend service first");
    });
    EXPECT_TRUE(backend.sender->requests.empty());
  }
  {
    SCOPED_TRACE("the mock before its sign-in");
    // The sender counts as signed in by default, so this refusal comes from the mock's own state.
    GameBackend backend(std::string("Mock"));
    RunEach(backend.module(), [](const std::string&, Outcome& o) {
      EXPECT_EQ(o.message, "You must authenticate to the backend service first");
    });
  }
}

TEST(PersistencyGBSModule, GetDataAsksForTheNamespacedKeyAndAnswersWithTheNamespaceGiven) {
  struct Case {
    const char* name;
    std::optional<std::string> adapterNamespace;
    bool namespacedForm;
    std::optional<std::string> ns;
    // The full key expected in the request, in the scripted answer and in the mock's store.
    const char* asked;
  };
  // The full key is the namespace, an underscore and the key. With key K, argument N gives N_K
  // even when the adapter's namespace is M; without an argument M gives M_K; with neither it stays
  // K. The plain form sends K even when M is set.
  const Case cases[] = {
      {"namespace N", std::nullopt, true, "N", "N_K"},
      {"no namespace anywhere", std::nullopt, true, std::nullopt, "K"},
      {"the adapter's namespace stands in", "M", true, std::nullopt, "M_K"},
      {"the argument wins over the adapter's", "M", true, "N", "N_K"},
      {"the form without a namespace ignores the adapter's", "M", false, std::nullopt, "K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameBackend backend(std::string("Gamesparks"));
    backend.module().SetNamespace(c.adapterNamespace);
    // Queued before the call, because the sender answers within it. The value sits under the full
    // key, for example {"result":{"data":{"N_K":"stored"}}}, so it is found only if the adapter
    // looks there.
    backend.sender->answers.push_back({std::nullopt, Json{{"result", {{"data", {{c.asked, "stored"}}}}}}.dump()});
    Outcome o;
    if (c.namespacedForm) {
      backend.module().GetData("K", c.ns, o.GotNamespaced(), o.Error());
    } else {
      backend.module().GetData("K", o.Got(), o.Error());
    }
    ASSERT_EQ(backend.sender->requests.size(), 1u);
    EXPECT_EQ(backend.sender->requests[0].eventKey, "getGameData");
    EXPECT_EQ(backend.sender->Attribute(0, "nimbrelUserID"), "nimbrel-1");
    EXPECT_EQ(backend.sender->Attribute(0, "dataKey"), c.asked);
    EXPECT_EQ(o.successes, 1);
    // The caller gets back the namespace it passed, not the one used: in the row that asks for M_K
    // this stays empty. The key also comes back without its prefix.
    EXPECT_EQ(o.ns, c.ns);
    EXPECT_EQ(o.key, "K");
    EXPECT_EQ(o.value, "stored");

    // The mock stores under the same key (the mocks are a development build's).
    platform::EngineLog::SetDevelopmentBuild(true);
    // Building a second fixture destroys and refills the global context, so the first backend is
    // not used from here on.
    GameBackend mock(std::string("Mock"));
    // The flag is needed only while the modules are created and is switched off again at once.
    platform::EngineLog::SetDevelopmentBuild(false);
    // The mock starts signed out, and without this step the module would refuse the SetData below.
    dynamic_cast<MockAuthenticationRemoteAdapter*>(mock.service->GetModule<AuthenticationGBSModule>()->Adapter())
        ->SetIsAuthenticated(true);
    mock.module().SetNamespace(c.adapterNamespace);
    Outcome set;
    if (c.namespacedForm) {
      mock.module().SetData("K", "v", c.ns, set.Success(), set.Error());
    } else {
      mock.module().SetData("K", "v", set.Success(), set.Error());
    }
    const auto& db = dynamic_cast<MockPersistencyRemoteAdapter*>(mock.module().Adapter())->Db();
    // Comparing the whole store shows that nothing was written under a second key.
    EXPECT_EQ(db, (Map{{c.asked, "v"}}));
  }
}

TEST(PersistencyGBSModule, TheMockMergesAPartialSetMemberByMember) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::string update;
    std::optional<Json> expected;  // none: refused, the stored value kept
  };
  // In the first row a stays "1", b changes from "2" to "3" and c is added. An absent key counts
  // as an empty object. If either side is not a JSON object, the update is refused.
  const Case cases[] = {
      {"merge", R"({"a":"1","b":"2"})", R"({"b":"3","c":"4"})", Json{{"a", "1"}, {"b", "3"}, {"c", "4"}}},
      {"absent key", std::nullopt, R"({"b":"3"})", Json{{"b", "3"}}},
      {"stored value is no object", R"("text")", R"({"b":"3"})", std::nullopt},
      {"new value is no object", R"({"a":"1"})", "not json", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Used without a module around it, so no sign-in is needed.
    MockPersistencyRemoteAdapter mock;
    Outcome o;
    if (c.stored) mock.SetData("save_data", *c.stored, o.Success(), o.Error());
    Outcome partial;
    mock.SetDataPartially("save_data", c.update, partial.Success(), partial.Error());
    // Throws if the key is missing, so a partial set that failed to create an absent key ends the
    // test here.
    const std::string after = mock.Db().at("save_data");
    if (c.expected) {
      EXPECT_EQ(partial.successes, 1);
      // Compared as parsed JSON, so member order and spacing in the stored text do not matter.
      EXPECT_EQ(Json::parse(after), *c.expected);
    } else {
      EXPECT_EQ(partial.errors, 1);
      // The two refused rows both have a stored value, so this dereference is valid; the text must
      // be unchanged.
      EXPECT_EQ(after, *c.stored);
    }
  }
  // Clearing removes the key; a sync hands over the whole store.
  MockPersistencyRemoteAdapter mock;
  Outcome o;
  mock.SetData("a", "1", o.Success(), o.Error());
  mock.SetData("b", "2", o.Success(), o.Error());
  mock.ClearData("a", o.Success(), o.Error());
  // The mock needs no Apple id: an empty one still hands over the store.
  mock.SyncDataWithAppleAuth(std::nullopt, o.Synced(), o.Error());
  EXPECT_EQ(o.synced, (Map{{"b", "2"}}));
  EXPECT_EQ(o.errors, 0);
}

TEST(PersistencyGBSModule, TheBackendsAdapterSendsOneLogEventPerOperation) {
  GameBackend backend(std::string("Gamesparks"));
  PersistencyGBSModule& m = backend.module();
  Outcome o;
  // No answer is queued, so all five operations end on the sender's default reply.
  m.SetData("save_data", "{}", o.Success(), o.Error());
  m.SetDataPartially("save_data", R"({"x":"1"})", o.Success(), o.Error());
  m.ClearData("save_data", o.Success(), o.Error());
  m.SyncDataWithFacebookAuth("fb-token", o.Synced(), o.Error());
  m.SyncDataWithAppleAuth("apple-7", o.Synced(), o.Error());
  const auto& sent = backend.sender->requests;
  ASSERT_EQ(sent.size(), 5u);
  using Attrs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(sent[0].eventKey, "setGameData");
  // The attributes are compared in order, with the user id first in every event.
  EXPECT_EQ(sent[0].attributes, (Attrs{{"nimbrelUserID", "nimbrel-1"}, {"dataKey", "save_data"}, {"dataValue", "{}"}}));
  EXPECT_EQ(sent[1].eventKey, "setGameDataPartially");
  EXPECT_EQ(sent[1].attributes,
            (Attrs{{"nimbrelUserID", "nimbrel-1"}, {"dataKey", "save_data"}, {"dataValue", R"({"x":"1"})"}}));
  // Clearing has no event of its own: it is a set with an empty value.
  EXPECT_EQ(sent[2].eventKey, "setGameData");
  EXPECT_EQ(sent[2].attributes, (Attrs{{"nimbrelUserID", "nimbrel-1"}, {"dataKey", "save_data"}, {"dataValue", ""}}));
  EXPECT_EQ(sent[3].eventKey, "syncDataWithFacebookAuth");
  // A sync names no data key. It sends the user id and the login credential, under a different
  // attribute name for each provider.
  EXPECT_EQ(sent[3].attributes, (Attrs{{"nimbrelUserID", "nimbrel-1"}, {"accessToken", "fb-token"}}));
  EXPECT_EQ(sent[4].eventKey, "syncDataWithAppleAuth");
  EXPECT_EQ(sent[4].attributes, (Attrs{{"nimbrelUserID", "nimbrel-1"}, {"appleUserID", "apple-7"}}));
  EXPECT_EQ(o.successes, 5);
  EXPECT_EQ(o.errors, 0);
}

TEST(PersistencyGBSModule, TheBackendsAnswersBecomeResultsOrExceptionsWithTheirRawErrors) {
  const std::string errors = R"({"result":{"status":"error","type":"ERROR_USER_DATA_NOT_FOUND"}})";
  struct Case {
    const char* name;
    // The first part is the error list, empty when there is none, and the second is the script
    // data as text.
    GameSparksResponse answer;
    std::function<void(PersistencyGBSModule&, Outcome&)> run;
    int successes;
    std::string message;
    // Whether the exception must carry the backend's error list.
    bool raw;
    Map synced;
  };
  // Where the rows differ: a failed GetData names the full key N_K and not the caller's K. Script
  // data that cannot be parsed is an error for GetData, but for a sync it is a success with no
  // data. A sync turns values that are not texts into texts, so the number 3 arrives as "3".
  const Case cases[] = {
      {"set error", {errors, ""}, [](auto& m, auto& o) { m.SetData("save_data", "{}", o.Success(), o.Error()); }, 0,
       "Could not set game data for save_data. Error details: " + errors, true, {}},
      {"get error", {errors, ""}, [](auto& m, auto& o) { m.GetData("K", "N", o.GotNamespaced(), o.Error()); }, 0,
       "Could not get game data for N_K. Error details: " + errors, true, {}},
      {"get unreadable", {std::nullopt, "[1,2"}, [](auto& m, auto& o) { m.GetData("K", o.Got(), o.Error()); }, 0,
       "Could not read response of GetData. Error details: ", false, {}},
      {"apple error", {errors, ""}, [](auto& m, auto& o) { m.SyncDataWithAppleAuth("a-1", o.Synced(), o.Error()); }, 0,
       "Could not sync game data for Apple Id a-1. Error details: " + errors, true, {}},
      {"facebook error", {errors, ""},
       [](auto& m, auto& o) { m.SyncDataWithFacebookAuth("secret-token", o.Synced(), o.Error()); }, 0,
       "Could not sync game data with Facebook Authentication. Error details: " + errors, true, {}},
      {"sync data as texts", {std::nullopt, R"({"result":{"data":{"save_data":"{}","n":3}}})"},
       [](auto& m, auto& o) { m.SyncDataWithAppleAuth("a-1", o.Synced(), o.Error()); }, 1, "", false,
       Map{{"save_data", "{}"}, {"n", "3"}}},
      {"sync unreadable is a player without data", {std::nullopt, "nonsense"},
       [](auto& m, auto& o) { m.SyncDataWithFacebookAuth("t", o.Synced(), o.Error()); }, 1, "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameBackend backend(std::string("Gamesparks"));
    backend.sender->answers.push_back(c.answer);
    Outcome o;
    c.run(backend.module(), o);
    EXPECT_EQ(o.successes, c.successes);
    // Ties the two counts together: each request ends in exactly one callback.
    EXPECT_EQ(o.errors, 1 - c.successes);
    // Only the start is compared, because the unreadable answer adds details of its own after it.
    // For the successful rows the expected text is empty, so this line checks nothing there.
    EXPECT_EQ(o.message.substr(0, c.message.size()), c.message);
    // The Facebook row signs in with this token, and its error message must not repeat it.
    EXPECT_EQ(o.message.find("secret-token"), std::string::npos);
    EXPECT_EQ(o.raw.has_value(), c.raw);
    if (c.raw) EXPECT_EQ(*o.raw, errors);
    EXPECT_EQ(o.synced, c.synced);
  }
}

TEST(PersistencyGBSModule, AMissingUserIdOrClientSignInFailsLocally) {
  struct Case {
    const char* name;
    std::optional<std::string> userId;
    bool clientSignedIn;
    std::function<void(PersistencyGBSModule&, Outcome&)> run;
    const char* message;  // empty: the request goes out
  };
  // A missing id and an empty one both stop the request, except for the Apple sync, which refuses
  // only a missing id and sends an empty one. Clearing reports "Failed to set data", in the same
  // words as a set.
  const Case cases[] = {
      {"get, no id", std::nullopt, true, [](auto& m, auto& o) { m.GetData("K", o.Got(), o.Error()); },
       "Failed to get data for K, because Nimbrel User Id could not be get from the user service."},
      {"set, empty id", "", true, [](auto& m, auto& o) { m.SetData("K", "v", o.Success(), o.Error()); },
       "Failed to set data for K, because Nimbrel User Id could not be get from the user service."},
      {"clear, no id", std::nullopt, true, [](auto& m, auto& o) { m.ClearData("K", o.Success(), o.Error()); },
       "Failed to set data for K, because Nimbrel User Id could not be get from the user service."},
      {"partial, no id", std::nullopt, true,
       [](auto& m, auto& o) { m.SetDataPartially("K", "{}", o.Success(), o.Error()); },
       "Failed to set data partially for K, because Nimbrel User Id could not be get from the user service."},
      {"facebook, empty id", "", true, [](auto& m, auto& o) { m.SyncDataWithFacebookAuth("t", o.Synced(), o.Error()); },
       "Failed to sync data using Facebook Authentication, because Nimbrel User Id could not be get from the user "
       "service."},
      {"apple, no id", std::nullopt, true,
       [](auto& m, auto& o) { m.SyncDataWithAppleAuth("a", o.Synced(), o.Error()); },
       "Failed to sync data using Apple Authentication, because Nimbrel User ID could not be get from the user "
       "service."},
      {"apple, empty id still sends", "", true,
       [](auto& m, auto& o) { m.SyncDataWithAppleAuth("a", o.Synced(), o.Error()); }, ""},
      {"client not signed in", "nimbrel-1", false, [](auto& m, auto& o) { m.GetData("K", o.Got(), o.Error()); },
       GameSparksPersistencyRemoteAdapter::kNotAuthenticated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameBackend backend(std::string("Gamesparks"), c.userId);
    // The module's own check passes; the adapter asks the client itself.
    GameSparksPersistencyRemoteAdapter adapter(
        backend.sender, [id = c.userId] { return id; }, 5.0);
    // Changed after the start, since the fixture begins with a signed-in client.
    backend.sender->authenticated = c.clientSignedIn;
    Outcome o;
    if (c.clientSignedIn) {
      c.run(backend.module(), o);
    } else {
      // Called on the adapter directly, so the refusal comes from its own check and not from the
      // module's.
      adapter.GetData("K", o.Got(), o.Error());
    }
    EXPECT_EQ(o.message, c.message);
    // *c.message is the first character, which is zero for an empty text: then one request is
    // expected, and otherwise none.
    EXPECT_EQ(backend.sender->requests.size(), *c.message ? 0u : 1u);
  }
}

TEST(PersistencyGBSModule, AnUnansweredRequestTimesOutIntoOneErrorAndALateAnswerIsIgnored) {
  // Time passes only through Advance, so the test decides exactly when the time-out falls.
  platform::Engine engine;
  GameBackend backend(std::string("Gamesparks"));
  // The sender now keeps the callbacks in its unanswered list instead of replying.
  backend.sender->silent = true;
  Outcome o;
  backend.module().SetData("save_data", "{}", o.Success(), o.Error());
  for (int frame = 0; frame < 40; ++frame) engine.Advance(0.1);  // 4 s of the 5 s time-out
  EXPECT_EQ(o.errors + o.successes, 0);
  // 20 more frames of 0.1 s make 6 s in all. Staying a full second away from the 5 s limit on both
  // sides keeps rounding in the summed frame times from deciding the result.
  for (int frame = 0; frame < 20; ++frame) engine.Advance(0.1);
  EXPECT_EQ(o.errors, 1);
  EXPECT_EQ(o.successes, 0);
  // rfind with position 0 tests whether the message starts with this text; the rest of it is not
  // compared.
  EXPECT_EQ(o.message.rfind("The backend did not answer the request setGameData", 0), 0u) << o.message;
  EXPECT_FALSE(o.raw.has_value());

  ASSERT_EQ(backend.sender->unanswered.size(), 1u);
  // A good answer, but its request has already ended in an error, so neither count may change.
  backend.sender->unanswered[0](GameSparksResponse{std::nullopt, R"({"result":{"data":{}}})"});
  for (int frame = 0; frame < 10; ++frame) engine.Advance(0.1);
  EXPECT_EQ(o.errors, 1);
  EXPECT_EQ(o.successes, 0);

  // An answer in time ends the request; its time-out then does nothing.
  Outcome answered;
  backend.module().SetData("save_data", "{}", answered.Success(), answered.Error());
  // Index 1, because the callback of the first request is still in the list at 0.
  backend.sender->unanswered[1](GameSparksResponse{std::nullopt, R"({"result":{"data":{}}})"});
  // 8 s, well past the 5 s limit, so a time-out left running would show up as an error.
  for (int frame = 0; frame < 80; ++frame) engine.Advance(0.1);
  EXPECT_EQ(answered.successes, 1);
  EXPECT_EQ(answered.errors, 0);
}

TEST(GameBackendService, StartCreatesTheThreeModulesOnceAndTheEnabledOnesAfterThem) {
  struct Case {
    const char* name;
    std::any enabled;
  };
  // None of these rows is a list of module types, the list of names included, so each one ends
  // with just the three fixed modules.
  const Case cases[] = {
      {"none", std::any()},
      {"a text", std::string("PersistencyGBSModule")},
      {"an empty list", std::vector<std::string>{}},
      {"this game's list", std::vector<std::string>{"PersistencyGBSModule", "AVSocialGBSModule"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up before the service, so that the record and caches made below do not reach other
    // tests.
    testing_support::OwnSlot<GameBackendModules> modules;
    Context::Destroy();
    Context& context = Context::GetInstance();
    context.CreateContext(Utils::kContextName, ForceOverride::Yes);
    context.PutData(Utils::kContextName, Utils::kKeyUsedAdapter, std::string("Gamesparks"), IfExists::Update);
    // Put in every row, so in the first one the key exists but holds an empty value.
    context.PutData(Utils::kContextName, Utils::kKeyEnabledModules, c.enabled, IfExists::Update);
    GameBackendService service;
    service.Awake();
    service.Start();
    EXPECT_EQ(service.ModuleOrder(),
              (std::vector<std::type_index>{typeid(AuthenticationGBSModule), typeid(CommonGBSModule),
                                            typeid(PersistencyGBSModule)}));
    // No client in this build: nobody is signed in, and a data operation says so.
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_FALSE(service.IsAvailable());
    Outcome o;
    service.GetModule<PersistencyGBSModule>()->SetData("k", "v", o.Success(), o.Error());
    EXPECT_EQ(o.message, "You must authenticate to the backend service first");
    // Removes one module while the others stay, as the persistency check after Destroy relies on
    // Destroy alone to empty the rest.
    service.RemoveModule<CommonGBSModule>();
    EXPECT_EQ(service.GetModule<CommonGBSModule>(), nullptr);
    service.Destroy();
    EXPECT_EQ(service.GetModule<PersistencyGBSModule>(), nullptr);
  }
  Context::Destroy();
}

}  // namespace
}  // namespace ashvale::gbs_test
