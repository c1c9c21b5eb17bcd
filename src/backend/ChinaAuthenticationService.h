#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ErrorDescription.h"
#include "app/ForceCloudIdPreference.h"
#include "app/IAuthenticationService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The China edition's login service over the publishing partner's account system. The partner's
// SDK is not part of this build: a login is what the host names for its run (SetStandInLogin), or
// none. In a development build the stored preference "force_cloud_id", when present, is the player
// id of a login instead.
class ChinaAuthenticationService final : public AbstractService, public IAuthenticationService {
 public:
  static constexpr const char* kForceCloudIdPreference = kForceCloudIdPreferenceKey;
  // The vendor name of an account login (not a guest).
  static constexpr const char* kAccountLoginVendor = "account";

  ChinaAuthenticationService() = default;

  // The login of the stand-in for the runs that follow: a player id bound to an account (the service
  // starts signed in with it), or none.
  static void SetStandInLogin(std::optional<std::string> playerId) { s_standInLogin = std::move(playerId); }
  static const std::optional<std::string>& StandInLogin() { return s_standInLogin; }
  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_preferences)};
  }
  void Awake() override {}
  void Start() override;
  void Destroy() override {}

  // Signs in with the forced id (development builds) or the stand-in login; without either nothing
  // signs in and the action does not run.
  void Login(LoginCallback onSuccess) override;
  std::string PlayerId() const override { return m_playerId; }
  std::string LoginVendorName() const override { return m_vendor; }
  void ClearUser() override;
  void Logout() override;
  void SetDeleteDataOnLogout(bool deleteData) override { m_deleteDataOnLogout = deleteData; }
  bool DeleteDataOnLogout() const { return m_deleteDataOnLogout; }

  // Shows a partner error to the player. Until the popup queue exists the error goes to the
  // engine's error log.
  static void ShowErrorPopup(const ErrorDescription& error);

 private:
  // The id a login gives: the forced one in a development build, else the stand-in's.
  std::optional<std::string> LoginId() const;

  static inline std::optional<std::string> s_standInLogin;
  IPersistencyService* m_preferences = nullptr;
  std::string m_playerId;
  std::string m_vendor;
  bool m_deleteDataOnLogout = true;
};

}  // namespace ashvale
