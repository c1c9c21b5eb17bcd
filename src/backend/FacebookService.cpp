#include "backend/FacebookService.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <random>

#include "app/Context.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/ServiceLocator.h"
#include "backend/FacebookCoreCCPAListenerService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

namespace {

constexpr std::array<const char*, 4> kLimitedLoginAllowedPermissions = {"gaming_profile", "gaming_user_picture",
                                                                        "email", "public_profile"};

bool Reachable() {
  platform::Engine* engine = platform::Engine::Current();
  return !engine || engine->application().internetReachability != platform::NetworkReachability::NotReachable;
}

FacebookCoreCCPAListenerService* CCPAListener() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<FacebookCoreCCPAListenerService>()) return nullptr;
  return &locator.GetService<FacebookCoreCCPAListenerService>();
}

// The body's object and its list "data", or a reason why there is none.
std::optional<nlohmann::json> DataList(const std::string& body, std::string& why) {
  const nlohmann::json parsed = platform::ParseJson<nlohmann::json>(body, false);
  if (!parsed.is_object()) {
    why = "the answer is not a JSON object";
    return std::nullopt;
  }
  const auto data = parsed.find("data");
  if (data == parsed.end() || !data->is_array()) {
    why = "the answer holds no list \"data\"";
    return std::nullopt;
  }
  return *data;
}

