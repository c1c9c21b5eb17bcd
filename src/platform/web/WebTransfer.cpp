#include "platform/web/WebTransfer.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace platform {

namespace {

// The host of a URL, lower-cased; empty when the URL does not parse.
std::string UrlHost(const std::string& url) {
  std::string host;
  if (CURLU* parsed = curl_url()) {
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
      host = part;
      curl_free(part);
    }
    curl_url_cleanup(parsed);
  }
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

// A name under the reserved top-level domain "invalid" never resolves, so no lookup is asked for:
// the transfer fails at once as an unresolved host, instead of waiting out the system's resolver.
bool NeverResolves(const std::string& host) {
  constexpr std::string_view kInvalid = "invalid";
  std::string_view name(host);
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  return name == kInvalid ||
         (name.size() > kInvalid.size() && name.ends_with(kInvalid) && name[name.size() - kInvalid.size() - 1] == '.');
}

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r' || text[begin] == '\n')) {
    ++begin;
  }
  while (end > begin &&
         (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n')) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

// The hosts no proxy is used for: those the environment names (no_proxy, as libcurl reads it), and
// always this machine's own (the loopback services a run starts beside the game), which no proxy
// can reach. Naming the list replaces the environment's, so it is kept in it.
std::string NoProxyHosts() {
  const char* named = std::getenv("no_proxy");
  if (named == nullptr || *named == '\0') named = std::getenv("NO_PROXY");
  const std::string environment = Trim(named != nullptr ? named : "");
  if (environment == "*") return environment;
  const std::string loopback = "localhost,127.0.0.0/8,::1";
  return environment.empty() ? loopback : environment + "," + loopback;
}

// Everything the worker keeps for one easy handle.
struct Active {
  std::shared_ptr<WebTransfer> transfer;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  TransferResult result;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::size_t bodyCap = kDefaultMaxBodyBytes;
  bool lengthChecked = false;  // the announced length was held to the cap (at the first body bytes)
  bool bodyTooLarge = false;

  Active() = default;
  Active(const Active&) = delete;
  Active& operator=(const Active&) = delete;
  ~Active() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }
};

bool HasHeader(const HeaderMap& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [name](const auto& header) {
    return header.first.size() == name.size() && strncasecmp(header.first.data(), name.data(), name.size()) == 0;
  });
}

// Whether the answer announces a body longer than the cap. Only an answer sent as it is: a
// compressed one announces its length on the wire, and is held to the cap by what it inflates to.
bool AnnouncesBodyPastCap(const Active& active) {
  if (HasHeader(active.result.headers, "Content-Encoding")) return false;
  curl_off_t length = -1;
  if (curl_easy_getinfo(active.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return false;
  return length > 0 && static_cast<std::uint64_t>(length) > active.bodyCap;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* active = static_cast<Active*>(user);
  const size_t length = size * count;
  auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  const std::size_t cap = active->bodyCap;
  std::vector<std::uint8_t>& body = active->result.body;
  if (!active->lengthChecked) {
    active->lengthChecked = true;
    if (AnnouncesBodyPastCap(*active)) {
      active->bodyTooLarge = true;
      return 0;  // ends the transfer with a write error before the body is read
    }
  }
  if (length > cap - body.size()) {
    active->bodyTooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  // Grown by doubling, but never past the cap: a body held to it never takes more memory than it.
  if (body.capacity() - body.size() < length)
    body.reserve(std::min(cap, std::max(body.size() + length, 2 * body.capacity())));
  body.insert(body.end(), bytes, bytes + length);
  return length;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* active = static_cast<Active*>(user);
  const size_t length = size * count;
  const std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    // A new answer begins (after a redirect or an interim 1xx): only the last one counts.
    active->result.statusLine = Trim(line);
    active->result.headers.clear();
    active->result.body.clear();
    active->lengthChecked = false;
    return length;
  }
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    active->result.headers[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }
  return length;
}

}  // namespace

namespace {
constexpr std::string_view kBodyTooLargePrefix = "Response body larger than ";
}  // namespace

std::string BodyTooLargeError(std::size_t limit) {
  return std::string(kBodyTooLargePrefix) + std::to_string(limit) + " bytes";
}

bool IsBodyTooLargeError(std::string_view error) {
  return error.starts_with(kBodyTooLargePrefix);
}

bool IsValidHeaderName(const std::string& name) {
  if (name.empty()) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == ':';
  });
}

