/*
 * Keeps the state of one remote storage session and turns each record operation into a remote call
 * with a uniform outcome. Setters mostly check their input and write it into the session, which
 * the later calls read. Each record operation supplies an RPC name, its error values and a
 * function that builds the request text, and one shared coroutine does the rest, from the first
 * refusal to the completion callback. Acknowledged writes leave their hashes in the session, where
 * the duplicate filter looks them up when files are added to the next collection. Authentication
 * calls bypass that coroutine and go to the transaction queue.
 */
#include "save/NkStorageService.h"

#include <exception>
#include <type_traits>
#include <utility>

#include "platform/engine/Engine.h"
#include "save/remote/NkConf.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkNotificationQueue.h"
#include "save/remote/NkOwner.h"

namespace ashvale {

using platform::Task;

namespace {

// Also decides what Trimmed removes, so a text is blank exactly when trimming it leaves nothing.
constexpr std::string_view kBlank = " \t\r\n\v\f";

// True for the empty text as well, so callers need no separate check for it.
bool IsBlank(const std::string& s) {
  return s.find_first_not_of(kBlank) == std::string::npos;
}

// For " \tab \n" the first kept character is at 2 and the last at 3, so the length is 3 - 2 + 1 =
// 2 and the result is "ab". The early return is needed because substr throws when it starts at
// npos.
std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(kBlank);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

NkError Ok() {
  return NkError::PlainCopyOf(NkError::ErrorOk);
}

// The session token is a secret: it lives in the credentials, never in the shared preferences.
platform::Preferences* Credentials() {
  // Null while no engine is running, so callers have to check the result before using it.
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->credentials() : nullptr;
}

// What distinguishes one record call from another.
struct RecordCallKind {
  // The pointers here are borrowed. The calls below pass string literals and static NkError
  // members, which outlive a suspended coroutine; a pointer to a local would not.
  const char* rpcId;
  const NkError* callError;      // an exception in the call; none: the answer keeps its default
  const NkError* callbackError;  // an exception of the completion callback
  bool direct;                   // past the transaction queue
};

// The steps every record call runs: refuse before sending when cancelled or without a call header,
// send through the transaction queue (or directly), read the answer into its record and its error
// from the call block, keep the hashes a write was acknowledged with, then hand the answer to the
// completion callback (on the main thread's notification queue when there is one).
template <class Answer>
Task<Answer> RecordCall(NkStorageSession* session, RecordCallKind kind,
                        std::function<std::string(const NkSessionHeader&)> buildRequest, NkCompleted<Answer> completed,
                        NkRetry retry, NkCanceller canceller) {
  // The coroutine takes its arguments by value so that they survive its suspension. The session is
  // the exception: it is a bare pointer used again after the await, so it has to outlive the call.
  Answer answer;
  // Stays the outcome when the call throws and its kind names no callError.
  NkError error = NkError::PlainCopyOf(NkError::ErrorUnknown);
  // Cancellation is tested first, so a cancelled call reports that even when the header is missing
  // too. Both refusals still run the completion step at the end.
  if (canceller.IsCancellationRequested()) {
    error = NkError::PlainCopyOf(NkError::ErrorCancelRequested);
  } else if (!session->RequestHeader) {
    error = NkError::PlainCopyOf(NkError::ErrorApplicationInfo);
  } else {
    // Covers building the request, sending it and parsing the answer, so an exception from one of
    // these becomes an error in the answer and does not leave the task.
    try {
      const std::string payload = buildRequest(session->RequestHeader);
      // Both routes get the same retry setting and canceller; they differ only in whether the call
      // waits its turn in the transaction queue.
      const NkResp result = kind.direct ? co_await session->RpcCall(kind.rpcId, payload, retry, canceller)
                                        : co_await session->RpcCallEx(kind.rpcId, payload, retry, canceller);
      // A failure of the call itself is told apart from an error the server reports: here there is
      // no answer text to read, and the call's own error is passed on.
      if (!result.Success()) {
        error = NkError::Make(result.Error, false, "");
      } else if (IsBlank(result.RpcJson)) {
        error = NkError::PlainCopyOf(NkError::ErrorEmptyResponseJson);
      } else {
        std::optional<Answer> parsed = Answer::FromJson(result.RpcJson);
        answer = parsed ? std::move(*parsed) : Answer{};  // the text null: a fresh default record
        // The server's verdict sits in the call block, so an answer without one can't count as a
        // success even though it parsed.
        if (!answer.Call) {
          error = NkError::PlainCopyOf(NkError::ErrorNullCallBlock);
        } else {
          // The outcome is looked up from the server's numeric code; a call that went through can
          // still end in an error here.
          error = NkError::PlainCopyOf(NkError::FromId(answer.Call->ErrorCode));
          if constexpr (std::is_same_v<Answer, NkRespWrite>) {
            // Only an acknowledged write says what the server holds: a refused one must not make
            // the duplicate filter drop the next try.
            if (error.Success() && answer.Content && answer.Content->Records) {
              for (const auto& [key, hash] : *answer.Content->Records) {
                // Entries with a blank key or without a hash are skipped, so they leave an earlier
                // hash for that key in place. Hashes are kept whether or not the duplicate filter
                // is on, so switching it on later also covers earlier writes.
                if (!IsBlank(key) && hash && !IsBlank(*hash)) session->UploadHashes[key] = *hash;
              }
            }
          }
        }
      }
    } catch (const std::exception& thrown) {
      if (kind.callError) error = NkError::Make(*kind.callError, true, thrown.what());
    }
  }
  // Set before the callback runs, so the callback sees the final outcome of the call, and replaces
  // whatever error the parsed record held.
  answer.Error = error;
  if (completed) {
    try {
      if (NkNotificationQueue* queue = session->NotifyQueue) {
        // The callback gets its own copy, because it may run after this coroutine has returned its
        // answer. Its number is dropped for the same reason, and CallbackResult keeps its default.
        queue->Enqueue([completed, delivered = answer] { (void)completed(delivered); });
      } else {
        // Without a queue the callback runs right here, before the task completes, and so delays
        // whoever awaits it.
        answer.CallbackResult = completed(answer);
      }
    } catch (const std::exception& thrown) {
      // Replaces the outcome of the call, even a successful one, in the answer the awaiting caller
      // gets. With a queue, this covers only the copying and queuing, since the callback itself
      // runs later.
      answer.Error = NkError::Make(*kind.callbackError, true, thrown.what());
    }
  }
  co_return answer;
}

}  // namespace

// The session has to exist first, as the notification queue is looked up by its pointer. The
// transaction queue takes no session here; it is given one with each call.
NkStorageService::NkStorageService() : m_session(std::make_unique<NkStorageSession>(false)) {
  (void)m_session->SetMessageRouter(NkNotificationQueue::Instance(m_session.get()));
  (void)m_session->SetTxRouter(NkNakamaQueue::Instance());
}

// Runs while m_session is still alive, since members are destroyed after the destructor's body.
// The queue is therefore forgotten before the pointer it is known by becomes invalid.
NkStorageService::~NkStorageService() {
  NkNotificationQueue::Forget(m_session.get());
}

// Only stored; nothing is sent and no sign-in starts here.
NkError NkStorageService::SetAuthToken(const std::string& token) {
  m_session->AuthenticatingId = token;
  return Ok();
}

NkError NkStorageService::SetRetryConnect(bool retryConnect) {
  if (!m_session->ConnectionInstance) return NkError::PlainCopyOf(NkError::ErrorNoConnectionInstance);
  m_session->ConnectionInstance->RetrySocketConnect = retryConnect;
  return Ok();
}

// With a name and key given but port 0, this returns ErrorIllegalParameter and the four session
// fields keep their earlier values.
NkError NkStorageService::SetServerInfo(const std::string& serverName, int serverPort, const std::string& serverKey,
                                        bool hasHttps) {
  if (IsBlank(serverName) || serverPort <= 0 || IsBlank(serverKey))
    return NkError::PlainCopyOf(NkError::ErrorIllegalParameter);
  m_session->NakamaHost = serverName;
  m_session->NakamaPort = serverPort;
  m_session->NakamaServerKey = serverKey;
  m_session->NakamaSecureFlag = hasHttps;
  return Ok();
}

// Goes through SetServerInfo, so a cluster entry with a blank host or key, or without a positive
// port, is refused just like values given by hand.
NkError NkStorageService::LoadNamedCluster(const std::string& name, const std::string& definitions) {
  const NkCluster cluster(name, definitions);
  return SetServerInfo(cluster.Url, cluster.Port, cluster.Key, cluster.Secure);
}

NkError NkStorageService::SetApplicationInfo(const std::string& apiVersion, const std::string& appId,
                                             const std::string& appVersion, const std::string& platform,
                                             const std::string& nimbrelUserId) {
  // Stored even when it does not validate; the record calls then carry it as it is.
  m_session->RequestHeader.emplace(apiVersion, appId, appVersion, platform, nimbrelUserId);
  // Set on the class and not on this session, so the id is shared by all users of NkOwner, and it
  // is set even when validation fails on the next line.
  NkOwner::SetAppSuid(nimbrelUserId);
  return m_session->RequestHeader->Validate();
}

// The check keeps a second call from replacing a client that callers may already hold through
// GetNakamaClient.
NkError NkStorageService::MakeClient() {
  if (m_session->NakamaClientInstance) return NkError::PlainCopyOf(NkError::ErrorIClientExists);
  return m_session->InitializeNakamaClient(false);
}

std::shared_ptr<platform::nakama::Client> NkStorageService::GetNakamaClient() {
  return m_session->NakamaClientInstance;
}

std::optional<platform::nakama::Session> NkStorageService::GetNakamaSession() {
  return m_session->NakamaSessionInstance;
}

platform::nakama::Socket* NkStorageService::GetNakamaSocket() {
  return m_session->ConnectionInstance ? m_session->ConnectionInstance->GetSocket() : nullptr;
}

// The session's token wins over the stored one, and a blank session token counts as none. Without
// an engine there are no credentials to read and the result is empty.
std::string NkStorageService::GetNakamaJWT() {
  if (!IsBlank(m_session->Token)) return m_session->Token;
  platform::Preferences* prefs = Credentials();
  return prefs ? prefs->GetString(NkStorageSession::PrefKeyName, "") : std::string();
}

// Changes the stored credentials only. While the session has a token of its own, GetNakamaJWT goes
// on returning that one.
void NkStorageService::SetNakamaJWT(const std::string& jwt) {
  platform::Preferences* prefs = Credentials();
  if (!prefs) return;
  // An empty token removes the entry, so that no empty value stays behind under the key.
  if (jwt.empty()) {
    prefs->DeleteKey(NkStorageSession::PrefKeyName);
  } else {
    prefs->SetString(NkStorageSession::PrefKeyName, jwt);
  }
  prefs->Save();
}

NkError NkStorageService::SetDuplicateFilter(bool filterOn) {
  m_session->RejectDuplicates = filterOn;
  return Ok();
}

// Checks everything before storing anything. (500, 500, 3) is refused because [500, 500) holds no
// value, while (0, 1, 0) passes.
NkError NkStorageService::SetReconnects(int shortest, int longest, int count) {
  // The random part of a reconnect delay is drawn from [shortest, longest): an empty or negative
  // range would make no sense of it.
  if (shortest < 0 || longest < 0 || count < 0 || shortest >= longest)
    return NkError::PlainCopyOf(NkError::ErrorIllegalParameter);
  m_session->MinReconnect = shortest;
  m_session->MaxReconnect = longest;
  m_session->MaxReconnectCount = count;
  return Ok();
}

// The filter compares trimmed texts: once the server has acknowledged "a" with the MD5 of "x",
// adding "a" with "x\n" trims to the same value and is refused. A changed value has another hash
// and gets through.
NkError NkStorageService::AddCollectionFile(NkWriteCollection& collection, const std::string& key,
                                            const std::string& value, bool compressed, bool publicFile) {
  if (IsBlank(key) || IsBlank(value)) return NkError::PlainCopyOf(NkError::ErrorIllegalParameter);
  if (m_session->RejectDuplicates) {
    const auto known = m_session->UploadHashes.find(Trimmed(key));
    if (known != m_session->UploadHashes.end() && known->second == NkStorageSession::MD5(Trimmed(value)))
      return NkError::PlainCopyOf(NkError::ErrorAddCollectionHash);
  }
  // Adding the same key twice before sending keeps the later value. The map uses the key as given,
  // not trimmed.
  collection.insert_or_assign(key, NkReqWrite::Kv(key, value, publicFile, compressed));
  return Ok();
}

// An empty callback keeps the current output and changes only the level, so the level can be
// adjusted alone. The level is a static member and so applies to all sessions.
NkError NkStorageService::SetDiagnosticLog(LogLevel level, std::function<void(const std::string&)> callback) {
  if (callback) m_session->DiagnosticOut = std::move(callback);
  NkStorageSession::LoggingLevel = level;
  return Ok();
}

NkError NkStorageService::SetActiveDeviceNotification(NkStorageSession::ActiveDeviceCallback cb) {
  m_session->SetActiveDeviceNotification(std::move(cb));
  return Ok();
}

NkError NkStorageService::SetConnectStatusNotification(NkStorageSession::ConnectStatusCallback cb) {
  m_session->SetConnectStatusNotification(std::move(cb));
  return Ok();
}

NkError NkStorageService::SetWriteFailNotification(NkStorageSession::WriteFailCallback cb) {
  m_session->SetWriteFailNotification(std::move(cb));
  return Ok();
}

NkError NkStorageService::SetDeviceId(const std::string& deviceId) {
  m_session->DeviceId = deviceId;
  return Ok();
}

NkError NkStorageService::UseSocket(bool toggle) {
  m_session->UseSocketData = toggle;
  return Ok();
}

// Not a coroutine itself: a refusal comes back as an already finished task, and otherwise the
// caller gets the queue's own task. The queue receives a bare pointer to the session this service
// owns.
Task<NkError> NkStorageService::UpdateAuth(std::string context, bool ignoreConnecting, NkRetry autoRetry,
                                           NkCanceller canceller) {
  if (canceller.IsCancellationRequested())
    return Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorCancelRequested));
  if (!m_session->TxQueue) return Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorServiceNoSession));
  return m_session->TxQueue->EnqueueUpdateAuth(m_session.get(), std::move(context), ignoreConnecting,
                                               std::move(autoRetry), std::move(canceller));
}

