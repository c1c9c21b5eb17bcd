/*
 * Declares the contract through which a caller sets up access to a remote store and then reads,
 * writes, claims and deletes a user's records in it. Setup comes first: the server values, the
 * application info that heads the requests, then the client. Writes are gathered in a collection
 * that the caller owns, filled one file at a time and sent as one call. Record calls are tasks
 * that also take an optional completion callback, a retry setting and a canceller, so a caller can
 * await the answer, be called back with it, or both.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IService.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/NakamaSession.h"
#include "platform/nakama/NakamaSocket.h"
#include "save/remote/NkError.h"
#include "save/remote/NkReq.h"
#include "save/remote/NkResp.h"
#include "save/remote/NkStorageSession.h"

namespace ashvale {

// The records of one write, by key; built by the caller through AddCollectionFile.
using NkWriteCollection = std::map<std::string, NkReqWrite::Kv>;
// The completion callback of a record call: it gets the answer and returns a number, which the
// answer keeps when the callback ran at once.
template <class Answer>
using NkCompleted = std::function<int(const Answer& answer)>;

// The remote storage service: the client of the per-user collection store on the game server. Its
// setters answer an NkError; its record calls complete with their answer record, whose Error holds
// the outcome, on every path.
class INkStorageService : public IService {
 public:
  using LogLevel = NkStorageSession::LogLevel;
  using AuthType = NkStorageSession::AuthType;

  virtual NkError SetAuthToken(const std::string& token) = 0;
  // Needs an existing connection: without one it answers ErrorNoConnectionInstance and the choice
  // is not remembered, so it has to be made again once there is a connection.
  virtual NkError SetRetryConnect(bool retryConnect) = 0;
  virtual platform::Task<NkRespGetInfo> GetCollectionInfo(NkCompleted<NkRespGetInfo> completed, NkRetry autoRetry,
                                                          NkCanceller canceller) = 0;
  // All values are checked before one is stored, so a refused call leaves the earlier server
  // settings whole.
  virtual NkError SetServerInfo(const std::string& serverName, int serverPort, const std::string& serverKey,
                                bool hasHttps) = 0;
  virtual NkError LoadNamedCluster(const std::string& name, const std::string& definitions) = 0;
  // Has to come before the first record call: without this info a record call sends nothing and
  // completes with ErrorApplicationInfo.
  virtual NkError SetApplicationInfo(const std::string& apiVersion, const std::string& appId,
                                     const std::string& appVersion, const std::string& platform,
                                     const std::string& nimbrelUserId) = 0;
  // Answers ErrorIClientExists when there is a client already, and leaves that client in place.
  virtual NkError MakeClient() = 0;
  virtual std::shared_ptr<platform::nakama::Client> GetNakamaClient() = 0;
  virtual std::optional<platform::nakama::Session> GetNakamaSession() = 0;
  // Null while there is no connection, so check it on each use.
  virtual platform::nakama::Socket* GetNakamaSocket() = 0;
  // Empty when neither the session nor the stored credentials hold a token.
  virtual std::string GetNakamaJWT() = 0;
  virtual void SetNakamaJWT(const std::string& jwt) = 0;
  virtual NkError SetDuplicateFilter(bool filterOn) = 0;
  virtual NkError SetReconnects(int shortest, int longest, int count) = 0;
  virtual std::string Version() = 0;
  virtual NkWriteCollection BeginCollection() = 0;
  // Leaves the collection unchanged when it answers an error. ErrorAddCollectionHash comes only
  // with the duplicate filter on, and means that the server has already acknowledged this value
  // under this key.
  virtual NkError AddCollectionFile(NkWriteCollection& collection, const std::string& key, const std::string& value,
                                    bool compressed, bool publicFile) = 0;
  // The collection is copied before this returns, so the caller may change or drop it while the
  // write is still running.
  virtual platform::Task<NkRespWrite> WriteCollection(const NkWriteCollection& collection, bool userData,
                                                      NkCompleted<NkRespWrite> completed, NkRetry autoRetry,
                                                      NkCanceller canceller) = 0;
  virtual NkError SetDiagnosticLog(LogLevel level, std::function<void(const std::string&)> callback) = 0;
  virtual platform::Task<NkRespGet> GetCollection(std::vector<std::string> keys, bool metaOnly, bool decompress,
                                                  bool userData, std::optional<std::string> queryUserId,
                                                  NkCompleted<NkRespGet> completed, NkRetry autoRetry,
                                                  NkCanceller canceller) = 0;
  virtual platform::Task<NkRespSimple> SetStorageOwnership(NkCompleted<NkRespSimple> completed, NkRetry autoRetry,
                                                           NkCanceller canceller) = 0;
  virtual platform::Task<NkRespSimple> HardDelete(NkCompleted<NkRespSimple> completed, NkRetry autoRetry,
                                                  NkCanceller canceller) = 0;
  virtual NkStorageSession* GetSession() = 0;
  virtual NkError SetActiveDeviceNotification(NkStorageSession::ActiveDeviceCallback cb) = 0;
  virtual NkError SetConnectStatusNotification(NkStorageSession::ConnectStatusCallback cb) = 0;
  virtual NkError SetWriteFailNotification(NkStorageSession::WriteFailCallback cb) = 0;
  virtual platform::Task<NkRespMyOwners> GetMyOwners(NkCompleted<NkRespMyOwners> completed, NkRetry autoRetry,
                                                     NkCanceller canceller) = 0;
  virtual NkError SetDeviceId(const std::string& deviceId) = 0;
  virtual NkError UseSocket(bool toggle) = 0;
  // Completes with a bare NkError and takes no callback, unlike the record calls; LinkConnect does
  // the same.
  virtual platform::Task<NkError> UpdateAuth(std::string context, bool ignoreConnecting, NkRetry autoRetry,
                                             NkCanceller canceller) = 0;
  virtual platform::Task<NkError> LinkConnect(std::string authToken, AuthType authType, NkRetry autoRetry,
                                              NkCanceller canceller) = 0;
  virtual void StorageLog(const std::string& msg, LogLevel level) = 0;
  virtual platform::Task<NkRespUserStore> GetUserStore(std::string token, std::uint32_t tokenType,
                                                       NkCompleted<NkRespUserStore> completed, NkRetry autoRetry,
                                                       NkCanceller canceller) = 0;
  // Reaches an existing client only, so call it after MakeClient; earlier than that the setting is
  // dropped, with no error to show it.
  virtual void SetGlobalRetryConfiguration(NkRetry conf) = 0;
};

}  // namespace ashvale
