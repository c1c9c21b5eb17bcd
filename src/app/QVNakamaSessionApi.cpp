#include "app/QVNakamaSessionApi.h"

#include <utility>

namespace ashvale {

QVNakamaSessionApi::QVNakamaSessionApi(ServerProfile profile)
    : m_profile(std::move(profile)),
      m_client(m_profile.serverKey, m_profile.isSecure ? "https" : "http", m_profile.host, m_profile.port) {}

platform::Task<void> QVNakamaSessionApi::AuthenticateDeviceAsync(std::string deviceId) {
  platform::nakama::Session session = co_await m_client.AuthenticateDeviceAsync(deviceId);
  m_session = session;
  m_account = co_await m_client.GetAccountAsync(session);
  m_onAuthenticate.Invoke(*this);
}

}  // namespace ashvale
