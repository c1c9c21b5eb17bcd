/*
 * Runs the partner sign-in and the logout that wipes local data. Login gets an id in one of three
 * ways, the forced id, the one the partner holds or the partner's own login, and they meet in
 * OnYuvanetAuthSuccess, which stores the id through CompleteAuthentication and then runs the
 * waiting callback. Failures go to LoginFailureHandler, which leaves that callback in place for a
 * retry. Logout drops the id at once and leaves the slow part to a coroutine. m_isBusy admits one
 * sign-in at a time and m_logoutRunning one logout; callbacks that may outlive the service check
 * the weak m_alive before touching it.
 */
#include "backend/ChinaAuthenticationService.h"

#include <exception>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "core/SceneAttachment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/NetworkReachabilityName.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sqlite/SqliteUtilities.h"
#include "save/sync/QVSaveStorage.h"
#include "save/sync/QVSyncManager.h"
#include "services/LoadEventType.h"
#include "services/QVAnalyticsHelper.h"
#include "services/YuvaloYuvanetAuthAndroidService.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using platform::EngineLog;

// One set for the whole process, built on first use, so hooks can be set before a service exists
// and read by the static popup functions.
ChinaSignInHooks& StoredHooks() {
  static ChinaSignInHooks s_hooks;
  return s_hooks;
}

platform::Preferences* EnginePreferences() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->preferences() : nullptr;
}

// The last player id is the sign-in credential of cloud save's China identity: it is kept with the
// other sign-in secrets, in the engine's credentials, which only the user can read.
platform::Preferences* EngineCredentials() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->credentials() : nullptr;
}

// Decides which way Login goes: false takes the id already at hand, true asks the partner.
bool GameDataLoaded() {
  const ChinaSignInHooks& hooks = StoredHooks();
  return hooks.gameDataLoaded && hooks.gameDataLoaded();
}

void QuitGame() {
  if (StoredHooks().quitGame) StoredHooks().quitGame();
}

// The term's translation when the localisation has "Script/" + text, else the text itself.
std::string ScriptTermOr(const std::string& text) {
  // For example "确定" is looked up as "Script/确定"; with no such term the player sees "确定" itself.
  const std::string term = "Script/" + text;
  return ScriptLocalization::Has(term) ? ScriptLocalization::Get(term) : text;
}

std::string Translated(const char* term) {
  return ScriptLocalization::Get(term);
}

void ShowOneButton(std::string title, std::string body, std::string button, std::function<void()> closed,
                   PopupAdditionMode mode) {
  std::shared_ptr<ModalDialogDefinition> dialog = ModalGeneric1ButtonDefinition::Presets::Simple1Button(
      std::move(title), std::move(body), std::move(button), true, std::move(closed), nullptr);
  // A tap outside does not dismiss the dialog, so the player answers through the dialog itself.
  dialog->SetExternalTapClose(false);
  PopupManager::Show(std::move(dialog), mode);
}

}  // namespace

ChinaAuthenticationService::ChinaAuthenticationService() = default;

ChinaAuthenticationService::~ChinaAuthenticationService() = default;

void ChinaAuthenticationService::SetHooks(ChinaSignInHooks hooks) {
  // Replaces the whole set: a hook left empty in the new one is unset, not kept from the old.
  StoredHooks() = std::move(hooks);
}

const ChinaSignInHooks& ChinaAuthenticationService::Hooks() {
  return StoredHooks();
}

std::string ChinaAuthenticationService::LoggedId(const std::string& playerId) {
  // An empty id stays empty instead of becoming the digest of an empty string, so the log shows
  // plainly that there was none.
  return playerId.empty() ? std::string() : CryptoExtensions::ToMD5(playerId);
}

void ChinaAuthenticationService::Start() {
  // The action sits in a static slot that can outlive this object, so it holds the service weakly
  // and does nothing once it is gone.
  const std::weak_ptr<bool> alive = m_alive;
  YuvaloYuvanetAuthAndroidService::onExternalLogout = [this, alive] {
    if (!alive.expired()) Logout();
  };
}

