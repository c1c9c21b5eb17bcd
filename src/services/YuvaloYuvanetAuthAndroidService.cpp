#include "services/YuvaloYuvanetAuthAndroidService.h"

#include <utility>

#include "core/RunInMainThread.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() {
  return Logger::Factory::Create<YuvaloYuvanetAuthAndroidService>();
}

}  // namespace

void YuvaloYuvanetAuthAndroidService::Mailbox::Post(Notice notice) {
  RunInMainThread::ExecuteOnNextUpdate([mailbox = weak_from_this(), notice = std::move(notice)] {
    if (const std::shared_ptr<Mailbox> alive = mailbox.lock()) alive->m_owner.Deliver(notice);
  });
}

YuvaloYuvanetAuthAndroidService::YuvaloYuvanetAuthAndroidService(ChinaRemoteService::Config config,
                                                                 std::shared_ptr<IYuvaKitAccount> sdk)
    : m_config(std::move(config)), m_sdk(std::move(sdk)) {}

YuvaloYuvanetAuthAndroidService::~YuvaloYuvanetAuthAndroidService() {
  if (m_sdk) m_sdk->SetListener(nullptr);
}

void YuvaloYuvanetAuthAndroidService::Start() {
  if (m_sdk) m_sdk->SetListener(m_mailbox.get());
}

void YuvaloYuvanetAuthAndroidService::Destroy() {
  if (m_sdk) m_sdk->SetListener(nullptr);
  m_success = {};
  m_failure = {};
}

void YuvaloYuvanetAuthAndroidService::Login(const std::string&, const std::string&, SuccessCallback success,
                                            FailureCallback failure) {
  m_success = std::move(success);
  m_failure = std::move(failure);
  if (!m_sdk) {
    Log().Warn("Login: no partner SDK in this build; the login is never answered");
    return;
  }
  m_sdk->Login();
}

void YuvaloYuvanetAuthAndroidService::QVLogin() {
  const std::string id = PlayerId();
  if (m_remoteSignIn) {
    m_remoteSignIn(id);
    return;
  }
  Log().Info("QVLogin: the partner's remote services are not in this build");
}

std::string YuvaloYuvanetAuthAndroidService::PlayerId() {
  // Nobody kept is read again: the SDK may have logged a player in since.
  if (!m_playerIdRead || m_playerId.empty()) {
    m_playerId = m_sdk ? m_sdk->GetLoginInfo().PlayerID : std::string();
    m_playerIdRead = true;
  }
  return m_playerId;
}

std::string YuvaloYuvanetAuthAndroidService::LoginVendor() const {
  return m_sdk ? m_sdk->GetLoginInfo().VendorName : std::string();
}

void YuvaloYuvanetAuthAndroidService::Deliver(const Notice& notice) {
  switch (notice.kind) {
    case NoticeKind::Login: {
      m_playerId = m_sdk ? m_sdk->GetLoginInfo().PlayerID : std::string();
      m_playerIdRead = true;
      SuccessCallback success = std::exchange(m_success, {});
      m_failure = {};
      // A login nobody waits for (the SDK's own, or a second answer) only refreshes the id.
      if (success) success(AccountStatus::SUCCESS, m_playerId);
      return;
    }
    case NoticeKind::LoginFailed: {
      Log().Warn("Login failed: {0} {1}", AccountStatusName(notice.status), notice.error);
      FailureCallback failure = std::exchange(m_failure, {});
      m_success = {};
      if (failure) failure(notice.status, notice.error);
      const bool nobody = !m_sdk || m_sdk->GetLoginInfo().PlayerID.empty();
      if (nobody && onExternalLogout) onExternalLogout();
      return;
    }
    case NoticeKind::Logout:
      m_playerId.clear();
      m_playerIdRead = false;
      if (onExternalLogout) onExternalLogout();
      return;
  }
}

}  // namespace ashvale