std::string TextOf(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

FacebookService::FacebookService(std::shared_ptr<platform::FacebookSdk> sdk,
                                 std::optional<std::vector<std::string>> readPermissions,
                                 std::optional<std::vector<std::string>> publishPermissions, bool disableLimitedLogin,
                                 std::optional<bool> requiresLimitedLogin)
    : m_sdk(std::move(sdk)),
      m_disableLimitedLogin(disableLimitedLogin),
      m_logger(Logger::Factory::Create<FacebookService>()) {
  if (requiresLimitedLogin) {
    m_requiresLimitedLogin = *requiresLimitedLogin;
  } else if (ServiceLocator::Instance().HasService<INMBRCoreComplianceService>()) {
    m_requiresLimitedLogin = ServiceLocator::Instance()
                                 .GetService<INMBRCoreComplianceService>()
                                 .IsAppleAppTrackingTransparencyConsentDeniedOrRestricted();
  }
  m_readPermissions = LimitedLoginAwarePermissions(readPermissions);
  m_publishPermissions = LimitedLoginAwarePermissions(publishPermissions);
  m_logger.Debug("{0}", IsLimitedLoginActive() ? "Facebook will use Limited Login." : "Facebook will use Standard Login.");
  m_score = std::make_unique<ScoreImplementation>(*this, m_sdk);
  m_picture = std::make_unique<PictureImplementation>(*this, m_sdk);
  if (const bool* flag = Context::GetInstance().GetDataAs<bool>(FacebookServiceConsts::ContextName,
                                                                FacebookServiceConsts::FacebookDetailedProfileFlag))
    m_detailedProfileFlag = *flag;
}

FacebookService::~FacebookService() {
  *m_alive = false;
}

std::string FacebookService::NewNonce() {
  std::random_device source;
  std::string text;
  for (int word = 0; word < 4; ++word) {
    std::array<char, 9> digits{};
    std::snprintf(digits.data(), digits.size(), "%08x", static_cast<unsigned>(source()));
    text += digits.data();
  }
  return text;
}

std::vector<std::string> FacebookService::LimitedLoginAwarePermissions(
    const std::optional<std::vector<std::string>>& permissions) {
  if (!permissions) return {};
  if (!IsLimitedLoginActive()) return *permissions;
  std::vector<std::string> kept;
  for (const std::string& permission : *permissions) {
    if (std::find(kLimitedLoginAllowedPermissions.begin(), kLimitedLoginAllowedPermissions.end(), permission) !=
        kLimitedLoginAllowedPermissions.end()) {
      kept.push_back(permission);
    } else {
      m_logger.Warn("{0} permission removed from your requesting list due to limited login", permission);
    }
  }
  return kept;
}

template <class F>
void FacebookService::Raise(F&& call) {
  // A listener may add or remove listeners while it is called.
  const std::vector<std::pair<ListenerId, Listener>> listeners = m_listeners;
  for (const auto& [id, listener] : listeners) call(listener);
}

IFacebookService::ListenerId FacebookService::AddListener(Listener listener) {
  const ListenerId id = m_nextListener++;
  m_listeners.emplace_back(id, std::move(listener));
  return id;
}

void FacebookService::RemoveListener(ListenerId id) {
  std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void FacebookService::Start() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (locator.HasService<FacebookCoreCCPAListenerService>()) return;
  ServiceBatch batch;
  batch.Add<FacebookCoreCCPAListenerService>(std::make_shared<FacebookCoreCCPAListenerService>(m_sdk));
  // Without a compliance service there is no CCPA choice to forward; the sign-in works on.
  try {
    locator.LoadServices(batch);
  } catch (const std::exception& error) {
    m_logger.Error("The CCPA listener could not be registered: {0}", error.what());
  }
}

bool FacebookService::IsBound() const {
  return m_persistencyService && m_persistencyService->GetBool(FacebookBoundKey, false);
}

void FacebookService::SetBound(bool bound) {
  if (m_persistencyService) m_persistencyService->SetBool(FacebookBoundKey, bound, PreferenceFlush::Later);
}

void FacebookService::Initialize() {
  m_logger.Debug("{0}", "Initiating...");
  const std::weak_ptr<bool> alive = m_alive;
  m_sdk->Init([this, alive] {
    if (alive.lock()) HandleInitComplete();
  });
}

void FacebookService::HandleInitComplete() {
  m_logger.Debug("{0}", "Init completed");
  Raise([](const Listener& l) {
    if (l.initComplete) l.initComplete();
  });
  if (m_sdk->IsLoggedIn()) {
    HandleLoginCompleted();
    return;
  }
  m_logger.Debug("{0}", "User is not logged in");
  if (IsBound() && Reachable()) {
    m_logger.Debug("{0}", "Will login");
    Login();
  }
}

void FacebookService::Login(std::function<void()> success, std::function<void(LoginFailureReason)> failure) {
  if (!m_sdk->IsInitialized()) {
    m_logger.Debug("{0}", "Not yet initialized. Will init again!");
    const std::weak_ptr<bool> alive = m_alive;
    m_sdk->Init([this, alive] {
      if (alive.lock()) HandleInitComplete();
    });
    return;
  }
  m_logger.Debug("{0}", "Login in progress...");
  StartLogin(std::move(success), std::move(failure));
}

void FacebookService::StartLogin(std::function<void()> success, std::function<void(LoginFailureReason)> failure) {
  const bool limited = IsLimitedLoginActive();
  // Each login asks with its own nonce; the answer is taken once.
  auto nonce = std::make_shared<const std::string>(NewNonce());
  auto answered = std::make_shared<bool>(false);
  const std::weak_ptr<bool> alive = m_alive;
  auto handler = [this, alive, limited, nonce, answered, success = std::move(success),
                  failure = std::move(failure)](const platform::FacebookLoginResult& result) {
    if (!alive.lock() || *answered) return;
    *answered = true;
    LoginFailureReason reason = LoginFailureReason::None;
    if (result.cancelled) {
      reason = LoginFailureReason::UserCancelled;
    } else if (!result.error.empty()) {
      reason = LoginFailureReason::RequestError;
    } else if (!m_sdk->IsLoggedIn()) {
      reason = LoginFailureReason::ApiNotLoggedIn;
    } else if (limited) {
      const std::optional<std::string> returned =
          result.authenticationToken ? result.authenticationToken->nonce : std::nullopt;
      if (returned != *nonce) reason = LoginFailureReason::RequestNonceNotMatched;
    }
    if (reason == LoginFailureReason::None) {
      HandleLoginCompleted();
      if (success) success();
    } else {
      HandleLoginFailed(reason, result.error);
      if (failure) failure(reason);
    }
  };
  if (limited) {
    m_logger.Debug("{0}", "Login in progress with Limited Login.");
    m_sdk->LogInLimited(platform::FacebookLoginTracking::Limited, m_readPermissions, *nonce, std::move(handler));
  } else {
    m_logger.Debug("{0}", "Login in progress with Standard Login.");
    m_sdk->LogInWithReadPermissions(m_readPermissions, std::move(handler));
  }
}

void FacebookService::HandleLoginCompleted() {
  try {
    m_logger.Debug("{0}", "Login complete");
    SetBound(true);
    if (!m_listeners.empty()) {
      const FacebookLoginEventArgs args{GetCurrentToken()};
      Raise([&args](const Listener& l) {
        if (l.loggedIn) l.loggedIn(args);
      });
    }
    if (FacebookCoreCCPAListenerService* ccpa = CCPAListener()) ccpa->RunPostFacebookInit();
    if (HasPermissions(FacebookServiceConsts::PublicProfilePermission)) LoadSelf();
  } catch (const std::exception& error) {
    m_logger.Error("Facebook Login Completed event got unexpected exception: {0}", error.what());
  }
}

void FacebookService::HandleLoginFailed(LoginFailureReason reason, const std::string& error) {
  try {
    m_logger.Warn(
        "Facebook failed to log in. failure reason: {0}. Has read permissions: {1}. Error Message: {2}",
        LoginFailureReasonName(reason), m_readPermissions.empty() ? "NO" : "YES", error);
    Raise([reason, &error](const Listener& l) {
      if (l.loginFailed) l.loginFailed(reason, error);
    });
  } catch (const std::exception& failure) {
    m_logger.Error("Facebook Login Failed event got unexpected exception: {0}", failure.what());
  }
}

void FacebookService::Logout(std::function<void()> success, std::function<void()> failure) {
  m_logger.Debug("{0}", "Logout in progress...");
  try {
    m_sdk->LogOut();
  } catch (const std::exception& error) {
    m_logger.Error("Facebook logout call got unexpected exception: {0}", error.what());
    if (failure) failure();
    return;
  }
  SetBound(false);
  Raise([](const Listener& l) {
    if (l.loggedOut) l.loggedOut();
  });
  if (success) success();
}

bool FacebookService::HasPermissions(const std::string& permission) const {
  if (!IsLimitedLoginActive()) {
    const std::shared_ptr<const platform::FacebookAccessToken> token = m_sdk->CurrentAccessToken();
    return token && std::find(token->permissions.begin(), token->permissions.end(), permission) !=
                        token->permissions.end();
  }
  if (permission == FacebookServiceConsts::PublicProfilePermission) {
    const std::shared_ptr<const platform::FacebookProfile> profile = m_sdk->CurrentProfile();
    return profile && !profile->name.empty();
  }
  return std::find(m_readPermissions.begin(), m_readPermissions.end(), permission) != m_readPermissions.end() ||
         std::find(m_publishPermissions.begin(), m_publishPermissions.end(), permission) !=
             m_publishPermissions.end();
}

void FacebookService::LoadSelf() {
  const std::weak_ptr<bool> alive = m_alive;
  auto onSelf = [this](FBUser user) {
    m_self = std::move(user);
    Raise([](const Listener& l) {
      if (l.selfLoad) l.selfLoad();
    });
    if (HasPermissions(FacebookServiceConsts::UserFriendsPermission)) LoadFriends();
  };
  auto onFailed = [this](const std::string& error) {
    m_logger.Warn("An error occurred while loading FB 'me' info: {0}", error);
    Raise([&error](const Listener& l) {
      if (l.selfLoadFailed) l.selfLoadFailed(error);
    });
  };
  if (IsLimitedLoginActive()) {
    m_logger.Debug("{0}", "Getting user profile with limited login.");
    const std::shared_ptr<const platform::FacebookProfile> profile = m_sdk->CurrentProfile();
    if (!profile) {
      const std::string reason = m_sdk->IsLoggedIn() ? "request error" : "user is not logged in";
      m_logger.Error("An error occurred while fetching user info in limited login: {0}", reason);
      onFailed(reason);
      return;
    }
    nlohmann::ordered_json raw = {{"id", profile->userId},          {"picture", profile->imageUrl},
                                  {"name", profile->name},          {"first_name", profile->firstName},
                                  {"middle_name", profile->middleName}, {"last_name", profile->lastName},
                                  {"email", profile->email}};
    onSelf(FBUser{profile->name, profile->userId, platform::DumpJson(raw)});
    return;
  }
  m_sdk->GraphRequest(m_detailedProfileFlag ? kDetailedProfilePath : "/me", platform::FacebookHttpMethod::Get, {},
                      [this, alive, onSelf, onFailed](const platform::FacebookGraphResult& result) {
                        if (!alive.lock()) return;
                        if (!result.error.empty()) {
                          m_logger.Error("An error occurred while fetching user info: {0}", result.error);
                          onFailed(result.error);
                          return;
                        }
                        const nlohmann::json parsed = platform::ParseJson<nlohmann::json>(result.rawResult, false);
                        if (!parsed.is_object()) {
                          m_logger.Error("An error occurred while fetching user info: {0}",
                                         "the answer is not a JSON object");
                          onFailed("the answer is not a JSON object");
                          return;
                        }
                        onSelf(FBUser{TextOf(parsed, "name"), TextOf(parsed, "id"), result.rawResult});
                      });
}

void FacebookService::LoadFriends() {
  auto onFailed = [this](const std::string& error) {
    m_logger.Warn("An error occurred while fetching user friends info: {0}", error);
    Raise([&error](const Listener& l) {
      if (l.friendsLoadFailed) l.friendsLoadFailed(error);
    });
  };
  if (IsLimitedLoginActive()) {
    m_logger.Error("An error occurred while fetching friends: {0}", FacebookServiceConsts::LimitedLoginApiRestrictionError);
    onFailed(FacebookServiceConsts::LimitedLoginApiRestrictionError);
    return;
  }
  const std::weak_ptr<bool> alive = m_alive;
  m_sdk->GraphRequest("me/friends", platform::FacebookHttpMethod::Get, {},
                      [this, alive, onFailed](const platform::FacebookGraphResult& result) {
                        if (!alive.lock()) return;
                        if (!result.error.empty()) {
                          onFailed(result.error);
                          return;
                        }
                        std::string why;
                        const std::optional<nlohmann::json> data = DataList(result.rawResult, why);
                        if (!data) {
                          m_logger.Error("An error occurred while fetching friends: {0}", why);
                          onFailed(why);
                          return;
                        }
                        std::vector<FBUser> friends;
                        for (const nlohmann::json& entry : *data) {
                          if (!entry.is_object()) continue;
                          friends.push_back(FBUser{TextOf(entry, "name"), TextOf(entry, "id"), std::nullopt});
                        }
                        m_friends = std::move(friends);
                        Raise([](const Listener& l) {
                          if (l.friendsLoad) l.friendsLoad();
                        });
                      });
}

const FBUser* FacebookService::GetFriend(const std::string& facebookUserId) const {
  if (!m_friends) return nullptr;
  const auto it = std::find_if(m_friends->begin(), m_friends->end(),
                               [&facebookUserId](const FBUser& user) { return user.Id == facebookUserId; });
  return it == m_friends->end() ? nullptr : &*it;
}

void FacebookService::UpdateFBScore() {
  Raise([](const Listener& l) {
    if (l.scoreUpdate) l.scoreUpdate();
  });
}

std::shared_ptr<const FacebookToken> FacebookService::GetCurrentToken() const {
  if (IsLimitedLoginActive()) {
    std::shared_ptr<const platform::FacebookAuthenticationToken> token = m_sdk->CurrentAuthenticationToken();
    return token ? std::make_shared<const FacebookToken>(std::move(token)) : nullptr;
  }
  std::shared_ptr<const platform::FacebookAccessToken> token = m_sdk->CurrentAccessToken();
  return token ? std::make_shared<const FacebookToken>(std::move(token)) : nullptr;
}

std::optional<std::string> FacebookService::GetCurrentAccessToken() const {
  const std::shared_ptr<const FacebookToken> token = GetCurrentToken();
  if (!token) return std::nullopt;
  return token->GetTokenString();
}

std::optional<std::string> FacebookService::GetUserId() const {
  if (IsLimitedLoginActive()) {
    const std::shared_ptr<const platform::FacebookProfile> profile = m_sdk->CurrentProfile();
    if (!profile) return std::nullopt;
    return profile->userId;
  }
  const std::shared_ptr<const platform::FacebookAccessToken> token = m_sdk->CurrentAccessToken();
  if (!token) return std::nullopt;
  return token->userId;
}

void FacebookService::RefreshFriends() {
  if (!m_sdk->IsLoggedIn()) {
    m_logger.Warn("{0}", "RefreshFriends() cannot be call before Login().");
    return;
  }
  if (!HasPermissions(FacebookServiceConsts::PublicProfilePermission)) {
    m_logger.Error("To get self information, Login() method must be initialized with '{0}' permission.",
                   FacebookServiceConsts::PublicProfilePermission);
    return;
  }
  LoadSelf();
}

void FacebookService::SendAppRequest(const std::string& message, const std::optional<std::vector<std::string>>& friendIds,
                                     const std::optional<std::string>& payloadJson,
                                     const std::optional<std::vector<std::string>>& filters,
                                     const std::optional<std::vector<std::string>>& excludeIds,
                                     std::function<void(const std::vector<std::string>&)> onComplete,
                                     std::function<void()> onFail) {
  const std::weak_ptr<bool> alive = m_alive;
  auto answered = std::make_shared<bool>(false);
  m_sdk->AppRequest(
      message, friendIds, filters, excludeIds, std::nullopt, payloadJson, "",
      [this, alive, answered, onComplete = std::move(onComplete),
       onFail = std::move(onFail)](const std::optional<platform::FacebookAppRequestResult>& result) {
        if (!alive.lock() || *answered) return;
        *answered = true;
        const bool ok = result && !result->cancelled && result->error.empty() && result->to && !result->to->empty();
        if (ok) {
          try {
            if (onComplete) onComplete(*result->to);
          } catch (const std::exception& error) {
            m_logger.Debug("AppRequest completed but callback got exception: {0}", error.what());
          }
          return;
        }
        try {
          if (onFail) onFail();
        } catch (const std::exception& error) {
          m_logger.Debug("AppRequest failed and callback also got exception: {0}", error.what());
        }
      });
}

}  // namespace ashvale