void ChinaAuthenticationService::Destroy() {
  YuvaloYuvanetAuthAndroidService::onExternalLogout = nullptr;
}

std::string ChinaAuthenticationService::LoginVendorName() const {
  // Login sets the vendor before it has an id, so the name is withheld until a player is really
  // signed in.
  return m_playerId.empty() ? std::string() : m_vendor;
}

void ChinaAuthenticationService::Login(LoginCallback callback) {
  // Stored before the check below, so an attempt in progress calls the newest caller when it
  // completes. If a player is already signed in, this call does not run the callback; it stays
  // stored.
  m_callback = std::move(callback);
  if (!m_playerId.empty() || m_isBusy) {
    EngineLog::Log("[ChinaAuthenticationService][Login] Ignore login attempt as already logged in or in process");
    EngineLog::Log(LoggedId(m_playerId));
    EngineLog::Log(m_isBusy ? "True" : "False");
    return;
  }
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::china_auth_start);
  // Set before the partner is asked: its answer may come much later, and until then further calls
  // must stop at the check above.
  m_isBusy = true;

  std::string playerId;
  m_vendor = kAccountLoginVendor;
  const platform::Preferences* preferences = EnginePreferences();
  // The developers' forced id is honoured in a development build only.
  if (EngineLog::IsDevelopmentBuild() && preferences && preferences->HasKey(kForceCloudIdPreference)) {
    playerId = preferences->GetString(kForceCloudIdPreference);
    EngineLog::Log("[ChinaAuthenticationService][Login] Using forced cloud id " + LoggedId(playerId));
  } else {
    IYuvanetAuthService* partner = QVServices::GetYuvaloAuthService();
    const std::weak_ptr<bool> alive = m_alive;
    // With the game loaded the partner's login answers through one of the two callbacks below, and
    // Login returns without a result. The start-up branch further down finishes inside this call,
    // callback included.
    if (GameDataLoaded()) {
      if (!partner) {
        // Nobody can answer: the attempt ends so that a later one can start.
        m_isBusy = false;
        return;
      }
      partner->Login(
          {}, {},
          [this, alive](AccountStatus status, const std::string& id) {
            if (!alive.expired()) OnYuvanetAuthSuccess(status, id);
          },
          [this, alive](AccountStatus status, const std::string& error) {
            if (!alive.expired()) LoginFailureHandler(status, error);
          });
      return;
    }
    // At start-up the id the partner already holds is taken; nothing waits for the SDK.
    if (auto* android = dynamic_cast<YuvaloYuvanetAuthAndroidService*>(partner)) {
      // May be empty when the partner holds no id; the start-up then goes on with nobody signed
      // in.
      playerId = android->PlayerId();
      if (!android->LoginVendor().empty()) m_vendor = android->LoginVendor();
    }
  }
  // The forced id and the start-up id arrive here. The callback runs even for an empty id, so a
  // start-up waiting on it is not held up.
  OnYuvanetAuthSuccess(AccountStatus::SUCCESS, playerId);
}

void ChinaAuthenticationService::OnYuvanetAuthSuccess(AccountStatus, const std::string& playerId) {
  EngineLog::Log("[ChinaAuthenticationService] OnYuvanetAuthSuccess");
  if (GameDataLoaded()) {
    // An answer of the partner's login: its vendor is the partner's current one.
    if (auto* android = dynamic_cast<YuvaloYuvanetAuthAndroidService*>(QVServices::GetYuvaloAuthService()))
      m_vendor = android->LoginVendor().empty() ? kAccountLoginVendor : android->LoginVendor();
  }
  CompleteAuthentication(playerId);
  if (StoredHooks().resetCredentialsCache) StoredHooks().resetCredentialsCache();
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::china_auth_success);
  // The member is emptied before the call, so the callback runs once, and a callback that calls
  // Login again does not have its new callback erased afterwards.
  if (LoginCallback callback = std::exchange(m_callback, {})) callback();
}

