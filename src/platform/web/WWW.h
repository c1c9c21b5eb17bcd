#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/web/WebTransfer.h"

namespace platform {

// The engine's older request object: starts at construction, has no time limit of its own and
// reports every failure, a connection failure or an HTTP error status, as a non-empty error text.
// Poll isDone() from the main thread; Dispose (or destruction) aborts a request in flight.
class WWW {
 public:
  static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

  // A GET of the url.
  explicit WWW(std::string url);
  // With a body a POST labelled as form data, without one a GET. The headers are applied after
  // that label, so a Content-Type entry replaces it. Throws std::invalid_argument for a header that
  // cannot go into a header line. A body longer than maxBodyBytes ends the request with the error
  // "Response body larger than N bytes"; 0 means kDefaultMaxBodyBytes.
  WWW(std::string url, std::optional<std::vector<std::uint8_t>> body, const HeaderMap& headers,
      std::size_t maxBodyBytes = 0);
  ~WWW();
  WWW(const WWW&) = delete;
  WWW& operator=(const WWW&) = delete;

  void Dispose();

  const std::string& url() const { return m_url; }
  bool isDone() const { return m_transfer && m_transfer->done(); }
  std::string text() const;
  const std::vector<std::uint8_t>& bytes() const;
  // Empty on success; "404 Not Found" for an HTTP error; the transport's text otherwise.
  std::string error() const;
  const HeaderMap& responseHeaders() const;
  // "HTTP/1.1 200 OK"; empty without an answer.
  std::string statusLine() const;

 private:
  const TransferResult* Finished() const;

  std::string m_url;
  std::shared_ptr<WebTransfer> m_transfer;
};

}  // namespace platform
