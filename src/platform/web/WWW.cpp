/*
 * Turns a url, an optional body and headers into a transfer handed to the shared worker inside the
 * constructor. The accessors then go through one check that yields the result only once the
 * transfer is done, and give empty values until then. The transfer is shared with the worker, so
 * this object may be destroyed while the worker still holds it.
 */
#include "platform/web/WWW.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform {

namespace {
// Outlive each request, so the accessors that return references have something to refer to before
// a result exists.
const std::vector<std::uint8_t> kNoBytes;
const HeaderMap kNoHeaders;

// "HTTP/1.1 404 Not Found" -> "404 Not Found".
std::string StatusWithoutVersion(const std::string& statusLine, long code) {
  const std::size_t blank = statusLine.find(' ');
  // Without a blank there is no status part, as with an empty status line: code 404 then gives
  // "404".
  if (blank == std::string::npos) return std::to_string(code);
  return statusLine.substr(blank + 1);
}

bool SameHeaderName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

WWW::WWW(std::string url) : WWW(std::move(url), std::nullopt, {}) {}

WWW::WWW(std::string url, std::optional<std::vector<std::uint8_t>> body, const HeaderMap& headers,
         std::size_t maxBodyBytes)
    : m_url(std::move(url)) {
  TransferSpec spec;
  spec.url = m_url;
  spec.maxBodyBytes = maxBodyBytes;
  if (body) {
    spec.method = "POST";
    spec.hasBody = true;
    spec.body = std::move(*body);
    spec.headers.emplace_back("Content-Type", kFormContentType);
  }
  for (const auto& [name, value] : headers) {
    // A throw here comes before the transfer exists, so nothing has been submitted.
    if (!IsValidHeaderName(name)) throw std::invalid_argument("Invalid header name");
    if (!IsValidHeaderValue(value)) throw std::invalid_argument("Invalid header value for " + name);
    bool replaced = false;
    // Names match regardless of case and the caller's spelling wins: "content-type" takes over the
    // "Content-Type" entry instead of adding a second one.
    for (auto& [existing, current] : spec.headers) {
      if (SameHeaderName(existing, name)) {
        existing = name;
        current = value;
        replaced = true;
      }
    }
    if (!replaced) spec.headers.emplace_back(name, value);
  }
  m_transfer = std::make_shared<WebTransfer>(std::move(spec));
  WebWorker::Get().Submit(m_transfer);
}

WWW::~WWW() {
  Dispose();
}

void WWW::Dispose() {
  // Only asks for the abort and does not wait: isDone() turns true once the worker has completed
  // the transfer.
  if (m_transfer && !m_transfer->done()) WebWorker::Get().Abort(m_transfer);
}

const TransferResult* WWW::Finished() const {
  return isDone() ? &m_transfer->result() : nullptr;
}

std::string WWW::error() const {
  const TransferResult* done = Finished();
  if (!done) return {};
  switch (done->outcome) {
    case TransferOutcome::Success:
      return {};
    case TransferOutcome::ProtocolError:
      return StatusWithoutVersion(done->statusLine, done->responseCode);
    case TransferOutcome::ConnectionError:
      break;
  }
  // The fallback text keeps a failure from looking like success, which is the empty string.
  return done->error.empty() ? "Request failed" : done->error;
}

std::string WWW::text() const {
  const TransferResult* done = Finished();
  return done ? std::string(done->body.begin(), done->body.end()) : std::string();
}

const std::vector<std::uint8_t>& WWW::bytes() const {
  const TransferResult* done = Finished();
  return done ? done->body : kNoBytes;
}

const HeaderMap& WWW::responseHeaders() const {
  const TransferResult* done = Finished();
  return done ? done->headers : kNoHeaders;
}

std::string WWW::statusLine() const {
  const TransferResult* done = Finished();
  return done ? done->statusLine : std::string();
}

}  // namespace platform
