#include "platform/nakama/NakamaSocket.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/NakamaClient.h"

namespace platform::nakama {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using WsStream = websocket::stream<beast::tcp_stream>;

std::string Text(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Notification ReadNotification(const Json& item) {
  Notification n;
  n.Id = Text(item, "id");
  n.Subject = Text(item, "subject");
  n.Content = Text(item, "content");
  if (const auto code = item.find("code"); code != item.end() && code->is_number_integer())
    n.Code = code->get<std::int32_t>();
  n.SenderId = Text(item, "sender_id");
  n.CreateTime = Text(item, "create_time");
  if (const auto persistent = item.find("persistent"); persistent != item.end() && persistent->is_boolean())
    n.Persistent = persistent->get<bool>();
  return n;
}

SocketError ErrorOf(const Json& error) {
  std::int32_t code = 0;
  if (const auto it = error.find("code"); it != error.end() && it->is_number_integer()) code = it->get<std::int32_t>();
  std::string message = Text(error, "message");
  if (message.size() > 200) message.resize(200);
  return SocketError("Nakama socket error " + std::to_string(code) + (message.empty() ? "" : ": " + message), code);
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
    }
  }
  return out;
}

}  // namespace

struct Socket::Impl {
  using Answer = std::function<void(const Json* envelope, std::exception_ptr failure)>;

  asio::io_context ioc;
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(ioc);
  std::thread thread;
  std::string scheme;
  std::string host;
  int port = 0;
  SocketEventThread eventThread;

  mutable std::mutex mutex;  // the handlers
  std::function<void()> onConnected;
  std::function<void(const std::string&)> onClosed;
  std::function<void(const SocketError&)> onError;
  std::function<void(const Notification&)> onNotification;
  std::atomic<bool> connected{false};

  // The socket's thread only.
  std::shared_ptr<WsStream> ws;
  std::shared_ptr<beast::flat_buffer> buffer;
  std::deque<std::string> outbox;
  bool writing = false;
  std::map<std::string, Answer> pending;
  std::uint64_t nextCid = 1;
  std::vector<TaskCompletionSource<void>> closing;
  tcp::resolver resolver{ioc};

  // Runs an event handler on the chosen thread; the handler is copied, so it may be replaced.
  template <class H, class... Args>
  void Raise(const H& member, Args... args) {
    std::function<void(Args...)> handler;
    {
      std::lock_guard lock(mutex);
      handler = member;
    }
    if (!handler) return;
    if (eventThread == SocketEventThread::MainThread) {
      PostToMainThread([handler, args...] { handler(args...); });
    } else {
      handler(args...);
    }
  }

  void Connect(const TaskCompletionSource<void>& done, const std::string& target, std::chrono::milliseconds timeout);
  void Read(const std::shared_ptr<WsStream>& stream);
  void Write();
  void Send(std::string text);
  void Dispatch(const std::string& text);
  void Ended(const std::string& reason);
  void Request(Json body, Answer answer);
};

void Socket::Impl::Connect(const TaskCompletionSource<void>& done, const std::string& target,
                           std::chrono::milliseconds timeout) {
  if (ws) {
    TaskCompletionSource<void>(done).TrySetException(
        std::make_exception_ptr(NakamaException("Nakama socket: already connected or connecting", 0)));
    return;
  }
  auto stream = std::make_shared<WsStream>(ioc);
  ws = stream;
  const auto fail = [this, stream, done](std::exception_ptr error) {
    if (ws == stream) ws.reset();
    TaskCompletionSource<void>(done).TrySetException(std::move(error));
  };
  beast::get_lowest_layer(*stream).expires_after(timeout);
  resolver.async_resolve(
      host, std::to_string(port),
      [this, stream, done, target, fail](beast::error_code error, tcp::resolver::results_type endpoints) {
        if (error) return fail(std::make_exception_ptr(NakamaException("Nakama socket: cannot resolve the host", 0)));
        beast::get_lowest_layer(*stream).async_connect(
            endpoints, [this, stream, done, target, fail](beast::error_code connectError, const tcp::endpoint&) {
              if (connectError) {
                return fail(std::make_exception_ptr(NakamaException(
                    connectError == beast::error::timeout ? "Nakama socket: the connection timed out"
                                                          : "Nakama socket: cannot connect (" + connectError.message() + ")",
                    0)));
              }
              stream->read_message_max(kMaxMessageBytes);
              auto response = std::make_shared<websocket::response_type>();
              stream->async_handshake(
                  *response, host + ":" + std::to_string(port), target,
                  [this, stream, done, fail, response](beast::error_code handshakeError) {
                    if (handshakeError) {
                      const unsigned status = response->result_int();
                      if (handshakeError == websocket::error::upgrade_declined) {
                        return fail(std::make_exception_ptr(
                            ApiError(std::to_string(status) + " " + std::string(response->reason()), status,
                                     ApiError::GrpcStatusOfHttp(status), {})));
                      }
                      return fail(std::make_exception_ptr(NakamaException(
                          handshakeError == beast::error::timeout
                              ? "Nakama socket: the connection timed out"
                              : "Nakama socket: the handshake failed (" + handshakeError.message() + ")",
                          0)));
                    }
                    beast::get_lowest_layer(*stream).expires_never();
                    stream->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
                    buffer = std::make_shared<beast::flat_buffer>();
                    connected = true;
                    Raise(onConnected);
                    Read(stream);
                    TaskCompletionSource<void>(done).TrySetResult();
                  });
            });
      });
}

