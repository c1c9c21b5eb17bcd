// The China sign-in over the partner login and the scripted partner SDK, on the engine's fixed-step
// clock: the start-up sign-in of the load module, the partner's answers once the game is loaded
// (late, repeated and failed ones), the error dialogs, and the logout without cloud save. The
// failures that carry an account status come from a partner login of the tests' own, as the
// partner SDK reports none.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LoadGameDataParameters.h"
#include "app/ServiceLocator.h"
#include "backend/ChinaAuthModule.h"
#include "backend/ChinaAuthenticationService.h"
#include "core/CryptoExtensions.h"
#include "core/RunInMainThread.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/LocalizationRuntime.h"
#include "save/PersistencyService.h"
#include "core/AbstractService.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "services/YuvaloYuvanetAuthAndroidService.h"
#include "support/AnalyticsRecorder.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using namespace std::chrono_literals;

// A partner login that answers each login from a queue, on the next main-thread update: a success
// with an id, or a failure with an account status and text.
class QueuedPartnerLogin final : public AbstractService, public IYuvanetAuthService {
 public:
  struct Answer {
    std::optional<std::string> playerId;  // a success with it, else a failure
    AccountStatus status = AccountStatus::SUCCESS;
    std::string error;
  };
  static Answer Succeed(std::string id) { return {std::move(id), AccountStatus::SUCCESS, {}}; }
  static Answer Fail(AccountStatus status, std::string error) { return {std::nullopt, status, std::move(error)}; }

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void Login(const std::string&, const std::string&, SuccessCallback success, FailureCallback failure) override {
    ++logins;
    if (answers.empty()) return;
    Answer answer = std::move(answers.front());
    answers.pop_front();
    RunInMainThread::ExecuteOnNextUpdate([answer, success = std::move(success), failure = std::move(failure)] {
      if (answer.playerId && success) success(AccountStatus::SUCCESS, *answer.playerId);
      if (!answer.playerId && failure) failure(answer.status, answer.error);
    });
  }
  void QVLogin() override { ++qvLogins; }

  std::deque<Answer> answers;
  int logins = 0;
  int qvLogins = 0;
};