// Refuses in the same order as UpdateAuth, but a missing queue has its own error here,
// ErrorAuthNullSession. The queue takes the kind of sign-in as a number, hence the cast.
Task<NkError> NkStorageService::LinkConnect(std::string authToken, AuthType authType, NkRetry autoRetry,
                                            NkCanceller canceller) {
  if (canceller.IsCancellationRequested())
    return Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorCancelRequested));
  if (!m_session->TxQueue) return Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorAuthNullSession));
  return m_session->TxQueue->LinkConnect(m_session.get(), std::move(authToken), static_cast<int>(authType),
                                         std::move(autoRetry), std::move(canceller));
}

void NkStorageService::SetGlobalRetryConfiguration(NkRetry conf) {
  if (m_session->NakamaClientInstance) m_session->NakamaClientInstance->SetGlobalRetryConfiguration(std::move(conf));
}

Task<NkRespWrite> NkStorageService::WriteCollection(const NkWriteCollection& collection, bool userData,
                                                    NkCompleted<NkRespWrite> completed, NkRetry autoRetry,
                                                    NkCanceller canceller) {
  // Copied out here because the collection is a reference to the caller's map, which may be gone
  // by the time the request is built. The records follow the map's key order, and an empty
  // collection is sent as well.
  std::vector<NkReqWrite::Kv> records;
  records.reserve(collection.size());
  for (const auto& [key, record] : collection) records.push_back(record);
  return RecordCall<NkRespWrite>(
      m_session.get(),
      {"ST_WriteCollection", &NkError::ErrorWriteCollectionRpc, &NkError::ErrorWriteCollectionCallback, false},
      [userData, records = std::move(records)](const NkSessionHeader& header) {
        return NkReqWrite(&header, userData, records).ToJson();
      },
      std::move(completed), std::move(autoRetry), std::move(canceller));
}

