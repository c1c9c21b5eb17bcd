// The China sign-in over the scripted partner SDK, on the engine's fixed-step clock: the start-up
// sign-in of the load module, the partner's answers once the game is loaded (late, repeated and
// failed ones), the error dialogs, and the logout without cloud save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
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
#include "services/ScriptedYuvaKitAccount.h"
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

using Answer = ScriptedYuvaKitAccount::Answer;

class ChinaSignInTest : public ::testing::Test {
 protected:
  ChinaSignInTest() {
    platform::EngineLog::SetDevelopmentBuild(false);
    platform::LocalizationRuntime::MarkInitialized();
    // Plain stand-ins of the game's two generic dialogs, so that the queue shows them.
    for (const char* name : {ModalGeneric1ButtonDefinition::kPrefabName, ModalGeneric2ButtonDefinition::kPrefabName})
      NGUI_GenericPopupDialog::RegisterTemplate(engine, name);
    AnalyticsRecorder::Clear();
    // The partner's notices reach the main thread through the dispatcher.
    engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
    sdk = std::make_shared<ScriptedYuvaKitAccount>();
    partner = std::make_shared<YuvaloYuvanetAuthAndroidService>(ChinaRemoteService::Config{}, sdk);
    partner->SetRemoteSignIn([this](const std::string& id) { remoteSignIns.push_back(id); });
    china = std::make_shared<ChinaAuthenticationService>();
    ServiceBatch batch;
    batch.Add<IPersistencyService>(
             std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{}))
        .Add<IYuvanetAuthService>(partner)
        .Add<IAuthenticationService>(china);
    ServiceLocator::Instance().LoadServices(batch);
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
    platform::LocalizationRuntime::Reset();
    AnalyticsRecorder::Clear();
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

  // Signs in at start-up with the partner's current id, through the load module.
  void SignInAtStartUp(const std::string& id) {
    sdk->SetLogin(id);
    ChinaAuthModule module{LoadGameDataParameters{}};
    ASSERT_EQ(module.Run().State(), platform::PromiseState::Resolved);
  }

  platform::Engine engine;
  testing_support::DialogScene dialogs{engine};
  std::shared_ptr<ScriptedYuvaKitAccount> sdk;
  std::shared_ptr<YuvaloYuvanetAuthAndroidService> partner;
  std::shared_ptr<ChinaAuthenticationService> china;
  std::vector<std::string> remoteSignIns;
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
    ServiceLocator::Instance().Destroy();
    AnalyticsRecorder::Clear();
    Preferences().DeleteAll();
    Credentials().DeleteAll();
    sdk = std::make_shared<ScriptedYuvaKitAccount>();
    partner = std::make_shared<YuvaloYuvanetAuthAndroidService>(ChinaRemoteService::Config{}, sdk);
    china = std::make_shared<ChinaAuthenticationService>();
    ServiceBatch batch;
    batch.Add<IYuvanetAuthService>(partner).Add<IAuthenticationService>(china);
    ServiceLocator::Instance().LoadServices(batch);
    platform::EngineLog::SetDevelopmentBuild(c.development);
    if (*c.forced) Preferences().SetString(ChinaAuthenticationService::kForceCloudIdPreference, c.forced);
    if (*c.stored) Credentials().SetString(ChinaAuthenticationService::kChinaPlayerIdPreference, c.stored);
    sdk->SetLogin(c.partnerId);

    testing_support::LogCapture log;
    ChinaAuthModule module{LoadGameDataParameters{}};
    EXPECT_EQ(module.Run().State(), platform::PromiseState::Resolved);

    EXPECT_EQ(china->PlayerId(), c.playerId);
    EXPECT_EQ(china->ReturningUser(), c.returning);
    EXPECT_FALSE(china->IsBusy());
    EXPECT_EQ(sdk->LoginRequests(), 0) << "start-up never waits for the partner";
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
  sdk->SetLogin("cn-later");
  int called = 0;
  china->Login([&called] { ++called; });
  EXPECT_EQ(china->PlayerId(), "cn-later");
  EXPECT_EQ(called, 1);
  EXPECT_EQ(remoteSignIns, (std::vector<std::string>{"cn-later"})) << "the id is signed in to the partner's services";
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
  EXPECT_EQ(sdk->LoginRequests(), 0);
  EXPECT_EQ(china->PlayerId(), "cn-1");
}

TEST_F(ChinaSignInTest, OnceLoadedALateAnswerCallsTheLatestCallerOnceAndARepeatedAnswerNobody) {
  SignInAtStartUp("cn-1");
  china->ClearUser();
  gameLoaded = true;
  sdk->QueueAnswer(Answer::None());
  int first = 0;
  int latest = 0;
  china->Login([&first] { ++first; });
  china->Login([&latest] { ++latest; });  // while signing in: only replaces the callback
  Frames(3);
  EXPECT_TRUE(china->IsBusy());
  EXPECT_EQ(china->PlayerId(), "");
  EXPECT_EQ(sdk->LoginRequests(), 1);

  // The SDK answers late, from a thread of its own, and then once more.
  std::thread([this] { sdk->NotifyLogin(); }).join();
  EXPECT_EQ(latest, 0) << "notices wait for the main thread";
  Frames(1);
  EXPECT_EQ(china->PlayerId(), "cn-1");
  EXPECT_FALSE(china->IsBusy());
  std::thread([this] { sdk->NotifyLogin(); }).join();
  Frames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(latest, 1);
}

TEST_F(ChinaSignInTest, AConnectionErrorShowsTheNoNetworkDialogWhoseCloseRetriesForTheWaitingCaller) {
  SignInAtStartUp("cn-1");
  china->ClearUser();
  gameLoaded = true;
  sdk->QueueAnswer(Answer::Fail(AccountStatus::CONNECTION_ERROR, "socket closed"));
  sdk->QueueAnswer(Answer::Fail(AccountStatus::CONNECTION_ERROR, "socket closed"));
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
  EXPECT_EQ(sdk->LoginRequests(), 3);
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
  SignInAtStartUp("cn-1");
  gameLoaded = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AccountStatusName(c.status)));
    china->ClearUser();
    sdk->QueueAnswer(Answer::Fail(c.status, "partner says no"));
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
  SignInAtStartUp("cn-1");
  china->ClearUser();
  gameLoaded = true;
  sdk->ClearLogin();
  sdk->QueueAnswer(Answer::Fail(AccountStatus::TECHNICAL_ERROR, "no account"));
  testing_support::LogCapture log;
  china->Login(nullptr);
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
    std::thread([this] { sdk->NotifyLogout(); }).join();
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
