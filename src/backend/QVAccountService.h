#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IAppleSignInService.h"
#include "app/IFacebookService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IQVAccountService.h"
#include "app/IUserService.h"
#include "backend/QVAccountAuthenticationHelpers.h"
#include "backend/QuorQVAccountApiAdapter.h"
#include "backend/QVAccountTokenStore.h"
#include "core/AbstractService.h"
#include "core/TaskSchedulerService.h"
#include "net/Logger.h"

namespace ashvale {

// The install's account with the in-house account service. Start registers the install (no stored
// token) or logs in with the stored token; register and login are retried after 0.5, 2, 8, 32, 128,
// 512 and 2048 s on time-outs and network failures only, and a new chain cancels the pending retry
// of the one before. After a login the local ids that changed since the last link are linked; every
// completed Apple sign-in is linked as a global identity. A login the service refuses as
// unauthenticated (HTTP 401: a token it does not know or cannot verify, such as one signed before
// the service changed its key) drops the stored token and registers anew, once a run; a login that
// fails otherwise (no answer, a server error) keeps the token for the next try. The token lives in
// its own user-only file (QVAccountTokenStore); a token an older build kept in the preferences is
// moved there once. No log line carries a token or an answer's body: errors are logged by kind,
// code and length.
class QVAccountService final : public AbstractService, public IQVAccountService {
 public:
  // Reads one personal identifier by its provider's name ("device-id", ...); none when it cannot.
  using IdentifierReader = std::function<std::optional<std::string>(const std::string& providerName)>;

  // Over the engine's web requests, the token in the data folder.
  explicit QVAccountService(QVAccountServiceSettings settings);
  // Over a caller's adapter and token store (tests).
  QVAccountService(std::unique_ptr<IQVAccountApiAdapter> adapter, std::shared_ptr<QVAccountTokenStore> tokenStore);
  ~QVAccountService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<ITaskSchedulerService>(m_taskSchedulerService),
            ServiceDependency::Of<INMBRCoreComplianceService>(m_coreComplianceService)};
  }
  void Awake() override;
  void Start() override;
  void Destroy() override;

  void AddAuthenticated(const AuthenticatedEvent::Handler& handler) override { m_authenticated.Add(handler); }
  void RemoveAuthenticated(const AuthenticatedEvent::Handler& handler) override { m_authenticated.Remove(handler); }
  void AddAuthenticationFailed(const AuthenticationFailedEvent::Handler& handler) override {
    m_authenticationFailed.Add(handler);
  }
  void RemoveAuthenticationFailed(const AuthenticationFailedEvent::Handler& handler) override {
    m_authenticationFailed.Remove(handler);
  }
  void AddLinkGlobalAuthIdSucceeded(const LinkSucceededEvent::Handler& handler) override {
    m_linkSucceeded.Add(handler);
  }
  void RemoveLinkGlobalAuthIdSucceeded(const LinkSucceededEvent::Handler& handler) override {
    m_linkSucceeded.Remove(handler);
  }
  void AddLinkGlobalAuthIdFailed(const LinkFailedEvent::Handler& handler) override { m_linkFailed.Add(handler); }
  void RemoveLinkGlobalAuthIdFailed(const LinkFailedEvent::Handler& handler) override { m_linkFailed.Remove(handler); }

  std::string GetGameAccountId() override;
  std::string GetQVAccountToken() override;
  void LinkGlobalAuthId(const std::string& authToken, const std::string& authIdType, TokenCallback onSuccess,
                        ErrorCallback onError) override;
  void LinkLocalAuthIds(const std::vector<LocalAuthId>& localAuthIds, TokenCallback onSuccess,
                        ErrorCallback onError) override;
  void Logout(bool reload) override;
  void Reload() override;

  // The Apple sign-in service's logged-in event: links the identity token as "apple_sign_in".
  void OnAppleSignInLogin(const AppleSignInLoginEventArgs& args);
  // The Facebook service's logged-in event: links the current token as "facebook".
  void OnFacebookLogin(const FacebookLoginEventArgs& args);

  // Tests set what the locator fills.
  void SetDependencies(IPersistencyService* persistency, IUserService* user, ITaskSchedulerService* scheduler) {
    m_persistencyService = persistency;
    m_userService = user;
    m_taskSchedulerService = scheduler;
  }
  void SetIdentifierReader(IdentifierReader reader) { m_identifierReader = std::move(reader); }

  // The linked ids as stored ("linked_local_auth_ids"); empty when none or unreadable.
  std::vector<LocalAuthId> GetLinkedLocalAuthIds() const;
  std::vector<LocalAuthId> GetLocalAuthIds() const;

 private:
  void MoveTokenFromPreferences();
  void Authenticate();
  void Register();
  void Login();
  void StartChain(std::shared_ptr<AuthenticationChain> chain);
  void SetQVAccountToken(const std::string& token);
  // Drops the stored token (its file and an older build's preference).
  void ForgetQVAccountToken();
  void SetLinkedLocalAuthIds(const std::vector<LocalAuthId>& ids);
  void CheckAndLinkLocalAuthIds();
  void CheckAndPersistLinkedLocalAuthIds(const std::vector<LocalAuthId>& ids);
  std::string UserId() const;

  QVAccountServiceSettings m_settings;
  std::unique_ptr<IQVAccountApiAdapter> m_apiAdapter;
  std::shared_ptr<QVAccountTokenStore> m_tokenStore;
  IdentifierReader m_identifierReader;
  Logger& m_logger;
  // The latest register or login chain; a new one cancels its pending retry.
  std::shared_ptr<AuthenticationChain> m_chain;
  // Whether this run has already registered anew after a refused login (it does so once).
  bool m_registeredAfterRefusal = false;
  // Answers that arrive after the service is gone are dropped.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::optional<std::uint64_t> m_appleListener;
  std::optional<std::uint64_t> m_facebookListener;

  AuthenticatedEvent m_authenticated;
  AuthenticationFailedEvent m_authenticationFailed;
  LinkSucceededEvent m_linkSucceeded;
  LinkFailedEvent m_linkFailed;

  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  ITaskSchedulerService* m_taskSchedulerService = nullptr;
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
};

}  // namespace ashvale
