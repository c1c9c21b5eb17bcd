// The game root's life cycle: the tracking-consent step of the data load (asked once per install and
// only from the second day after installation, on devices that ask at all), pausing saves the level
// being played and counts an exit without an end, resuming counts the returns, quitting saves once.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/QVAppConfig.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/QVDate.h"
#include "game/Game.h"
#include "platform/async/Promise.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TermsForTests.h"
#include "ui/consent/AppleTrackingOnboardingView.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale::game_test {
namespace {

// An in-memory store for the integer preferences the consent step reads and writes. SetInt ignores
// the flush argument, and persisted rises only through PersistData, so a test can tell a value
// that was merely set from one followed by an explicit save.
class Preferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  void SetInt(std::string_view key, int v, PreferenceFlush) override { ints[std::string(key)] = v; }
  int GetInt(std::string_view key, int d) const override {
    // Looks up with find rather than operator[], because operator[] would insert the key and
    // HasKey would then report a preference that nobody wrote.
    const auto it = ints.find(std::string(key));
    return it == ints.end() ? d : it->second;
  }
  bool HasKey(std::string_view key) const override { return ints.count(std::string(key)) > 0; }
  void PersistData() override { ++persisted; }
  std::map<std::string, int> ints;
  int persisted = 0;
};

// Answers every query with a fixed value except supported and status, which a test sets before it
// runs the consent step. A consent request is recorded and left open until the test calls
// onComplete, so the test decides when the player answers.
class Compliance final : public AbstractService, public INMBRCoreComplianceService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddOnServiceInitialized(const ComplianceInitializedHandler&) override {}
  void RemoveOnServiceInitialized(const ComplianceInitializedHandler&) override {}
  void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler&) override {}
  void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler&) override {}
  INMBRPersonalDataAccessService* PersonalDataAccessService() const override { return nullptr; }
  bool Initialized() const override { return true; }
  bool IsAnalyticsMMPSDKLoadAuthorized() const override { return true; }
  bool IsIDFAAccessAuthorized() const override { return true; }
  bool IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore() const override { return false; }
  bool IsAppleAppTrackingTransparencyConsentAuthorized() const override { return true; }
  bool IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const override { return false; }
  void ShowAppleAppTrackingTransparencyPopup(std::shared_ptr<INMBRAppleTrackingOnboardingViewController>) override {}
  void OpenAppleAppTrackingTransparencyPreferencesInSettings() override {}
  bool IsAppleAppTrackingSupportedOnCurrentDevice() const override { return supported; }
  AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const override { return status; }
  void RequestUserConsentForAppleAppTrackingTransparency(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController> view) override {
    ++shown;
    // If the view is of another type, shownType keeps Regular and the test's check for Retention
    // fails.
    if (auto* own = dynamic_cast<AppleTrackingOnboardingView*>(view.get())) shownType = own->ModalType();
    // The lambda holds the view, keeping it alive while the request is open. It reads status
    // through this when it is called, so a status changed after the request is the one passed on.
    onComplete = [view, this] { view->Dispose(false, status); };
  }
  bool supported = true;
  AppTrackingAuthorizationStatus status = AppTrackingAuthorizationStatus::NotDetermined;
  int shown = 0;
  Modal_Consent::ModalType shownType = Modal_Consent::ModalType::Regular;
  std::function<void()> onComplete;
};

class GameLifecycleTest : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    preferences = std::make_shared<Preferences>();
    compliance = std::make_shared<Compliance>();
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    batch.Add<INMBRCoreComplianceService>(compliance);
    ServiceLocator::Instance().LoadServices(batch);
    Game::Boot boot;
    // Keeps the ready callback instead of starting services, so SetUp itself picks the moment they
    // count as ready.
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      onServicesReady = std::move(onReady);
      return false;
    };
    // Takes the consent step out of the load parameters and starts no load. Tests can then run
    // that step alone, as often as they need.
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      askForConsent = p.AskForTrackingConsent;
      return nullptr;
    };
    game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    ASSERT_TRUE(onServicesReady());
    // The consent step is checked only after one frame, by which time the root must have asked for
    // its data load.
    engine.RunFrames(1, 1.0 / 60.0);
    ASSERT_NE(askForConsent, nullptr);
    // Drops what start-up logged, so that log counts in a test cover its own actions only.
    log.Clear();
  }
  void TearDown() override {
    // This hook and the counter below are static and outlive the fixture. Left as they are, the
    // next test would start with this one's install time and number of returns.
    Game::FirstInstallTimestamp = nullptr;
    Game::_appToBackgroundCount = 0;
    // The root goes before the services, so they are still registered while it is being destroyed.
    engine.DestroyImmediate(&game->gameObject());
    ServiceLocator::Instance().Destroy();
    // The root's data load took the language report, which a process sends once.
  }

  // Runs the consent step; answers the promise's state after a few frames.
  platform::PromiseState AskForConsent() {
    // The step receives its promise by value, yet the result is read from this local one: copies
    // share one state.
    platform::Promise promise;
    askForConsent(promise);
    engine.RunFrames(3, 1.0 / 60.0);
    return promise.State();
  }

  testing_support::LogCapture log;
  platform::Engine engine;
  std::shared_ptr<Preferences> preferences;
  std::shared_ptr<Compliance> compliance;
  QVServices::ConfigurationFunction onServicesReady;
  std::function<void(platform::Promise)> askForConsent;
  // Not owned: the engine's game object holds the component, and TearDown destroys it through this
  // pointer.
  Game* game = nullptr;
};