void ChinaAuthenticationService::CompleteAuthentication(const std::string& playerId) {
  if (playerId.empty()) {
    ErrorReporting::RecordException("auth error", "_playerId not set");
    // The attempt is over: a later Login may still sign the player in.
    m_isBusy = false;
    return;
  }
  EngineLog::Log("[ChinaAuthenticationService] CompleteAuthentication: " + LoggedId(playerId));
  m_playerId = playerId;
  platform::Preferences* credentials = EngineCredentials();
  // Compared before the new id is written; the other way round each player would count as
  // returning. With "A" stored, signing in as "A" gives true, while "B" gives false and is stored
  // for the next time. With nothing stored the answer is false.
  m_returningUser = credentials && credentials->HasKey(kChinaPlayerIdPreference) &&
                    credentials->GetString(kChinaPlayerIdPreference) == playerId;
  EngineLog::Log(std::string("[ChinaAuthenticationService] Returning user: ") + (m_returningUser ? "True" : "False"));
  if (credentials) {
    credentials->SetString(kChinaPlayerIdPreference, playerId);
    credentials->SaveSoon();
  }
  EngineLog::Log("[China][Authenticate]");
  if (IYuvanetAuthService* partner = QVServices::GetYuvaloAuthService()) partner->QVLogin();
  m_isBusy = false;
}

void ChinaAuthenticationService::LoginFailureHandler(AccountStatus status, const std::string& error) {
  EngineLog::Log("[ChinaAuthenticationService][LoginFailureHandler] " + std::string(AccountStatusName(status)) + " " +
                 error);
  // Every failure ends the attempt, so that a later Login can sign the player in.
  m_isBusy = false;
  // These two end quietly, with no dialog and no report. The waiting callback is not run but stays
  // stored, so a later successful attempt can still serve it unless a new Login replaces it.
  if (status == AccountStatus::BAD_ENTRY || status == AccountStatus::WRONG_CREDENTIALS) return;
  // The dialog does not end the handling: a connection error is also reported below. The retry
  // reads m_callback when the dialog closes, so it serves the latest caller, and it gets past the
  // check in Login because m_isBusy was cleared above.
  if (status == AccountStatus::CONNECTION_ERROR) {
    const std::weak_ptr<bool> alive = m_alive;
    // Closing the dialog tries again for the caller that is still waiting.
    ShowOneButton("无网络", "请联网之后再玩Ashvale", "确定",
                  [this, alive] {
                    if (!alive.expired()) Login(m_callback);
                  },
                  PopupAdditionMode::REPLACE);
  }
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine the state is recorded as not reachable.
  ErrorReporting::RecordKey("NetworkReachability",
                            platform::NetworkReachabilityName(engine ? engine->application().internetReachability
                                                    : platform::NetworkReachability::NotReachable));
  ErrorReporting::RecordException("Auth Error", error);
}

void ChinaAuthenticationService::ClearUser() {
  // Forgets the id in memory only. The stored one stays, so the same player signing in again still
  // counts as returning, and a Logout after this is ignored because nobody is signed in.
  m_playerId.clear();
}

