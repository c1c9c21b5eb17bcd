/*
 * Answers account queries with constants and turns each Apple login into a link success. Start
 * subscribes to the Apple sign-in service when the locator has one, and Destroy undoes that, with
 * m_listening and m_appleListener carrying the subscription between them. Of the four events, only
 * the link success is ever raised; handlers of the others are stored but not called.
 */
#pragma once

#include <string>
#include <vector>

#include "app/IAppleSignInService.h"
#include "app/IQVAccountService.h"
#include "app/QVServices.h"
#include "core/AbstractService.h"

namespace ashvale {

// An account service that talks to nobody: a fixed account and token, links that do nothing, and
// an empty link success for every Apple sign-in. Nothing registers it.
class MockAccountService final : public AbstractService, public IQVAccountService {
 public:
  static constexpr const char* kAccountId = "test_account";
  static constexpr const char* kToken = "mock.qvaccount.token";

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

  std::string GetGameAccountId() override { return kAccountId; }
  std::string GetQVAccountToken() override { return kToken; }
  // Returns without calling either callback, so a caller must not wait for an answer.
  void LinkGlobalAuthId(const std::string&, const std::string&, TokenCallback, ErrorCallback) override {}
  void LinkLocalAuthIds(const std::vector<LocalAuthId>&, TokenCallback, ErrorCallback) override {}
  // Changes nothing: the same account id and token are returned afterwards.
  void Logout(bool) override {}
  void Reload() override {}

  void Awake() override {}
  void Start() override {
    // The Apple service is optional. Without it m_listening stays false and Destroy has nothing to
    // undo.
    if (!ServiceLocator::Instance().HasService<IAppleSignInService>()) return;
    IAppleSignInService::Listener listener;
    // The handler holds a bare this, so Destroy has to remove it before this object is freed.
    listener.loggedInWith = [this](const AppleSignInLoginEventArgs&) {
      m_linkSucceeded.Invoke(this, QVAccountLinkGlobalAuthIdEventArgs{});
    };
    m_appleListener = QVServices::GetAppleAdapter().AddListener(std::move(listener));
    m_listening = true;
  }
  // The locator is asked again because the Apple service may have been taken out since Start.
  // Clearing the flag makes a second call do nothing.
  void Destroy() override {
    if (m_listening && ServiceLocator::Instance().HasService<IAppleSignInService>())
      QVServices::GetAppleAdapter().RemoveListener(m_appleListener);
    m_listening = false;
  }

 private:
  AuthenticatedEvent m_authenticated;
  AuthenticationFailedEvent m_authenticationFailed;
  LinkSucceededEvent m_linkSucceeded;
  LinkFailedEvent m_linkFailed;
  // Means something only while m_listening is true; the flag, not a zero id, tells whether a
  // listener is registered.
  IAppleSignInService::ListenerId m_appleListener = 0;
  bool m_listening = false;
};

}  // namespace ashvale