struct ConsentCase {
  const char* name;
  bool supported;
  AppTrackingAuthorizationStatus status;
  std::int64_t installedSecondsAgo;  // -1: the "unknown" install time
  bool alreadyAsked;
  bool shown;
};

class ConsentTest : public GameLifecycleTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheConsentIsAskedOnceFromTheSecondDayOnAndEveryOtherBranchSettlesAtOnce) {
  const ConsentCase& c = GetParam();
  compliance->supported = c.supported;
  compliance->status = c.status;
  // Written only for the case that needs it; otherwise the key is absent, as on a fresh install.
  if (c.alreadyAsked) preferences->ints[Game::k_retentionConsentAskedKey] = 1;
  const std::int64_t now = QVDate::CurrentUnixTimeInS_Synced();
  Game::FirstInstallTimestamp = [&c, now] {
    // A negative age selects the unknown marker; otherwise the age is taken from now, so 86400
    // gives a time exactly one day back.
    return c.installedSecondsAgo < 0 ? Game::k_unknownInstallTimestamp : now - c.installedSecondsAgo;
  };
  const platform::PromiseState state = AskForConsent();
  EXPECT_EQ(compliance->shown, c.shown ? 1 : 0);
  if (!c.shown) {
    EXPECT_EQ(state, platform::PromiseState::Resolved) << "the load is never held";
    return;
  }
  EXPECT_EQ(compliance->shownType, Modal_Consent::ModalType::Retention);
  EXPECT_EQ(state, platform::PromiseState::Pending) << "the load waits for the player";
  ASSERT_TRUE(compliance->onComplete);
  compliance->onComplete();
  // No frame runs between the answer and this check, so the key must be written and saved within
  // the completion call itself.
  EXPECT_EQ(preferences->ints[Game::k_retentionConsentAskedKey], 1);
  EXPECT_EQ(preferences->persisted, 1);
  // The status is still NotDetermined and the install is still old enough, so only the remembered
  // key can stop the second request.
  engine.RunFrames(2, 1.0 / 60.0);
  // Asked once per install.
  EXPECT_EQ(AskForConsent(), platform::PromiseState::Resolved);
  EXPECT_EQ(compliance->shown, 1);
}

// The first two rows pin the limit: 86400 seconds is asked, 86399 is not. The rows at ten days
// (864000 seconds) are well past it, so their refusal must come from the one other condition they
// change. The last lambda names the cases, and GoogleTest needs those names unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Branches, ConsentTest,
    ::testing::Values(
        ConsentCase{"AfterTheFirstDay", true, AppTrackingAuthorizationStatus::NotDetermined, 86400, false, true},
        ConsentCase{"OnTheFirstDay", true, AppTrackingAuthorizationStatus::NotDetermined, 86399, false, false},
        ConsentCase{"AlreadyAsked", true, AppTrackingAuthorizationStatus::NotDetermined, 10 * 86400, true, false},
        ConsentCase{"NotAskedOnThisDevice", false, AppTrackingAuthorizationStatus::NotDetermined, 10 * 86400, false,
                    false},
        ConsentCase{"Denied", true, AppTrackingAuthorizationStatus::Denied, 10 * 86400, false, false},
        ConsentCase{"Restricted", true, AppTrackingAuthorizationStatus::Restricted, 10 * 86400, false, false},
        ConsentCase{"UnknownInstallTime", true, AppTrackingAuthorizationStatus::NotDetermined, -1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the device does not ask (this platform), the load's consent step is settled within the call
// that starts it, and nothing is remembered as asked.
TEST_F(GameLifecycleTest, WhereTheDeviceDoesNotAskTheConsentStepResolvesAtOnceAndRemembersNothing) {
  compliance->supported = false;
  platform::Promise promise;
  // Called directly rather than through AskForConsent, which would run frames and hide a step that
  // settles late.
  askForConsent(promise);
  EXPECT_EQ(promise.State(), platform::PromiseState::Resolved);
  // Uses count, since operator[] would create the key being checked for.
  EXPECT_EQ(preferences->ints.count(Game::k_retentionConsentAskedKey), 0u);
  EXPECT_EQ(compliance->shown, 0);
}

TEST_F(GameLifecycleTest, ResumingTwiceCountsTwoReturnsAndQuittingRunsTheShutdownTasksOnce) {
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  // Two pause and resume pairs give 2.
  EXPECT_EQ(game->AppToBackgroundCount(), 2);
  // Quitting is requested from both the root and the engine, and the single log line shows that
  // the second request does not repeat the shutdown.
  game->Quit();
  engine.Quit();
  EXPECT_TRUE(Game::IsShuttingDown);
  EXPECT_EQ(log.Count("Shutting Down..."), 1);
  // Once shutdown has begun, the rating dialog is refused.
  EXPECT_FALSE(game->TryShowRatingDialog());
}

}  // namespace
}  // namespace ashvale::game_test