void ChinaAuthenticationService::Logout() {
  // Tested before the id: the first logout has already emptied it, and this order keeps the two
  // cases apart in the log.
  if (m_logoutRunning) {
    EngineLog::Log("[ChinaAuthenticationService][Logout] A logout is already running; this one is ignored");
    return;
  }
  if (m_playerId.empty()) {
    // A failed partner login reports itself as a logout: with nobody signed in there is nothing to
    // log out of, and the local data stays.
    EngineLog::Log("[ChinaAuthenticationService][Logout] Nobody is signed in; the logout is ignored");
    return;
  }
  m_logoutRunning = true;
  // Dropped here and not in the routine, so PlayerId is empty as soon as Logout returns.
  m_playerId.clear();
  if (platform::Preferences* credentials = EngineCredentials()) {
    // With the stored id gone, the next sign-in has nothing to compare with and does not count as
    // returning.
    credentials->DeleteKey(kChinaPlayerIdPreference);
    credentials->SaveSoon();
  }
  if (platform::Preferences* preferences = EnginePreferences()) {
    // Sign-in writes the id to the credentials; a copy in the ordinary preferences is removed as
    // well.
    preferences->DeleteKey(kChinaPlayerIdPreference);
    preferences->DeleteKey(kForceCloudIdPreference);
    preferences->SaveSoon();
  }
  // The preference store keeps its own copy of the forced id, which would write it back.
  if (ServiceLocator::Instance().HasService<IPersistencyService>())
    ServiceLocator::Instance().GetService<IPersistencyService>().Remove(kForceCloudIdPreference);
  EngineLog::Log("[ChinaAuthenticationService][Logout] User logout event is received! Wiping local data...");
  (void)SceneAttachment::AttachRoutine(LogoutRoutine(this, m_alive));
}

// Static, with the weak flag taken by value so that it lives in the coroutine's own frame. The
// service can be destroyed during a wait, so after each co_await the flag is tested before self is
// used again. m_deleteDataOnLogout is read anew at several steps, so changing it during a wait
// affects the steps that follow.
platform::Routine ChinaAuthenticationService::LogoutRoutine(ChinaAuthenticationService* self,
                                                            std::weak_ptr<bool> alive) {
  PopupManager::CloseAll();
  UIPanelManager::HideLoadTransition(UIPanelManager::State::InWorldMap);
  UIPanelManager::HideHUD();
  // A loaded game leaves its scene before the data under it is wiped; when the data is kept, the
  // scene stays.
  if (GameDataLoaded() && self->m_deleteDataOnLogout && StoredHooks().loadErrorScene) StoredHooks().loadErrorScene();
  co_await platform::WaitForSecondsRealtime{0.05};
  if (alive.expired()) co_return;

  QVCloudSaveManager* cloud = StoredHooks().cloudSave ? StoredHooks().cloudSave() : nullptr;
  // Without active cloud save there is nothing to upload. If the data is to be wiped, the player
  // gets a popup that quits the game; if it is kept, the HUD hidden above comes back.
  if (!cloud || !cloud->IsActive()) {
    if (self->m_deleteDataOnLogout) {
      ShowErrorPopupInMode(ErrorDescription("登出账号", "您已注销", "确定").SetTerminate(true), PopupAdditionMode::REPLACE);
    } else {
      UIPanelManager::ShowHUD(true);
    }
  } else {
    ShowOneButton(Translated("Script/Cloudsave_Title"), Translated("Script/Cloudsave_Uploading"),
                  Translated("Script/UI_Confirm_OK"), nullptr, PopupAdditionMode::STACK);
    // The upload must come before the wipe at the end, which would otherwise remove the pending
    // saves first.
    platform::Task<CloudSaveResult> upload = QVSaveLoad::CloudSavePendingAsync();
    // Capturing by reference works because the task lives in the coroutine frame, which lasts
    // through the wait.
    co_await platform::WaitUntil{[&upload] { return upload.IsCompleted(); }};
    if (alive.expired()) co_return;
    cloud = StoredHooks().cloudSave ? StoredHooks().cloudSave() : nullptr;
    // The manager can still be busy after the upload, so it is polled every 0.1 seconds with no
    // time limit. The pointer is fetched again after each wait, since the manager may have gone
    // meanwhile; that too ends the loop.
    while (cloud && cloud->IsBusy()) {
      co_await platform::WaitForSecondsRealtime{0.1};
      if (alive.expired()) co_return;
      cloud = StoredHooks().cloudSave ? StoredHooks().cloudSave() : nullptr;
    }
    // Picks only the texts of the dialog; one failed save is enough for the error version, and a
    // manager that has gone counts as no failure.
    const bool failed = cloud && cloud->GetFailedCount() > 0;
    ShowOneButton(Translated(failed ? "Script/Cloudsave_Error_Title" : "Script/Cloudsave_Title"),
                  Translated(failed ? "Script/Cloudsave_Error_Body" : "Script/SuccessExclamation"),
                  Translated("Script/UI_Confirm_OK"), nullptr, PopupAdditionMode::REPLACE);
    // Turning cloud save off logs its China identity out: this running logout ignores that one.
    if (cloud) cloud->Deactivate("logout");
    if (platform::Preferences* preferences = EnginePreferences()) {
      preferences->DeleteKey(kCloudSaveActivePreference);
      preferences->SaveSoon();
    }
    // Queued rather than replacing, so the result dialog above is seen before the one that quits
    // the game.
    ShowErrorPopupInMode(ErrorDescription("登出账号", "登出成功", "确定").SetTerminate(true), PopupAdditionMode::ENQUEUE);
  }

  if (self->m_deleteDataOnLogout) {
    try {
      // Peek gives null when there is no sync manager yet, as with a logout early in the start-up;
      // the database file is then deleted directly.
      if (IQVSyncManager* sync = QVSyncManager::Peek()) {
        EngineLog::Log("[CHINA] SyncManager is alive. Wiping data!");
        sync->ClearAllData();
        sync->SetEnabled(false, false);
      } else {
        EngineLog::Log("[CHINA] User logout event is received too early! Deleting SQLite db file instead!");
        SqliteUtilities::DeleteDatabaseFile(QVSaveStorage::DatabaseInfo());
      }
    } catch (const std::exception& error) {
      // An exception must not leave the routine: m_logoutRunning would stay true and later logouts
      // would be ignored.
      ErrorReporting::RecordException(error, "[ChinaAuthenticationService][Logout] The local data could not be wiped");
    }
  } else {
    // Keeping the data holds for one logout only; the next one wipes again unless told otherwise.
    self->m_deleteDataOnLogout = true;
  }
  // Cleared last, so a logout triggered by one of the steps above is still ignored.
  self->m_logoutRunning = false;
}

