/*
 * Runs a websocket connection to the game server on a thread of its own and turns its messages
 * into task results and events. The public calls post their work to that thread, which alone
 * touches the connection, the outbox and the pending calls, so these need no lock; handlers sit
 * behind a mutex and the state flags are atomic. Connect goes through lookup, TCP, TLS and the
 * websocket handshake, then starts a read loop. Request gives a call a cid, and Dispatch uses the
 * cid of an answer to find the call again. When a connection ends, Ended fails what still waits on
 * it and completes the closes asked for.
 */
#include "platform/nakama/NakamaSocket.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>

#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/SocketEnvelope.h"

namespace platform::nakama {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using ReadDone = std::function<void(beast::error_code, std::size_t)>;
using Done = std::function<void(beast::error_code)>;

// Percent-encodes byte by byte, keeping letters, digits and "-._~": "a b" becomes "a%20b", and a
// two-byte UTF-8 character becomes two escapes.
std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // The cast matters where char is signed: a byte of 0x80 or more would otherwise give a
      // negative index.
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
    }
  }
  return out;
}

// One connection, plain or over TLS, driven from the socket's thread only.
class Link {
 public:
  virtual ~Link() = default;
  // The TCP layer at the bottom, used to connect, to set the deadline and to cut the connection
  // without a closing handshake.
  virtual beast::tcp_stream& Tcp() = 0;
  // The TLS handshake, with the server's certificate checked against `host`; a plain link has none.
  virtual void Secure(const std::string& host, Done done) = 0;
  // `response` is filled while the handshake runs, so the caller keeps it alive until `done`.
  virtual void Handshake(websocket::response_type& response, const std::string& hostAndPort, const std::string& target,
                         Done done) = 0;
  // After the handshake: the message cap, and the idle time-out with its keep-alive ping.
  virtual void Ready(std::size_t maxMessageBytes, std::chrono::milliseconds idle) = 0;
  // One read at a time; `into` must outlive it. The buffer gathers one whole message, however many
  // frames it came in.
  virtual void Read(beast::flat_buffer& into, ReadDone done) = 0;
  // The bytes are not copied: the caller keeps them alive and unchanged until `done`.
  virtual void WriteText(asio::const_buffer text, ReadDone done) = 0;
  virtual void Close(Done done) = 0;
  // What the server gave as its reason; meaningful once a read has ended with the closed error.
  virtual websocket::close_reason Reason() const = 0;
};

// Implements Link once for both kinds; Next is the layer under the websocket, the bare TCP stream
// or TLS over it.
template <class Next>
class LinkOver final : public Link {
 public:
  template <class... Args>
  explicit LinkOver(Args&&... args) : m_ws(std::forward<Args>(args)...) {}

  beast::tcp_stream& Tcp() override { return beast::get_lowest_layer(m_ws); }

  void Secure(const std::string& host, Done done) override {
    // Decided at compile time, because a TCP stream has no TLS handle and the other branch would
    // not compile for it. The plain case calls `done` at once, inside the caller's own step.
    if constexpr (std::is_same_v<Next, beast::tcp_stream>) {
      (void)host;
      done({});
    } else {
      SSL* handle = m_ws.next_layer().native_handle();
      beast::error_code error;
      (void)asio::ip::make_address(host, error);  // an address is checked as one, a name as a name
      X509_VERIFY_PARAM* param = SSL_get0_param(handle);
      // A wildcard must stand for a whole label: "*.example.com" can match, "f*.example.com"
      // cannot.
      X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      bool named = false;
      // No error means the host parsed as an IP address. It is compared with the certificate's
      // address entries, and no server name is sent for it.
      if (!error) {
        named = X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
      } else {
        // The name the certificate must hold, also sent as the server name of the handshake.
        named = X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1 &&
                SSL_set_tlsext_host_name(handle, host.c_str()) == 1;
      }
      // Without a name to check, any certificate from a trusted issuer would pass, so the
      // handshake is not begun.
      if (!named) return done(asio::error::invalid_argument);
      m_ws.next_layer().set_verify_mode(ssl::verify_peer);
      m_ws.next_layer().async_handshake(ssl::stream_base::client, std::move(done));
    }
  }

  void Handshake(websocket::response_type& response, const std::string& hostAndPort, const std::string& target,
                 Done done) override {
    m_ws.async_handshake(response, hostAndPort, target, std::move(done));
  }

