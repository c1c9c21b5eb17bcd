/*
 * Runs a sign-in through an Apple authorization manager and reports the outcome to the caller's
 * callbacks and to registered listeners. Login tries the quick login first and falls back to the
 * full one unless the user cancelled. Each request carries a fresh nonce and state, and an answer
 * counts only if it brings back the state last stored in m_expectedState. An accepted credential
 * fills m_self, which GetIdCredentialState needs later, while the bound flag is kept in the
 * preferences. Initialize must have run before the manager is used; Login sees to that itself.
 */
#include "backend/AppleSignInService.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "backend/AppleSignInErrorsExtension.h"
#include "backend/AppleSignInServiceUpdater.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

namespace {

// 128 bits from the system's random source, as 32 hex digits.
std::string RandomHex128() {
  std::random_device source;
  std::string text;
  text.reserve(32);
  for (int word = 0; word < 4; ++word) {
    const std::uint32_t bits = source();
    std::array<char, 9> digits{};
    // The padding keeps leading zeros, so 0x2a becomes "0000002a" and the four words always make
    // 32 digits; the ninth character is the terminator.
    std::snprintf(digits.data(), digits.size(), "%08x", static_cast<unsigned>(bits));
    text += digits.data();
  }
  return text;
}

}  // namespace

// Only stores the factory; the manager is made in Initialize.
AppleSignInService::AppleSignInService(ManagerFactory factory)
    : m_factory(std::move(factory)), m_logger(Logger::Factory::Create<AppleSignInService>()) {}

// Callbacks handed to the manager capture this together with a weak pointer to m_alive. They check
// that it still locks, which ends once m_alive is released with the members.
AppleSignInService::~AppleSignInService() {
  *m_alive = false;
}

template <class F>
void AppleSignInService::Raise(F&& call) {
  // A listener may add or remove listeners while it is called.
  const std::vector<std::pair<ListenerId, Listener>> listeners = m_listeners;
  // Because the copy is walked, a listener removed during the round is still called in it, and one
  // added is first called in the next.
  for (const auto& [id, listener] : listeners) call(listener);
}

IAppleSignInService::ListenerId AppleSignInService::AddListener(Listener listener) {
  // Ids count upwards and are not handed out again, so a stale id cannot remove a newer listener.
  const ListenerId id = m_nextListener++;
  m_listeners.emplace_back(id, std::move(listener));
  return id;
}

void AppleSignInService::RemoveListener(ListenerId id) {
  std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void AppleSignInService::Initialize() {
  m_logger.Debug("{0}", "Initialising...");
  m_appleAuthManager = m_factory ? m_factory() : nullptr;
  // Covers both a missing factory and one that returns nothing. From here on the manager is not
  // null, which Login relies on.
  if (!m_appleAuthManager) m_appleAuthManager = std::make_shared<platform::UnsupportedAppleAuthManager>();
  if (IsSupported()) {
    // The manager is shared with the updater and may outlive this service, so the callback has to
    // check before it touches this.
    const std::weak_ptr<bool> alive = m_alive;
    m_appleAuthManager->SetCredentialsRevokedCallback([this, alive](const std::string&) {
      if (!alive.lock()) return;
      m_logger.Error("{0}", "Credentials have been revoked, login again");
      // The flag is cleared before listeners run, so one that asks IsBound is already told false.
      SetBound(false);
      Raise([](const Listener& l) {
        if (l.credentialsRevoked) l.credentialsRevoked();
      });
    });
  }
  // Without a current engine no updater is made, yet initialisation still completes and is
  // announced.
  if (platform::Engine* engine = platform::Engine::Current()) {
    platform::GameObject* object = engine->CreateGameObject(kUpdaterObjectName);
    m_signInServiceUpdater = object->AddComponent<AppleSignInServiceUpdater>();
    m_signInServiceUpdater->Init(m_appleAuthManager);
  }
  m_logger.Debug("{0}", "Init Complete");
  Raise([](const Listener& l) {
    if (l.initComplete) l.initComplete();
  });
}

// The updater is touched only while an engine exists, and clearing the pointer makes a second call
// harmless. The manager stays, so a later Login does not initialise again.
void AppleSignInService::Destroy() {
  if (m_signInServiceUpdater && platform::Engine::Current()) m_signInServiceUpdater->Destroy();
  m_signInServiceUpdater = nullptr;
}

bool AppleSignInService::IsSupported() const {
  return m_appleAuthManager && m_appleAuthManager->IsCurrentPlatformSupported();
}

// Without a persistency service the answer is false, and SetBound stores nothing.
bool AppleSignInService::IsBound() const {
  return m_persistencyService && m_persistencyService->GetBool(AppleBoundKey, false);
}

void AppleSignInService::SetBound(bool bound) {
  if (m_persistencyService) m_persistencyService->SetBool(AppleBoundKey, bound, PreferenceFlush::Later);
}

AppleSignInService::NonceAndState AppleSignInService::GetNonceAndState() {
  return {"QV_SNS_NONCE_" + RandomHex128(), "QV_SNS_STATE_" + RandomHex128()};
}

// Missing parts still contribute their separator, and only the ends are trimmed: given name "Ann"
// and family name "Lee" alone give " Ann  Lee ", then "Ann  Lee" with two inner spaces. If no part
// has visible text, the result is none rather than an empty name.
std::optional<std::string> AppleSignInService::ConcatenatedName(
    const std::optional<platform::AppleFullName>& fullName) {
  if (!fullName) return std::nullopt;
  const std::optional<std::string>* parts[] = {&fullName->namePrefix, &fullName->givenName, &fullName->middleName,
                                               &fullName->familyName, &fullName->nameSuffix};
  std::string joined;
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    if (i > 0) joined += ' ';
    joined += parts[i]->value_or("");
  }
  const std::size_t first = joined.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = joined.find_last_not_of(" \t\r\n");
  return joined.substr(first, last - first + 1);
}