void ChinaAuthenticationService::ReportChinaAuthStatusCode(const std::string& stage, const std::string& status) {
  QVAnalyticsHelper::SendChinaAuthEvent(stage, status);
}

void ChinaAuthenticationService::ShowErrorPopup(const ErrorDescription& error) {
  ShowErrorPopupInMode(error, PopupAdditionMode::REPLACE);
}

void ChinaAuthenticationService::ShowErrorPopupInMode(const ErrorDescription& error, PopupAdditionMode mode) {
  const std::string title = ScriptTermOr(error.Title);
  const std::string body = ScriptTermOr(error.Body);
  const std::string button = ScriptTermOr(error.Button);
  // Copied out because the button is pressed long after the caller's error object may be gone.
  const bool terminate = error.Terminate;
  std::function<void()> quitIfTerminating = [terminate] {
    if (terminate) QuitGame();
  };
  // The first button logs out and the second closes, quitting if the error is terminal. The
  // service is looked up when the button is pressed, since this function is static and the service
  // may no longer be registered by then.
  if (error.CanLogout) {
    const std::string logout =
        ScriptLocalization::Has("Script/Logout_Button") ? ScriptLocalization::Get("Script/Logout_Button") : "登出账号？";
    std::shared_ptr<ModalDialogDefinition> dialog = ModalGeneric2ButtonDefinition::Presets::Simple2Button(
        title, body, logout, button,
        [] {
          if (ServiceLocator::Instance().HasService<IAuthenticationService>())
            QVServices::AuthService().Logout();
        },
        std::move(quitIfTerminating), nullptr, false, true);
    // Leaves the two buttons as the way out, so the player has to choose.
    dialog->SetHideCloseButton(true);
    PopupManager::Show(std::move(dialog), mode);
    return;
  }
  ShowOneButton(title, body, button, std::move(quitIfTerminating), mode);
}

}  // namespace ashvale