  void Ready(std::size_t maxMessageBytes, std::chrono::milliseconds idle) override {
    // Connect's deadline still sits on the TCP stream and would cut the open connection when it
    // ran out; from here the websocket's own timer takes over.
    beast::get_lowest_layer(m_ws).expires_never();
    m_ws.read_message_max(maxMessageBytes);
    // The stream's own timer, on the socket's thread: anything read re-arms it; past half the span
    // it sends a ping, and past the whole span without a frame it cuts the connection, which ends
    // the pending read with a time-out.
    auto timeout = websocket::stream_base::timeout::suggested(beast::role_type::client);
    timeout.idle_timeout = idle;
    timeout.keep_alive_pings = true;
    m_ws.set_option(timeout);
  }

  void Read(beast::flat_buffer& into, ReadDone done) override { m_ws.async_read(into, std::move(done)); }

  void WriteText(asio::const_buffer text, ReadDone done) override {
    // Sends the message as a text frame, which suits JSON, not as a binary one.
    m_ws.text(true);
    m_ws.async_write(text, std::move(done));
  }

  void Close(Done done) override { m_ws.async_close(websocket::close_code::normal, std::move(done)); }

  websocket::close_reason Reason() const override { return m_ws.reason(); }

 private:
  websocket::stream<Next> m_ws;
};

using PlainLink = LinkOver<beast::tcp_stream>;
using TlsLink = LinkOver<beast::ssl_stream<beast::tcp_stream>>;

// The handshakes under way in this process, and when the newest of them began.
struct HandshakeTally {
  // Sockets have a thread each and share this tally, so both fields are read and changed under
  // this lock.
  std::mutex mutex;
  int underWay = 0;
  std::chrono::steady_clock::time_point newest{};
};

// Built on first use, which the language makes thread-safe, and shared by every socket of the
// process.
HandshakeTally& Handshakes() {
  static HandshakeTally tally;
  return tally;
}

}  // namespace

// The socket's state and work, apart from the public class so that it can outlive it: a socket
// destroyed from its own thread leaves this behind for that thread to finish on.
struct Socket::Impl {
  using Answer = std::function<void(const SocketEnvelope* envelope, std::exception_ptr failure)>;
  // A request waiting for its answer, and the timer that fails it when none comes in time.
  struct PendingCall {
    // Called once: with an envelope and no failure, or with a null envelope and the failure. The
    // envelope lives only during the call, so whatever is kept must be copied.
    Answer answer;
    std::string what;  // the call as its time-out names it, for example "rpc echo"
    std::unique_ptr<asio::steady_timer> timer;
  };

  // Declared first and so destroyed last: the timers, the streams and the resolver below refer to
  // it.
  asio::io_context ioc;
  // Keeps run() from returning while nothing is queued, for example before the first connect; the
  // destructor lets go of it.
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(ioc);
  std::thread thread;
  std::string scheme;
  std::string host;
  int port = 0;
  SocketEventThread eventThread;
  // Both spans are positive once the constructor is done, and are not changed after the thread
  // starts.
  SocketTimeouts timeouts;
  // wss only: the trusted certificates, or why they could not be loaded.
  std::unique_ptr<ssl::context> tls;
  // Written in the constructor only, which is why ConnectAsync may read it from another thread
  // without a lock.
  std::string tlsProblem;

  mutable std::mutex mutex;  // the handlers
  std::function<void()> onConnected;
  std::function<void(const std::string&)> onClosed;
  std::function<void(const NakamaException&)> onError;
  std::function<void(const Notification&)> onNotification;
  std::function<void(const ChannelMessage&)> onChannelMessage;
  // True from the end of the websocket handshake until Ended or Abandon; atomic because
  // IsConnected asks from other threads.
  std::atomic<bool> connected{false};
  std::atomic<bool> connecting{false};
  // With a greeting server: the connection is open and its first message has not come yet.
  std::atomic<bool> greetingDue{false};
  // Looked at once, when a handshake ends, so a later change counts for the next connection.
  std::atomic<bool> greetedOnConnect{false};
  // Marks the handshake begun or ended, counted in the process's tally once either way.
  void SetConnecting(bool now) { Count(connecting, now); }
  void SetGreetingDue(bool now) { Count(greetingDue, now); }
  void Count(std::atomic<bool>& flag, bool now) {
    // Only a real change is counted, so Ended may clear flags that are already off. The two flags
    // count separately: with a greeting due the tally goes 1, 2, 1 as the handshake hands over.
    if (flag.exchange(now) == now) return;
    HandshakeTally& tally = Handshakes();
    const std::lock_guard lock(tally.mutex);
    if (now) {
      ++tally.underWay;
      tally.newest = std::chrono::steady_clock::now();
    } else {
      --tally.underWay;
    }
  }

