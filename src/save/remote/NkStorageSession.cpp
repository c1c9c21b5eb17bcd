#include "save/remote/NkStorageSession.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/async/TaskExceptions.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/ApiError.h"
#include "save/remote/NkConnection.h"
#include "save/remote/NkMd5.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkOwner.h"

#if defined(ASHVALE_NK_DIAGNOSTICS)
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#endif

namespace ashvale {

using platform::Task;
using platform::nakama::ApiError;
using platform::nakama::Session;

NkStorageSession::LogLevel NkStorageSession::LoggingLevel = NkStorageSession::LogLevel::Info;
std::string NkStorageSession::s_sinkHost;
std::vector<std::string> NkStorageSession::DiagnosticSinkHosts;
int NkStorageSession::s_sinkPort = 0;

namespace {

bool IsBlank(const std::string& s) {
  return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

platform::Preferences* Prefs() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->preferences() : nullptr;
}

// The session token is a secret: it lives in the credentials, never in the shared preferences.
platform::Preferences* Credentials() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->credentials() : nullptr;
}

double NowSeconds() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().UtcNowSeconds() : 0.0;
}

NkError WithApi(const NkError& entry, const ApiError& error) {
  NkError out = NkError::Make(entry, false, error.what());
  out.NakamaGrpcCode = error.GrpcStatus();
  out.NakamaStatusCode = error.HttpStatus();
  return out;
}

}  // namespace

NkStorageSession::NkStorageSession(bool useSocketData) : UseSocketData(useSocketData) {
  LoggingLevel = LogLevel::Info;
  LoadSwitchableRunInfo();
  LoadDiagnosticLogPrefs();
}

void NkStorageSession::LoadSwitchableRunInfo() {
  if (platform::Preferences* prefs = Prefs()) UseSocketData = prefs->GetInt(PrefSocketFlag, UseSocketData ? 1 : 0) != 0;
}

void NkStorageSession::LoadDiagnosticLogPrefs() {
  if (platform::Preferences* prefs = Prefs()) {
    s_sinkHost = prefs->GetString(IssueLogSinkKey, "");
    s_sinkPort = prefs->GetInt(IssueLogSinkPort, 0);
  }
}

void NkStorageSession::SetDiagnosticLogPrefs(const std::string& destination, int port) {
  if (platform::Preferences* prefs = Prefs()) {
    prefs->SetString(IssueLogSinkKey, destination);
    prefs->SetInt(IssueLogSinkPort, port);
  }
  s_sinkHost = destination;
  s_sinkPort = port;
}

void NkStorageSession::ApplyDiagnosticSink(const std::string& host, int port) {
#if defined(ASHVALE_NK_DIAGNOSTICS)
  if (IsBlank(host)) {
    s_sinkHost.clear();
    s_sinkPort = 0;
    return;
  }
  const bool allowed =
      platform::nakama::Client::IsLoopbackHost(host) ||
      std::find(DiagnosticSinkHosts.begin(), DiagnosticSinkHosts.end(), host) != DiagnosticSinkHosts.end();
  if (!allowed || port <= 0 || port > 65535) return;
  s_sinkHost = host;
  s_sinkPort = port;
#else
  (void)host;
  (void)port;
#endif
}

NkError NkStorageSession::SetTxRouter(NkNakamaQueue* queue) {
  TxQueue = queue;
  return NkError::PlainCopyOf(NkError::ErrorOk);
}

NkError NkStorageSession::SetMessageRouter(NkNotificationQueue* queue) {
  NotifyQueue = queue;
  return NkError::PlainCopyOf(NkError::ErrorOk);
}

void NkStorageSession::SetActiveDeviceNotification(ActiveDeviceCallback callback) {
  std::lock_guard lock(m_callbackMutex);
  m_activeDeviceNotification = std::move(callback);
}

void NkStorageSession::SetConnectStatusNotification(ConnectStatusCallback callback) {
  std::lock_guard lock(m_callbackMutex);
  m_connectStatusNotification = std::move(callback);
}

void NkStorageSession::SetWriteFailNotification(WriteFailCallback callback) {
  std::lock_guard lock(m_callbackMutex);
  m_writeFailNotification = std::move(callback);
}