class ChinaSignInTest : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  ChinaSignInTest() {
    platform::EngineLog::SetDevelopmentBuild(false);
    platform::LocalizationRuntime::MarkInitialized();
    // Plain stand-ins of the game's two generic dialogs, so that the queue shows them.
    for (const char* name : {ModalGeneric1ButtonDefinition::kPrefabName, ModalGeneric2ButtonDefinition::kPrefabName})
      NGUI_GenericPopupDialog::RegisterTemplate(engine, name);
    AnalyticsRecorder::Clear();
    // The partner's notices reach the main thread through the dispatcher.
    engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
    std::filesystem::create_directories(m_dir);
    StartPartner(std::nullopt);
    ChinaSignInHooks hooks;
    hooks.gameDataLoaded = [this] { return gameLoaded; };
    hooks.quitGame = [this] { ++quits; };
    hooks.loadErrorScene = [this] { ++errorScenes; };
    ChinaAuthenticationService::SetHooks(std::move(hooks));
  }
  ~ChinaSignInTest() override {
    ServiceLocator::Instance().Destroy();
    ChinaAuthenticationService::SetHooks({});
    platform::EngineLog::SetDevelopmentBuild(false);
    AnalyticsRecorder::Clear();
    sdk.reset();
    std::filesystem::remove_all(m_dir);
  }

  // The services anew over a new scripted partner SDK holding that account (none: nobody), whose
  // "doLogin"s answer with the given states.
  void StartPartner(std::optional<std::string> account, std::vector<std::string> loginAnswers = {}) {
    ServiceLocator::Instance().Destroy();
    partner.reset();
    sdk.reset();  // one partner at a time: the old one's classes go before the new one's come
    platform::PartnerScript script;
    script.playerId = std::move(account);
    script.loginAnswers = std::move(loginAnswers);
    script.loginDelay = 5ms;
    sdk = std::make_unique<platform::ScriptedPartnerSdk>(std::move(script), m_dir);
    partner = std::make_shared<YuvaloYuvanetAuthAndroidService>(ChinaRemoteService::Config{}, "");
    Load(partner);
  }
  // The services anew over the queued partner login.
  void StartQueuedPartner() {
    ServiceLocator::Instance().Destroy();
    partner.reset();
    queued = std::make_shared<QueuedPartnerLogin>();
    Load(queued);
  }
  void Load(const std::shared_ptr<IYuvanetAuthService>& login) {
    china = std::make_shared<ChinaAuthenticationService>();
    ServiceBatch batch;
    batch.Add<IPersistencyService>(
             std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{}))
        .Add<IYuvanetAuthService>(login)
        .Add<IAuthenticationService>(china);
    ServiceLocator::Instance().LoadServices(batch);
  }
  // The SDK reports a login-state change of its own; the frames after it bring it to the game.
  void SdkReports(const std::string& state) {
    sdk->SendLoginState(state);
    ASSERT_TRUE(sdk->WaitIdle());
  }
  // The "doLogin" calls the SDK got so far.
  int SdkLoginRequests() const {
    int count = 0;
    for (const std::string& line : sdk->CallLog())
      if (line.find(".doLogin(") != std::string::npos) ++count;
    return count;
  }

  // Frames of the fixed step: the partner's notices reach the main thread in the next one.
  void Frames(int count) { engine.RunFrames(count, 1.0 / 30.0); }
  platform::Preferences& Preferences() { return engine.preferences(); }
  platform::Preferences& Credentials() { return engine.credentials(); }

  // The load-funnel steps and linked ids sent, in order.
  static std::vector<std::string> SignInEvents() {
    std::vector<std::string> sent;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      if (event.name == "load_v3") sent.push_back("load_v3 " + event.data.at("step"));
      if (event.name == "link_id") sent.push_back("link_id " + event.data.at("type") + " " + event.data.at("linked_id"));
    }
    return sent;
  }

  // The generic dialog on screen, else the first one queued.
  static std::shared_ptr<ModalGeneric1ButtonDefinition> FirstDialog() {
    if (const auto& current = PopupManager::CurrentDefinition())
      return std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(current);
    const auto& queue = PopupManager::Queue();
    return queue.empty() ? nullptr : std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(queue.front());
  }
  // The bodies of the generic dialogs on screen and queued.
  static std::vector<std::string> DialogBodies() {
    std::vector<std::string> bodies;
    std::vector<std::shared_ptr<ModalDialogDefinition>> all;
    if (PopupManager::CurrentDefinition()) all.push_back(PopupManager::CurrentDefinition());
    for (const auto& queued : PopupManager::Queue())
      if (queued != PopupManager::CurrentDefinition()) all.push_back(queued);
    for (const auto& definition : all)
      if (const auto* dialog = dynamic_cast<const ModalGeneric1ButtonDefinition*>(definition.get()))
        bodies.push_back(dialog->BodyText);
    return bodies;
  }

  // Signs in at start-up through the load module, with the id the partner's login holds then.
  static void SignInAtStartUp() {
    ChinaAuthModule module{LoadGameDataParameters{}};
    ASSERT_EQ(module.Run().State(), platform::PromiseState::Resolved);
  }
  // The same over a new partner SDK holding that account ("": nobody).
  void SignInAtStartUp(const std::string& id, std::vector<std::string> loginAnswers = {}) {
    StartPartner(id.empty() ? std::nullopt : std::optional<std::string>(id), std::move(loginAnswers));
    SignInAtStartUp();
  }

  const std::filesystem::path m_dir = std::filesystem::temp_directory_path() /
                                      ("ashvale_china_sign_in_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
  platform::Engine engine;
  testing_support::DialogScene dialogs{engine};
  std::unique_ptr<platform::ScriptedPartnerSdk> sdk;
  std::shared_ptr<YuvaloYuvanetAuthAndroidService> partner;
  std::shared_ptr<QueuedPartnerLogin> queued;
  std::shared_ptr<ChinaAuthenticationService> china;
  bool gameLoaded = false;
  int quits = 0;
  int errorScenes = 0;
};

