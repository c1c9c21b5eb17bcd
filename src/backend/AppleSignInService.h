#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/IAppleSignInService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "platform/support/AppleAuthPackage.h"

namespace ashvale {

class AppleSignInServiceUpdater;

// Sign in with Apple over the sign-in package: a quick login with the credentials the device holds
// and, unless the player cancelled it, a full login asking for the name and the e-mail. Each
// request carries a fresh nonce and state of 128 random bits; an answer whose state is not the
// latest one asked with ends the login silently. "appleBound" tells whether the install is bound.
// This platform's package supports nothing, so here IsSupported is false and logins fail.
class AppleSignInService final : public AbstractService, public IAppleSignInService {
 public:
  static constexpr const char* AppleBoundKey = "appleBound";
  static constexpr const char* kUpdaterObjectName = "_quor_apple_adapter";
  using ManagerFactory = std::function<std::shared_ptr<platform::AppleAuthManager>()>;

  // The package's manager is made by Initialize; without a factory the platform's (unsupported).
  explicit AppleSignInService(ManagerFactory factory = {});
  ~AppleSignInService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override;

  void Initialize() override;
  ListenerId AddListener(Listener listener) override;
  void RemoveListener(ListenerId id) override;
  void Login(std::function<void()> onSuccess, std::function<void(bool cancelled)> onFailure) override;
  void Login() { Login(nullptr, nullptr); }
  // Nothing is sent to Apple and the last user stays; the failure action is never called.
  void Logout(std::function<void()> onSuccess, std::function<void()> onFailure);
  void Logout() override { Logout(nullptr, nullptr); }
  void GetIdCredentialState(std::function<void(platform::AppleCredentialState)> onSuccess,
                            std::function<void()> onFailure) override;
  bool IsBound() const override;
  bool IsSupported() const override;
  const AppleUser* GetMe() const override { return m_self ? &*m_self : nullptr; }

  // The five parts of the name joined by single spaces (a missing part is empty) and trimmed; none
  // when nothing is left.
  static std::optional<std::string> ConcatenatedName(const std::optional<platform::AppleFullName>& fullName);

  // Tests set the preference store the locator fills.
  void SetPersistencyService(IPersistencyService* persistency) { m_persistencyService = persistency; }

 private:
  struct NonceAndState {
    std::string nonce;
    std::string state;
  };
  static NonceAndState GetNonceAndState();
  void StartFullLogin(std::function<void()> onSuccess, std::function<void(bool)> onFailure);
  // False (after the Debug line) when the answer's state is not the expected one.
  bool AcceptCredential(const platform::AppleCredential& credential, const char* step);
  void HandleLoginCompleted(std::shared_ptr<const platform::AppleIdCredential> credential);
  void HandleError(std::int32_t errorCode);
  void SetBound(bool bound);
  template <class F>
  void Raise(F&& call);

  ManagerFactory m_factory;
  std::shared_ptr<platform::AppleAuthManager> m_appleAuthManager;
  std::optional<AppleUser> m_self;
  AppleSignInServiceUpdater* m_signInServiceUpdater = nullptr;
  IPersistencyService* m_persistencyService = nullptr;
  std::optional<std::string> m_expectedState;
  std::vector<std::pair<ListenerId, Listener>> m_listeners;
  ListenerId m_nextListener = 1;
  Logger& m_logger;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale
