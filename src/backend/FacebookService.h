#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/IFacebookService.h"
#include "app/IPersistencyService.h"
#include "backend/FacebookPictures.h"
#include "backend/FacebookScores.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "platform/support/FacebookSdk.h"

namespace ashvale {

struct FacebookServiceConsts {
  static constexpr const char* ContextName = "SocialNetworkService";
  static constexpr const char* FacebookDetailedProfileFlag = "FacebookDetailedProfileFlag";
  static constexpr const char* UserFriendsPermission = "user_friends";
  static constexpr const char* PublicProfilePermission = "public_profile";
  static constexpr const char* LimitedLoginApiRestrictionError =
      "Cannot make the Graph call due the Limited Login active";
};

// Facebook sign-in over the SDK: binds the install ("facebookBound") on every completed login, logs
// in again by itself at init when bound and online, and loads the player's profile and friends.
// When app tracking is denied or restricted it uses limited login: a shrunken permission list, a
// fresh random nonce per login that the answer must carry, and no Graph calls needing a full token.
class FacebookService final : public AbstractService, public IFacebookService {
 public:
  static constexpr const char* FacebookBoundKey = "facebookBound";
  static constexpr const char* kDetailedProfilePath =
      "/me?fields=id,cover,name,first_name,middle_name,last_name,age_range,link,gender,locale,picture,timezone,"
      "updated_time,verified,currency,installed,install_type,email";

  // Without `requiresLimitedLogin` the core compliance service's tracking answer decides.
  FacebookService(std::shared_ptr<platform::FacebookSdk> sdk,
                  std::optional<std::vector<std::string>> readPermissions = std::nullopt,
                  std::optional<std::vector<std::string>> publishPermissions = std::nullopt,
                  bool disableLimitedLogin = false, std::optional<bool> requiresLimitedLogin = std::nullopt);
  ~FacebookService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService)};
  }
  void Awake() override {}
  // Registers the CCPA listener unless one is registered.
  void Start() override;
  void Destroy() override {}

  ListenerId AddListener(Listener listener) override;
  void RemoveListener(ListenerId id) override;
  void Initialize() override;
  void Login(std::function<void()> success, std::function<void(LoginFailureReason)> failure) override;
  void Login() { Login(nullptr, nullptr); }
  void Logout(std::function<void()> success, std::function<void()> failure) override;
  void Logout() { Logout(nullptr, nullptr); }
  bool IsLoggedIn() const override { return m_sdk->IsLoggedIn(); }
  bool IsLimitedLoginActive() const override { return m_requiresLimitedLogin && !m_disableLimitedLogin; }
  bool IsBound() const override;
  const FBUser* GetMe() const override { return m_self ? &*m_self : nullptr; }
  const FBUser* GetFriend(const std::string& facebookUserId) const override;
  const std::vector<FBUser>* GetFriends() const override { return m_friends ? &*m_friends : nullptr; }
  void UpdateFBScore() override;
  std::optional<std::string> GetCurrentAccessToken() const override;
  std::shared_ptr<const FacebookToken> GetCurrentToken() const override;
  std::optional<std::string> GetUserId() const override;
  void RefreshFriends() override;
  // Opens the app-request dialog; success gets the recipients' ids.
  void SendAppRequest(const std::string& message, const std::optional<std::vector<std::string>>& friendIds = {},
                      const std::optional<std::string>& payloadJson = {},
                      const std::optional<std::vector<std::string>>& filters = {},
                      const std::optional<std::vector<std::string>>& excludeIds = {},
                      std::function<void(const std::vector<std::string>&)> onComplete = {},
                      std::function<void()> onFail = {});

  const std::vector<std::string>& ReadPermissions() const { return m_readPermissions; }
  const std::vector<std::string>& PublishPermissions() const { return m_publishPermissions; }
  platform::FacebookSdk& Sdk() { return *m_sdk; }
  // The score and picture plug-ins, owned by the service.
  ScoreImplementation& Score() { return *m_score; }
  PictureImplementation& Picture() { return *m_picture; }
  // Tests set the preference store the locator fills.
  void SetPersistencyService(IPersistencyService* persistency) { m_persistencyService = persistency; }

  // 128 random bits as 32 hex digits.
  static std::string NewNonce();

 private:
  std::vector<std::string> LimitedLoginAwarePermissions(const std::optional<std::vector<std::string>>& permissions);
  void HandleInitComplete();
  void StartLogin(std::function<void()> success, std::function<void(LoginFailureReason)> failure);
  void HandleLoginCompleted();
  void HandleLoginFailed(LoginFailureReason reason, const std::string& error);
  bool HasPermissions(const std::string& permission) const;
  void LoadSelf();
  void LoadFriends();
  void SetBound(bool bound);
  template <class F>
  void Raise(F&& call);

  std::shared_ptr<platform::FacebookSdk> m_sdk;
  std::optional<std::vector<FBUser>> m_friends;
  std::optional<FBUser> m_self;
  bool m_detailedProfileFlag = false;
  std::vector<std::string> m_readPermissions;
  std::vector<std::string> m_publishPermissions;
  IPersistencyService* m_persistencyService = nullptr;
  bool m_disableLimitedLogin = false;
  bool m_requiresLimitedLogin = false;
  std::vector<std::pair<ListenerId, Listener>> m_listeners;
  ListenerId m_nextListener = 1;
  Logger& m_logger;
  std::unique_ptr<ScoreImplementation> m_score;
  std::unique_ptr<PictureImplementation> m_picture;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale
