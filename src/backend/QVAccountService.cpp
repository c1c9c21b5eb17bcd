#include "backend/QVAccountService.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

#include "app/ApplicationInfo.h"
#include "app/INMBRPersonalDataAccessService.h"
#include "app/QVServices.h"
#include "backend/QVAccountServiceConsts.h"
#include "backend/QVAccountToken.h"
#include "core/ErrorReporting.h"
#include "core/JsonExtensions.h"
#include "platform/engine/Engine.h"

namespace ashvale {

template <class TRequest>
TRequest NewQVAccountRequest(const std::string& userId) {
  TRequest request;
  request.appId = ApplicationInfo::ApplicationId();
  request.appVersion = ApplicationInfo::Version();
  request.userId = userId;
  std::string platformName = "android";
  if (platform::Engine* engine = platform::Engine::Current()) platformName = engine->application().platform;
  std::transform(platformName.begin(), platformName.end(), platformName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  request.platform = platformName;
  request.sdkVersion = QVAccountServiceConsts::SdkVersion;
  return request;
}

template QVAccount::RegisterRequest NewQVAccountRequest<QVAccount::RegisterRequest>(const std::string&);
template QVAccount::LoginRequest NewQVAccountRequest<QVAccount::LoginRequest>(const std::string&);

namespace {

// What a log line may say of a failed call: its kind, code and the length of its body, never the
// body (it may echo a token).
std::string Described(const RestErrorResponse& error) {
  const std::string status = error.resolvedResponseCode.empty() ? "" : ", HTTP " + error.resolvedResponseCode;
  return std::string("kind ") + HttpErrorName(error.errorType) + ", code " + std::to_string(error.errorCode) + status +
         ", " + std::to_string(error.rawResponse.size()) + " bytes";
}

// The account service refused the token itself (HTTP 401), not a failure of the way or the server.
bool RefusedAsUnauthenticated(const RestErrorResponse& error) {
  return error.resolvedResponseCode == std::to_string(QVAccountServiceConsts::Api::UnauthenticatedStatus);
}

std::string TypesOf(const std::vector<LocalAuthId>& ids) {
  std::string text;
  for (const LocalAuthId& id : ids) text += (text.empty() ? "" : ",") + id.type;
  return text;
}

}  // namespace

QVAccountService::QVAccountService(QVAccountServiceSettings settings)
    : m_settings(std::move(settings)), m_logger(Logger::Factory::Create<QVAccountService>()) {}

QVAccountService::QVAccountService(std::unique_ptr<IQVAccountApiAdapter> adapter,
                                   std::shared_ptr<QVAccountTokenStore> tokenStore)
    : m_apiAdapter(std::move(adapter)),
      m_tokenStore(std::move(tokenStore)),
      m_logger(Logger::Factory::Create<QVAccountService>()) {}

QVAccountService::~QVAccountService() {
  *m_alive = false;
  if (m_chain) m_chain->Cancel();
}

void QVAccountService::Awake() {
  if (!m_apiAdapter) m_apiAdapter = std::make_unique<QuorQVAccountApiAdapter>(m_settings);
  if (!m_tokenStore) m_tokenStore = QVAccountTokenStore::InDataFolder();
  if (!m_identifierReader) {
    m_identifierReader = [this](const std::string& providerName) -> std::optional<std::string> {
      INMBRPersonalDataAccessService* data =
          m_coreComplianceService ? m_coreComplianceService->PersonalDataAccessService() : nullptr;
      if (!data) return std::nullopt;
      try {
        const std::shared_ptr<IPersonalDataAccessProvider> provider = data->GetDataAccessProvider(providerName);
        if (!provider) return std::nullopt;
        return provider->Data();
      } catch (const std::exception&) {
        return std::nullopt;
      }
    };
  }
}

void QVAccountService::Start() {
  if (!m_apiAdapter) Awake();
  // Every completed sign-in of a registered Facebook or Apple service is linked.
  if (ServiceLocator::Instance().HasService<IFacebookService>()) {
    IFacebookService::Listener listener;
    const std::weak_ptr<bool> alive = m_alive;
    listener.loggedIn = [this, alive](const FacebookLoginEventArgs& args) {
      if (alive.lock()) OnFacebookLogin(args);
    };
    m_facebookListener = QVServices::GetFacebookAdapter().AddListener(std::move(listener));
  }
  if (ServiceLocator::Instance().HasService<IAppleSignInService>()) {
    IAppleSignInService::Listener listener;
    const std::weak_ptr<bool> alive = m_alive;
    listener.loggedInWith = [this, alive](const AppleSignInLoginEventArgs& args) {
      if (alive.lock()) OnAppleSignInLogin(args);
    };
    m_appleListener = QVServices::GetAppleAdapter().AddListener(std::move(listener));
  }
  m_logger.Info("{0}", "Starting QVAccountService...");
  MoveTokenFromPreferences();
  try {
    Authenticate();
  } catch (const std::exception& error) {
    // No address for the build's environment (unusable settings): the game plays on without an
    // account, and the report says why.
    ErrorReporting::RecordException("QVAccountStartFailed", error.what());
  }
}

void QVAccountService::Destroy() {
  if (m_appleListener && ServiceLocator::Instance().HasService<IAppleSignInService>())
    QVServices::GetAppleAdapter().RemoveListener(*m_appleListener);
  m_appleListener.reset();
  if (m_facebookListener && ServiceLocator::Instance().HasService<IFacebookService>())
    QVServices::GetFacebookAdapter().RemoveListener(*m_facebookListener);
  m_facebookListener.reset();
}

void QVAccountService::MoveTokenFromPreferences() {
  if (!m_persistencyService || !m_persistencyService->HasKey(QVAccountServiceConsts::PersistencyKeyForQVAccountToken))
    return;
  const std::string token =
      m_persistencyService->GetString(QVAccountServiceConsts::PersistencyKeyForQVAccountToken, "");
  // The preference goes only once the token file holds it: a kill in between keeps it in both.
  if (!token.empty() && m_tokenStore->Read().empty() && !m_tokenStore->Write(token)) {
    m_logger.Error("{0}", "The account token could not be moved to its own file; it stays in the preferences");
    return;
  }
  m_persistencyService->Remove(QVAccountServiceConsts::PersistencyKeyForQVAccountToken);
  m_persistencyService->PersistData();
}

std::string QVAccountService::GetQVAccountToken() {
  if (!m_tokenStore) return {};
  std::string token = m_tokenStore->Read();
  // Before Start has moved it: the token an older build kept in the preferences.
  if (token.empty() && m_persistencyService)
    token = m_persistencyService->GetString(QVAccountServiceConsts::PersistencyKeyForQVAccountToken, "");
  return token;
}

std::string QVAccountService::GetGameAccountId() {
  return QVAccountToken::GetGameAccountId(GetQVAccountToken()).value_or(std::string());
}

void QVAccountService::SetQVAccountToken(const std::string& token) {
  if (!m_tokenStore->Write(token)) m_logger.Error("{0}", "The account token could not be written to its file");
}

void QVAccountService::ForgetQVAccountToken() {
  if (!m_tokenStore->Clear()) m_logger.Error("{0}", "The account token file could not be cleared");
  if (m_persistencyService && m_persistencyService->HasKey(QVAccountServiceConsts::PersistencyKeyForQVAccountToken)) {
    m_persistencyService->Remove(QVAccountServiceConsts::PersistencyKeyForQVAccountToken);
    m_persistencyService->PersistData();
  }
}

std::string QVAccountService::UserId() const {
  return m_userService ? m_userService->GetUserId() : std::string();
}

std::vector<LocalAuthId> QVAccountService::GetLocalAuthIds() const {
  std::vector<LocalAuthId> ids;
  if (m_userService) ids.push_back({QVAccountServiceConsts::LocalAuthIdType::Nimbrel, m_userService->GetUserId()});
  if (!m_identifierReader) return ids;
  const std::pair<const char*, const char*> identifiers[] = {
      {QVAccountServiceConsts::LocalAuthIdType::Device, "device-id"},
      {QVAccountServiceConsts::LocalAuthIdType::IDFA, "platform-advertising-id"},
      {QVAccountServiceConsts::LocalAuthIdType::IDFV, "platform-vendor-id"}};
  for (const auto& [type, provider] : identifiers) {
    const std::optional<std::string> value = m_identifierReader(provider);
    if (value) ids.push_back({type, *value});
  }
  return ids;
}

std::vector<LocalAuthId> QVAccountService::GetLinkedLocalAuthIds() const {
  if (!m_persistencyService) return {};
  const std::string text =
      m_persistencyService->GetString(QVAccountServiceConsts::PersistencyKeyForLinkedLocalAuthIds, "");
  if (text.empty()) return {};
  return JsonExtensions::Deserialize<std::vector<LocalAuthId>>(text);
}

void QVAccountService::SetLinkedLocalAuthIds(const std::vector<LocalAuthId>& ids) {
  if (!m_persistencyService) return;
  const std::optional<std::string> text = JsonExtensions::Serialize(ids);
  if (!text) return;
  m_persistencyService->SetString(QVAccountServiceConsts::PersistencyKeyForLinkedLocalAuthIds, *text,
                                  PreferenceFlush::Now);
}

void QVAccountService::Authenticate() {
  if (GetQVAccountToken().empty()) {
    Register();
  } else {
    Login();
  }
}

void QVAccountService::StartChain(std::shared_ptr<AuthenticationChain> chain) {
  if (m_chain) m_chain->Cancel();
  m_chain = std::move(chain);
}

void QVAccountService::Register() {
  const std::vector<LocalAuthId> ids = GetLocalAuthIds();
  auto helper = std::make_shared<RegisterHelper>(*m_apiAdapter, UserId(), m_taskSchedulerService, ids);
  StartChain(helper);
  const std::weak_ptr<bool> alive = m_alive;
  helper->Authenticate(
      [this, alive, ids](const QVAccount::RegisterResponse& response) {
        if (!alive.lock()) return;
        SetQVAccountToken(response.qvAccountToken);
        SetLinkedLocalAuthIds(ids);
        m_logger.Info("{0}", "Registered with the account service");
        m_authenticated.Invoke(this, QVAccountAuthenticateEventArgs{response.qvAccountToken});
      },
      [this, alive](const RestErrorResponse& error) {
        if (!alive.lock()) return;
        m_logger.Error("Register API call returned ERROR. [{0}]", Described(error));
        m_authenticationFailed.Invoke(this, QVAccountErrorEventArgs{error.errorCode, error.errorMessage});
      });
}

void QVAccountService::Login() {
  auto helper =
      std::make_shared<LoginHelper>(*m_apiAdapter, UserId(), m_taskSchedulerService, GetQVAccountToken());
  StartChain(helper);
  const std::weak_ptr<bool> alive = m_alive;
  helper->Authenticate(
      [this, alive](const QVAccount::LoginResponse& response) {
        if (!alive.lock()) return;
        SetQVAccountToken(response.qvAccountToken);
        m_logger.Info("{0}", "Logged in with the account service");
        CheckAndLinkLocalAuthIds();
        m_authenticated.Invoke(this, QVAccountAuthenticateEventArgs{response.qvAccountToken});
      },
      [this, alive](const RestErrorResponse& error) {
        if (!alive.lock()) return;
        if (RefusedAsUnauthenticated(error) && !m_registeredAfterRefusal) {
          // The token can never log in again: the install gets a new account rather than none.
          // Once a run, so that a service refusing every token is not asked in a loop.
          m_registeredAfterRefusal = true;
          m_logger.Warn("Login API call returned ERROR. [{0}]; the stored account was refused; registering anew",
                        Described(error));
          ForgetQVAccountToken();
          Register();
          return;
        }
        m_logger.Info("Login API call returned ERROR. [{0}]", Described(error));
        m_authenticationFailed.Invoke(this, QVAccountErrorEventArgs{error.errorCode, error.errorMessage});
      });
}

void QVAccountService::CheckAndLinkLocalAuthIds() {
  const std::vector<LocalAuthId> current = GetLocalAuthIds();
  const std::vector<LocalAuthId> linked = GetLinkedLocalAuthIds();
  std::vector<LocalAuthId> toLink;
  for (const LocalAuthId& id : current) {
    const auto same = std::find_if(linked.begin(), linked.end(), [&](const LocalAuthId& l) { return l.type == id.type; });
    if (same != linked.end() && same->value == id.value) continue;
    toLink.push_back(id);
  }
  if (!toLink.empty()) LinkLocalAuthIds(toLink, nullptr, nullptr);
}

void QVAccountService::CheckAndPersistLinkedLocalAuthIds(const std::vector<LocalAuthId>& ids) {
  std::vector<LocalAuthId> linked = GetLinkedLocalAuthIds();
  bool changed = false;
  for (const LocalAuthId& id : ids) {
    const auto same = std::find_if(linked.begin(), linked.end(), [&](const LocalAuthId& l) { return l.type == id.type; });
    if (same == linked.end()) {
      linked.push_back(id);
      changed = true;
    } else if (same->value != id.value) {
      *same = id;
      changed = true;
    }
  }
  if (changed) SetLinkedLocalAuthIds(linked);
}

void QVAccountService::LinkLocalAuthIds(const std::vector<LocalAuthId>& localAuthIds, TokenCallback onSuccess,
                                        ErrorCallback onError) {
  QVAccount::LinkLocalAuthIdsRequest request = NewQVAccountRequest<QVAccount::LinkLocalAuthIdsRequest>(UserId());
  request.qvAccountToken = GetQVAccountToken();
  request.localAuthIds = localAuthIds;
  const std::weak_ptr<bool> alive = m_alive;
  m_apiAdapter->LinkLocalAuthIds(
      request,
      [this, alive, localAuthIds, onSuccess](const QVAccount::LinkLocalAuthIdsResponse& response) {
        if (!alive.lock()) return;
        SetQVAccountToken(response.qvAccountToken);
        if (onSuccess) onSuccess(response.qvAccountToken);
        CheckAndPersistLinkedLocalAuthIds(localAuthIds);
      },
      [this, alive, localAuthIds, onError](const RestErrorResponse& error) {
        if (!alive.lock()) return;
        m_logger.Info("LinkLocalAuthIds API call returned ERROR. [{0}] \n for local auth ids: {1}", Described(error),
                      TypesOf(localAuthIds));
        if (onError) onError();
      },
      ResponseValidation::Check);
}

void QVAccountService::LinkGlobalAuthId(const std::string& authToken, const std::string& authIdType,
                                        TokenCallback onSuccess, ErrorCallback onError) {
  if (authToken.empty()) {
    m_logger.Error("LinkGlobalAuthId trying to authenticate empty token for: {0}", authIdType);
    return;
  }
  const std::optional<std::string> oldId = QVAccountToken::GetGameAccountId(GetQVAccountToken());
  QVAccount::LinkGlobalAccountRequest request = NewQVAccountRequest<QVAccount::LinkGlobalAccountRequest>(UserId());
  request.qvAccountToken = GetQVAccountToken();
  request.globalAuthType = authIdType;
  request.globalAuthAccountToken = authToken;
  const std::weak_ptr<bool> alive = m_alive;
  m_apiAdapter->LinkGlobalAccount(
      request,
      [this, alive, oldId, authIdType, onSuccess](const QVAccount::LinkGlobalAccountResponse& response) {
        if (!alive.lock()) return;
        SetQVAccountToken(response.qvAccountToken);
        const std::optional<std::string> newId = QVAccountToken::GetGameAccountId(response.qvAccountToken);
        const bool changed = newId != oldId;
        if (changed) m_logger.Info("{0}", "LinkGlobalAuthId succeeded, and gameAccountId has changed");
        m_linkSucceeded.Invoke(this, QVAccountLinkGlobalAuthIdEventArgs{authIdType, response.qvAccountToken, changed,
                                                                        oldId.value_or(""), newId.value_or("")});
        if (onSuccess) onSuccess(response.qvAccountToken);
      },
      [this, alive, authIdType, onError](const RestErrorResponse& error) {
        if (!alive.lock()) return;
        m_logger.Info("LinkGlobalAuthId API call returned ERROR. [{0}] for: {1}", Described(error), authIdType);
        m_linkFailed.Invoke(this,
                            QVAccountLinkGlobalAuthIdErrorEventArgs{authIdType, error.errorCode, error.errorMessage});
        if (onError) onError();
      },
      ResponseValidation::Check);
}

void QVAccountService::Logout(bool reload) {
  if (m_chain) m_chain->Cancel();
  if (m_persistencyService) {
    m_persistencyService->Remove(QVAccountServiceConsts::PersistencyKeyForLinkedLocalAuthIds);
    m_persistencyService->Remove(QVAccountServiceConsts::PersistencyKeyForQVAccountToken);
    m_persistencyService->PersistData();
  }
  if (m_tokenStore && !m_tokenStore->Clear())
    m_logger.Error("{0}", "The account token file could not be cleared");
  if (reload) Authenticate();
}

void QVAccountService::Reload() {
  Authenticate();
}

void QVAccountService::OnAppleSignInLogin(const AppleSignInLoginEventArgs& args) {
  std::string token;
  if (args.appleIdCredential && args.appleIdCredential->identityToken)
    token.assign(args.appleIdCredential->identityToken->begin(), args.appleIdCredential->identityToken->end());
  LinkGlobalAuthId(token, QVAccountServiceConsts::GlobalAuthIdType::AppleSignIn, nullptr, nullptr);
}

void QVAccountService::OnFacebookLogin(const FacebookLoginEventArgs& args) {
  const std::string token = args.CurrentToken ? args.CurrentToken->GetTokenString() : std::string();
  LinkGlobalAuthId(token, QVAccountServiceConsts::GlobalAuthIdType::Facebook, nullptr, nullptr);
}

}  // namespace ashvale