  // The socket's thread only.
  std::shared_ptr<Link> ws;
  // Made anew for each connection; a read still pending on an old one holds the old buffer.
  std::shared_ptr<beast::flat_buffer> buffer;
  // Messages not yet handed to the stream, oldest first; the one being written has already left
  // the queue.
  std::deque<std::string> outbox;
  bool writing = false;
  // A close asked for while a write is under way waits for it: the stream takes one write (a close
  // included) at a time.
  bool closeWanted = false;
  // Names the connection whose close was started, so that a second close is ignored and nothing is
  // written after it, while a new connection is unaffected. Weak, so it does not keep the old one
  // alive.
  std::weak_ptr<Link> closeStartedOn;
  std::map<std::string, PendingCall> pending;
  std::uint64_t nextCid = 1;
  // The tasks of CloseAsync, completed when the connection has ended.
  std::vector<TaskCompletionSource<void>> closing;
  // The connect under way: it fails when its connection is cut before the handshake ends.
  std::optional<TaskCompletionSource<void>> connectDone;
  tcp::resolver resolver{ioc};

  // Runs an event handler on the chosen thread; the handler is copied, so it may be replaced.
  template <class H, class... Args>
  void Raise(const H& member, Args... args) {
    // The arguments are taken by value in their own type, so a HandshakeError keeps its type on
    // the way to the handler. The lock is released before the handler runs, so a handler may
    // itself set handlers.
    std::function<void(Args...)> handler;
    {
      std::lock_guard lock(mutex);
      handler = member;
    }
    if (!handler) return;
    if (eventThread == SocketEventThread::MainThread) {
      // Holds copies of the handler and the arguments and nothing of the socket, so an event
      // already posted can still arrive after the socket is gone.
      PostToMainThread([handler, args...] { handler(args...); });
    } else {
      // Runs on the socket's thread: a handler that blocks holds up reads, writes and call
      // time-outs.
      handler(args...);
    }
  }

  void Connect(const TaskCompletionSource<void>& done, const std::string& target, std::chrono::milliseconds timeout);
  void Read(const std::shared_ptr<Link>& stream);
  void Write();
  void Close();
  void Send(std::string text);
  void Dispatch(const std::string& text);
  void Ended(const std::string& reason);
  // The socket goes away: whatever still waits on it fails (or, a close, completes); no event.
  void Abandon();
  // Fails every pending call with `message`; their timers go with them.
  void FailPending(const std::string& message);
  void Request(Json body, std::string what, Answer answer);
  void TimedOut(const std::string& cid);
};