bool IsValidHeaderValue(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// The connections the worker keeps open between transfers: enough for every service a run talks
// to and a burst of parallel requests to one of them.
constexpr long kKeptConnections = 32;

struct WebWorker::Impl {
  CURLM* multi = nullptr;
  std::thread thread;

  mutable std::mutex mutex;
  // Told each time the worker has counted what is still in flight (after transfers completed).
  mutable std::condition_variable counted;
  std::vector<std::shared_ptr<WebTransfer>> pending;  // submitted, not yet added
  bool aborting = false;                              // some transfer asked to be aborted
  bool stopping = false;
  std::size_t inFlight = 0;
  std::chrono::steady_clock::time_point newestInFlight{};  // the latest submission still in flight
  std::uint64_t recounts = 0;  // times the worker found the transfers in flight changed

  std::unordered_map<CURL*, std::unique_ptr<Active>> active;  // worker thread only

  void Wake() {
    if (multi) curl_multi_wakeup(multi);
  }

  void Run();
  void Start(std::shared_ptr<WebTransfer> transfer);
  void Finish(CURL* easy, CURLcode code);
  void Drop(CURL* easy, const std::string& error);
};

void WebWorker::Impl::Start(std::shared_ptr<WebTransfer> transfer) {
  const TransferSpec& spec = transfer->spec();
  if (const std::string host = UrlHost(spec.url); NeverResolves(host)) {
    TransferResult failed;
    failed.error = "Could not resolve host: " + host;
    transfer->Complete(std::move(failed));
    return;
  }
  auto entry = std::make_unique<Active>();
  entry->transfer = std::move(transfer);
  entry->bodyCap = BodyCap(spec.maxBodyBytes);
  entry->easy = curl_easy_init();
  if (!entry->easy) {
    TransferResult failed;
    failed.error = "Cannot create request";
    entry->transfer->Complete(std::move(failed));
    return;
  }
  CURL* easy = entry->easy;
  curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A proxy the environment names serves the hosts away from this machine (libcurl copies the list).
  curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyHosts().c_str());
  // A transfer removed while its host name is still being looked up leaves the lookup thread to
  // finish on its own instead of waiting for it: an abort, or the worker stopping at exit, would
  // otherwise wait out the resolver (seconds for a name that does not resolve).
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // No redirect is followed: the address a request was checked for is the one it talks to (a
  // redirect could carry its body and headers to any host, in clear text too).
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Every encoding libcurl decodes is offered; the body callback then sees the decoded bytes, so a
  // body cap holds a compressed answer to what it inflates to.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, entry.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, entry.get());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, spec.timeoutSeconds > 0 ? spec.timeoutSeconds : 0L);

  if (spec.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
  }
  if (spec.hasBody) {
    // The body lives in the transfer, which outlives the easy handle.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                     spec.body.empty() ? "" : reinterpret_cast<const char*>(spec.body.data()));
  }

  bool hasContentType = false;
  for (const auto& [name, value] : spec.headers) {
    if (strcasecmp(name.c_str(), "Content-Type") == 0) hasContentType = true;
  }
  if (spec.hasBody && !hasContentType) {
    entry->headerList = curl_slist_append(entry->headerList, "Content-Type: application/octet-stream");
  }
  // No interim "100 Continue" round trip for bodies.
  entry->headerList = curl_slist_append(entry->headerList, "Expect:");
  for (const auto& [name, value] : spec.headers) {
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    entry->headerList = curl_slist_append(entry->headerList, line.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, entry->headerList);

  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    TransferResult failed;
    failed.error = "Cannot start request";
    entry->transfer->Complete(std::move(failed));
    return;
  }
  active.emplace(easy, std::move(entry));
}

void WebWorker::Impl::Finish(CURL* easy, CURLcode code) {
  auto it = active.find(easy);
  if (it == active.end()) return;
  std::unique_ptr<Active> entry = std::move(it->second);
  active.erase(it);
  curl_multi_remove_handle(multi, easy);

  TransferResult& result = entry->result;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  result.responseCode = status;
  if (code == CURLE_OK) {
    if (status >= 300 && status < 400) {
      // A redirect is an answer the request cannot use: it fails as no answer at all.
      result.outcome = TransferOutcome::ConnectionError;
      result.body.clear();
      result.error = "Redirect not followed (HTTP " + std::to_string(status) + ")";
    } else if (status >= 400) {
      result.outcome = TransferOutcome::ProtocolError;
      result.error = result.statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : result.statusLine;
    } else {
      result.outcome = TransferOutcome::Success;
    }
  } else {
    result.outcome = TransferOutcome::ConnectionError;
    if (code == CURLE_OPERATION_TIMEDOUT) {
      result.error = "Request timeout";
    } else if (entry->bodyTooLarge) {
      std::vector<std::uint8_t>().swap(result.body);  // the part read is let go, not kept as capacity
      result.error = BodyTooLargeError(entry->bodyCap);
    } else if (entry->errorBuffer[0] != '\0') {
      result.error = entry->errorBuffer;
    } else {
      result.error = curl_easy_strerror(code);
    }
  }
  entry->transfer->Complete(std::move(result));
}