TEST_F(ChinaSignInTest, TheStartUpModuleResolvesInTheSameCallWithTheForcedThePartnersOrNoId) {
  struct Case {
    const char* name;
    bool development;
    const char* forced;  // stored "force_cloud_id", "": none
    const char* partnerId;
    const char* stored;  // stored "CHINA_PLAYER_ID", "": none
    const char* playerId;
    bool returning;
  };
  const Case cases[] = {
      {"a new player of the partner", false, "", "cn-100", "", "cn-100", false},
      {"the player of the last sign-in", false, "", "cn-100", "cn-100", "cn-100", true},
      {"another player than the last", false, "", "cn-100", "cn-999", "cn-100", false},
      {"a forced id in a development build", true, "forced-77", "cn-100", "", "forced-77", false},
      {"a forced id in a release build", false, "forced-77", "cn-100", "", "cn-100", false},
      {"nobody at the partner", false, "", "", "cn-999", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPartner(*c.partnerId ? std::optional<std::string>(c.partnerId) : std::nullopt);
    AnalyticsRecorder::Clear();
    Preferences().DeleteAll();
    Credentials().DeleteAll();
    platform::EngineLog::SetDevelopmentBuild(c.development);
    if (*c.forced) Preferences().SetString(ChinaAuthenticationService::kForceCloudIdPreference, c.forced);
    if (*c.stored) Credentials().SetString(ChinaAuthenticationService::kChinaPlayerIdPreference, c.stored);

    testing_support::LogCapture log;
    ChinaAuthModule module{LoadGameDataParameters{}};
    EXPECT_EQ(module.Run().State(), platform::PromiseState::Resolved);

    EXPECT_EQ(china->PlayerId(), c.playerId);
    EXPECT_EQ(china->ReturningUser(), c.returning);
    EXPECT_FALSE(china->IsBusy());
    EXPECT_EQ(SdkLoginRequests(), 0) << "start-up never waits for the partner";
    EXPECT_EQ(SignInEvents(), (std::vector<std::string>{"load_v3 78", "load_v3 79",
                                                        std::string("link_id yuvalo_id ") + c.playerId}));
    const std::string expectedStored = *c.playerId ? c.playerId : c.stored;
    EXPECT_EQ(Credentials().GetString(ChinaAuthenticationService::kChinaPlayerIdPreference), expectedStored);
    if (*c.playerId) {
      EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
      EXPECT_TRUE(log.Contains("[ChinaAuthModule] Link yuvalo_id " + CryptoExtensions::ToMD5(c.playerId)));
      EXPECT_EQ(log.Count(c.playerId), 0) << "the id is logged as its digest only";
    } else {
      EXPECT_EQ(log.Errors(), std::vector<std::string>{"_playerId not set"});
    }
  }
}

TEST_F(ChinaSignInTest, AStartUpWithoutAnIdLeavesTheNextLoginFreeToSignIn) {
  SignInAtStartUp("");
  ASSERT_EQ(china->PlayerId(), "");
  // The player logs in on the partner's own screen.
  StartPartner("cn-later");
  testing_support::LogCapture log;
  int called = 0;
  china->Login([&called] { ++called; });
  EXPECT_EQ(china->PlayerId(), "cn-later");
  EXPECT_EQ(called, 1);
  // The back end would be told of the login with the partner's login token, but there is no back end.
  EXPECT_EQ(log.Count("[China] no China back end; the back end is not told of the login"), 1);
}

TEST_F(ChinaSignInTest, ALoginWhileSignedInIsIgnoredAndKeepsTheNewCallbackUncalled) {
  SignInAtStartUp("cn-1");
  gameLoaded = true;
  testing_support::LogCapture log;
  int second = 0;
  china->Login([&second] { ++second; });
  Frames(3);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(log.Messages(platform::LogType::Log),
            (std::vector<std::string>{
                "[ChinaAuthenticationService][Login] Ignore login attempt as already logged in or in process",
                CryptoExtensions::ToMD5("cn-1"), "False"}));
  EXPECT_EQ(SdkLoginRequests(), 0);
  EXPECT_EQ(china->PlayerId(), "cn-1");
}

TEST_F(ChinaSignInTest, OnceLoadedALateAnswerCallsTheLatestCallerOnceAndARepeatedAnswerNobody) {
  // The SDK's answer to the login reaches no handler: the partner's screen stays up.
  SignInAtStartUp("cn-1", {"LOGGED_IN_AS_GUEST"});
  china->ClearUser();
  gameLoaded = true;
  int first = 0;
  int latest = 0;
  china->Login([&first] { ++first; });
  china->Login([&latest] { ++latest; });  // while signing in: only replaces the callback
  ASSERT_TRUE(sdk->WaitIdle());
  Frames(3);
  EXPECT_TRUE(china->IsBusy());
  EXPECT_EQ(china->PlayerId(), "");
  EXPECT_EQ(SdkLoginRequests(), 1);

  // The SDK answers late, from its own thread, and then once more.
  SdkReports("LOGGED_IN");
  EXPECT_EQ(latest, 0) << "notices wait for the main thread";
  Frames(1);
  EXPECT_EQ(china->PlayerId(), "cn-1");
  EXPECT_FALSE(china->IsBusy());
  SdkReports("LOGGED_IN");
  Frames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(latest, 1);
}

TEST_F(ChinaSignInTest, AConnectionErrorShowsTheNoNetworkDialogWhoseCloseRetriesForTheWaitingCaller) {
  StartQueuedPartner();
  gameLoaded = true;
  queued->answers = {QueuedPartnerLogin::Fail(AccountStatus::CONNECTION_ERROR, "socket closed"),
                     QueuedPartnerLogin::Fail(AccountStatus::CONNECTION_ERROR, "socket closed"),
                     QueuedPartnerLogin::Succeed("cn-1")};
  int called = 0;
  testing_support::LogCapture log;
  china->Login([&called] { ++called; });
  Frames(2);
  EXPECT_FALSE(china->IsBusy());
  std::shared_ptr<ModalGeneric1ButtonDefinition> dialog = FirstDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->HeaderText, "无网络");
  EXPECT_EQ(dialog->BodyText, "请联网之后再玩Ashvale");
  EXPECT_EQ(dialog->ConfirmButtonLabel, "确定");
  EXPECT_FALSE(dialog->CloseWithExternalTap);
  EXPECT_TRUE(dialog->ObscureScreen);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"socket closed"}) << "recorded as an auth error";
  EXPECT_EQ(called, 0);

  // Still no network: the dialog comes again.
  PopupManager::CloseAll();
  dialog->CloseCallback();
  Frames(2);
  ASSERT_NE(FirstDialog(), nullptr);
  EXPECT_EQ(DialogBodies(), std::vector<std::string>{"请联网之后再玩Ashvale"});
  EXPECT_EQ(called, 0);

  // Back online: the retry signs in and the first caller hears of it.
  dialog = FirstDialog();
  PopupManager::CloseAll();
  dialog->CloseCallback();
  Frames(2);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(china->PlayerId(), "cn-1");
  EXPECT_EQ(queued->logins, 3);
  EXPECT_EQ(queued->qvLogins, 1) << "the back end is told of the login once";
}

