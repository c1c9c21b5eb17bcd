#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The access token of a standard login.
struct FacebookAccessToken {
  std::string tokenString;
  std::string userId;
  std::vector<std::string> permissions;
};

// The authentication token of a limited login, with the nonce the login was asked with.
struct FacebookAuthenticationToken {
  std::string tokenString;
  std::optional<std::string> nonce;
};

// The player's profile as a limited login returns it.
struct FacebookProfile {
  std::string userId;
  std::string name;
  std::string firstName;
  std::string middleName;
  std::string lastName;
  std::string email;
  std::string imageUrl;
};

struct FacebookLoginResult {
  bool cancelled = false;
  std::string error;
  std::shared_ptr<const FacebookAuthenticationToken> authenticationToken;
};

struct FacebookGraphResult {
  std::string error;      // empty on success
  std::string rawResult;  // the response body
};

struct FacebookAppRequestResult {
  bool cancelled = false;
  std::string error;
  std::optional<std::vector<std::string>> to;  // the recipients' ids
};

enum class FacebookHttpMethod { Get, Post };
enum class FacebookLoginTracking { Enabled, Limited };

// The social network's SDK. Its answers arrive on the main thread.
class FacebookSdk {
 public:
  using LoginHandler = std::function<void(const FacebookLoginResult&)>;
  using GraphHandler = std::function<void(const FacebookGraphResult&)>;
  using AppRequestHandler = std::function<void(const std::optional<FacebookAppRequestResult>&)>;

  virtual ~FacebookSdk() = default;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& scope, LoginHandler handler) = 0;
  virtual void LogInWithPublishPermissions(const std::vector<std::string>& scope, LoginHandler handler) = 0;
  virtual void LogInLimited(FacebookLoginTracking tracking, const std::vector<std::string>& scope,
                            const std::string& nonce, LoginHandler handler) = 0;
  virtual void LogOut() = 0;
  virtual std::shared_ptr<const FacebookAccessToken> CurrentAccessToken() const = 0;
  virtual std::shared_ptr<const FacebookAuthenticationToken> CurrentAuthenticationToken() const = 0;
  virtual std::shared_ptr<const FacebookProfile> CurrentProfile() const = 0;
  // A Graph call; the SDK adds the current token itself.
  virtual void GraphRequest(const std::string& path, FacebookHttpMethod method,
                            const std::map<std::string, std::string>& formFields, GraphHandler handler) = 0;
  virtual void AppRequest(const std::string& message, const std::optional<std::vector<std::string>>& to,
                          const std::optional<std::vector<std::string>>& filters,
                          const std::optional<std::vector<std::string>>& excludeIds,
                          std::optional<int> maxRecipients, const std::optional<std::string>& data,
                          const std::string& title, AppRequestHandler handler) = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                        std::optional<int> state) = 0;
  virtual std::string AppId() const = 0;
};

}  // namespace platform
