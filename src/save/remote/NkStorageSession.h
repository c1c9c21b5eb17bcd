#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/NakamaSession.h"
#include "platform/nakama/NakamaSocket.h"
#include "save/remote/NkAuthType.h"
#include "save/remote/NkError.h"
#include "save/remote/NkReq.h"
#include "save/remote/NkResp.h"

namespace ashvale {

class NkNakamaQueue;
class NkNotificationQueue;
class NkStorageMessage;
class NkStorageConnectionStatus;

// The retry configuration of game-server calls; handed through to the client unchanged.
using NkRetryConfiguration = platform::nakama::RetryConfiguration;
using NkRetry = platform::nakama::Retry;
using NkCanceller = platform::CancellationToken;

// The realtime connection as the session drives it: `NkConnection`, or what a test puts in its
// place through `NkStorageSession::ConnectionFactory`.
class INkConnection {
 public:
  virtual ~INkConnection() = default;
  virtual platform::Task<NkError> Connect(bool appearOnline, int timeout, NkRetry retry, NkCanceller canceller) = 0;
  virtual void Disconnect() = 0;
  virtual bool HasSocket() const = 0;
  // One RPC over the socket; the payload of the answer.
  virtual platform::Task<platform::nakama::RpcResult> Rpc(const std::string& name, const std::string& payload) = 0;
  virtual platform::nakama::Socket* GetSocket() const { return nullptr; }
  // false: a close no longer asks for a reconnect. Read on the socket's thread.
  std::atomic<bool> RetrySocketConnect{true};
};

// Everything the remote storage client needs to talk to the game server for one installation: the
// server settings, the login identity, the client and its session with the cached token, the
// realtime connection, the call header and the reconnect settings. It signs in lazily: every RPC
// first makes sure a client exists, the session is signed in and unexpired and the socket is up.
// All of it runs on the main thread. Tokens, device ids and payloads are never logged.
class NkStorageSession {
 public:
  static constexpr const char* AppleCustomIdPrefix = "apple_id_";
  static constexpr const char* PrefKeyName = "quor.nakama.session";
  static constexpr const char* PrefSocketFlag = "quor.nakama.sockets";
  static constexpr const char* IssueLogSinkKey = "quor.nakama.issuelogsinkkey";
  static constexpr const char* IssueLogSinkPort = "quor.nakama.issulelogsinkport";
  static constexpr int SocketTimeout = 10000;
  static constexpr const char* MagicLogVersion = "c817d6b9-a0bb-40f4-bd77-d5c77ee6036c";

  using AuthType = NkAuthType;
  enum class LogLevel { None = 0, Runtime = 1, Test = 2, Info = 3 };
  enum class GrpcCodes {
    Ok = 0,
    Cancelled = 1,
    Unknown = 2,
    InvalidArgument = 3,
    DeadlineExceeded = 4,
    NotFound = 5,
    AlreadyExists = 6,
    PermissionDenied = 7,
    ResourceExhausted = 8,
    FailedPrecondition = 9,
    Aborted = 10,
    OutOfRange = 11,
    Unimplemented = 12,
    Internal = 13,
    Unavaliable = 14,
    DataLoss = 15,
    Unathenticated = 16,
  };

  std::string AuthenticatingId;
  AuthType AuthenticationType = AuthType::None;
  std::optional<std::string> DeviceId;
  std::string NakamaHost;
  int NakamaPort = 0;
  std::string NakamaServerKey;
  bool NakamaSecureFlag = false;
  std::shared_ptr<platform::nakama::Client> NakamaClientInstance;
  std::optional<platform::nakama::Session> NakamaSessionInstance;
  std::shared_ptr<INkConnection> ConnectionInstance;
  std::optional<NkReqCall> RequestHeader;
  std::function<void(const std::string&)> DiagnosticOut;
  bool RejectDuplicates = false;
  static LogLevel LoggingLevel;
  std::map<std::string, std::string> UploadHashes;
  NkNakamaQueue* TxQueue = nullptr;
  bool Invalid = true;
  bool UseSocketData = false;
  std::string Token;
  // The statuses of the last sign-in the server refused (0 when it answered none: no answer at
  // all, or a session): an answer such as "unauthenticated" tells an account change from an outage.
  std::int64_t LastSignInHttpStatus = 0;
  std::int32_t LastSignInGrpcStatus = 0;
  int MinReconnect = 5;
  int MaxReconnect = 20;
  int MaxBackoffIntervals = 4;
  int MaxReconnectCount = 300;
  // How long the realtime socket waits for an answer to a call and for any word from the server
  // before its call fails or its connection is dropped (which asks for a reconnect); read when the
  // connection is made.
  platform::nakama::SocketTimeouts RealtimeTimeouts;
  // Called on the main thread when the realtime socket closes.
  std::function<void()> NotifyDisconnect;
  // Read on the socket's thread too.
  std::atomic<NkNotificationQueue*> NotifyQueue{nullptr};
  // Builds the realtime connection of this session; none: an `NkConnection`.
  std::function<std::shared_ptr<INkConnection>(NkStorageSession&)> ConnectionFactory;

