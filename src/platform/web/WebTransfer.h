#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HeaderMap = std::map<std::string, std::string>;

// How a finished transfer ended.
enum class TransferOutcome : std::uint8_t {
  Success,          // an answer with a status below 300
  ConnectionError,  // no usable answer: refused, unreachable, timed out, aborted, broken, redirected
  ProtocolError,    // an answer with a status of 400 or more
};

// The cap on the body of a transfer that names none: no API answer the game takes comes near it
// (the loopback services take no request body past 4 MiB either); downloads that may be larger,
// asset bundles and pictures, name their own cap. Nothing is read without a cap.
inline constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{4} << 20;

// The cap a transfer holds its body to: maxBodyBytes, or kDefaultMaxBodyBytes for 0.
inline constexpr std::size_t BodyCap(std::size_t maxBodyBytes) {
  return maxBodyBytes > 0 ? maxBodyBytes : kDefaultMaxBodyBytes;
}

// What a transfer sends. Filled by the request objects before they hand it to the worker.
struct TransferSpec {
  std::string method = "GET";
  std::string url;
  bool hasBody = false;
  std::vector<std::uint8_t> body;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order they were set
  long timeoutSeconds = 0;                                   // 0: no time limit
  std::size_t maxBodyBytes = 0;  // a longer body fails the transfer; 0: kDefaultMaxBodyBytes
};

struct TransferResult {
  TransferOutcome outcome = TransferOutcome::ConnectionError;
  long responseCode = 0;
  std::string statusLine;  // "HTTP/1.1 404 Not Found"; empty without an answer
  std::vector<std::uint8_t> body;
  HeaderMap headers;
  std::string error;  // empty on success
};

// One transfer, shared between the request object on the main thread and the worker thread.
// The worker writes the result once and then publishes it through the done flag; the result is
// read only after done() has returned true, so no lock is needed for it.
class WebTransfer {
 public:
  explicit WebTransfer(TransferSpec spec) : m_spec(std::move(spec)) {}

  const TransferSpec& spec() const { return m_spec; }
  // When the worker was handed the transfer (set by Submit).
  std::chrono::steady_clock::time_point submittedAt() const { return m_submittedAt; }
  void SetSubmittedAt(std::chrono::steady_clock::time_point at) { m_submittedAt = at; }
  bool done() const { return m_done.load(std::memory_order_acquire); }
  // Only valid once done() is true.
  const TransferResult& result() const { return m_result; }

  // Worker side.
  void Complete(TransferResult result) {
    m_result = std::move(result);
    m_done.store(true, std::memory_order_release);
  }
  bool abortRequested() const { return m_abort.load(std::memory_order_acquire); }
  void RequestAbort() { m_abort.store(true, std::memory_order_release); }

 private:
  TransferSpec m_spec;
  std::chrono::steady_clock::time_point m_submittedAt{};
  TransferResult m_result;
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_abort{false};
};

// The process-wide transfer thread: one libcurl multi handle drives every transfer in flight.
class WebWorker {
 public:
  static WebWorker& Get();

  // Starts the transfer on the worker thread. Returns at once.
  void Submit(std::shared_ptr<WebTransfer> transfer);
  // Ends a transfer in flight; it completes as a connection error "Request aborted".
  void Abort(const std::shared_ptr<WebTransfer>& transfer);
  std::size_t InFlightCount() const;
  // Whether a transfer handed over at `since` or later is still in flight.
  bool HasTransferSubmittedSince(std::chrono::steady_clock::time_point since) const;
  // How many times the worker has found the transfers in flight changed (one completed, one was
  // handed over), and a wait until that number is past `seen`, at most `timeout` (true when it is):
  // a caller polling HasTransferSubmittedSince wakes as soon as an answer is in, and not at the
  // worker's other socket events.
  std::uint64_t Recounts() const;
  bool WaitForRecountAfter(std::uint64_t seen, std::chrono::microseconds timeout) const;

  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;
  ~WebWorker();

 private:
  WebWorker();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The error text of a transfer ended for a body longer than its cap ("Response body larger than N
// bytes"), and whether an error text is that one. The cap counts the decoded bytes, so a compressed
// answer is held to it by what it inflates to; an answer whose Content-Length already passes it is
// refused before its body is read.
std::string BodyTooLargeError(std::size_t limit);
bool IsBodyTooLargeError(std::string_view error);

// True when the text can go into a request header line as it is (no line breaks or NULs; a name
// also has no blanks or colons and is not empty).
bool IsValidHeaderName(const std::string& name);
bool IsValidHeaderValue(const std::string& value);

}  // namespace platform