TEST_F(ChinaSignInTest, EveryOtherFailureEndsTheAttemptSoALaterLoginSignsIn) {
  struct Case {
    AccountStatus status;
    bool recorded;  // an "Auth Error" with the partner's text
  };
  const Case cases[] = {{AccountStatus::BAD_ENTRY, false},
                        {AccountStatus::WRONG_CREDENTIALS, false},
                        {AccountStatus::TECHNICAL_ERROR, true},
                        {AccountStatus::ACCOUNT_RESTRICTED, true}};
  StartQueuedPartner();
  gameLoaded = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AccountStatusName(c.status)));
    china->ClearUser();
    queued->answers = {QueuedPartnerLogin::Fail(c.status, "partner says no"), QueuedPartnerLogin::Succeed("cn-1")};
    int failedCaller = 0;
    testing_support::LogCapture log;
    china->Login([&failedCaller] { ++failedCaller; });
    Frames(2);
    EXPECT_FALSE(china->IsBusy());
    EXPECT_EQ(china->PlayerId(), "");
    EXPECT_TRUE(DialogBodies().empty()) << "no dialog";
    EXPECT_EQ(log.Errors(), c.recorded ? std::vector<std::string>{"partner says no"} : std::vector<std::string>{});
    EXPECT_FALSE(log.Contains("Wiping local data")) << "a player still held by the SDK is not logged out";

    int later = 0;
    china->Login([&later] { ++later; });
    Frames(2);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(failedCaller, 0);
    EXPECT_EQ(china->PlayerId(), "cn-1");
  }
}

TEST_F(ChinaSignInTest, AFailedLoginWithNobodyAtTheSdkWipesNothing) {
  // The last sign-in's id is stored; the SDK holds nobody now and its login fails.
  StartPartner(std::nullopt, {"LOGIN_FAILED"});
  Credentials().SetString(ChinaAuthenticationService::kChinaPlayerIdPreference, "cn-1");
  gameLoaded = true;
  testing_support::LogCapture log;
  china->Login(nullptr);
  ASSERT_TRUE(sdk->WaitIdle());
  Frames(4);
  EXPECT_TRUE(log.Contains("Nobody is signed in; the logout is ignored"));
  EXPECT_FALSE(log.Contains("Wiping local data"));
  EXPECT_FALSE(log.Contains("[CHINA]"));
  EXPECT_EQ(Credentials().GetString(ChinaAuthenticationService::kChinaPlayerIdPreference), "cn-1");
  EXPECT_EQ(errorScenes, 0);
  EXPECT_EQ(quits, 0);
}

