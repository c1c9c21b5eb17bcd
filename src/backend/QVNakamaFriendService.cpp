#include "backend/QVNakamaFriendService.h"

#include "app/QVServices.h"
#include "core/QVTaskExtensions.h"

namespace ashvale {

void QVNakamaFriendService::Start() {
  if (!QVServices::HasGameServer()) return;
  if (!IsAuthenticated()) QVTaskExtensions::DoNotAwait(Authenticate());
}

bool QVNakamaFriendService::IsAuthenticated() const {
  return m_sessionApi && m_sessionApi->isAuthenticated();
}

platform::Task<bool> QVNakamaFriendService::Authenticate() {
  return AuthenticateAsync(m_sessionApi);
}

platform::Task<bool> QVNakamaFriendService::AuthenticateAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi) {
  if (!sessionApi) co_return false;
  const RpcResponseCode result = co_await sessionApi->Authenticate();
  co_return result == RpcResponseCode::Success;
}

}  // namespace ashvale
