#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/gbs/GameBackendServiceException.h"
#include "backend/gbs/GameSparksSender.h"

namespace ashvale {

class Logger;

// The remote side of the persistency module: text values per player on the older backend, and the
// player's whole game data after a social login. Every operation ends in exactly one of its two
// actions, and a failure is always a GameBackendServiceException handed to the error action.
class IPersistencyRemoteAdapter {
 public:
  using Namespace = std::optional<std::string>;
  using ErrorAction = std::function<void(const GameBackendServiceException&)>;
  using SuccessAction = std::function<void()>;
  using GetDataSuccess = std::function<void(const std::string& key, const std::optional<std::string>& value)>;
  using GetDataNamespacedSuccess =
      std::function<void(const Namespace& ns, const std::string& key, const std::optional<std::string>& value)>;
  using SyncSuccess = std::function<void(const std::map<std::string, std::string>& data)>;

  virtual ~IPersistencyRemoteAdapter() = default;

  virtual const Namespace& GetNamespace() const = 0;
  virtual void SetNamespace(Namespace value) = 0;
  virtual void GetData(const std::string& key, GetDataSuccess onSuccess, ErrorAction onError) = 0;
  virtual void GetData(const std::string& key, const Namespace& ns, GetDataNamespacedSuccess onSuccess,
                       ErrorAction onError) = 0;
  virtual void SetData(const std::string& key, const std::string& value, SuccessAction onSuccess,
                       ErrorAction onError) = 0;
  virtual void SetData(const std::string& key, const std::string& value, const Namespace& ns, SuccessAction onSuccess,
                       ErrorAction onError) = 0;
  virtual void SetDataPartially(const std::string& key, const std::string& value, SuccessAction onSuccess,
                                ErrorAction onError) = 0;
  virtual void SetDataPartially(const std::string& key, const std::string& value, const Namespace& ns,
                                SuccessAction onSuccess, ErrorAction onError) = 0;
  virtual void ClearData(const std::string& key, SuccessAction onSuccess, ErrorAction onError) = 0;
  virtual void ClearData(const std::string& key, const Namespace& ns, SuccessAction onSuccess,
                         ErrorAction onError) = 0;
  virtual void SyncDataWithFacebookAuth(const std::string& accessToken, SyncSuccess onSuccess,
                                        ErrorAction onError) = 0;
  virtual void SyncDataWithAppleAuth(const std::optional<std::string>& appleUserId, SyncSuccess onSuccess,
                                     ErrorAction onError) = 0;

  // The namespace, then "_", then the key; the adapter's namespace stands in for a missing one, and
  // with neither the key is used unchanged.
  static std::string NamespacedKey(const std::string& key, const Namespace& ns, const Namespace& fallback);
};

// Talks to the older backend through log-event requests of its client. A request that the client
// does not answer within the time-out ends in the error action; a late answer is then ignored.
class GameSparksPersistencyRemoteAdapter final : public IPersistencyRemoteAdapter {
 public:
  struct Events {
    static constexpr const char* GetGameData = "getGameData";
    static constexpr const char* SetGameData = "setGameData";
    static constexpr const char* SetGameDataPartially = "setGameDataPartially";
    static constexpr const char* SyncDataWithFacebookAuth = "syncDataWithFacebookAuth";
    static constexpr const char* SyncDataWithAppleAuth = "syncDataWithAppleAuth";
    static constexpr const char* NimbrelIdAttr = "nimbrelUserID";
    static constexpr const char* DataKeyAttr = "dataKey";
    static constexpr const char* DataValueAttr = "dataValue";
    static constexpr const char* AccessTokenAttr = "accessToken";
    static constexpr const char* AppleUserIdAttr = "appleUserID";
  };
  static constexpr const char* kNotAuthenticated =
      "You are not authenticated to the GameSparks service. You must complete the authentication to continue.";

  GameSparksPersistencyRemoteAdapter(std::shared_ptr<IGameSparksSender> sender,
                                     std::function<std::optional<std::string>()> nimbrelUserId, double timeoutSeconds);