void Socket::Impl::Read(const std::shared_ptr<WsStream>& stream) {
  auto into = buffer;
  stream->async_read(*into, [this, stream, into](beast::error_code error, std::size_t) {
    if (stream != ws) return;
    if (error) {
      std::string reason = error.message();
      if (error == websocket::error::closed) reason = "closed (" + std::to_string(stream->reason().code) + ")";
      return Ended(reason);
    }
    const std::string text = beast::buffers_to_string(into->data());
    into->consume(into->size());
    Dispatch(text);
    Read(stream);
  });
}

void Socket::Impl::Send(std::string text) {
  outbox.push_back(std::move(text));
  if (!writing) Write();
}

void Socket::Impl::Write() {
  if (outbox.empty() || !ws) {
    writing = false;
    return;
  }
  writing = true;
  auto stream = ws;
  auto text = std::make_shared<std::string>(std::move(outbox.front()));
  outbox.pop_front();
  stream->text(true);
  stream->async_write(asio::buffer(*text), [this, stream, text](beast::error_code error, std::size_t) {
    writing = false;
    if (error || stream != ws) {
      outbox.clear();
      return;
    }
    Write();
  });
}

void Socket::Impl::Dispatch(const std::string& text) {
  if (FindJsonNestingPastLimit(text, Client::kMaxAnswerNesting)) {
    Raise(onError, SocketError("Nakama socket: a message nests too deep", -1));
    return;
  }
  const Json envelope = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!envelope.is_object()) {
    Raise(onError, SocketError("Nakama socket: a message is not a JSON object", -1));
    return;
  }
  const std::string cid = Text(envelope, "cid");
  if (!cid.empty()) {
    const auto it = pending.find(cid);
    if (it == pending.end()) return;  // an answer to nothing asked
    Answer answer = std::move(it->second);
    pending.erase(it);
    if (const auto error = envelope.find("error"); error != envelope.end() && error->is_object()) {
      answer(nullptr, std::make_exception_ptr(ErrorOf(*error)));
    } else {
      answer(&envelope, nullptr);
    }
    return;
  }
  if (const auto error = envelope.find("error"); error != envelope.end() && error->is_object()) {
    Raise(onError, ErrorOf(*error));
    return;
  }
  const auto notifications = envelope.find("notifications");
  if (notifications != envelope.end() && notifications->is_object()) {
    const auto list = notifications->find("notifications");
    if (list == notifications->end() || !list->is_array()) return;
    for (const Json& item : *list) {
      if (item.is_object()) Raise(onNotification, ReadNotification(item));
    }
  }
}

void Socket::Impl::Ended(const std::string& reason) {
  const bool wasConnected = connected.exchange(false);
  ws.reset();
  outbox.clear();
  std::map<std::string, Answer> failed;
  failed.swap(pending);
  for (auto& [cid, answer] : failed) {
    answer(nullptr, std::make_exception_ptr(NakamaException("Nakama socket: the connection ended", 0)));
  }
  if (wasConnected) Raise(onClosed, reason);
  for (TaskCompletionSource<void>& done : closing) done.TrySetResult();
  closing.clear();
}

void Socket::Impl::Request(Json body, Answer answer) {
  if (!ws || !connected) {
    answer(nullptr, std::make_exception_ptr(NakamaException("Nakama socket: not connected", 0)));
    return;
  }
  const std::string cid = std::to_string(nextCid++);
  body["cid"] = cid;
  pending.emplace(cid, std::move(answer));
  Send(DumpJson(body));
}

