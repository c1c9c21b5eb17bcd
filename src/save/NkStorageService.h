#pragma once

#include <memory>

#include "core/AbstractService.h"
#include "save/INkStorageService.h"
#include "save/remote/NkStorageSession.h"

namespace ashvale {

// The remote storage service: owns the one storage session (created with socket data off, with the
// notification queue and the transaction queue) and runs the seven record calls of the collection
// store. Main thread; its continuations resume there. It never looks at the ownership state: the
// server decides whether a write goes through.
class NkStorageService : public AbstractService, public INkStorageService {
 public:
  static constexpr const char* kVersion = "4.7.33";

  NkStorageService();
  ~NkStorageService() override;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  NkError SetAuthToken(const std::string& token) override;
  NkError SetRetryConnect(bool retryConnect) override;
  platform::Task<NkRespGetInfo> GetCollectionInfo(NkCompleted<NkRespGetInfo> completed, NkRetry autoRetry,
                                                  NkCanceller canceller) override;
  NkError SetServerInfo(const std::string& serverName, int serverPort, const std::string& serverKey,
                        bool hasHttps) override;
  NkError LoadNamedCluster(const std::string& name, const std::string& definitions) override;
  NkError SetApplicationInfo(const std::string& apiVersion, const std::string& appId, const std::string& appVersion,
                             const std::string& platform, const std::string& nimbrelUserId) override;
  NkError MakeClient() override;
  std::shared_ptr<platform::nakama::Client> GetNakamaClient() override;
  std::optional<platform::nakama::Session> GetNakamaSession() override;
  platform::nakama::Socket* GetNakamaSocket() override;
  std::string GetNakamaJWT() override;
  void SetNakamaJWT(const std::string& jwt) override;
  NkError SetDuplicateFilter(bool filterOn) override;
  NkError SetReconnects(int shortest, int longest, int count) override;
  std::string Version() override { return kVersion; }
  NkWriteCollection BeginCollection() override { return {}; }
  NkError AddCollectionFile(NkWriteCollection& collection, const std::string& key, const std::string& value,
                            bool compressed, bool publicFile) override;
  platform::Task<NkRespWrite> WriteCollection(const NkWriteCollection& collection, bool userData,
                                              NkCompleted<NkRespWrite> completed, NkRetry autoRetry,
                                              NkCanceller canceller) override;
  NkError SetDiagnosticLog(LogLevel level, std::function<void(const std::string&)> callback) override;
  platform::Task<NkRespGet> GetCollection(std::vector<std::string> keys, bool metaOnly, bool decompress, bool userData,
                                          std::optional<std::string> queryUserId, NkCompleted<NkRespGet> completed, NkRetry autoRetry,
                                          NkCanceller canceller) override;
  platform::Task<NkRespSimple> SetStorageOwnership(NkCompleted<NkRespSimple> completed, NkRetry autoRetry,
                                                   NkCanceller canceller) override;
  platform::Task<NkRespSimple> HardDelete(NkCompleted<NkRespSimple> completed, NkRetry autoRetry,
                                          NkCanceller canceller) override;
  NkStorageSession* GetSession() override { return m_session.get(); }
  NkError SetActiveDeviceNotification(NkStorageSession::ActiveDeviceCallback cb) override;
  NkError SetConnectStatusNotification(NkStorageSession::ConnectStatusCallback cb) override;
  NkError SetWriteFailNotification(NkStorageSession::WriteFailCallback cb) override;
  platform::Task<NkRespMyOwners> GetMyOwners(NkCompleted<NkRespMyOwners> completed, NkRetry autoRetry,
                                             NkCanceller canceller) override;
  NkError SetDeviceId(const std::string& deviceId) override;
  NkError UseSocket(bool toggle) override;
  platform::Task<NkError> UpdateAuth(std::string context, bool ignoreConnecting, NkRetry autoRetry,
                                     NkCanceller canceller) override;
  platform::Task<NkError> LinkConnect(std::string authToken, AuthType authType, NkRetry autoRetry,
                                      NkCanceller canceller) override;
  void StorageLog(const std::string&, LogLevel) override {}
  platform::Task<NkRespUserStore> GetUserStore(std::string token, std::uint32_t tokenType,
                                               NkCompleted<NkRespUserStore> completed, NkRetry autoRetry,
                                               NkCanceller canceller) override;
  void SetGlobalRetryConfiguration(NkRetry conf) override;

  NkError GracefulClose() { return NkError::PlainCopyOf(NkError::ErrorOk); }
  NkStorageSession& Session() { return *m_session; }

 private:
  std::unique_ptr<NkStorageSession> m_session;
};

}  // namespace ashvale