  // The notification callbacks, run on the main thread. Whether one is set is also asked on the
  // socket's thread, so they are kept behind a lock.
  using ActiveDeviceCallback = std::function<void(const std::string& subject, const NkStorageMessage& message,
                                                  std::chrono::system_clock::time_point delivered)>;
  using ConnectStatusCallback = std::function<void(const NkStorageConnectionStatus& status)>;
  using WriteFailCallback = std::function<void(const NkStorageMessage& message)>;
  void SetActiveDeviceNotification(ActiveDeviceCallback callback);
  void SetConnectStatusNotification(ConnectStatusCallback callback);
  void SetWriteFailNotification(WriteFailCallback callback);
  ActiveDeviceCallback ActiveDeviceNotification() const;
  ConnectStatusCallback ConnectStatusNotification() const;
  WriteFailCallback WriteFailNotification() const;
  bool HasActiveDeviceNotification() const;
  bool HasConnectStatusNotification() const;
  bool HasWriteFailNotification() const;

  explicit NkStorageSession(bool useSocketData);

  void LoadSwitchableRunInfo();
  static void LoadDiagnosticLogPrefs();
  static void SetDiagnosticLogPrefs(const std::string& destination, int port);
  // The diagnostic sink a connection-status notification names: obeyed in diagnostic builds only,
  // for this machine or a host of DiagnosticSinkHosts, and never stored; a blank host switches the
  // sink off. A release build ignores it.
  static void ApplyDiagnosticSink(const std::string& host, int port);
  // Hosts other than this machine that may receive diagnostic lines; empty unless a developer sets it.
  static std::vector<std::string> DiagnosticSinkHosts;
  static const std::string& DiagnosticSinkHost() { return s_sinkHost; }
  static int DiagnosticSinkPort() { return s_sinkPort; }
  NkError SetTxRouter(NkNakamaQueue* queue);
  NkError SetMessageRouter(NkNotificationQueue* queue);

  NkError InitializeNakamaClient(bool force);
  platform::Task<NkError> UpdateAuth(std::string context, bool ignoreConnecting, NkRetry retry, NkCanceller canceller);
  platform::Task<NkError> Authenticate(NkRetry retry, NkCanceller canceller);
  // A session the server refused as unauthenticated is renewed once: through its refresh token
  // while that is good, else (or when the refresh is refused) by a new sign-in.
  platform::Task<NkError> RenewSession(NkRetry retry, NkCanceller canceller);
  // One sign-in of the configured kind; none on any failure.
  static platform::Task<std::optional<platform::nakama::Session>> NakamaAuth(NkStorageSession& session, NkRetry retry,
                                                                             NkCanceller canceller);
  static std::string MungeAppleId(const std::string& appleId) { return AppleCustomIdPrefix + appleId; }

  platform::Task<NkResp> RpcCall(std::string name, std::string jsonPayload, NkRetry retry, NkCanceller canceller);
  // The same RPC, started through the transaction queue on the main thread.
  platform::Task<NkResp> RpcCallEx(std::string name, std::string jsonPayload, NkRetry retry, NkCanceller canceller);
  void Invalidate(const std::string& context);
  // Reacts to the application's pause and focus changes, once per change.
  void AppPause(bool paused);

  static std::string MD5(const std::string& s);

  void DLog(const std::string& msg, LogLevel level) const;
  static void QLog(const std::string& msg, LogLevel level);
  static void UdpLog(const std::string& msg);
  static std::string LogStrInfo(const std::optional<std::string>& msg);
  static std::string FormatJson(const std::string& json);
  static std::string SafeMsg(const std::exception* error);
  static std::string SafeApiMsg(const platform::nakama::ApiError* error);
  // The UDP line for a message, as UdpLog sends it (without the time); exposed for tests.
  static std::string UdpLine(const std::string& msg, const std::string& clock);

  bool Paused() const { return m_paused; }
  // Expires when this session goes. Work it handed to the main thread's queues, which outlive it
  // (a storage service made again takes them over), checks it before it touches the session.
  std::weak_ptr<const void> Life() const { return m_life; }

 private:
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
  bool m_paused = false;
  mutable std::mutex m_callbackMutex;
  ActiveDeviceCallback m_activeDeviceNotification;
  ConnectStatusCallback m_connectStatusNotification;
  WriteFailCallback m_writeFailNotification;
  static std::string s_sinkHost;
  static int s_sinkPort;
};

}  // namespace ashvale
