#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "backend/AppleSignInService.h"
#include "backend/MockAccountService.h"
#include "backend/MockAppleSignInService.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"

namespace ashvale {
namespace {

using platform::AppleAuthError;
using platform::AppleCredential;
using platform::AppleIdCredential;

// The sign-in package as a test plays it: every request waits until the test answers it.
class ScriptedAppleAuth final : public platform::AppleAuthManager {
 public:
  // A request stays in the list after it was answered, so a test can answer the same one again,
  // late or with another state.
  struct Request {
    bool full = false;
    int options = 0;
    std::string nonce;
    std::string state;
    CredentialHandler success;
    ErrorHandler error;
  };
  bool IsCurrentPlatformSupported() const override { return true; }
  void QuickLogin(const std::string& nonce, const std::string& state, CredentialHandler onSuccess,
                  ErrorHandler onError) override {
    requests.push_back({false, 0, nonce, state, std::move(onSuccess), std::move(onError)});
  }
  void LoginWithAppleId(int options, const std::string& nonce, const std::string& state, CredentialHandler onSuccess,
                        ErrorHandler onError) override {
    requests.push_back({true, options, nonce, state, std::move(onSuccess), std::move(onError)});
  }
  // Neither callback is ever called, so tests can check only that a query went out, not what its
  // answer leads to.
  void GetCredentialState(const std::string&, std::function<void(platform::AppleCredentialState)>,
                          ErrorHandler) override {
    ++stateQueries;
  }
  void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) override {
    revoked = std::move(callback);
  }
  // Counts the calls and delivers nothing, as answers come from the test calling the stored
  // handlers.
  void Update() override { ++updates; }

  std::vector<Request> requests;
  std::function<void(const std::string&)> revoked;
  int stateQueries = 0;
  int updates = 0;
};

// Builds the answer of a successful login. The state decides whether the service accepts it, so a
// test normally passes back the state of the request it answers. The token is six bytes long,
// which the full login test checks.
AppleCredential Credential(std::optional<std::string> state, platform::AppleFullName name = {}) {
  auto appleId = std::make_shared<AppleIdCredential>();
  appleId->user = "apple-user-1";
  appleId->state = std::move(state);
  appleId->fullName = std::move(name);
  appleId->email = "p@example.invalid";
  appleId->identityToken = std::vector<std::uint8_t>{'i', 'd', '-', 't', 'o', 'k'};
  return AppleCredential{"apple-user-1", appleId};
}

// The defaults give a plain Apple error with no failure reason. Code 1001 counts as the player's
// cancel only in this form; another domain or a non-empty reason makes it an ordinary failure.
AppleAuthError Error(std::int32_t code, std::string domain = platform::kAppleAuthorizationErrorDomain,
                     std::string reason = "") {
  return AppleAuthError{code, std::move(domain), "described", std::move(reason), code};
}

// What the caller and the listeners were told.
struct Told {
  int successes = 0;
  std::vector<bool> failures;  // the cancelled flags
  std::vector<std::pair<AppleSignInErrors, std::string>> errors;
  std::vector<AppleSignInLoginEventArgs> logins;
  int revocations = 0;
};

// Each test gets a fresh service that is already initialized. Members are destroyed in reverse
// order, so the service goes before the store it holds by raw pointer, and the engine goes last.
class AppleSignInServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service gets the same package object the fixture holds, so its requests can be seen and
    // answered from the test.
    service = std::make_unique<AppleSignInService>([this] { return package; });
    service->SetPersistencyService(store.get());
    // The listener is added before Initialize, so whatever the service reports from then on is
    // recorded.
    IAppleSignInService::Listener listener;
    listener.loggedInWith = [this](const AppleSignInLoginEventArgs& args) { told.logins.push_back(args); };
    listener.error = [this](AppleSignInErrors error, const std::string& text) { told.errors.emplace_back(error, text); };
    listener.credentialsRevoked = [this] { ++told.revocations; };
    service->AddListener(std::move(listener));
    service->Initialize();
  }
  void Login() {
    service->Login([this] { ++told.successes; }, [this](bool cancelled) { told.failures.push_back(cancelled); });
  }
  // A missing flag reads as false, so a test that expects a failure to clear the binding has to
  // set it to true first.
  bool Bound() const { return store->GetBool("appleBound", false); }

  platform::Engine engine;
  std::shared_ptr<PersistencyService> store =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  std::shared_ptr<ScriptedAppleAuth> package = std::make_shared<ScriptedAppleAuth>();
  std::unique_ptr<AppleSignInService> service;
  Told told;
};

TEST_F(AppleSignInServiceTest, AQuickLoginCancelledByThePlayerEndsTheLoginWithoutTheFullOne) {
  store->SetBool("appleBound", true, PreferenceFlush::Later);
  Login();
  // This must stop the test on failure, because the next line indexes the first request.
  ASSERT_EQ(package->requests.size(), 1u);
  package->requests[0].error(Error(1001));
  EXPECT_EQ(package->requests.size(), 1u) << "no full login";
  // The caller hears exactly one failure, flagged as cancelled.
  EXPECT_EQ(told.failures, (std::vector<bool>{true}));
  ASSERT_EQ(told.errors.size(), 1u);
  EXPECT_EQ(told.errors[0].first, AppleSignInErrors::Canceled);
  EXPECT_EQ(told.errors[0].second, "The user canceled the authorization attempt");
  EXPECT_FALSE(Bound());
}

