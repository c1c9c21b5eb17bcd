/*
 * Chains two steps as promises: the sign-in, then the reporting of the player id it left in the
 * sign-in service.
 */
#include "backend/ChinaAuthModule.h"

#include "app/PromiseUtility.h"
#include "app/QVServices.h"
#include "backend/ChinaAuthenticationService.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

platform::Promise ChinaAuthModule::ProtectedRun() {
  return PromiseUtility::PromiseStarter().Then([] { return Auth(); }).Then([] { return LinkAccount(); });
}

platform::Promise ChinaAuthModule::Auth() {
  platform::Promise signedIn;
  // The callback resolves its own copy of the promise, which shares its state with the one
  // returned.
  QVServices::AuthService().Login([signedIn]() mutable { signedIn.Resolve(); });
  return signedIn;
}

platform::Promise ChinaAuthModule::LinkAccount() {
  // Must follow Auth, which fills the id; it is empty when the sign-in ended without one.
  const std::string playerId = QVServices::AuthService().PlayerId();
  platform::EngineLog::Log("[ChinaAuthModule] Link yuvalo_id " + ChinaAuthenticationService::LoggedId(playerId));
  QVAnalyticsHelper::SendLinkIdEvent("yuvalo_id", playerId);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