// Each step starts the next from its completion, and each first asks whether its stream is still
// the current one. The task ends in the last step, through `fail`, or through Ended or Abandon
// when the connection is cut.
void Socket::Impl::Connect(const TaskCompletionSource<void>& done, const std::string& target,
                           std::chrono::milliseconds timeout) {
  if (ws) {
    TaskCompletionSource<void>(done).TrySetException(
        std::make_exception_ptr(NakamaException("Nakama socket: already connected or connecting", 0)));
    return;
  }
  std::shared_ptr<Link> stream;
  if (tls) {
    stream = std::make_shared<TlsLink>(ioc, *tls);
  } else {
    stream = std::make_shared<PlainLink>(ioc);
  }
  // Set before the first step, so a second connect is refused from now on and a cut can be seen as
  // `ws` no longer being this stream.
  ws = stream;
  closeWanted = false;
  connectDone = done;
  const auto fail = [this, stream, done](std::exception_ptr error) {
    // After a cut, `ws` is empty or already a newer connection, whose state must be left alone;
    // only the task of this attempt is then touched.
    if (ws == stream) {
      ws.reset();
      SetConnecting(false);
      connectDone.reset();
    }
    TaskCompletionSource<void>(done).TrySetException(std::move(error));
  };
  const auto failed = [fail](const char* step, beast::error_code error) {
    // The step and the system's text make the message, as in "Nakama socket: cannot connect
    // (Connection refused)"; a passed deadline gets a text of its own whatever the step.
    fail(std::make_exception_ptr(NakamaException(
        error == beast::error::timeout ? std::string("Nakama socket: the connection timed out")
                                       : "Nakama socket: " + std::string(step) + " (" + error.message() + ")",
        0)));
  };
  // A step that ends after the connection was closed goes no further: the connection stays cut.
  const auto cut = [this, stream] { return ws != stream; };
  const auto failCut = [fail] {
    fail(std::make_exception_ptr(NakamaException("Nakama socket: closed before it connected", 0)));
  };
  // The time-out covers the connection and both handshakes.
  stream->Tcp().expires_after(timeout);
  resolver.async_resolve(
      host, std::to_string(port),
      [this, stream, done, target, fail, failed, cut, failCut](beast::error_code error,
                                                               tcp::resolver::results_type endpoints) {
        // Cutting the TCP socket does not stop a lookup. Without this check the connect below
        // would open the closed socket again.
        if (cut()) return failCut();
        if (error) return fail(std::make_exception_ptr(NakamaException("Nakama socket: cannot resolve the host", 0)));
        stream->Tcp().async_connect(endpoints, [this, stream, done, target, fail, failed, cut, failCut](
                                                   beast::error_code connectError, const tcp::endpoint&) {
          if (cut()) return failCut();
          if (connectError) return failed("cannot connect", connectError);
          stream->Secure(host, [this, stream, done, target, fail, failed, cut, failCut](beast::error_code tlsError) {
            if (cut()) return failCut();
            if (tlsError) return failed("the secure connection failed", tlsError);
            // Shared with the completion, which needs it after this function has returned, to read
            // the status of a refusal.
            auto response = std::make_shared<websocket::response_type>();
            stream->Handshake(
                *response, host + ":" + std::to_string(port), target,
                [this, stream, done, fail, failed, response, cut, failCut](beast::error_code handshakeError) {
                  if (cut()) return failCut();
                  if (handshakeError) {
                    const unsigned status = response->result_int();
                    // The server answered, but with an HTTP status instead of the upgrade, so the
                    // response can be trusted to hold it: a 401 gives the text "401 Unauthorized"
                    // and the status 401. Of the failures here, this one also raises the error
                    // event, ahead of the task's end.
                    if (handshakeError == websocket::error::upgrade_declined) {
                      const HandshakeError refused(std::to_string(status) + " " + std::string(response->reason()),
                                                   status, ApiError::GrpcStatusOfHttp(status), {});
                      Raise(onError, refused);
                      return fail(std::make_exception_ptr(refused));
                    }
                    return failed("the handshake failed", handshakeError);
                  }
                  // The size cap and the idle timer have to be in place before the first read
                  // starts.
                  stream->Ready(kMaxMessageBytes, timeouts.idle);
                  buffer = std::make_shared<beast::flat_buffer>();
                  connected = true;
                  // Counted before the handshake stops counting: the tally never drops between.
                  if (greetedOnConnect) SetGreetingDue(true);
                  SetConnecting(false);
                  // The connect has succeeded, so a later Ended must find no connect task to fail.
                  connectDone.reset();
                  // Raised before the first read starts, so no message event can come ahead of it,
                  // and before the connect task completes.
                  Raise(onConnected);
                  Read(stream);
                  TaskCompletionSource<void>(done).TrySetResult();
                });
          });
        });
      });
}

// A loop of single reads: each completion handles one message and starts the next read, until the
// read fails or the connection is no longer the current one.
void Socket::Impl::Read(const std::shared_ptr<Link>& stream) {
  auto into = buffer;
  stream->Read(*into, [this, stream, into](beast::error_code error, std::size_t) {
    // A late completion of an ended connection; Ended has already cleaned up, and the state now
    // may belong to a newer one.
    if (stream != ws) return;
    // Dispatched (or ended) before the greeting stops counting, so its events are queued first.
    const struct GreetingDone {
      Impl* impl;
      // Runs on both ways out below, after the message or the end was handled. From the second
      // message on the flag is already off and nothing is counted.
      ~GreetingDone() { impl->SetGreetingDue(false); }
    } greeted{this};
    if (error) {
      std::string reason = error.message();
      // Carries the close code, so an ordinary close by the server reads "closed (1000)".
      if (error == websocket::error::closed) reason = "closed (" + std::to_string(stream->Reason().code) + ")";
      if (error == beast::error::timeout)
        reason = "timed out: nothing came from the server in " + std::to_string(timeouts.idle.count()) + " ms";
      return Ended(reason);
    }
    // Copied out first, because consuming the buffer gives up its bytes; the next message then
    // starts in an empty buffer.
    const std::string text = beast::buffers_to_string(into->data());
    into->consume(into->size());
    Dispatch(text);
    Read(stream);
  });
}