Socket::Socket(const Client& client, SocketEventThread eventThread) : m_impl(std::make_shared<Impl>()) {
  m_impl->scheme = client.Scheme() == "https" ? "wss" : "ws";
  m_impl->host = client.Host();
  m_impl->port = client.Port();
  m_impl->eventThread = eventThread;
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->ioc.run(); });
}

Socket::~Socket() {
  Impl* impl = m_impl.get();
  asio::post(impl->ioc, [impl] {
    if (impl->ws) {
      beast::error_code ignored;
      beast::get_lowest_layer(*impl->ws).socket().close(ignored);
    }
    impl->connected = false;
    impl->ioc.stop();
  });
  impl->work.reset();
  if (std::this_thread::get_id() == impl->thread.get_id()) {
    // Destroyed from one of its own events: the thread cannot wait for itself.
    impl->thread.detach();
    (void)new std::shared_ptr<Impl>(m_impl);  // kept alive for the detached thread
  } else {
    impl->thread.join();
  }
}

void Socket::SetConnected(std::function<void()> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onConnected = std::move(handler);
}

void Socket::SetClosed(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onClosed = std::move(handler);
}

void Socket::SetReceivedError(std::function<void(const SocketError&)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onError = std::move(handler);
}

void Socket::SetReceivedNotification(std::function<void(const Notification&)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onNotification = std::move(handler);
}

bool Socket::IsConnected() const {
  return m_impl->connected;
}

Task<void> Socket::ConnectAsync(const Session& session, bool appearOnline, std::chrono::milliseconds timeout) {
  if (m_impl->scheme == "wss")
    return Task<void>::FromException(std::make_exception_ptr(
        NakamaException("Nakama socket: secure connections are not built yet; only a loopback server can be used", 0)));
  if (!Client::IsLoopbackHost(m_impl->host))
    return Task<void>::FromException(std::make_exception_ptr(
        NakamaException("Nakama socket: plain ws is refused for a host that is not this machine", 0)));
  if (session.AuthToken.empty())
    return Task<void>::FromException(
        std::make_exception_ptr(NakamaException("Nakama socket: the session is not authenticated", 0)));
  const std::string target = "/ws?lang=en&status=" + std::string(appearOnline ? "true" : "false") +
                             "&token=" + UrlEncode(session.AuthToken);
  TaskCompletionSource<void> done;
  asio::post(m_impl->ioc, [impl = m_impl.get(), done, target, timeout] { impl->Connect(done, target, timeout); });
  return done.GetTask();
}

Task<void> Socket::CloseAsync() {
  TaskCompletionSource<void> done;
  asio::post(m_impl->ioc, [impl = m_impl.get(), done]() mutable {
    if (!impl->ws) {
      done.TrySetResult();
      return;
    }
    impl->closing.push_back(done);
    auto stream = impl->ws;
    stream->async_close(websocket::close_code::normal, [impl, stream](beast::error_code error) {
      if (error && stream == impl->ws) impl->Ended("closed by the client");
    });
  });
  return done.GetTask();
}

Task<RpcResult> Socket::RpcAsync(const std::string& id, const std::string& payload) {
  TaskCompletionSource<RpcResult> done;
  Json rpc{{"id", id}};
  if (!payload.empty()) rpc["payload"] = payload;
  asio::post(m_impl->ioc, [impl = m_impl.get(), done, rpc, id]() mutable {
    impl->Request(Json{{"rpc", rpc}}, [done, id](const Json* envelope, std::exception_ptr failure) mutable {
      if (failure) return (void)done.TrySetException(std::move(failure));
      const auto answer = envelope->find("rpc");
      if (answer == envelope->end() || !answer->is_object()) {
        done.TrySetException(std::make_exception_ptr(NakamaException("Nakama socket rpc " + id + ": no rpc answer", 0)));
        return;
      }
      done.TrySetResult(RpcResult{Text(*answer, "id"), Text(*answer, "payload")});
    });
  });
  return done.GetTask();
}

Task<void> Socket::PingAsync() {
  TaskCompletionSource<void> done;
  asio::post(m_impl->ioc, [impl = m_impl.get(), done]() mutable {
    impl->Request(Json{{"ping", Json::object()}}, [done](const Json*, std::exception_ptr failure) mutable {
      if (failure) return (void)done.TrySetException(std::move(failure));
      done.TrySetResult();
    });
  });
  return done.GetTask();
}

}  // namespace platform::nakama
