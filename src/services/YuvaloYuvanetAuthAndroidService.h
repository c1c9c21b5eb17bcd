#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/IYuvanetAuthService.h"
#include "core/AbstractService.h"
#include "services/ChinaRemoteService.h"
#include "services/IYuvaKitAccount.h"

namespace ashvale {

// Login with the publishing partner's account system, over the account part of the partner's SDK.
// The SDK's notices may arrive on any thread; each is handed to the main thread through the
// main-thread dispatcher, where the kept login callbacks and the external-logout action run.
class YuvaloYuvanetAuthAndroidService final : public AbstractService, public IYuvanetAuthService {
 public:
  // Signs a player id in to the partner's remote services.
  using RemoteSignIn = std::function<void(const std::string& playerId)>;

  // Run on the main thread when the SDK reports a logout, and when it reports a failed login while
  // its login information has no player id. Set by the China sign-in when it starts.
  static inline std::function<void()> onExternalLogout;

  // The SDK of the partner services created from now on (the host's scripted partner, or the
  // platform's SDK); none: a partner that never logs anybody in.
  static void SetPartnerSdk(std::shared_ptr<IYuvaKitAccount> sdk) { s_partnerSdk = std::move(sdk); }
  static const std::shared_ptr<IYuvaKitAccount>& PartnerSdk() { return s_partnerSdk; }

  explicit YuvaloYuvanetAuthAndroidService(ChinaRemoteService::Config config,
                                           std::shared_ptr<IYuvaKitAccount> sdk = s_partnerSdk);
  ~YuvaloYuvanetAuthAndroidService() override;

  void Awake() override {}
  // Listens to the SDK.
  void Start() override;
  void Destroy() override;

  // Keeps the callbacks (the id and token are not used) and asks the SDK to log in. The success
  // callback gets SUCCESS and the SDK's player id once the SDK reports a login; the failure
  // callback gets the SDK's status and error text once it reports a failed login. Either is called
  // once, on the main thread, and both are then forgotten; a later Login replaces both.
  void Login(const std::string& playerId, const std::string& token, SuccessCallback success,
             FailureCallback failure) override;
  // Signs the current player id in to the partner's remote services; a failure there is only logged
  // by them.
  void QVLogin() override;

  // The player id of the SDK's current login, read on first use and kept until the SDK reports a
  // login or a logout (while none is kept it is read again); empty when nobody is logged in. Never
  // waits for the SDK.
  std::string PlayerId();
  // The vendor of the SDK's current login (IYuvaKitAccount::LOGIN_VENDOR_LOCAL for a guest).
  std::string LoginVendor() const;

  void SetRemoteSignIn(RemoteSignIn remoteSignIn) { m_remoteSignIn = std::move(remoteSignIn); }
  const ChinaRemoteService::Config& Config() const { return m_config; }

 private:
  enum class NoticeKind { Login, LoginFailed, Logout };
  struct Notice {
    NoticeKind kind;
    AccountStatus status = AccountStatus::SUCCESS;
    std::string error;
  };
  // Receives the SDK's notices on the SDK's threads and queues each for the main thread, where it
  // reaches the service only while the service (which owns the mailbox) is alive.
  class Mailbox final : public IYuvaKitAccount::Listener, public std::enable_shared_from_this<Mailbox> {
   public:
    explicit Mailbox(YuvaloYuvanetAuthAndroidService& owner) : m_owner(owner) {}
    void OnLogin() override { Post({NoticeKind::Login, AccountStatus::SUCCESS, {}}); }
    void OnLoginFailed(AccountStatus status, const std::string& error) override {
      Post({NoticeKind::LoginFailed, status, error});
    }
    void OnLogout() override { Post({NoticeKind::Logout, AccountStatus::SUCCESS, {}}); }

   private:
    void Post(Notice notice);
    YuvaloYuvanetAuthAndroidService& m_owner;
  };

  void Deliver(const Notice& notice);

  static inline std::shared_ptr<IYuvaKitAccount> s_partnerSdk;

  ChinaRemoteService::Config m_config;
  std::shared_ptr<IYuvaKitAccount> m_sdk;
  std::shared_ptr<Mailbox> m_mailbox = std::make_shared<Mailbox>(*this);
  RemoteSignIn m_remoteSignIn;
  SuccessCallback m_success;
  FailureCallback m_failure;
  std::string m_playerId;
  bool m_playerIdRead = false;
};

}  // namespace ashvale