void Socket::Impl::Send(std::string text) {
  outbox.push_back(std::move(text));
  // While a write is under way its completion picks up the queue, so messages leave in the order
  // they were sent.
  if (!writing) Write();
}

void Socket::Impl::Write() {
  // Ends the chain of writes: nothing queued, no connection, or a close already started, after
  // which no message may follow.
  if (outbox.empty() || !ws || closeStartedOn.lock() == ws) {
    writing = false;
    return;
  }
  writing = true;
  auto stream = ws;
  // Moved to shared storage that the completion holds, since the stream reads the bytes until
  // then.
  auto text = std::make_shared<std::string>(std::move(outbox.front()));
  outbox.pop_front();
  stream->WriteText(asio::buffer(*text), [this, stream, text](beast::error_code error, std::size_t) {
    writing = false;
    if (stream != ws) return;
    // Queued messages are dropped in both cases; their calls fail with the connection or by their
    // own timers. A failed write does not call Ended itself, that is left to the read.
    if (error || closeWanted) {
      outbox.clear();
      if (closeWanted) Close();
      return;
    }
    Write();
  });
}

void Socket::Impl::Close() {
  // Nothing to close, or a close is already running; the tasks in `closing` are completed when
  // that one ends.
  if (!ws || closeStartedOn.lock() == ws) return;
  if (!connected) {
    // Still connecting (no handshake has finished): the connection is cut, its pending steps fail.
    beast::error_code ignored;
    ws->Tcp().socket().close(ignored);
    // Ended clears `ws` at once, so the steps that the closed socket makes fail see the cut and go
    // no further.
    Ended("closed by the client");
    return;
  }
  if (writing) {
    closeWanted = true;
    return;
  }
  closeWanted = false;
  auto stream = ws;
  closeStartedOn = stream;
  stream->Close([this, stream](beast::error_code error) {
    // After a clean close the pending read fails with the closed error and calls Ended. Only a
    // failed close ends the connection here, and only if the read has not done so first.
    if (error && stream == ws) Ended("closed by the client");
  });
}

// Sorts one message: an answer goes to the call with its cid, the rest become events or are
// ignored.
void Socket::Impl::Dispatch(const std::string& text) {
  SocketEnvelope envelope = ReadSocketEnvelope(text);
  switch (envelope.kind) {
    case SocketEnvelope::Kind::Unreadable:
    case SocketEnvelope::Kind::Error:
      Raise(onError, *envelope.error);
      return;
    case SocketEnvelope::Kind::Answer: {
      const auto it = pending.find(envelope.cid);
      if (it == pending.end()) return;  // an answer to nothing asked, or to a call that timed out
      // Taken out of the map before it is called, so neither a time-out nor the end of the
      // connection can answer the same call again.
      Answer answer = std::move(it->second.answer);
      pending.erase(it);  // its timer with it
      // An error that carries a cid fails its own call and raises no error event.
      if (envelope.error) {
        answer(nullptr, std::make_exception_ptr(*envelope.error));
      } else {
        answer(&envelope, nullptr);
      }
      return;
    }
    case SocketEnvelope::Kind::ChannelMessage:
      Raise(onChannelMessage, *envelope.channelMessage);
      return;
    case SocketEnvelope::Kind::Notifications:
      // One event for each notification, in the order of the message.
      for (const Notification& notification : envelope.notifications) Raise(onNotification, notification);
      return;
    case SocketEnvelope::Kind::Other:
      return;
  }
}

