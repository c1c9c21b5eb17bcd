/*
 * Collects the settings of one request in a spec, copies that spec into a transfer on sending and
 * hands it to the shared worker. The existence of the transfer marks the request as sent: from
 * then on the setters throw and a second send returns early. Results are read through one check
 * that gives nothing until the transfer is done, so the accessors fall back to zero or empty
 * values.
 */
#include "platform/web/WebRequest.h"

#include <stdexcept>

namespace platform {

namespace {
// Referred to by the accessors that return references while there is no result.
const std::vector<std::uint8_t> kNoBytes;
const std::string kNoText;
const HeaderMap kNoHeaders;
}  // namespace

WebRequest::WebRequest(std::string url, std::string method) {
  m_spec.url = std::move(url);
  m_spec.method = std::move(method);
}

WebRequest::~WebRequest() {
  Abort();
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_unique<WebRequest>(std::move(url), "GET");
}

std::unique_ptr<WebRequest> WebRequest::Put(std::string url, std::span<const std::uint8_t> body) {
  auto request = std::make_unique<WebRequest>(std::move(url), "PUT");
  request->SetUploadData(body);
  return request;
}

void WebRequest::SetUploadData(std::span<const std::uint8_t> data) {
  // The transfer works on its own copy of the spec, so a later change would never reach it.
  if (m_transfer) throw std::logic_error("The request has already been sent");
  // Set even for empty data, which makes an empty body differ from no body.
  m_spec.hasBody = true;
  m_spec.body.assign(data.begin(), data.end());
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (m_transfer) throw std::logic_error("The request has already been sent");
  if (!IsValidHeaderName(name)) throw std::invalid_argument("Invalid header name");
  if (!IsValidHeaderValue(value)) throw std::invalid_argument("Invalid header value for " + name);
  for (auto& [existing, current] : m_spec.headers) {
    if (existing == name) {
      // Setting a name again in the same spelling overwrites its value and keeps its place in the
      // order.
      current = value;
      return;
    }
  }
  m_spec.headers.emplace_back(name, value);
}

void WebRequest::SetTimeout(int seconds) {
  if (m_transfer) throw std::logic_error("The request has already been sent");
  // Negative values become 0, so -5 also means no limit.
  m_spec.timeoutSeconds = seconds > 0 ? seconds : 0;
}

void WebRequest::SetMaxDownloadBytes(std::size_t bytes) {
  if (m_transfer) throw std::logic_error("The request has already been sent");
  m_spec.maxBodyBytes = bytes;
}

void WebRequest::SendWebRequest() {
  if (m_transfer) return;
  // Copied, not moved: url(), method() and timeout() still read the spec after sending.
  m_transfer = std::make_shared<WebTransfer>(m_spec);
  WebWorker::Get().Submit(m_transfer);
}

void WebRequest::Abort() {
  // Does nothing before sending or after completion. Otherwise the request stays in progress until
  // the worker ends it, which then shows as a connection error.
  if (m_transfer && !m_transfer->done()) WebWorker::Get().Abort(m_transfer);
}

WebRequestResult WebRequest::result() const {
  const TransferResult* done = Finished();
  // Also the answer for a request that was never sent.
  if (!done) return WebRequestResult::InProgress;
  switch (done->outcome) {
    case TransferOutcome::Success:
      return WebRequestResult::Success;
    case TransferOutcome::ProtocolError:
      return WebRequestResult::ProtocolError;
    case TransferOutcome::ConnectionError:
      break;
  }
  return WebRequestResult::ConnectionError;
}

long WebRequest::responseCode() const {
  const TransferResult* done = Finished();
  return done ? done->responseCode : 0;
}

std::string WebRequest::downloadText() const {
  const TransferResult* done = Finished();
  // Not limited to success: the body that came with an HTTP error such as 404 is readable too.
  return done ? std::string(done->body.begin(), done->body.end()) : std::string();
}

const std::vector<std::uint8_t>& WebRequest::downloadBytes() const {
  const TransferResult* done = Finished();
  return done ? done->body : kNoBytes;
}

const std::string& WebRequest::error() const {
  const TransferResult* done = Finished();
  return done ? done->error : kNoText;
}

const HeaderMap& WebRequest::GetResponseHeaders() const {
  const TransferResult* done = Finished();
  return done ? done->headers : kNoHeaders;
}

}  // namespace platform