void WebWorker::Impl::Drop(CURL* easy, const std::string& error) {
  auto it = active.find(easy);
  if (it == active.end()) return;
  std::unique_ptr<Active> entry = std::move(it->second);
  active.erase(it);
  curl_multi_remove_handle(multi, easy);
  TransferResult result;
  result.outcome = TransferOutcome::ConnectionError;
  result.error = error;
  entry->transfer->Complete(std::move(result));
}

void WebWorker::Impl::Run() {
  for (;;) {
    std::vector<std::shared_ptr<WebTransfer>> starting;
    bool checkAborts = false;
    bool stop = false;
    {
      std::lock_guard lock(mutex);
      starting.swap(pending);
      checkAborts = aborting;
      aborting = false;
      stop = stopping;
    }
    if (stop) break;
    for (auto& transfer : starting) {
      if (transfer->abortRequested()) {
        TransferResult aborted;
        aborted.error = "Request aborted";
        transfer->Complete(std::move(aborted));
      } else {
        Start(std::move(transfer));
      }
    }
    if (checkAborts) {
      std::vector<CURL*> dropped;
      for (const auto& [easy, entry] : active) {
        if (entry->transfer->abortRequested()) dropped.push_back(easy);
      }
      for (CURL* easy : dropped) Drop(easy, "Request aborted");
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
    }
    bool changed = false;
    {
      std::lock_guard lock(mutex);
      const std::size_t count = pending.size() + active.size();
      std::chrono::steady_clock::time_point newest{};
      for (const auto& transfer : pending) newest = std::max(newest, transfer->submittedAt());
      for (const auto& [easy, entry] : active) newest = std::max(newest, entry->transfer->submittedAt());
      changed = count != inFlight || newest != newestInFlight;
      inFlight = count;
      newestInFlight = newest;
      if (changed) ++recounts;
    }
    // The waiters are woken only when what they wait on changed, not at every socket event.
    if (changed) counted.notify_all();
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  std::vector<CURL*> remaining;
  for (const auto& [easy, entry] : active) remaining.push_back(easy);
  for (CURL* easy : remaining) Drop(easy, "Request aborted");
  std::lock_guard lock(mutex);
  for (auto& transfer : pending) {
    TransferResult aborted;
    aborted.error = "Request aborted";
    transfer->Complete(std::move(aborted));
  }
  pending.clear();
  inFlight = 0;
}

WebWorker& WebWorker::Get() {
  static WebWorker worker;
  return worker;
}

WebWorker::WebWorker() : m_impl(std::make_unique<Impl>()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  m_impl->multi = curl_multi_init();
  // Finished transfers leave their connections open for the next request to the same host. By
  // default libcurl keeps four per transfer in flight, so after a burst of parallel requests, with
  // one or two left in flight, it closes the others and the next request to each host connects again.
  if (m_impl->multi) curl_multi_setopt(m_impl->multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

WebWorker::~WebWorker() {
  {
    std::lock_guard lock(m_impl->mutex);
    m_impl->stopping = true;
  }
  m_impl->Wake();
  if (m_impl->thread.joinable()) m_impl->thread.join();
  curl_multi_cleanup(m_impl->multi);
  m_impl->multi = nullptr;
  curl_global_cleanup();
}

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
  bool alreadyWoken = false;
  {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->stopping) {
      TransferResult aborted;
      aborted.error = "Request aborted";
      transfer->Complete(std::move(aborted));
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    transfer->SetSubmittedAt(now);
    m_impl->newestInFlight = std::max(m_impl->newestInFlight, now);
    // Transfers still waiting to be taken have woken the worker already: it takes them all at once.
    alreadyWoken = !m_impl->pending.empty();
    m_impl->pending.push_back(std::move(transfer));
    ++m_impl->inFlight;
  }
  if (!alreadyWoken) m_impl->Wake();
}

void WebWorker::Abort(const std::shared_ptr<WebTransfer>& transfer) {
  if (!transfer || transfer->done()) return;
  transfer->RequestAbort();
  {
    std::lock_guard lock(m_impl->mutex);
    m_impl->aborting = true;
  }
  m_impl->Wake();
}

std::size_t WebWorker::InFlightCount() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->inFlight;
}

std::uint64_t WebWorker::Recounts() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->recounts;
}

bool WebWorker::WaitForRecountAfter(std::uint64_t seen, std::chrono::microseconds timeout) const {
  std::unique_lock lock(m_impl->mutex);
  return m_impl->counted.wait_for(lock, timeout, [&] { return m_impl->recounts != seen; });
}

bool WebWorker::HasTransferSubmittedSince(std::chrono::steady_clock::time_point since) const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->inFlight > 0 && m_impl->newestInFlight >= since;
}

}  // namespace platform