// The state is reset before anything is told, so whoever hears of the end finds the socket
// disconnected. The closed event is raised before the tasks of CloseAsync complete.
void Socket::Impl::Ended(const std::string& reason) {
  const bool wasConnected = connected.exchange(false);
  SetConnecting(false);
  SetGreetingDue(false);
  ws.reset();
  // Still set only when the handshake had not finished. It is emptied before the task is
  // completed, so the task is taken just once.
  if (std::optional<TaskCompletionSource<void>> cutConnect = std::exchange(connectDone, std::nullopt))
    cutConnect->TrySetException(
        std::make_exception_ptr(NakamaException("Nakama socket: closed before it connected", 0)));
  outbox.clear();
  FailPending("Nakama socket: the connection ended");
  // An attempt that never connected is reported through its task alone.
  if (wasConnected) Raise(onClosed, reason);
  for (TaskCompletionSource<void>& done : closing) done.TrySetResult();
  closing.clear();
}

// Posted by the destructor as the thread's last work. The TCP socket is closed without a closing
// handshake, since nothing will run any more to finish one.
void Socket::Impl::Abandon() {
  connected = false;
  SetConnecting(false);
  SetGreetingDue(false);
  if (ws) {
    beast::error_code ignored;
    ws->Tcp().socket().close(ignored);
    ws.reset();
  }
  outbox.clear();
  if (std::optional<TaskCompletionSource<void>> cutConnect = std::exchange(connectDone, std::nullopt))
    cutConnect->TrySetException(
        std::make_exception_ptr(NakamaException("Nakama socket: closed before it connected", 0)));
  FailPending("Nakama socket: the connection ended");
  for (TaskCompletionSource<void>& done : closing) done.TrySetResult();
  closing.clear();
}

void Socket::Impl::FailPending(const std::string& message) {
  std::map<std::string, PendingCall> failed;
  // The calls are moved out first, so the answers run against an empty map and the loop is not
  // disturbed by changes to it.
  failed.swap(pending);
  for (auto& [cid, call] : failed) call.answer(nullptr, std::make_exception_ptr(NakamaException(message, 0)));
}

// Sends `body` with a cid added, {"ping": {}} going out as {"cid": "1", "ping": {}}, and keeps
// `answer` until the reply, the time-out or the end of the connection.
void Socket::Impl::Request(Json body, std::string what, Answer answer) {
  // While still connecting, a call fails at once; it is not held back until the handshake is done.
  if (!ws || !connected) {
    answer(nullptr, std::make_exception_ptr(NakamaException("Nakama socket: not connected", 0)));
    return;
  }
  const std::string cid = std::to_string(nextCid++);
  body["cid"] = cid;
  // Starts now, so time spent waiting in the outbox counts towards the limit.
  auto timer = std::make_unique<asio::steady_timer>(ioc, timeouts.call);
  // Cancelled when the call leaves the pending ones (answered, failed with its connection, or the
  // socket going away); a cid is never reused, so a late expiry cannot reach another call.
  timer->async_wait([this, cid](beast::error_code error) {
    if (!error) TimedOut(cid);
  });
  // Only the pointer moves into the map; the timer stays where it is and its wait goes on.
  pending.emplace(cid, PendingCall{std::move(answer), std::move(what), std::move(timer)});
  Send(DumpJson(body));
}

// Only the call is given up: the connection stays open, and an answer that comes later finds no
// entry and is dropped. The server may still have carried the call out.
void Socket::Impl::TimedOut(const std::string& cid) {
  const auto it = pending.find(cid);
  if (it == pending.end()) return;
  PendingCall call = std::move(it->second);
  pending.erase(it);
  call.answer(nullptr,
              std::make_exception_ptr(NakamaException("Nakama socket " + call.what + ": timed out (no answer in " +
                                                          std::to_string(timeouts.call.count()) + " ms)",
                                                      0)));
}