  const Namespace& GetNamespace() const override { return m_namespace; }
  void SetNamespace(Namespace value) override { m_namespace = std::move(value); }
  void GetData(const std::string& key, GetDataSuccess onSuccess, ErrorAction onError) override;
  void GetData(const std::string& key, const Namespace& ns, GetDataNamespacedSuccess onSuccess,
               ErrorAction onError) override;
  void SetData(const std::string& key, const std::string& value, SuccessAction onSuccess,
               ErrorAction onError) override;
  void SetData(const std::string& key, const std::string& value, const Namespace& ns, SuccessAction onSuccess,
               ErrorAction onError) override;
  void SetDataPartially(const std::string& key, const std::string& value, SuccessAction onSuccess,
                        ErrorAction onError) override;
  void SetDataPartially(const std::string& key, const std::string& value, const Namespace& ns,
                        SuccessAction onSuccess, ErrorAction onError) override;
  void ClearData(const std::string& key, SuccessAction onSuccess, ErrorAction onError) override;
  void ClearData(const std::string& key, const Namespace& ns, SuccessAction onSuccess, ErrorAction onError) override;
  void SyncDataWithFacebookAuth(const std::string& accessToken, SyncSuccess onSuccess, ErrorAction onError) override;
  void SyncDataWithAppleAuth(const std::optional<std::string>& appleUserId, SyncSuccess onSuccess,
                             ErrorAction onError) override;

 private:
  using ResponseHandler = std::function<void(const GameSparksResponse&)>;
  enum class EmptyId { Refused, Accepted };
  // The common steps: the client's sign-in, the user id, then the request with its time-out.
  void Send(const char* eventKey, std::vector<std::pair<std::string, std::string>> attributes,
            const std::string& missingIdMessage, EmptyId emptyId, ResponseHandler onResponse, ErrorAction onError);
  void GetGameData(const std::string& key, const std::string& dataKey, const Namespace& ns,
                   GetDataNamespacedSuccess onSuccess, ErrorAction onError);
  void SetGameData(const char* eventKey, const std::string& key, const std::string& value, const std::string& message,
                   SuccessAction onSuccess, ErrorAction onError);
  void Sync(const char* eventKey, std::vector<std::pair<std::string, std::string>> attributes,
            const std::string& missingIdMessage, EmptyId emptyId, std::function<std::string(const std::string&)> errorText,
            SyncSuccess onSuccess, ErrorAction onError);

  std::shared_ptr<IGameSparksSender> m_sender;
  std::function<std::optional<std::string>()> m_nimbrelUserId;
  double m_timeoutSeconds;
  Namespace m_namespace;
  Logger& _logger;
};

// An in-memory store with the same behaviour; every answer is immediate.
class MockPersistencyRemoteAdapter final : public IPersistencyRemoteAdapter {
 public:
  const Namespace& GetNamespace() const override { return m_namespace; }
  void SetNamespace(Namespace value) override { m_namespace = std::move(value); }
  void GetData(const std::string& key, GetDataSuccess onSuccess, ErrorAction onError) override;
  void GetData(const std::string& key, const Namespace& ns, GetDataNamespacedSuccess onSuccess,
               ErrorAction onError) override;
  void SetData(const std::string& key, const std::string& value, SuccessAction onSuccess,
               ErrorAction onError) override;
  void SetData(const std::string& key, const std::string& value, const Namespace& ns, SuccessAction onSuccess,
               ErrorAction onError) override;
  void SetDataPartially(const std::string& key, const std::string& value, SuccessAction onSuccess,
                        ErrorAction onError) override;
  void SetDataPartially(const std::string& key, const std::string& value, const Namespace& ns,
                        SuccessAction onSuccess, ErrorAction onError) override;
  void ClearData(const std::string& key, SuccessAction onSuccess, ErrorAction onError) override;
  void ClearData(const std::string& key, const Namespace& ns, SuccessAction onSuccess, ErrorAction onError) override;
  void SyncDataWithFacebookAuth(const std::string& accessToken, SyncSuccess onSuccess, ErrorAction onError) override;
  void SyncDataWithAppleAuth(const std::optional<std::string>& appleUserId, SyncSuccess onSuccess,
                             ErrorAction onError) override;

  const std::map<std::string, std::string>& Db() const { return _db; }

 private:
  void Merge(const std::string& key, const std::string& value, const SuccessAction& onSuccess,
             const ErrorAction& onError);

  std::map<std::string, std::string> _db;
  Namespace m_namespace;
};

class PersistencyRemoteAdapterFactory {
 public:
  // Exactly "Gamesparks" gives the backend's adapter; anything else (none included) the mock.
  static std::unique_ptr<IPersistencyRemoteAdapter> GetPersistencyAdapter(
      const std::optional<std::string>& type, std::shared_ptr<IGameSparksSender> sender,
      std::function<std::optional<std::string>()> nimbrelUserId, double timeoutSeconds);
};

}  // namespace ashvale