NkStorageSession::ActiveDeviceCallback NkStorageSession::ActiveDeviceNotification() const {
  std::lock_guard lock(m_callbackMutex);
  return m_activeDeviceNotification;
}

NkStorageSession::ConnectStatusCallback NkStorageSession::ConnectStatusNotification() const {
  std::lock_guard lock(m_callbackMutex);
  return m_connectStatusNotification;
}

NkStorageSession::WriteFailCallback NkStorageSession::WriteFailNotification() const {
  std::lock_guard lock(m_callbackMutex);
  return m_writeFailNotification;
}

bool NkStorageSession::HasActiveDeviceNotification() const {
  std::lock_guard lock(m_callbackMutex);
  return static_cast<bool>(m_activeDeviceNotification);
}

bool NkStorageSession::HasConnectStatusNotification() const {
  std::lock_guard lock(m_callbackMutex);
  return static_cast<bool>(m_connectStatusNotification);
}

bool NkStorageSession::HasWriteFailNotification() const {
  std::lock_guard lock(m_callbackMutex);
  return static_cast<bool>(m_writeFailNotification);
}

NkError NkStorageSession::InitializeNakamaClient(bool force) {
  if (NakamaClientInstance && !force) return NkError::PlainCopyOf(NkError::ErrorOk);
  try {
    NakamaClientInstance = std::make_shared<platform::nakama::Client>(
        NakamaServerKey, NakamaSecureFlag ? "https" : "http", NakamaHost, NakamaPort);
    return NkError::PlainCopyOf(NkError::ErrorOk);
  } catch (const ApiError& error) {
    return WithApi(NkError::ErrorNakamaInitApiException, error);
  } catch (const platform::OperationCanceledException& error) {
    return NkError::Make(NkError::ErrorCancelRequested, false, error.what());
  } catch (const std::exception& error) {
    return NkError::Make(NkError::ErrorNakamaInitException, true, error.what());
  }
}

Task<std::optional<Session>> NkStorageSession::NakamaAuth(NkStorageSession& session, NkRetry /*retry*/,
                                                          NkCanceller canceller) {
  if (canceller.IsCancellationRequested() || !session.NakamaClientInstance) co_return std::nullopt;
  const auto client = session.NakamaClientInstance;
  const std::string id = session.AuthenticatingId;
  session.LastSignInHttpStatus = 0;
  session.LastSignInGrpcStatus = 0;
  try {
    switch (session.AuthenticationType) {
      case AuthType::Facebook:
        co_return co_await client->AuthenticateFacebookAsync(id, {}, true, true);
      case AuthType::Custom:
        co_return co_await client->AuthenticateCustomAsync(id);
      case AuthType::Apple:
        co_return co_await client->AuthenticateCustomAsync(MungeAppleId(id));
      case AuthType::Device:
        co_return co_await client->AuthenticateDeviceAsync(id);
      case AuthType::None:
        break;
    }
  } catch (const ApiError& error) {
    session.LastSignInHttpStatus = error.HttpStatus();
    session.LastSignInGrpcStatus = error.GrpcStatus();
  } catch (...) {
  }
  co_return std::nullopt;
}