// A quick login that fails in any other way asks for the full login with a fresh nonce and state;
// only an answer with that state is taken, whether an older answer comes late or a forged one.
TEST_F(AppleSignInServiceTest, AnyOtherQuickLoginFailureStartsAFullLoginThatTakesOnlyItsOwnState) {
  struct Case {
    const char* name;
    AppleAuthError quickError;
  };
  // Each case breaks one of the conditions for a cancel: the code, the empty reason or the domain.
  const Case cases[] = {{"unknown", Error(1000)},
                        {"cancel with a failure reason", Error(1001, platform::kAppleAuthorizationErrorDomain, "why")},
                        {"cancel of another domain", Error(1001, "other.domain")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    package->requests.clear();
    // The callbacks write to this same member, so assigning a new value resets the counts without
    // registering the listener again.
    told = Told{};
    Login();
    package->requests[0].error(c.quickError);
    ASSERT_EQ(package->requests.size(), 2u);
    // These references point into the request list and hold only while no further login adds to
    // it.
    const ScriptedAppleAuth::Request& quick = package->requests[0];
    const ScriptedAppleAuth::Request& full = package->requests[1];
    EXPECT_TRUE(full.full);
    EXPECT_EQ(full.options, 3);
    EXPECT_NE(full.state, quick.state);
    EXPECT_NE(full.nonce, quick.nonce);
    // The whole string must match: the fixed prefix and then exactly 32 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(full.state, std::regex("QV_SNS_STATE_[0-9a-f]{32}"))) << full.state;
    EXPECT_TRUE(std::regex_match(full.nonce, std::regex("QV_SNS_NONCE_[0-9a-f]{32}"))) << full.nonce;
    // The quick login's failure is kept from the caller while the full login is still open.
    EXPECT_TRUE(told.failures.empty());

    // The quick login's success arriving late, and an answer with a forged state: both silent.
    quick.success(Credential(quick.state));
    // The refused answer must leave the login pending, since the same handler is called again
    // below with the right state and then succeeds.
    full.success(Credential("QV_SNS_STATE_forged"));
    EXPECT_EQ(told.successes, 0);
    EXPECT_TRUE(told.logins.empty());
    EXPECT_TRUE(told.errors.empty());
    EXPECT_FALSE(Bound());

    platform::AppleFullName name;
    name.givenName = "Ada";
    name.familyName = "Byron";
    full.success(Credential(full.state, name));
    EXPECT_EQ(told.successes, 1);
    ASSERT_EQ(told.logins.size(), 1u);
    ASSERT_TRUE(told.logins[0].appleIdCredential);
    EXPECT_EQ(told.logins[0].appleIdCredential->identityToken->size(), 6u);
    EXPECT_TRUE(Bound());
    ASSERT_NE(service->GetMe(), nullptr);
    EXPECT_EQ(service->GetMe()->Name, "Ada  Byron");
    EXPECT_EQ(service->GetMe()->UserId, "apple-user-1");
    // The next case expects to be unbound until its own login succeeds, so the flag set by this
    // one has to go.
    store->SetBool("appleBound", false, PreferenceFlush::Later);
  }
}

TEST_F(AppleSignInServiceTest, FullLoginErrorsReachTheCallerAndTheListenersMapped) {
  struct Case {
    std::int32_t code;
    bool cancelled;
    AppleSignInErrors error;
    const char* text;
  };
  // Only 1001 sets the cancelled flag. 999 has no entry of its own and ends as Unknown.
  const Case cases[] = {
      {1001, true, AppleSignInErrors::Canceled, "The user canceled the authorization attempt"},
      {1002, false, AppleSignInErrors::InvalidResponse, "The authorization request received an invalid response"},
      {1003, false, AppleSignInErrors::NotHandled, "The authorization request wasn't handled"},
      {1004, false, AppleSignInErrors::Failed, "The authorization attempt failed"},
      {999, false, AppleSignInErrors::Unknown, "The authorization attempt failed for an unknown reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    package->requests.clear();
    told = Told{};
    // Set again for each case, so that the false at the end shows that this failure cleared it.
    store->SetBool("appleBound", true, PreferenceFlush::Later);
    Login();
    package->requests[0].error(Error(1000));
    ASSERT_EQ(package->requests.size(), 2u);
    package->requests[1].error(Error(c.code));
    EXPECT_EQ(told.failures, (std::vector<bool>{c.cancelled}));
    ASSERT_EQ(told.errors.size(), 1u);
    EXPECT_EQ(told.errors[0].first, c.error);
    EXPECT_EQ(told.errors[0].second, c.text);
    EXPECT_FALSE(Bound());
  }
}

TEST_F(AppleSignInServiceTest, RevocationLogoutAndCredentialStateKeepTheirState) {
  // Before any login nothing is asked of Apple.
  int stateFailures = 0;
  // With nobody logged in the failure callback runs inside the call, so the count is already 1 on
  // the next line.
  service->GetIdCredentialState(nullptr, [&] { ++stateFailures; });
  EXPECT_EQ(stateFailures, 1);
  EXPECT_EQ(package->stateQueries, 0);

  Login();
  package->requests[0].success(Credential(package->requests[0].state));
  ASSERT_TRUE(Bound());
  // After a login the query does reach the package.
  service->GetIdCredentialState(nullptr, [&] { ++stateFailures; });
  EXPECT_EQ(package->stateQueries, 1);

  // Filled only if the service registered its revocation handler, and calling an empty function
  // would throw.
  ASSERT_TRUE(package->revoked);
  package->revoked("revoked");
  EXPECT_EQ(told.revocations, 1);
  EXPECT_FALSE(Bound());

  service->Logout();
  EXPECT_FALSE(Bound());
  ASSERT_NE(service->GetMe(), nullptr) << "logout keeps the last user";

  // The updater delivers the package's answers every frame, from its own lasting scene object.
  ASSERT_NE(engine.Find(AppleSignInService::kUpdaterObjectName), nullptr);
  engine.Advance(0.02);
  engine.Advance(0.02);
  // Asks for at least one update over the two frames, not for a fixed number per frame.
  EXPECT_GE(package->updates, 1);
}

TEST(AppleSignInServiceUnsupported, ThisPlatformSupportsNoAppleSignInAndItsLoginFails) {
  auto store = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  AppleSignInService service;
  service.SetPersistencyService(store.get());
  service.Initialize();
  EXPECT_FALSE(service.IsSupported());
  std::vector<bool> failures;
  bool succeeded = false;
  // The failure arrives before Login returns, once and not flagged as a cancel.
  service.Login([&] { succeeded = true; }, [&](bool cancelled) { failures.push_back(cancelled); });
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(failures, (std::vector<bool>{false}));
  EXPECT_FALSE(service.IsBound());
}

TEST(AppleSignInName, JoinsTheFivePartsWithSingleSpacesAndTrims) {
  const auto name = [](std::optional<std::string> prefix, std::optional<std::string> given,
                       std::optional<std::string> middle, std::optional<std::string> family,
                       std::optional<std::string> suffix) {
    return platform::AppleFullName{std::move(prefix), std::move(given), std::move(middle), std::move(family),
                                   std::move(suffix)};
  };
  // An absent part still takes its place in the join: empty, "Ada", empty, "Byron", empty gives "
  // Ada  Byron ", and trimming leaves two spaces where the middle name would be.
  EXPECT_EQ(AppleSignInService::ConcatenatedName(name({}, "Ada", {}, "Byron", {})), "Ada  Byron");
  EXPECT_EQ(AppleSignInService::ConcatenatedName(name("Dr", "Ada", "K", "Byron", "Jr")), "Dr Ada K Byron Jr");
  // With no part present the result is no name at all, not an empty string.
  EXPECT_EQ(AppleSignInService::ConcatenatedName(name({}, {}, {}, {}, {})), std::nullopt);
  EXPECT_EQ(AppleSignInService::ConcatenatedName(std::nullopt), std::nullopt);
}

// The development mock: the picked option decides the outcome; the binding is never touched.
TEST(MockAppleSignIn, ThePickedOptionDecidesTheOutcome) {
  struct Case {
    const char* option;
    int successes;
    std::vector<bool> failures;
    std::vector<AppleSignInErrors> errors;
  };
  const Case cases[] = {{"Success", 1, {}, {}},
                        {"Cancel", 0, {true}, {AppleSignInErrors::Canceled}},
                        {"Fail", 0, {false}, {AppleSignInErrors::Failed}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    std::vector<std::string> offered;
    // The picker answers at once, so the whole outcome is known when Login returns.
    MockAppleSignInService mock([&](const std::vector<std::string>& options, std::function<void(const std::string&)> pick) {
      offered = options;
      pick(c.option);
    });
    std::vector<AppleSignInErrors> errors;
    int logins = 0;
    IAppleSignInService::Listener listener;
    listener.error = [&](AppleSignInErrors error, const std::string&) { errors.push_back(error); };
    listener.loggedInWith = [&](const AppleSignInLoginEventArgs& args) {
      // Unlike the real service, the mock reports its login without a credential, so listeners
      // have to cope with a null one.
      EXPECT_FALSE(args.appleIdCredential);
      ++logins;
    };
    mock.AddListener(std::move(listener));
    int successes = 0;
    std::vector<bool> failures;
    mock.Login([&] { ++successes; }, [&](bool cancelled) { failures.push_back(cancelled); });
    EXPECT_EQ(offered, (std::vector<std::string>{"Success", "Cancel", "Fail"}));
    EXPECT_EQ(successes, c.successes);
    // The listener hears of a login exactly when the caller does.
    EXPECT_EQ(logins, c.successes);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(errors, c.errors);
    EXPECT_FALSE(mock.IsBound());
  }
  EXPECT_EQ(MockAccountService().GetGameAccountId(), "test_account");
}

}  // namespace
}  // namespace ashvale
