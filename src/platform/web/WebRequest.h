#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/WebTransfer.h"

namespace platform {

enum class WebRequestResult : std::uint8_t { InProgress, Success, ConnectionError, ProtocolError };

// The engine's web request: one HTTP exchange run on the transfer thread. Set it up, send it once,
// then poll isDone() from the main thread (each frame); the answer is readable once it is done.
// Destroying a request in flight aborts it.
class WebRequest {
 public:
  WebRequest(std::string url, std::string method);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static std::unique_ptr<WebRequest> Get(std::string url);
  // A PUT of the url with the bytes as its body.
  static std::unique_ptr<WebRequest> Put(std::string url, std::span<const std::uint8_t> body);

  const std::string& url() const { return m_spec.url; }
  const std::string& method() const { return m_spec.method; }

  // Raw upload data: the bytes are sent as they are.
  void SetUploadData(std::span<const std::uint8_t> data);
  // Throws std::invalid_argument for a name or value that cannot go into a header line, and
  // std::logic_error once the request has been sent.
  void SetRequestHeader(const std::string& name, const std::string& value);
  // Whole seconds; 0 means no limit. A request that takes longer ends as a connection error.
  void SetTimeout(int seconds);
  int timeout() const { return static_cast<int>(m_spec.timeoutSeconds); }
  // A body longer than this many bytes (as inflated, for a compressed one) ends the request as a
  // connection error that IsBodyTooLargeError recognises; 0 (as by default) means
  // kDefaultMaxBodyBytes. Set it above that only for a download known to be larger.
  void SetMaxDownloadBytes(std::size_t bytes);

  // Starts the exchange; returns at once. A second call does nothing.
  void SendWebRequest();
  void Abort();

  bool isDone() const { return m_transfer && m_transfer->done(); }
  WebRequestResult result() const;
  bool isNetworkError() const { return result() == WebRequestResult::ConnectionError; }
  bool isHttpError() const { return result() == WebRequestResult::ProtocolError; }
  // 0 before an answer has arrived and when there was none.
  long responseCode() const;
  // The downloaded body as text (UTF-8 as received) and as bytes.
  std::string downloadText() const;
  const std::vector<std::uint8_t>& downloadBytes() const;
  // Empty on success; otherwise why the exchange failed.
  const std::string& error() const;
  const HeaderMap& GetResponseHeaders() const;

 private:
  const TransferResult* Finished() const { return isDone() ? &m_transfer->result() : nullptr; }

  TransferSpec m_spec;
  std::shared_ptr<WebTransfer> m_transfer;
};

}  // namespace platform