Task<NkError> NkStorageSession::Authenticate(NkRetry retry, NkCanceller canceller) {
  if (canceller.IsCancellationRequested()) co_return NkError::PlainCopyOf(NkError::ErrorCancelRequested);
  if (AuthenticationType == AuthType::None) co_return NkError::PlainCopyOf(NkError::ErrorNoAuthType);
  bool fresh = false;
  if (Invalid) {
    std::string token = Token;
    if (IsBlank(token)) {
      platform::Preferences* prefs = Credentials();
      token = prefs ? prefs->GetString(PrefKeyName, "") : "";
    }
    fresh = true;
    if (!IsBlank(token)) {
      NakamaSessionInstance = Session::Restore(token);
      fresh = !NakamaSessionInstance.has_value();
    }
  }
  // A session close to its expiry is refreshed before it runs out; a refused refresh leaves it to
  // the sign-in below once it has expired.
  bool refreshed = false;
  if (!fresh && NakamaSessionInstance && NakamaClientInstance && NakamaSessionInstance->IsRefreshDue(NowSeconds())) {
    try {
      NakamaSessionInstance = co_await NakamaClientInstance->SessionRefreshAsync(*NakamaSessionInstance);
      refreshed = true;
    } catch (const platform::OperationCanceledException& error) {
      co_return NkError::Make(NkError::ErrorCancelRequested, false, error.what());
    } catch (const std::exception&) {
      // Not tried again with this refresh token.
      if (NakamaSessionInstance) NakamaSessionInstance->RefreshToken.clear();
    }
  }
  const bool exists = NakamaSessionInstance.has_value();
  if ((exists && (fresh || NakamaSessionInstance->IsExpired(NowSeconds()))) || (!exists && fresh)) {
    try {
      NakamaSessionInstance = co_await NakamaAuth(*this, retry, canceller);
      fresh = true;
    } catch (const ApiError& error) {
      co_return WithApi(NkError::ErrorNakamaAuthApiException, error);
    } catch (const platform::OperationCanceledException& error) {
      co_return NkError::Make(NkError::ErrorCancelRequested, false, error.what());
    } catch (const std::exception& error) {
      co_return NkError::Make(NkError::ErrorNakamaAuthException, true, error.what());
    }
  }
  if (!NakamaSessionInstance) {
    NkError none = NkError::PlainCopyOf(NkError::ErrorAuthNullSession);
    none.NakamaStatusCode = LastSignInHttpStatus;
    none.NakamaGrpcCode = LastSignInGrpcStatus;
    co_return none;
  }
  if (IsBlank(NakamaSessionInstance->AuthToken)) co_return NkError::PlainCopyOf(NkError::ErrorNoJwt);
  if (fresh || refreshed) {
    Token = NakamaSessionInstance->AuthToken;
    if (platform::Preferences* prefs = Credentials()) {
      prefs->SetString(PrefKeyName, Token);
      prefs->Save();
    }
  }
  co_return NkError::PlainCopyOf(NkError::ErrorOk);
}

Task<NkError> NkStorageSession::UpdateAuth(std::string context, bool ignoreConnecting, NkRetry retry,
                                           NkCanceller canceller) {
  (void)context;
  NkError result = NkError::PlainCopyOf(NkError::ErrorUnknown);
  if (canceller.IsCancellationRequested()) co_return NkError::PlainCopyOf(NkError::ErrorCancelRequested);
  if (NkError init = InitializeNakamaClient(false); !init.Success()) co_return init;
  if (canceller.IsCancellationRequested()) co_return NkError::PlainCopyOf(NkError::ErrorCancelRequested);
  if (NkError auth = co_await Authenticate(retry, canceller); !auth.Success()) co_return auth;
  if (canceller.IsCancellationRequested()) co_return NkError::PlainCopyOf(NkError::ErrorCancelRequested);
  result = NkError::PlainCopyOf(NkError::ErrorOk);
  try {
    if (!ConnectionInstance) {
      ConnectionInstance = ConnectionFactory ? ConnectionFactory(*this) : std::make_shared<NkConnection>(*this);
    }
    if (const auto connection = ConnectionInstance) {
      NkError connect = co_await connection->Connect(false, SocketTimeout, retry, canceller);
      if (connect.Success()) {
      } else if (connect == NkError::ErrorSocketConnecting && ignoreConnecting) {
        result = NkError::PlainCopyOf(NkError::ErrorOk);
      } else {
        result = connect;
      }
    }
  } catch (const platform::OperationCanceledException& error) {
    result = NkError::Make(NkError::ErrorCancelRequested, false, error.what());
  } catch (const ApiError& error) {
    result = WithApi(NkError::ErrorNakamaRpcApiException, error);
  } catch (const std::exception& error) {
    // Reported as the failure it is, and the session stays invalid.
    result = NkError::Make(NkError::ErrorNakamaRpcException, true, error.what());
  }
  if (result.Success()) Invalid = false;
  co_return result;
}