bool AppleSignInService::AcceptCredential(const platform::AppleCredential& credential, const char* step) {
  const std::shared_ptr<const platform::AppleIdCredential>& appleId = credential.appleIdCredential;
  const std::optional<std::string> state = appleId ? appleId->state : std::nullopt;
  // A credential without an Apple ID part has no state and so cannot match a stored one. A refused
  // credential leaves m_self as it was, and the callers stop there.
  if (state != m_expectedState) {
    m_logger.Debug("State is not valid that received by {0}. State: {1}", step, state.value_or(""));
    return false;
  }
  // Replaces the identity of an earlier login. Name and e-mail are optional; the user id is what
  // GetIdCredentialState needs.
  m_self.emplace(credential.user, appleId ? ConcatenatedName(appleId->fullName) : std::nullopt,
                 appleId ? appleId->email : std::nullopt);
  return true;
}

void AppleSignInService::Login(std::function<void()> onSuccess, std::function<void(bool cancelled)> onFailure) {
  if (!m_appleAuthManager) Initialize();
  m_logger.Debug("{0}", "Quick Login Started");
  const NonceAndState request = GetNonceAndState();
  // Stored before the request goes out, so that even an immediate answer can be compared. A newer
  // request overwrites it, and a late answer to the older one is then refused.
  m_expectedState = request.state;
  const std::weak_ptr<bool> alive = m_alive;
  m_appleAuthManager->QuickLogin(
      request.nonce, request.state,
      [this, alive, onSuccess](const platform::AppleCredential& credential) {
        if (!alive.lock() || !AcceptCredential(credential, "Quick Login")) return;
        // The caller's callback runs before the bound flag is set and the listeners are told;
        // m_self is already filled at this point.
        if (onSuccess) onSuccess();
        HandleLoginCompleted(credential.appleIdCredential);
        m_logger.Debug("{0}", "Quick Login Success");
      },
      [this, alive, onSuccess, onFailure](const platform::AppleAuthError& error) {
        if (!alive.lock()) return;
        m_logger.Debug("Quick Login Error: {0} {1} {2} {3}", error.localizedDescription, error.code, error.domain,
                       error.localizedFailureReason);
        // Only code 1001 from the authorization domain with no failure reason counts as the user's
        // cancel. Any other quick login error is not reported to the caller but leads to the full
        // login.
        if (error.authorizationErrorCode == 1001 && error.domain == platform::kAppleAuthorizationErrorDomain &&
            error.localizedFailureReason.empty()) {
          if (onFailure) onFailure(true);
          HandleError(1001);
          return;
        }
        StartFullLogin(onSuccess, onFailure);
      });
}