// Copies what it needs from the client, which need not outlive the socket. Certificate trouble
// does not throw here; it is kept and fails each connect.
Socket::Socket(const Client& client, SocketEventThread eventThread, SocketTlsSettings tls, SocketTimeouts timeouts)
    : m_impl(std::make_shared<Impl>()) {
  m_impl->scheme = client.Scheme() == "https" ? "wss" : "ws";
  m_impl->host = client.Host();
  m_impl->port = client.Port();
  m_impl->eventThread = eventThread;
  const SocketTimeouts defaults;
  // A span of zero or less would fail every call as soon as it was made.
  if (timeouts.call.count() <= 0) {
    EngineLog::LogError("Nakama socket: the call time-out must be positive; the default is used");
    timeouts.call = defaults.call;
  }
  if (timeouts.idle.count() <= 0) {
    EngineLog::LogError("Nakama socket: the idle time-out must be positive; the default is used");
    timeouts.idle = defaults.idle;
  }
  m_impl->timeouts = timeouts;
  if (m_impl->scheme == "wss") {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    context->set_verify_mode(ssl::verify_peer);
    beast::error_code error;
    // Naming a file or a folder replaces the system's certificates; the two given together add up.
    if (tls.caFile.empty() && tls.caDirectory.empty()) {
      context->set_default_verify_paths(error);
      if (error) m_impl->tlsProblem = "the system's certificates cannot be loaded";
    }
    if (!tls.caFile.empty()) {
      context->load_verify_file(tls.caFile, error);
      if (error) m_impl->tlsProblem = "the certificate file cannot be loaded";
    }
    if (!tls.caDirectory.empty()) {
      context->add_verify_path(tls.caDirectory, error);
      if (error) m_impl->tlsProblem = "the certificate folder cannot be used";
    }
    m_impl->tls = std::move(context);
  }
  // Started last, so the thread sees every field set above. It gets a bare pointer, which the
  // destructor keeps valid by joining or by leaving the state alive.
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->ioc.run(); });
}

// Stops the thread after the work already queued before it; what is queued later does not run.
Socket::~Socket() {
  Impl* impl = m_impl.get();
  asio::post(impl->ioc, [impl] {
    // The steps still queued never run once the thread stops: what waits on them ends here.
    impl->Abandon();
    impl->ioc.stop();
  });
  impl->work.reset();
  if (std::this_thread::get_id() == impl->thread.get_id()) {
    // Destroyed from one of its own events: the thread cannot wait for itself.
    impl->thread.detach();
    (void)new std::shared_ptr<Impl>(m_impl);  // kept alive for the detached thread
  } else {
    // Waits for a handler now running on the thread, so such a handler must not wait for the
    // thread that destroys the socket.
    impl->thread.join();
    // A handshake or greeting the stopped thread never saw end counts as ended.
    impl->SetConnecting(false);
    impl->SetGreetingDue(false);
  }
}

// As with the other setters, it applies from the next event on; an empty function turns the event
// off. A call already copied by Raise may still reach the old handler.
void Socket::SetConnected(std::function<void()> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onConnected = std::move(handler);
}

void Socket::SetClosed(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onClosed = std::move(handler);
}

void Socket::SetReceivedError(std::function<void(const NakamaException&)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onError = std::move(handler);
}

void Socket::SetReceivedNotification(std::function<void(const Notification&)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onNotification = std::move(handler);
}

void Socket::SetReceivedChannelMessage(std::function<void(const ChannelMessage&)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->onChannelMessage = std::move(handler);
}

bool Socket::IsConnected() const {
  return m_impl->connected;
}

bool Socket::IsConnecting() const {
  return m_impl->connecting;
}

void Socket::SetGreetedOnConnect(bool greeted) {
  m_impl->greetedOnConnect = greeted;
}

// Needs something still under way and the newest start at or after `since`: a start at second 10
// counts for 8 but not for 12. The wait for a greeting counts as a start too.
bool Socket::HasHandshakeBegunSince(std::chrono::steady_clock::time_point since) {
  HandshakeTally& tally = Handshakes();
  const std::lock_guard lock(tally.mutex);
  return tally.underWay > 0 && tally.newest >= since;
}

// The checks run on the caller's thread and fail the task without touching the connection; the
// rest happens on the socket's thread.
Task<void> Socket::ConnectAsync(const Session& session, bool appearOnline, std::chrono::milliseconds timeout,
                                const std::string& langTag) {
  if (!m_impl->tlsProblem.empty())
    return Task<void>::FromException(
        std::make_exception_ptr(NakamaException("Nakama socket: " + m_impl->tlsProblem, 0)));
  // The session's token travels in the request target and would be readable on the network without
  // TLS.
  if (m_impl->scheme == "ws" && !Client::IsLoopbackHost(m_impl->host))
    return Task<void>::FromException(std::make_exception_ptr(
        NakamaException("Nakama socket: plain ws is refused for a host that is not this machine", 0)));
  if (session.AuthToken.empty())
    return Task<void>::FromException(
        std::make_exception_ptr(NakamaException("Nakama socket: the session is not authenticated", 0)));
  // Encoding keeps each value inside its parameter: an "&" in the language tag becomes "%26". The
  // base64url characters and dots of a token pass unchanged.
  const std::string target = "/ws?lang=" + UrlEncode(langTag) +
                             "&status=" + std::string(appearOnline ? "true" : "false") +
                             "&token=" + UrlEncode(session.AuthToken);
  TaskCompletionSource<void> done;
  // Set here and not on the socket's thread, so IsConnecting is true as soon as this returns.
  if (!m_impl->connected) m_impl->SetConnecting(true);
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
    // Entered before Close, which may call Ended on the spot while still connecting; an entry
    // added afterwards would miss its completion.
    impl->closing.push_back(done);
    impl->Close();
  });
  return done.GetTask();
}

