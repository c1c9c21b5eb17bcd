#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AccountStatus.h"
#include "app/ErrorDescription.h"
#include "app/ForceCloudIdPreference.h"
#include "app/IAuthenticationService.h"
#include "core/AbstractService.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class QVCloudSaveManager;

// What the China sign-in asks of the game above it. Each is optional: without the game the data
// never counts as loaded, nothing quits or changes scene, and there is no cloud save.
struct ChinaSignInHooks {
  // The current game root exists and its game data has finished loading.
  std::function<bool()> gameDataLoaded;
  // Quits as the player's confirmed quit does (popups closed, HUD hidden, shutdown tasks, quit).
  std::function<void()> quitGame;
  // Loads the error scene ("Scene__Error").
  std::function<void()> loadErrorScene;
  // The running cloud-save manager, none without one.
  std::function<QVCloudSaveManager*()> cloudSave;
  // Forgets the cached entries of the real-name check dialog.
  std::function<void()> resetCredentialsCache;
};

// The China edition's sign-in with the publishing partner's account system, reached through the
// partner login service. It holds the China player id of the running game, remembers the last one
// in the engine's credentials ("CHINA_PLAYER_ID"), tells a returning player, shows the
// partner's error dialogs, and logs out, which wipes the local game data. In a development build a
// stored "force_cloud_id" is taken instead of the partner's id. The id is the player's key toward
// the partner and cloud save's sign-in credential: the log shows only its MD5 digest.
class ChinaAuthenticationService final : public AbstractService, public IAuthenticationService {
 public:
  static constexpr const char* kForceCloudIdPreference = kForceCloudIdPreferenceKey;
  static constexpr const char* kChinaPlayerIdPreference = "CHINA_PLAYER_ID";
  static constexpr const char* kCloudSaveActivePreference = "cloudsave_active";
  // The vendor name of an account login (not a guest).
  static constexpr const char* kAccountLoginVendor = "account";

  ChinaAuthenticationService();
  ~ChinaAuthenticationService() override;

  static void SetHooks(ChinaSignInHooks hooks);
  static const ChinaSignInHooks& Hooks();

  void Awake() override {}
  // Makes this service's Logout the partner login service's external-logout action.
  void Start() override;
  void Destroy() override;

  // Signs in: at start-up with the id the partner already holds (or the forced id), once the game is
  // loaded through the partner's login. The callback runs after a completed sign-in; a Login while
  // signed in or signing in only replaces it.
  void Login(LoginCallback callback) override;
  void ClearUser() override;
  // Starts the logout routine and returns at once. Ignored while no player is signed in and while a
  // logout is running.
  void Logout() override;
  std::string PlayerId() const override { return m_playerId; }
  bool ReturningUser() const override { return m_returningUser; }
  void SetDeleteDataOnLogout(bool deleteData) override { m_deleteDataOnLogout = deleteData; }
  std::string LoginVendorName() const override;

  bool IsBusy() const { return m_isBusy; }
  bool DeleteDataOnLogout() const { return m_deleteDataOnLogout; }
  bool LogoutRunning() const { return m_logoutRunning; }

  void OnYuvanetAuthSuccess(AccountStatus status, const std::string& playerId);
  void LoginFailureHandler(AccountStatus status, const std::string& error);

  static void ReportChinaAuthStatusCode(const std::string& stage, const std::string& status);
  // Shows a partner error to the player in place of the dialog on screen; the texts may be "Script/"
  // term names. The one name of this form lets it be handed over as an error display.
  static void ShowErrorPopup(const ErrorDescription& error);
  // The same, added to the popup queue in that mode.
  static void ShowErrorPopupInMode(const ErrorDescription& error, PopupAdditionMode mode);

  // How a player id appears in the log.
  static std::string LoggedId(const std::string& playerId);

 private:
  void CompleteAuthentication(const std::string& playerId);
  // The steps of the logout after the player id is dropped.
  static platform::Routine LogoutRoutine(ChinaAuthenticationService* self, std::weak_ptr<bool> alive);

  // Alive while the service is: dialog callbacks and the logout routine hold it weakly.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  bool m_isBusy = false;
  LoginCallback m_callback;
  bool m_deleteDataOnLogout = true;
  bool m_returningUser = false;
  bool m_logoutRunning = false;
  std::string m_playerId;
  std::string m_vendor;
};

}  // namespace ashvale