void AppleSignInService::StartFullLogin(std::function<void()> onSuccess, std::function<void(bool)> onFailure) {
  m_logger.Debug("{0}", "Login Started");
  // The full login is a request of its own, so it gets a new nonce and state instead of reusing
  // those of the quick one.
  const NonceAndState request = GetNonceAndState();
  m_expectedState = request.state;
  const std::weak_ptr<bool> alive = m_alive;
  m_appleAuthManager->LoginWithAppleId(
      platform::kAppleLoginIncludeFullName | platform::kAppleLoginIncludeEmail, request.nonce, request.state,
      [this, alive, onSuccess](const platform::AppleCredential& credential) {
        if (!alive.lock() || !AcceptCredential(credential, "Login")) return;
        if (onSuccess) onSuccess();
        HandleLoginCompleted(credential.appleIdCredential);
        m_logger.Debug("{0}", "Login Success");
      },
      [this, alive, onFailure](const platform::AppleAuthError& error) {
        if (!alive.lock()) return;
        // Here code 1001 alone means cancelled; domain and reason are not looked at. There is no
        // further fallback, so every error ends the login.
        if (onFailure) onFailure(error.authorizationErrorCode == 1001);
        HandleError(error.authorizationErrorCode);
        m_logger.Debug("Login Error: {0} {1} {2} {3}", error.localizedDescription, error.code, error.domain,
                       error.localizedFailureReason);
      });
}

void AppleSignInService::HandleLoginCompleted(std::shared_ptr<const platform::AppleIdCredential> credential) {
  m_logger.Debug("{0}", "Login Complete");
  // Set before the listeners are called, so they find the account bound.
  SetBound(true);
  const AppleSignInLoginEventArgs args{std::move(credential)};
  Raise([&args](const Listener& l) {
    // A listener that fills in both members gets both calls, first the plain one and then the one
    // with the credential.
    if (l.loggedIn) l.loggedIn();
    if (l.loggedInWith) l.loggedInWith(args);
  });
}

void AppleSignInService::HandleError(std::int32_t errorCode) {
  m_logger.Error("{0}", "There was an error in Apple Adapter Service");
  // Every failed login clears the flag, a cancelled one included, even if the account was bound
  // before.
  SetBound(false);
  const bool anyListener = std::any_of(m_listeners.begin(), m_listeners.end(),
                                       [](const auto& entry) { return static_cast<bool>(entry.second.error); });
  // Without an error listener the code is not translated, so an unknown code leaves no extra
  // warning either.
  if (!anyListener) return;
  const AppleSignInErrors error = AppleSignInErrorsExtension::ToInternalError(errorCode);
  const std::string message = AppleSignInErrorsExtension::GetDescription(error);
  Raise([error, &message](const Listener& l) {
    if (l.error) l.error(error, message);
  });
}

// Clears the bound flag and tells the listeners; the manager is not called and m_self stays. It
// cannot fail, so the second callback is not used.
void AppleSignInService::Logout(std::function<void()> onSuccess, std::function<void()> /*onFailure*/) {
  m_logger.Debug("{0}", "Logout");
  SetBound(false);
  Raise([](const Listener& l) {
    if (l.loggedOut) l.loggedOut();
  });
  if (onSuccess) onSuccess();
}

void AppleSignInService::GetIdCredentialState(std::function<void(platform::AppleCredentialState)> onSuccess,
                                              std::function<void()> onFailure) {
  const std::string userId = m_self ? m_self->UserId : std::string();
  m_logger.Debug("GetIdCredentialState UserID: {0}", userId);
  // The user id comes from a credential accepted by this object, so before such a login the
  // failure callback is called at once, even if IsBound is true from an earlier run.
  if (userId.empty() || !m_appleAuthManager) {
    if (onFailure) onFailure();
    return;
  }
  const std::weak_ptr<bool> alive = m_alive;
  m_appleAuthManager->GetCredentialState(
      userId,
      [alive, onSuccess](platform::AppleCredentialState state) {
        if (alive.lock() && onSuccess) onSuccess(state);
      },
      [alive, onFailure](const platform::AppleAuthError&) {
        if (alive.lock() && onFailure) onFailure();
      });
}

}  // namespace ashvale