Task<NkResp> NkStorageSession::RpcCall(std::string name, std::string jsonPayload, NkRetry retry,
                                       NkCanceller canceller) {
  std::string answer;
  NkError error = NkError::PlainCopyOf(NkError::ErrorUnknown);
  if (canceller.IsCancellationRequested()) {
    error = NkError::PlainCopyOf(NkError::ErrorCancelRequested);
  } else if (NakamaClientInstance) {
    try {
      NkError auth = co_await UpdateAuth(name, true, retry, canceller);
      if (!auth.Success()) {
        error = auth;
      } else {
        platform::nakama::RpcResult result;
        if (UseSocketData && ConnectionInstance) {
          result = co_await ConnectionInstance->Rpc(name, jsonPayload);
        } else {
          if (!NakamaSessionInstance) throw std::runtime_error("no session after authentication");
          canceller.ThrowIfCancellationRequested();
          bool unauthenticated = false;
          try {
            result =
                co_await NakamaClientInstance->RpcAsync(*NakamaSessionInstance, name, jsonPayload, retry, canceller);
          } catch (const ApiError& refused) {
            if (refused.GrpcStatus() != static_cast<int>(GrpcCodes::Unathenticated) && refused.HttpStatus() != 401)
              throw;
            unauthenticated = true;
          }
          // A session the server no longer takes is renewed once and the call made again; a second
          // refusal is the call's answer.
          if (unauthenticated) {
            const NkError renewed = co_await RenewSession(retry, canceller);
            if (!renewed.Success()) {
              error = renewed;
              co_return NkResp(std::move(answer), std::move(error));
            }
            result =
                co_await NakamaClientInstance->RpcAsync(*NakamaSessionInstance, name, jsonPayload, retry, canceller);
          }
        }
        if (!IsBlank(result.Payload)) {
          answer = std::move(result.Payload);
          error = NkError::PlainCopyOf(NkError::ErrorOk);
        }
      }
    } catch (const platform::nakama::SocketError& e) {
      error = NkError::Make(NkError::ErrorNakamaSocketConnect, false, e.what());
    } catch (const platform::OperationCanceledException& e) {
      error = NkError::Make(NkError::ErrorCancelRequested, false, e.what());
    } catch (const ApiError& e) {
      error = WithApi(NkError::ErrorNakamaRpcApiException, e);
    } catch (const std::exception& e) {
      error = NkError::Make(NkError::ErrorNakamaRpcException, true, e.what());
    }
  }
  co_return NkResp(std::move(answer), std::move(error));
}

Task<NkError> NkStorageSession::RenewSession(NkRetry retry, NkCanceller canceller) {
  if (!NakamaClientInstance) co_return NkError::PlainCopyOf(NkError::ErrorAuthNullSession);
  bool refreshed = false;
  if (NakamaSessionInstance && NakamaSessionInstance->CanRefresh(NowSeconds())) {
    try {
      NakamaSessionInstance = co_await NakamaClientInstance->SessionRefreshAsync(*NakamaSessionInstance);
      refreshed = true;
    } catch (const platform::OperationCanceledException& error) {
      co_return NkError::Make(NkError::ErrorCancelRequested, false, error.what());
    } catch (const std::exception&) {
    }
  }
  if (!refreshed) NakamaSessionInstance = co_await NakamaAuth(*this, retry, canceller);
  if (!NakamaSessionInstance || IsBlank(NakamaSessionInstance->AuthToken)) {
    NakamaSessionInstance.reset();
    Token.clear();
    Invalid = true;
    NkError none = NkError::PlainCopyOf(NkError::ErrorAuthNullSession);
    none.NakamaStatusCode = LastSignInHttpStatus;
    none.NakamaGrpcCode = LastSignInGrpcStatus;
    co_return none;
  }
  Token = NakamaSessionInstance->AuthToken;
  if (platform::Preferences* prefs = Credentials()) {
    prefs->SetString(PrefKeyName, Token);
    prefs->Save();
  }
  co_return NkError::PlainCopyOf(NkError::ErrorOk);
}