// Keys and user id are moved into the request builder, so they live as long as the call does. They
// are not checked here: an empty key list or an absent user id goes into the request as it is.
Task<NkRespGet> NkStorageService::GetCollection(std::vector<std::string> keys, bool metaOnly, bool decompress,
                                                bool userData, std::optional<std::string> queryUserId,
                                                NkCompleted<NkRespGet> completed, NkRetry autoRetry,
                                                NkCanceller canceller) {
  return RecordCall<NkRespGet>(
      m_session.get(),
      {"ST_GetCollection", &NkError::ErrorGetCollectionRpc, &NkError::ErrorGetCollectionCallback, false},
      [keys = std::move(keys), metaOnly, decompress, userData,
       queryUserId = std::move(queryUserId)](const NkSessionHeader& header) {
        return NkReqGet(&header, keys, metaOnly, decompress, userData, queryUserId).ToJson();
      },
      std::move(completed), std::move(autoRetry), std::move(canceller));
}

namespace {
// Shared by the four record calls below whose request carries nothing but the session header.
std::string SimpleRequest(const NkSessionHeader& header) {
  return NkReqSimple(&header).ToJson();
}
}  // namespace

Task<NkRespMyOwners> NkStorageService::GetMyOwners(NkCompleted<NkRespMyOwners> completed, NkRetry autoRetry,
                                                   NkCanceller canceller) {
  return RecordCall<NkRespMyOwners>(
      m_session.get(), {"ST_MyOwners", &NkError::ErrorGetMyOwnersRpc, &NkError::ErrorGetMyOwnersCallback, false},
      SimpleRequest, std::move(completed), std::move(autoRetry), std::move(canceller));
}

