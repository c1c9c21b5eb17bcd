#include "platform/nakama/NakamaClient.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <utility>

#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/web/WebRequest.h"
#include "platform/engine/TextNesting.h"

namespace platform::nakama {
namespace {

using Json = nlohmann::json;

std::string Base64(std::string_view text) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < text.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t(std::uint8_t(text[i])) << 16) |
                            (std::uint32_t(std::uint8_t(text[i + 1])) << 8) | std::uint8_t(text[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (i < text.size()) {
    std::uint32_t n = std::uint32_t(std::uint8_t(text[i])) << 16;
    if (i + 1 < text.size()) n |= std::uint32_t(std::uint8_t(text[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < text.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Letters, digits, '-', '.' and '_' only, from 1 to maxLength characters.
bool IsPlainName(std::string_view text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
  });
}

// A host name or address literal: no scheme, path, credentials, port or white space.
bool IsValidHost(std::string_view host) {
  return IsPlainName(host, 253);
}

bool IsValidRpcId(std::string_view id) {
  return IsPlainName(id, 128);
}

std::string TextMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads the answer body as a JSON object; the message never quotes the body.
Json ParseObject(const std::string& what, const std::string& body, long status) {
  Json parsed = platform::ParseJson<Json>(body, /*allowExceptions=*/false);
  if (!parsed.is_object()) throw NakamaException("Nakama " + what + ": the answer is not a JSON object", status);
  return parsed;
}

// The answer of a finished call; a failed call rethrows its own exception (not an aggregate).
template <class A>
const A& Take(const Task<A>& task) {
  if (task.IsFaulted()) std::rethrow_exception(task.Exceptions().front());
  return task.Result();
}

template <class T>
Task<T> Failed(const std::string& message) {
  return Task<T>::FromException(std::make_exception_ptr(NakamaException(message, 0)));
}

}  // namespace

Client::Client(std::string serverKey, std::string scheme, std::string host, int port)
    : m_serverKey(std::move(serverKey)), m_scheme(std::move(scheme)), m_host(std::move(host)), m_port(port) {}

std::string Client::BaseUrl() const {
  return m_scheme + "://" + m_host + ":" + std::to_string(m_port);
}

Task<Client::Answer> Client::Send(const std::string& what, const std::string& method, const std::string& path,
                                  const std::string& authorization, const std::string* body) const {
  if (m_scheme != "http" && m_scheme != "https") return Failed<Answer>("Nakama " + what + ": unsupported scheme");
  if (!IsValidHost(m_host)) return Failed<Answer>("Nakama " + what + ": invalid server host");
  if (m_port <= 0 || m_port > 65535) return Failed<Answer>("Nakama " + what + ": invalid server port");
  if (!HasMainThreadDispatcher()) return Failed<Answer>("Nakama " + what + ": no engine is running to poll the call");

  auto request = std::make_shared<WebRequest>(BaseUrl() + path, method);
  try {
    request->SetRequestHeader("Authorization", authorization);
    request->SetRequestHeader("Accept", "application/json");
    if (body) {
      request->SetRequestHeader("Content-Type", "application/json");
      request->SetUploadData(std::span(reinterpret_cast<const std::uint8_t*>(body->data()), body->size()));
    }
  } catch (const std::invalid_argument&) {
    return Failed<Answer>("Nakama " + what + ": the credentials cannot be sent in a header");
  }
  request->SetTimeout(kTimeoutSeconds);
  request->SendWebRequest();

  TaskCompletionSource<Answer> source;
  // Polls the request once per frame on the main thread until it is done.
  struct Poll {
    std::shared_ptr<WebRequest> request;
    mutable TaskCompletionSource<Answer> source;
    std::string what;
    void operator()() const {
      if (!request->isDone()) {
        PostToMainThread(*this);
        return;
      }
      if (request->isNetworkError()) {
        source.TrySetException(std::make_exception_ptr(
            NakamaException("Nakama " + what + " failed: no answer (" + request->error() + ")", 0)));
      } else if (request->isHttpError()) {
        const long status = request->responseCode();
        source.TrySetException(std::make_exception_ptr(
            NakamaException("Nakama " + what + " failed with HTTP " + std::to_string(status), status)));
      } else {
        source.TrySetResult(Answer{request->responseCode(), request->downloadText()});
      }
    }
  };
  PostToMainThread(Poll{request, source, what});
  return source.GetTask();
}

Task<Session> Client::AuthenticateDeviceAsync(const std::string& deviceId, bool create) const {
  const std::string body = platform::DumpJson(Json{{"id", deviceId}, {"create", create}});
  return Send("authentication", "POST", "/auth/device", "Basic " + Base64(m_serverKey + ":"), &body)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        const Json parsed = ParseObject("authentication", result.body, result.status);
        Session session;
        session.AuthToken = TextMember(parsed, "token");
        session.UserId = TextMember(parsed, "user_id");
        session.Username = TextMember(parsed, "username");
        const auto created = parsed.find("created");
        session.Created = created != parsed.end() && created->is_boolean() && created->get<bool>();
        if (session.AuthToken.empty())
          throw NakamaException("Nakama authentication: the answer holds no token", result.status);
        return session;
      });
}

Task<Account> Client::GetAccountAsync(const Session& session) const {
  if (session.AuthToken.empty()) return Failed<Account>("Nakama account: the session is not authenticated");
  return Send("account", "GET", "/account", "Bearer " + session.AuthToken, nullptr)
      .ContinueWith([](Task<Answer> answer) {
        const Answer& result = Take(answer);
        const Json parsed = ParseObject("account", result.body, result.status);
        Account account;
        const auto user = parsed.find("user");
        if (user != parsed.end() && user->is_object()) {
          account.user.Id = TextMember(*user, "id");
          account.user.Username = TextMember(*user, "username");
        }
        return account;
      });
}

Task<RpcResult> Client::RpcAsync(const Session& session, const std::string& id, const std::string& payload) const {
  if (!IsValidRpcId(id)) return Failed<RpcResult>("Nakama rpc: invalid function id");
  if (session.AuthToken.empty()) return Failed<RpcResult>("Nakama rpc " + id + ": the session is not authenticated");
  return Send("rpc " + id, "POST", "/rpc/" + id, "Bearer " + session.AuthToken, &payload)
      .ContinueWith([id](Task<Answer> answer) {
        const Answer& result = Take(answer);
        const Json parsed = ParseObject("rpc " + id, result.body, result.status);
        RpcResult rpc;
        rpc.Id = TextMember(parsed, "id");
        const auto found = parsed.find("payload");
        if (found == parsed.end() || !found->is_string())
          throw NakamaException("Nakama rpc " + id + ": the answer holds no payload text", result.status);
        rpc.Payload = found->get<std::string>();
        return rpc;
      });
}

}  // namespace platform::nakama