Task<NkResp> NkStorageSession::RpcCallEx(std::string name, std::string jsonPayload, NkRetry retry,
                                         NkCanceller canceller) {
  if (!TxQueue) co_return NkResp(NkError::PlainCopyOf(NkError::ErrorServiceNoSession));
  co_return co_await TxQueue->EnequeRpc(this, std::move(name), std::move(jsonPayload), std::move(retry),
                                        std::move(canceller));
}

void NkStorageSession::Invalidate(const std::string& context) {
  (void)context;
  Invalid = true;
  NakamaSessionInstance.reset();
  Token.clear();
  if (ConnectionInstance && ConnectionInstance->HasSocket()) {
    const auto connection = std::move(ConnectionInstance);
    ConnectionInstance.reset();
    connection->Disconnect();
  }
}

void NkStorageSession::AppPause(bool paused) {
  if (paused == m_paused || IsBlank(AuthenticatingId) || AuthenticationType == AuthType::None) return;
  m_paused = paused;
  if (paused && ConnectionInstance) {
    ConnectionInstance->RetrySocketConnect = false;
    if (TxQueue) TxQueue->EnqueueInvalidate(this, "AppPause Sleep");
  } else if (TxQueue) {
    // The outcome is not needed: the next call signs in again when this one failed.
    TxQueue->EnqueueUpdateAuth(this, "AppPause Restore", true, nullptr, {});
  }
}

std::string NkStorageSession::MD5(const std::string& s) {
  return NkMd5(s);
}

void NkStorageSession::DLog(const std::string& msg, LogLevel level) const {
#if defined(ASHVALE_NK_DIAGNOSTICS)
  if (level <= LoggingLevel && DiagnosticOut) {
    try {
      DiagnosticOut(msg);
    } catch (...) {
    }
  }
#else
  (void)msg;
  (void)level;
#endif
}

void NkStorageSession::QLog(const std::string& msg, LogLevel level) {
  // The line goes nowhere; it exists for a debugger's eyes in diagnostic builds.
  (void)msg;
  (void)level;
}

std::string NkStorageSession::UdpLine(const std::string& msg, const std::string& clock) {
  std::string text = msg.size() > 80 ? msg.substr(0, 77) + "..." : msg;
  std::string state = NkOwner::LineState();
  std::erase_if(state, [](char c) { return c == ' ' || c == '\t'; });
  std::string line = "[" + clock + " ] " + text + " state [" + state + "]";
  std::erase_if(line, [](char c) { return c == '\n' || c == '\r'; });
  return line;
}

void NkStorageSession::UdpLog(const std::string& msg) {
#if defined(ASHVALE_NK_DIAGNOSTICS)
  try {
    // Diagnostics go only to this machine: a sink elsewhere would carry the player's state out.
    if (IsBlank(s_sinkHost) || s_sinkPort == 0 || !platform::nakama::Client::IsLoopbackHost(s_sinkHost)) return;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char clock[16];
    std::strftime(clock, sizeof clock, "%I:%M:%S", &parts);
    const std::string line = UdpLine(msg, clock);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(s_sinkPort));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, line.data(), line.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
  } catch (...) {
  }
#else
  (void)msg;
#endif
}

std::string NkStorageSession::LogStrInfo(const std::optional<std::string>& msg) {
  std::string out = "[";
  if (!msg)
    out += "null string";
  else if (msg->empty())
    out += "empty string";
  else if (msg->size() <= 5)
    out += *msg + " string len " + std::to_string(msg->size());
  else
    out += msg->substr(0, 5) + "... string len " + std::to_string(msg->size());
  return out + "]";
}

std::string NkStorageSession::FormatJson(const std::string& json) {
  if (IsBlank(json)) return {};
  return nlohmann::json::parse(json).dump(2);
}

std::string NkStorageSession::SafeMsg(const std::exception* error) {
  return error ? error->what() : "(exception is null)";
}

std::string NkStorageSession::SafeApiMsg(const ApiError* error) {
  if (!error) return "(nakama api raised but exception or message is null)";
  return std::string(error->what()) + " GrpcStatusCode = " + std::to_string(error->GrpcStatus()) + " StatusCode " +
         std::to_string(error->HttpStatus());
}

}  // namespace ashvale
