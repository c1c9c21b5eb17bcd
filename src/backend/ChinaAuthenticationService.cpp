#include "backend/ChinaAuthenticationService.h"

#include "app/IPersistencyService.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

void ChinaAuthenticationService::Start() {
  // The stand-in's login is already there when the game starts, as a remembered partner login is.
  if (const std::optional<std::string> id = LoginId()) {
    m_playerId = *id;
    m_vendor = kAccountLoginVendor;
  }
}

std::optional<std::string> ChinaAuthenticationService::LoginId() const {
  if (platform::EngineLog::IsDevelopmentBuild() && m_preferences && m_preferences->HasKey(kForceCloudIdPreference)) {
    std::string forced = m_preferences->GetString(kForceCloudIdPreference, "");
    if (!forced.empty()) return forced;
  }
  if (s_standInLogin && !s_standInLogin->empty()) return s_standInLogin;
  return std::nullopt;
}

void ChinaAuthenticationService::Login(LoginCallback onSuccess) {
  const std::optional<std::string> id = LoginId();
  if (!id) {
    platform::EngineLog::Log("[ChinaAuthenticationService] no partner login in this build");
    return;
  }
  m_playerId = *id;
  m_vendor = kAccountLoginVendor;
  if (onSuccess) onSuccess();
}

void ChinaAuthenticationService::ClearUser() {
  m_playerId.clear();
  m_vendor.clear();
}

void ChinaAuthenticationService::Logout() {
  ClearUser();
}

void ChinaAuthenticationService::ShowErrorPopup(const ErrorDescription& error) {
  platform::EngineLog::LogError("[ChinaAuthenticationService] " + error.Title + ": " + error.Body);
}

}  // namespace ashvale