Task<NkRespGetInfo> NkStorageService::GetCollectionInfo(NkCompleted<NkRespGetInfo> completed, NkRetry autoRetry,
                                                        NkCanceller canceller) {
  return RecordCall<NkRespGetInfo>(
      m_session.get(),
      {"ST_GetCollectionInfo", &NkError::ErrorGetCollectionInfoRpc, &NkError::ErrorGetCollectionInfoCallback, false},
      SimpleRequest, std::move(completed), std::move(autoRetry), std::move(canceller));
}

// Answers with the plain NkRespSimple record, as HardDelete does, so the outcome is found in its
// Error.
Task<NkRespSimple> NkStorageService::SetStorageOwnership(NkCompleted<NkRespSimple> completed, NkRetry autoRetry,
                                                         NkCanceller canceller) {
  return RecordCall<NkRespSimple>(
      m_session.get(),
      {"ST_OwnCollection", &NkError::ErrorOwnCollectionRpc, &NkError::ErrorOwnCollectionCallback, false}, SimpleRequest,
      std::move(completed), std::move(autoRetry), std::move(canceller));
}

Task<NkRespSimple> NkStorageService::HardDelete(NkCompleted<NkRespSimple> completed, NkRetry autoRetry,
                                                NkCanceller canceller) {
  return RecordCall<NkRespSimple>(
      m_session.get(), {"ST_DelCollection", &NkError::ErrorHardDeleteRPC, &NkError::ErrorHardDeleteCallback, false},
      SimpleRequest, std::move(completed), std::move(autoRetry), std::move(canceller));
}

// The token given here travels in the request itself; the session's AuthenticatingId is neither
// read nor changed.
Task<NkRespUserStore> NkStorageService::GetUserStore(std::string token, std::uint32_t tokenType,
                                                     NkCompleted<NkRespUserStore> completed, NkRetry autoRetry,
                                                     NkCanceller canceller) {
  // Sent at once, past the transaction queue; an exception leaves the answer's default error.
  return RecordCall<NkRespUserStore>(
      m_session.get(), {"ST_GetUserStore", nullptr, &NkError::ErrorGetUserStoreCallback, true},
      [token = std::move(token), tokenType](const NkSessionHeader& header) {
        return NkReqUserStore(&header, token, tokenType).ToJson();
      },
      std::move(completed), std::move(autoRetry), std::move(canceller));
}

}  // namespace ashvale