Task<RpcResult> Socket::RpcAsync(const std::string& id, const std::string& payload) {
  TaskCompletionSource<RpcResult> done;
  Json rpc{{"id", id}};
  // The payload travels as a JSON string, not as nested JSON; an empty one is left out altogether.
  if (!payload.empty()) rpc["payload"] = payload;
  asio::post(m_impl->ioc, [impl = m_impl.get(), done, rpc, id]() mutable {
    impl->Request(Json{{"rpc", rpc}}, "rpc " + id,
                  [done, id](const SocketEnvelope* envelope, std::exception_ptr failure) mutable {
                    if (failure) return (void)done.TrySetException(std::move(failure));
                    // An answer to this cid without an rpc part fails the call, as there is no
                    // result to hand out.
                    if (!envelope->rpc) {
                      done.TrySetException(
                          std::make_exception_ptr(NakamaException("Nakama socket rpc " + id + ": no rpc answer", 0)));
                      return;
                    }
                    done.TrySetResult(*envelope->rpc);
                  });
  });
  return done.GetTask();
}

// A round trip through the server's message handling, unlike the keep-alive ping of the websocket
// layer; any answer but an error completes it.
Task<void> Socket::PingAsync() {
  TaskCompletionSource<void> done;
  asio::post(m_impl->ioc, [impl = m_impl.get(), done]() mutable {
    impl->Request(Json{{"ping", Json::object()}}, "ping",
                  [done](const SocketEnvelope*, std::exception_ptr failure) mutable {
                    if (failure) return (void)done.TrySetException(std::move(failure));
                    done.TrySetResult();
                  });
  });
  return done.GetTask();
}

// The channel in the answer is the task's result; the type goes out as its number.
Task<Channel> Socket::JoinChatAsync(const std::string& target, ChannelType type, bool persistence, bool hidden) {
  TaskCompletionSource<Channel> done;
  const Json join{{"target", target}, {"type", static_cast<std::int32_t>(type)}, {"persistence", persistence},
                  {"hidden", hidden}};
  asio::post(m_impl->ioc, [impl = m_impl.get(), done, join]() mutable {
    impl->Request(Json{{"channel_join", join}}, "channel join",
                  [done](const SocketEnvelope* envelope, std::exception_ptr failure) mutable {
                    if (failure) return (void)done.TrySetException(std::move(failure));
                    if (!envelope->channel) {
                      done.TrySetException(
                          std::make_exception_ptr(NakamaException("Nakama socket channel join: no channel answer", 0)));
                      return;
                    }
                    done.TrySetResult(*envelope->channel);
                  });
  });
  return done.GetTask();
}

// The content is sent as one string, just as given. The task completes with the server's
// acknowledgement, not when the write is done.
Task<ChannelMessageAck> Socket::WriteChatMessageAsync(const std::string& channelId, const std::string& content) {
  TaskCompletionSource<ChannelMessageAck> done;
  const Json send{{"channel_id", channelId}, {"content", content}};
  asio::post(m_impl->ioc, [impl = m_impl.get(), done, send]() mutable {
    impl->Request(Json{{"channel_message_send", send}}, "channel message send",
                  [done](const SocketEnvelope* envelope, std::exception_ptr failure) mutable {
                    if (failure) return (void)done.TrySetException(std::move(failure));
                    if (!envelope->ack) {
                      done.TrySetException(std::make_exception_ptr(
                          NakamaException("Nakama socket channel message send: no acknowledgement", 0)));
                      return;
                    }
                    done.TrySetResult(*envelope->ack);
                  });
  });
  return done.GetTask();
}

}  // namespace platform::nakama
