/*
 * Puts FacebookService through login, profile and friend loading, logout, app requests and the
 * CCPA listener, against a scripted SDK that records requests and holds their handlers until the
 * test calls them. Make builds a service with a listener that writes what it hears into told, and
 * Login adds the caller's callbacks, so a test can compare both sides. The SDK, the store and told
 * outlive a single service, so tests that loop over cases reset or replace them by hand. A
 * standard login is judged by what the SDK holds when the handler runs; a limited one also needs
 * the right nonce.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "app/IComplianceService.h"
#include "app/ServiceLocator.h"
#include "backend/FacebookCoreCCPAListenerService.h"
#include "backend/FacebookService.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "support/LogCapture.h"
#include "support/ScriptedFacebookSdk.h"

namespace ashvale {
namespace {

using testing_fb::ScriptedFacebookSdk;
using Strings = std::vector<std::string>;

// What the caller and the listeners were told.
struct Told {
  // Successes and failures come from the callbacks passed to Login; everything below them comes
  // from the service's listener.
  int successes = 0;
  std::vector<LoginFailureReason> failures;
  // Listeners get the error text with the reason; the caller's callback gets the reason alone.
  std::vector<std::pair<LoginFailureReason, std::string>> loginFailed;
  std::vector<std::string> tokens;  // of each logged-in event ("" without a token)
  int selfLoads = 0;
  std::vector<std::string> selfFailures;
  int friendsLoads = 0;
  std::vector<std::string> friendsFailures;
  int loggedOut = 0;
  int initCompletes = 0;
};

class FacebookServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Context::Destroy(); }
  void TearDown() override {
    service.reset();
    Context::Destroy();
  }

  // Replaces the service but leaves told, the store and the SDK as they were. A test that calls it
  // repeatedly has to reset told and the stored binding itself, or the counts of the last case run
  // into the next.
  void Make(std::optional<Strings> read, bool limited, bool disableLimited = false) {
    service = std::make_unique<FacebookService>(sdk, std::move(read), std::nullopt, disableLimited, limited);
    service->SetPersistencyService(store.get());
    IFacebookService::Listener listener;
    listener.loggedIn = [this](const FacebookLoginEventArgs& args) {
      told.tokens.push_back(args.CurrentToken ? args.CurrentToken->GetTokenString() : "");
    };
    listener.loginFailed = [this](LoginFailureReason r, const std::string& e) { told.loginFailed.emplace_back(r, e); };
    listener.selfLoad = [this] { ++told.selfLoads; };
    listener.selfLoadFailed = [this](const std::string& e) { told.selfFailures.push_back(e); };
    listener.friendsLoad = [this] { ++told.friendsLoads; };
    listener.friendsLoadFailed = [this](const std::string& e) { told.friendsFailures.push_back(e); };
    listener.loggedOut = [this] { ++told.loggedOut; };
    listener.initComplete = [this] { ++told.initCompletes; };
    service->AddListener(std::move(listener));
  }
  void Login() {
    service->Login([this] { ++told.successes; }, [this](LoginFailureReason r) { told.failures.push_back(r); });
  }
  // Reads the stored flag and not the service's view of it; a missing key counts as not bound.
  bool Bound() const { return store->GetBool("facebookBound", false); }

  platform::Engine engine;
  std::shared_ptr<PersistencyService> store =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  std::shared_ptr<ScriptedFacebookSdk> sdk = std::make_shared<ScriptedFacebookSdk>();
  std::unique_ptr<FacebookService> service;
  Told told;
};

// Under limited login only the four allowed permissions stay, in order, with a warning per dropped
// one; otherwise the list is kept; no list becomes an empty one.
TEST_F(FacebookServiceTest, LimitedLoginKeepsOnlyItsAllowedPermissionsAndWarnsPerDroppedOne) {
  struct Case {
    const char* name;
    std::optional<Strings> read;
    bool limited;
    bool disable;
    Strings kept;
    Strings warned;
  };
  // The permission that limited login drops stands in the middle, so the kept list also shows that
  // order survives.
  const Strings asked = {"public_profile", "user_friends", "email"};
  const Case cases[] = {
      {"limited", asked, true, false, {"public_profile", "email"}, {"user_friends"}},
      {"limited but disabled", asked, true, true, asked, {}},
      {"standard", asked, false, false, asked, {}},
      {"limited, no list", std::nullopt, true, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened before Make so that a warning given while the service is built is caught.
    testing_support::LogCapture capture;
    Make(c.read, c.limited, c.disable);
    EXPECT_EQ(service->ReadPermissions(), c.kept);
    EXPECT_TRUE(service->PublishPermissions().empty());
    EXPECT_EQ(service->IsLimitedLoginActive(), c.limited && !c.disable);
    const Strings warnings = capture.Messages(platform::LogType::Warning);
    // Stops on a difference, since the loop below indexes c.warned by the position of each
    // warning. It also rules out a warning for a permission that was kept.
    ASSERT_EQ(warnings.size(), c.warned.size());
    for (std::size_t i = 0; i < warnings.size(); ++i)
      EXPECT_NE(warnings[i].find(c.warned[i] + " permission removed from your requesting list due to limited login"),
                std::string::npos)
          << warnings[i];

    sdk->initialized = true;
    sdk->logins.clear();
    Login();
    ASSERT_EQ(sdk->logins.size(), 1u);
    // The filtered list also has to be the one sent to the SDK, not just the one reported.
    EXPECT_EQ(sdk->logins[0].scope, c.kept);
    EXPECT_EQ(sdk->logins[0].kind, service->IsLimitedLoginActive() ? ScriptedFacebookSdk::Login::Kind::Limited
                                                                    : ScriptedFacebookSdk::Login::Kind::Read);
  }
}

// Each limited login asks with a fresh 128-bit nonce and takes only an answer echoing it; a second
// answer to the same login is dropped.
TEST_F(FacebookServiceTest, ALimitedLoginTakesOnlyAnAnswerCarryingItsOwnNonce) {
  Make(Strings{"public_profile"}, true);
  sdk->initialized = true;
  struct Case {
    const char* name;
    // Turns the nonce that was sent into the one the token brings back; a function, because the
    // nonce is not known until Login has run.
    std::function<std::optional<std::string>(const std::string&)> returned;
    LoginFailureReason reason;
  };
  const Case cases[] = {
      {"echoed", [](const std::string& n) { return n; }, LoginFailureReason::None},
      {"another nonce", [](const std::string&) { return std::string("0123"); },
       LoginFailureReason::RequestNonceNotMatched},
      {"no nonce", [](const std::string&) { return std::nullopt; }, LoginFailureReason::RequestNonceNotMatched},
  };
  std::string previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told = Told{};
    // One service runs all the cases and the first one binds, so without this reset Bound would
    // still be true in the refused cases.
    store->SetBool("facebookBound", false, PreferenceFlush::Later);
    sdk->logins.clear();
    // Keeps the ApiNotLoggedIn failure out of the way, so that the nonce alone decides.
    sdk->loggedIn = true;
    Login();
    ASSERT_EQ(sdk->logins.size(), 1u);
    const std::string nonce = sdk->logins[0].nonce;
    // 32 hex digits of 4 bits each make the 128 bits. The comparison with previous first has
    // weight in the second case, as previous starts empty.
    EXPECT_TRUE(std::regex_match(nonce, std::regex("[0-9a-f]{32}"))) << nonce;
    EXPECT_NE(nonce, previous);
    previous = nonce;
    auto token = std::make_shared<platform::FacebookAuthenticationToken>();
    token->tokenString = "limited-token";
    token->nonce = c.returned(nonce);
    sdk->authenticationToken = token;
    platform::FacebookLoginResult result;
    result.authenticationToken = token;
    sdk->logins[0].handler(result);
    // Were it handled again, one of the counts checked below would be two.
    sdk->logins[0].handler(result);  // a duplicate answer
    if (c.reason == LoginFailureReason::None) {
      EXPECT_EQ(told.successes, 1);
      EXPECT_TRUE(told.failures.empty());
      EXPECT_EQ(told.tokens, Strings{"limited-token"});
      EXPECT_TRUE(Bound());
    } else {
      EXPECT_EQ(told.successes, 0);
      EXPECT_EQ(told.failures, std::vector<LoginFailureReason>{c.reason});
      EXPECT_EQ(told.loginFailed.size(), 1u);
      EXPECT_TRUE(told.tokens.empty());
      EXPECT_FALSE(Bound());
    }
  }
}

// A login answer fails on the first of: cancelled, an error text, the SDK not logged in; a failure
// leaves the binding as it was and tells both the caller and the listeners.
TEST_F(FacebookServiceTest, LoginFailuresReachTheCallerAndTheListenersAndKeepTheBinding) {
  struct Case {
    const char* name;
    bool cancelled;
    std::string error;
    bool loggedIn;
    LoginFailureReason reason;
  };
  // The first row is cancelled and has an error text with the SDK logged in: the cancel wins, yet
  // its text still reaches the listeners. The second fails on its text although the SDK is logged
  // in.
  const Case cases[] = {
      {"cancelled", true, "also an error", true, LoginFailureReason::UserCancelled},
      {"error", false, "network down", true, LoginFailureReason::RequestError},
      {"not logged in", false, "", false, LoginFailureReason::ApiNotLoggedIn},
  };
  // Both starting values are needed: from false a failure must not bind, from true it must not
  // unbind.
  for (const bool wasBound : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (wasBound ? ", bound" : ""));
      testing_support::LogCapture capture;
      Make(std::nullopt, false);
      told = Told{};
      store->SetBool("facebookBound", wasBound, PreferenceFlush::Later);
      sdk->initialized = true;
      sdk->loggedIn = c.loggedIn;
      sdk->logins.clear();
      Login();
      ASSERT_EQ(sdk->logins.size(), 1u);
      platform::FacebookLoginResult result;
      result.cancelled = c.cancelled;
      result.error = c.error;
      sdk->logins[0].handler(result);
      EXPECT_EQ(told.failures, std::vector<LoginFailureReason>{c.reason});
      ASSERT_EQ(told.loginFailed.size(), 1u);
      EXPECT_EQ(told.loginFailed[0].second, c.error);
      EXPECT_EQ(told.successes, 0);
      EXPECT_EQ(Bound(), wasBound);
      EXPECT_TRUE(capture.Contains(std::string("failure reason: ") + LoginFailureReasonName(c.reason) +
                                   ". Has read permissions: NO. Error Message: " + c.error));
    }
  }
}

// The init completion finishes a login the SDK holds, or logs in by itself once for a bound
// install with a network; a login asked before init re-initialises and never answers.
TEST_F(FacebookServiceTest, InitLogsInOnlyWhenBoundAndReachableAndALoginBeforeInitNeverAnswers) {
  struct Case {
    const char* name;
    bool bound;
    platform::NetworkReachability reach;
    std::size_t logins;
  };
  // The first row lacks only the network and the last only the binding, so each condition is shown
  // to be needed.
  const Case cases[] = {
      {"bound offline", true, platform::NetworkReachability::NotReachable, 0},
      {"bound online", true, platform::NetworkReachability::ReachableViaCarrierDataNetwork, 1},
      {"unbound online", false, platform::NetworkReachability::ReachableViaLocalAreaNetwork, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new SDK is not initialised yet, which is what makes the Login below come before init.
    sdk = std::make_shared<ScriptedFacebookSdk>();
    Make(Strings{"public_profile"}, false);
    told = Told{};
    store->SetBool("facebookBound", c.bound, PreferenceFlush::Later);
    engine.application().internetReachability = c.reach;
    Login();  // before init
    EXPECT_TRUE(sdk->logins.empty());
    ASSERT_EQ(sdk->inits.size(), 1u) << "initialises again";
    sdk->CompleteInit();
    EXPECT_EQ(told.initCompletes, 1);
    EXPECT_EQ(sdk->logins.size(), c.logins);
    if (!sdk->logins.empty()) {
      sdk->HoldStandardLogin("tok", "me-1", {});
      sdk->logins[0].handler({});
    }
    // Also true for the bound online case: the login made after init is the service's own, so its
    // result shows up as a listener event and not in the callbacks given to Login.
    EXPECT_EQ(told.successes, 0);
    EXPECT_TRUE(told.failures.empty());
    EXPECT_EQ(told.tokens.size(), c.logins);
  }

  // The SDK already holds a login at init: it completes without a login request.
  sdk = std::make_shared<ScriptedFacebookSdk>();
  Make(Strings{"public_profile"}, false);
  told = Told{};
  // Not bound, so the automatic login is ruled out and the event below can come only from the
  // login that the SDK holds. That login then sets the binding.
  store->SetBool("facebookBound", false, PreferenceFlush::Later);
  sdk->HoldStandardLogin("held", "me-1", {});
  service->Initialize();
  sdk->CompleteInit();
  EXPECT_TRUE(sdk->logins.empty());
  EXPECT_EQ(told.tokens, Strings{"held"});
  EXPECT_TRUE(Bound());
}

// A completed login binds, loads the profile ("/me", or the detailed fields when configured) and
// then the friends ("me/friends") when granted; logout unbinds, a throwing logout keeps it.
TEST_F(FacebookServiceTest, ACompletedLoginLoadsTheProfileThenTheFriendsAndLogoutUnbinds) {
  for (const bool detailed : {false, true}) {
    SCOPED_TRACE(detailed ? "detailed" : "plain");
    // Removes the detailed flag along with the context, so a pass starts without one left by
    // another.
    Context::Destroy();
    if (detailed) {
      // The context has to exist before PutData can store the flag in it, and both come before the
      // service is built.
      Context::GetInstance().CreateContext("SocialNetworkService", ForceOverride::No);
      Context::GetInstance().PutData("SocialNetworkService", "FacebookDetailedProfileFlag", std::any(true),
                                     IfExists::Update);
    }
    sdk = std::make_shared<ScriptedFacebookSdk>();
    Make(Strings{"public_profile", "user_friends"}, false);
    told = Told{};
    sdk->initialized = true;
    Login();
    sdk->HoldStandardLogin("tok-1", "me-1", {"public_profile", "user_friends"});
    sdk->logins[0].handler({});
    EXPECT_EQ(told.successes, 1);
    EXPECT_TRUE(Bound());
    EXPECT_EQ(service->GetUserId(), "me-1");
    EXPECT_EQ(service->GetCurrentAccessToken(), "tok-1");
    // One request so far: the friends are asked for only when the profile's answer has come in.
    ASSERT_EQ(sdk->graphs.size(), 1u);
    EXPECT_EQ(sdk->graphs[0].path, detailed ? FacebookService::kDetailedProfilePath : "/me");
    EXPECT_EQ(service->GetFriend("f-1"), nullptr) << "no list yet";
    sdk->Answer(0, R"({"id":"me-1","name":"Me"})");
    ASSERT_NE(service->GetMe(), nullptr);
    EXPECT_EQ(service->GetMe()->Name, "Me");
    EXPECT_EQ(service->GetMe()->RawData, R"({"id":"me-1","name":"Me"})");
    ASSERT_EQ(sdk->graphs.size(), 2u);
    EXPECT_EQ(sdk->graphs[1].path, "me/friends");
    sdk->Answer(1, R"({"data":[{"id":"f-1","name":"Ann"},{"id":"f-2","name":"Bo"}]})");
    EXPECT_EQ(told.selfLoads, 1);
    EXPECT_EQ(told.friendsLoads, 1);
    ASSERT_NE(service->GetFriend("f-2"), nullptr);
    EXPECT_EQ(service->GetFriend("f-2")->Name, "Bo");
    EXPECT_EQ(service->GetFriend("f-9"), nullptr);

    // The service turns the SDK's exception into the failure callback. Each Logout here passes
    // null for the callback that is not due.
    sdk->logoutThrows = true;
    int failed = 0;
    service->Logout(nullptr, [&failed] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Bound());
    EXPECT_EQ(told.loggedOut, 0);
    sdk->logoutThrows = false;
    int done = 0;
    service->Logout([&done] { ++done; }, nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Bound());
    EXPECT_EQ(told.loggedOut, 1);
    EXPECT_NE(service->GetMe(), nullptr) << "the profile stays";
  }
}

// A Graph body that is not an object, or lacks "data", reaches the failure listeners once, logged.
TEST_F(FacebookServiceTest, MalformedGraphBodiesFailOnceWithALoggedError) {
  // The last body does have "data", but as a string and not a list, and it fails in the same way.
  const char* bodies[] = {"[1,2]", "not json", R"({"paging":{}})", R"({"data":"x"})"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    sdk = std::make_shared<ScriptedFacebookSdk>();
    Make(Strings{"public_profile", "user_friends"}, false);
    told = Told{};
    testing_support::LogCapture capture;
    sdk->initialized = true;
    Login();
    sdk->HoldStandardLogin("tok-1", "me-1", {"public_profile", "user_friends"});
    sdk->logins[0].handler({});
    // The profile has to load well, since without its answer the friends request would not be made
    // and there would be no request 1.
    sdk->Answer(0, R"({"id":"me-1","name":"Me"})");
    ASSERT_EQ(sdk->graphs.size(), 2u);
    sdk->Answer(1, body);
    EXPECT_EQ(told.friendsLoads, 0);
    EXPECT_EQ(told.friendsFailures.size(), 1u);
    EXPECT_EQ(service->GetFriends(), nullptr);
    EXPECT_FALSE(capture.Errors().empty());
  }
  // The profile's body likewise.
  sdk = std::make_shared<ScriptedFacebookSdk>();
  // Without user_friends no friend list is involved. The body "[]" is valid JSON and fails for not
  // being an object.
  Make(Strings{"public_profile"}, false);
  told = Told{};
  sdk->initialized = true;
  Login();
  sdk->HoldStandardLogin("tok-1", "me-1", {"public_profile"});
  sdk->logins[0].handler({});
  sdk->Answer(0, "[]");
  EXPECT_EQ(told.selfLoads, 0);
  EXPECT_EQ(told.selfFailures.size(), 1u);
  EXPECT_EQ(service->GetMe(), nullptr);
}

// Under limited login the profile comes from the SDK's limited profile, its JSON in a fixed key
// order; friends fail at once without a Graph call.
TEST_F(FacebookServiceTest, LimitedLoginReadsTheProfileLocallyAndRefusesFriends) {
  Make(Strings{"public_profile", "user_friends"}, true);
  sdk->initialized = true;
  sdk->loggedIn = true;
  Login();
  auto profile = std::make_shared<platform::FacebookProfile>();
  profile->userId = "me-2";
  profile->name = "Zed";
  profile->firstName = "Z";
  profile->lastName = "Ed";
  profile->email = "z@example.invalid";
  profile->imageUrl = "https://img.example.invalid/me.png";
  // Set before the handler runs, because the service reads the profile while it completes the
  // login: GetMe is filled as soon as the handler returns.
  sdk->profile = profile;
  auto token = std::make_shared<platform::FacebookAuthenticationToken>();
  // The nonce of this very login must be echoed, or it would fail with RequestNonceNotMatched and
  // load no profile.
  token->nonce = sdk->logins[0].nonce;
  platform::FacebookLoginResult result;
  result.authenticationToken = token;
  sdk->logins[0].handler(result);
  ASSERT_NE(service->GetMe(), nullptr);
  EXPECT_EQ(service->GetMe()->Id, "me-2");
  // Compared as text, so key order counts. No middle name was set, and it is written as an empty
  // string and not left out.
  EXPECT_EQ(service->GetMe()->RawData,
            R"({"id":"me-2","picture":"https://img.example.invalid/me.png","name":"Zed","first_name":"Z",)"
            R"("middle_name":"","last_name":"Ed","email":"z@example.invalid"})");
  EXPECT_EQ(service->GetUserId(), "me-2");
  EXPECT_TRUE(sdk->graphs.empty());
  // "user_friends" was dropped by the filter, so the friend list is not even asked for.
  EXPECT_TRUE(told.friendsFailures.empty());
  EXPECT_EQ(told.selfLoads, 1);
}

// A small compliance service whose CCPA answer the test sets.
class FakeCompliance final : public AbstractService, public IComplianceService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddOnBootChecksCompleted(const ComplianceEventHandler&) override {}
  void RemoveOnBootChecksCompleted(const ComplianceEventHandler&) override {}
  void AddOnCCPAConsentChanged(const ComplianceEventHandler& h) override { changed.push_back(h); }
  // Removes by comparing handlers, so it must be given one equal to the one added.
  void RemoveOnCCPAConsentChanged(const ComplianceEventHandler& h) override { std::erase(changed, h); }
  void AddOnGDPRConsentChanged(const ComplianceEventHandler&) override {}
  void RemoveOnGDPRConsentChanged(const ComplianceEventHandler&) override {}
  void ShowPrivacyPolicySettings() override {}
  void OverrideRollbackTimeScaleValue(float) override {}
  ConsentStatus GetCCPAConsentStatus() override { return status; }
  ConsentStatus GetGDPRConsentStatus() override { return ConsentStatus::Accept; }
  bool IsGDPRApplies() override { return false; }
  bool IsCCPADenied() override { return status == ConsentStatus::Deny; }
  bool IsAnyComplianceApplies() override { return false; }
  ConsentStatus GetCurrentComplianceConsentStatus() override { return status; }
  void Change(ConsentStatus next) {
    // Set first, so a handler that asks for the status sees the new value. The loop runs over a
    // copy because a handler may add or remove handlers while it is being called.
    status = next;
    for (const auto& h : std::vector<ComplianceEventHandler>(changed)) h(this, ComplianceEventArgs(next, ""));
  }
  ConsentStatus status = ConsentStatus::NoResponse;
  std::vector<ComplianceEventHandler> changed;
};

// Deny sets Limited Data Use (country 1, state 1000) once after the first login of the install;
// moving to Accept clears the options once, after which CCPA no longer applies.
TEST_F(FacebookServiceTest, TheCCPAChoiceReachesFacebookAsLimitedDataUse) {
  FakeCompliance compliance;
  compliance.status = ConsentStatus::Deny;
  sdk->initialized = true;
  FacebookCoreCCPAListenerService listener(sdk);
  listener.SetDependencies(&compliance, store.get());
  listener.Start();
  // Called by hand here in place of FacebookService, which runs it after a completed login.
  listener.RunPostFacebookInit();
  listener.RunPostFacebookInit();  // the next login: already sent
  ASSERT_EQ(sdk->options.size(), 1u);
  EXPECT_EQ(sdk->options[0].options, Strings{"LDU"});
  EXPECT_EQ(sdk->options[0].country, 1);
  EXPECT_EQ(sdk->options[0].state, 1000);
  EXPECT_TRUE(store->GetBool("INITIAL_CCPA_STATUS_LDU_SET ", false));
  EXPECT_FALSE(store->GetBool("INITIAL_CCPA_STATUS_LDU_SET", false)) << "the key keeps its trailing space";
  EXPECT_TRUE(store->GetBool("IS_CCPA_APPLIES_CORE", false));

  compliance.Change(ConsentStatus::Accept);
  ASSERT_EQ(sdk->options.size(), 2u);
  EXPECT_TRUE(sdk->options[1].options.empty());
  // The default is true, so false can come only from a stored value.
  EXPECT_FALSE(store->GetBool("IS_CCPA_APPLIES_CORE", true));
  // With the stored flag off neither change sends anything, so the count stays at two.
  compliance.Change(ConsentStatus::Accept);
  compliance.Change(ConsentStatus::NoResponse);
  EXPECT_EQ(sdk->options.size(), 2u);
  // Destroy has to take back the listener's handler, or the compliance service would go on calling
  // a listener that is gone.
  listener.Destroy();
  EXPECT_TRUE(compliance.changed.empty());
}

// Registered as a creator would, the service's start registers the CCPA listener, and the first
// completed login pushes the player's Deny once; without a compliance service it starts all the same.
TEST_F(FacebookServiceTest, ARegisteredServiceRegistersTheCCPAListenerThatTheFirstLoginRuns) {
  for (const bool withCompliance : {true, false}) {
    SCOPED_TRACE(withCompliance ? "with compliance" : "without compliance");
    auto compliance = std::make_shared<FakeCompliance>();
    compliance->status = ConsentStatus::Deny;
    sdk = std::make_shared<ScriptedFacebookSdk>();
    // A new store per pass, so neither the binding nor the mark that the options were sent carries
    // over.
    store = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
    // Built as a shared pointer and not with Make, since the batch takes shared services. told
    // hears nothing here, as no listener is added.
    auto facebook = std::make_shared<FacebookService>(sdk, Strings{"public_profile"}, std::nullopt, false, false);
    ServiceBatch batch;
    batch.Add<IPersistencyService>(store);
    if (withCompliance) batch.Add<IComplianceService>(compliance);
    batch.Add<IFacebookService>(facebook);
    ServiceLocator::Instance().LoadServices(batch);
    EXPECT_TRUE(ServiceLocator::Instance().HasService<IFacebookService>());
    EXPECT_EQ(ServiceLocator::Instance().HasService<FacebookCoreCCPAListenerService>(), withCompliance);
    facebook->Initialize();
    sdk->CompleteInit();
    // The new store holds no binding, so init started no login of its own and this one is number
    // 0.
    facebook->Login();
    sdk->HoldStandardLogin("tok", "me", {});
    sdk->logins.at(0).handler({});
    // A second completed login, to show that the options go out once and not per login.
    facebook->Login();
    sdk->logins.at(1).handler({});
    EXPECT_TRUE(store->GetBool("facebookBound", false));
    EXPECT_EQ(sdk->options.size(), withCompliance ? 1u : 0u);
    // The locator is shared by both passes, so it is emptied before the next one loads its
    // services.
    ServiceLocator::Instance().Destroy();
  }
}

// An app request succeeds only with recipients and no cancel or error; a late duplicate is dropped.
TEST_F(FacebookServiceTest, AnAppRequestSucceedsOnlyWithRecipients) {
  Make(std::nullopt, false);
  struct Case {
    const char* name;
    std::optional<platform::FacebookAppRequestResult> result;
    bool ok;
  };
  // Each failing row differs from the good one in a single point; the cancelled and error rows
  // even carry a recipient, which does not save them.
  const Case cases[] = {
      {"recipients", platform::FacebookAppRequestResult{false, "", Strings{"f-1"}}, true},
      {"none", std::nullopt, false},
      {"cancelled", platform::FacebookAppRequestResult{true, "", Strings{"f-1"}}, false},
      {"error", platform::FacebookAppRequestResult{false, "bad", Strings{"f-1"}}, false},
      {"no recipients", platform::FacebookAppRequestResult{false, "", Strings{}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk->appRequests.clear();
    std::vector<Strings> completed;
    int failed = 0;
    service->SendAppRequest("join", Strings{"f-1"}, R"({"k":1})", std::nullopt, std::nullopt,
                            [&completed](const Strings& ids) { completed.push_back(ids); }, [&failed] { ++failed; });
    ASSERT_EQ(sdk->appRequests.size(), 1u);
    EXPECT_EQ(sdk->appRequests[0].data, R"({"k":1})");
    sdk->appRequests[0].handler(c.result);
    // completed and failed count both calls, so the second one must change neither.
    sdk->appRequests[0].handler(c.result);
    EXPECT_EQ(completed.size(), c.ok ? 1u : 0u);
    EXPECT_EQ(failed, c.ok ? 0 : 1);
  }
}

}  // namespace
}  // namespace ashvale
