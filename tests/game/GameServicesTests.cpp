/*
 * Boots the game's services on a platform::Engine and checks the start order, the readiness a
 * frame later, the user id across a restart and the path from the A/B callbacks to the experiment
 * state. The fixture clears the process-wide holders of services, locator and context around each
 * test and gives the engine a data directory of its own. Starting takes two steps: StartServices,
 * then one engine frame, after which QVServices answers. The start order is read back from
 * captured log lines and compared with the two lists below.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/QVApp.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/QVAssetBundleServiceUtility.h"
#include "backend/UserService.h"
#include "core/EventDispatcher.h"
#include "core/LoadedXmlData.h"
#include "game/GameServices.h"
#include "game/experiments/QVExperimentService.h"
#include "game/experiments/QVExperimentState.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/MockPushNotificationService.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using testing::ElementsAreArray;
using testing_support::LogCapture;

// The game services in the order they start: the registration order, except that the timer
// service starts just before the CRM offer-management mock, which depends on it.
const std::vector<std::string> kGameServiceStartOrder = {"ashvale.MockPushNotificationService",
                                                         "ashvale.IAppleSignInService",
                                                         "ashvale.IQVAccountService",
                                                         "ashvale.IAdsService",
                                                         "ashvale.IPurchaseLimitService",
                                                         "ashvale.IYuvanetAuthService",
                                                         "ashvale.IAuthenticationService",
                                                         "ashvale.INkStorageService",
                                                         "ashvale.IChinaEventService",
                                                         "ashvale.ICRMOfferService",
                                                         "ashvale.ICRMAssignmentService",
                                                         "ashvale.ITimerService",
                                                         "ashvale.ICRMOfferManagementService",
                                                         "ashvale.ICRMAttributeManagementService",
                                                         "ashvale.ICRMUserSegmentationService",
                                                         "ashvale.IKVStoreService",
                                                         "ashvale.IGameStatsService",
                                                         "ashvale.IBundleService",
                                                         "ashvale.ISocialModuleFriendService",
                                                         "ashvale.ICloudService",
                                                         "ashvale.IChinaBillingService",
                                                         "ashvale.ICRMService",
                                                         "ashvale.IAssetBundleService",
                                                         "ashvale.IMessagingService",
                                                         "ashvale.IPictovellService",
                                                         "ashvale.IPerformanceReportingService",
                                                         "ashvale.IBXIDService",
                                                         "ashvale.QVExperimentService"};

// The boot test expects these 11 keys first and the 28 game keys directly after them, 39 in all. A
// service that moves between the tiers has to move between the two lists as well.
const std::vector<std::string> kCoreServiceStartOrder = {"ashvale.IPersistencyService",
                                                         "ashvale.IUserService",
                                                         "ashvale.INMBRAppleAppTrackingComplianceService",
                                                         "ashvale.INMBRPersonalDataAccessService",
                                                         "ashvale.INMBRCoreComplianceService",
                                                         "ashvale.IAnalyticsService",
                                                         "ashvale.EngineComplianceListenerService",
                                                         "ashvale.INMBRAttributionService",
                                                         "ashvale.IComplianceService",
                                                         "ashvale.ITaskSchedulerService",
                                                         "ashvale.IABTestService"};

// GoogleTest builds a new fixture object for each test, but the state that Reset clears is static
// and outlives it. That is why both SetUp and TearDown call Reset.
class GameServicesTest : public testing::Test {
 protected:
  // The event registrations of the test's own; none at first.
  testing_support::OwnSlot<EventDispatcherListeners> eventListeners;
  void SetUp() override {
    Reset();
    // Done before the engine is made, so that it starts on an empty store and the first start
    // counts as a first install. A directory that doesn't exist is no error for remove_all.
    std::filesystem::remove_all(m_dataDir);
    m_options.dataDir = m_dataDir;
    m_engine = std::make_unique<platform::Engine>(m_options);
  }
  void TearDown() override {
    // The services go before the engine they live in.
    Reset();
    m_engine.reset();
    std::filesystem::remove_all(m_dataDir);
  }
  // Touches neither the engine nor the data directory. The restart test relies on that: it calls
  // this halfway through and still finds the stored user id afterwards.
  static void Reset() {
    QVServices::Reset();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
  }

  // The keys of the "Service '<key>' is started!" lines, in order.
  static std::vector<std::string> StartedKeys(const LogCapture& capture) {
    // The 9 is the length of "Service '". With "Service 'ashvale.IUserService' is started!" begin
    // is 0 and end is 29, so 20 characters are taken from position 9: "ashvale.IUserService".
    // Subtracting begin keeps this right when the message has a prefix.
    std::vector<std::string> keys;
    for (const auto& entry : capture.Entries()) {
      const auto begin = entry.message.find("Service '");
      const auto end = entry.message.find("' is started!");
      // Both markers must be found. Other messages in the capture are passed over, so they don't
      // disturb the order of the keys.
      if (begin != std::string::npos && end != std::string::npos)
        keys.push_back(entry.message.substr(begin + 9, end - begin - 9));
    }
    return keys;
  }

  // The services as the game starts them: the core app completes its boot on the next frame, once
  // the tracking bridge's script has started.
  bool StartServicesNow() {
    (void)StartServices(ASHVALE_CONTENT_DIR);
    // The result of StartServices is dropped above because it is still false at that point, as the
    // boot test shows. The answer that counts is isReady after this frame.
    m_engine->Advance(1.0 / 60);
    return QVServices::isReady();
  }

  std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-game-services");
  // The map sources of the test's own; none installed at first.
  testing_support::OwnSlot<XmlTextSources> xmlSources;
  // The core services' start makes the game's asset logger and points map reading at the bundles:
  // into the test's own.
  testing_support::OwnSlot<QVAssetBundleServiceUtility::Kept> assetServiceUtility;
  // Kept as a member so that a test can build a second engine over the same data directory.
  platform::EngineOptions m_options;
  // Held by pointer so that TearDown can end the engine after the services, and a test can replace
  // it midway.
  std::unique_ptr<platform::Engine> m_engine;
};

TEST_F(GameServicesTest, BootsTheCoreTiersAndTheTwentyEightGameServicesInOrder) {
  Logger& locatorLog = Logger::Factory::Create<ServiceLocator>();
  // Set before the start, since the started lines that StartedKeys parses are logged during it.
  // The level goes to Warn once the boot is through.
  locatorLog.SetLevel(LogLevel::Info);
  LogCapture capture;
  bool readyInConfiguration = false;
  // The callback records the readiness at the moment it runs. As the flag starts out false, the
  // later check proves two things: the callback was called, and the services were already ready
  // inside it.
  const bool startedAtOnce = StartServices(ASHVALE_CONTENT_DIR, [&] {
    readyInConfiguration = QVServices::isReady();
    return true;
  });
  // The core compliance service is ready once its tracking bridge's script has started, a frame on.
  EXPECT_FALSE(startedAtOnce);
  EXPECT_FALSE(QVApp::Initialized());
  m_engine->Advance(1.0 / 60);
  locatorLog.SetLevel(LogLevel::Warn);

  ASSERT_TRUE(QVServices::isReady());
  EXPECT_TRUE(QVApp::Initialized());
  EXPECT_TRUE(readyInConfiguration);
  std::vector<std::string> keys = StartedKeys(capture);
  // Fatal on purpose: the ranges below step 11 keys into the vector, which would run past its end
  // if fewer had been logged.
  ASSERT_EQ(keys.size(), kCoreServiceStartOrder.size() + kGameServiceStartOrder.size());
  EXPECT_THAT(std::vector<std::string>(keys.begin(), keys.begin() + kCoreServiceStartOrder.size()),
              ElementsAreArray(kCoreServiceStartOrder));
  EXPECT_THAT(std::vector<std::string>(keys.begin() + kCoreServiceStartOrder.size(), keys.end()),
              ElementsAreArray(kGameServiceStartOrder));
  // The streamed message is evaluated only when the check fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
  EXPECT_TRUE(capture.Contains("[Mock call]"));
  EXPECT_TRUE(capture.Contains("Services: core app not booted yet, the game services start once it has"));
  // Exactly one such line: the deferred start of the game services has to complete once, not again
  // with a later step.
  EXPECT_EQ(capture.Count("Services: core app booted, game services ready"), 1);

  // Every getter answers, and the user id is kept in the preferences.
  EXPECT_NO_THROW((void)QVServices::GetPushNotificationService());
  EXPECT_NO_THROW((void)QVServices::GetExperimentService());
  EXPECT_TRUE(QVServices::HasTimerService());
  EXPECT_NE(QVServices::GetPerformanceService(false), nullptr);
  EXPECT_NE(QVServices::GetYuvaloAuthService(), nullptr);
  const std::string userId = QVServices::GetUserService().GetUserId();
  EXPECT_EQ(userId.size(), 32u);
  // Read straight from the engine's preferences, past the user service, to show that the id was
  // really stored under this key and is not just held in memory.
  EXPECT_EQ(m_engine->preferences().GetString(UserService::PersistencyUserIdKey), userId);
  // The first call does the work and returns true; a repeat finds it done and returns false. The
  // count below confirms that the repeat added no second object.
  EXPECT_TRUE(QVServices::InitBackendService());
  EXPECT_FALSE(QVServices::InitBackendService());
  // Its scene object is made once.
  int backendObjects = 0;
  // Looks at root objects and matches the full name, resource name plus "(Clone)".
  for (platform::GameObject* root : m_engine->RootObjects())
    backendObjects += root->Name() == std::string(QVServices::GameBackendResource) + "(Clone)" ? 1 : 0;
  EXPECT_EQ(backendObjects, 1);
}

TEST_F(GameServicesTest, TheUserIdSurvivesARestart) {
  ASSERT_TRUE(StartServicesNow());
  const std::string first = QVServices::GetUserService().GetUserId();
  EXPECT_TRUE(QVServices::GetUserService().IsFirstInstall());
  Reset();
  // Emptied before the next line, because assigning a new engine directly would construct it while
  // the old one still held the same data directory.
  m_engine.reset();
  m_engine = std::make_unique<platform::Engine>(m_options);
  // Reset has dropped the services and the engine is new, so the id and the knowledge of an
  // earlier install have to come from the data directory.
  ASSERT_TRUE(StartServicesNow());
  EXPECT_EQ(QVServices::GetUserService().GetUserId(), first);
  EXPECT_FALSE(QVServices::GetUserService().IsFirstInstall());
}

// The A/B service's callbacks reach the experiment configuration through the game's services: a
// registered test's variant becomes the A/B source (and its cache), a failed registration drops it.
TEST_F(GameServicesTest, TheABCallbacksSetAndClearTheABSourceOfTheExperiments) {
  ASSERT_TRUE(StartServicesNow());
  // Made after the start, so it lies over what the boot set up. It ends with the test body, before
  // TearDown resets the services.
  testing_support::OwnSlot<QVExperimentStateData> experiments;  // the test's, over the game's store
  ABTestEventArgs registered;
  registered.InstanceData.variantData = nlohmann::json::parse(R"({"av_w2e":{"Enabled":true}})");
  // The handler is called directly in place of the A/B service, with no sender. The key in the
  // JSON selects the experiment, and its object becomes W2EExperimentData.
  QVServices::OnABRegisterSuccess(nullptr, registered);
  // Fatal, as the next line dereferences the optional.
  ASSERT_TRUE(QVExperimentState::Data().W2EExperimentData.has_value());
  EXPECT_TRUE(QVExperimentState::Data().W2EExperimentData->Enabled);
  EXPECT_TRUE(QVServices::GetDB().HasKey("QVExperimentConfigCache:QUOR_AB"));

  // Failure drops the source from the running state but leaves the stored copy in the database.
  QVServices::OnABRegisterFail(nullptr, ABTestErrorArgs{});
  EXPECT_FALSE(QVExperimentState::Data().W2EExperimentData.has_value());
  EXPECT_TRUE(QVServices::GetDB().HasKey("QVExperimentConfigCache:QUOR_AB")) << "the cache stays";
}

}  // namespace
}  // namespace ashvale