TEST_F(ChinaSignInTest, ALogoutWithoutCloudSaveWipesOrKeepsTheDataAsAskedAndIgnoresASecondOne) {
  struct Case {
    const char* name;
    bool deleteData;
  };
  for (const Case c : {Case{"keeping the data", false}, Case{"deleting the data", true}}) {
    SCOPED_TRACE(c.name);
    gameLoaded = false;
    SignInAtStartUp("cn-1");
    gameLoaded = true;
    errorScenes = 0;
    quits = 0;
    Preferences().SetString(ChinaAuthenticationService::kForceCloudIdPreference, "forced-77");
    UIPanelManager::ShowHUD(true);
    china->SetDeleteDataOnLogout(c.deleteData);
    testing_support::LogCapture log;

    // The SDK's logout notice, and a second one while the first runs.
    SdkReports("LOGGED_OUT");
    Frames(1);
    EXPECT_TRUE(china->LogoutRunning());
    china->Logout();
    EXPECT_TRUE(log.Contains("A logout is already running; this one is ignored"));
    EXPECT_EQ(china->PlayerId(), "");
    EXPECT_FALSE(Credentials().HasKey(ChinaAuthenticationService::kChinaPlayerIdPreference));
    EXPECT_FALSE(Preferences().HasKey(ChinaAuthenticationService::kForceCloudIdPreference));
    EXPECT_FALSE(UIPanelManager::IsHUDShown());
    Frames(3);  // past the 50 ms wait

    EXPECT_FALSE(china->LogoutRunning());
    EXPECT_TRUE(china->DeleteDataOnLogout()) << "the flag is back to its default";
    EXPECT_EQ(errorScenes, c.deleteData ? 1 : 0);
    EXPECT_EQ(log.Count("User logout event is received too early!"), c.deleteData ? 1 : 0);
    EXPECT_EQ(log.Count("Wiping local data"), 1);
    if (c.deleteData) {
      const std::shared_ptr<ModalGeneric1ButtonDefinition> dialog = FirstDialog();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->HeaderText, "登出账号");
      EXPECT_EQ(dialog->BodyText, "您已注销");
      EXPECT_EQ(DialogBodies(), std::vector<std::string>{"您已注销"});
      EXPECT_EQ(quits, 0);
      dialog->CloseCallback();
      EXPECT_EQ(quits, 1) << "closing it quits";
    } else {
      EXPECT_TRUE(DialogBodies().empty());
      EXPECT_TRUE(UIPanelManager::IsHUDShown());
    }
    PopupManager::CloseAll();
  }
}

TEST_F(ChinaSignInTest, AnErrorDialogShowsTheTranslationsOfScriptTermsAndOffersALogoutWhenAsked) {
  ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys({"Script/Purchase_Limit_Title", "Script/UI_Confirm_OK"}));
  struct Case {
    const char* name;
    bool canLogout;
    bool terminate;
  };
  for (const Case c : {Case{"one button", false, false}, Case{"one button, terminating", false, true},
                       Case{"with the logout choice", true, true}}) {
    SCOPED_TRACE(c.name);
    PopupManager::CloseAll();
    quits = 0;
    ErrorDescription error("Purchase_Limit_Title", "本月额度已满", "UI_Confirm_OK");
    error.SetTerminate(c.terminate);
    error.CanLogout = c.canLogout;
    ChinaAuthenticationService::ShowErrorPopup(error);
    const std::shared_ptr<ModalGeneric1ButtonDefinition> dialog = FirstDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HeaderText, "Script/Purchase_Limit_Title");
    EXPECT_EQ(dialog->BodyText, "本月额度已满");
    EXPECT_FALSE(dialog->CloseWithExternalTap);
    if (c.canLogout) {
      const auto twoButtons = std::dynamic_pointer_cast<ModalGeneric2ButtonDefinition>(dialog);
      ASSERT_NE(twoButtons, nullptr);
      EXPECT_EQ(twoButtons->ConfirmButtonLabel, "登出账号？");
      EXPECT_EQ(twoButtons->DeclineButtonLabel, "Script/UI_Confirm_OK");
      EXPECT_TRUE(twoButtons->HideCloseButton);
      twoButtons->DeclineCallback();
    } else {
      EXPECT_EQ(dialog->ConfirmButtonLabel, "Script/UI_Confirm_OK");
      dialog->CloseCallback();
    }
    EXPECT_EQ(quits, c.terminate ? 1 : 0);
  }
}

}  // namespace
}  // namespace ashvale
