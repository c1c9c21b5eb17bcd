/*
 * Serialises a request record into flat JSON, posts it through the adapter and turns the answer or
 * a local failure into one kind of callback. Post fills the envelope and keeps the in-flight
 * count, while the Read methods check answers and ErrorText words the errors for DoPostRequest.
 * The count and the adapter sit in a shared block that each pending callback holds, so an answer
 * can arrive after the service is gone.
 */
#include "services/ChinaRemoteService.h"

#include <atomic>
#include <exception>
#include <limits>

#include "core/JsonInteger.h"
#include "core/RoutineController.h"
#include "core/RunInMainThread.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// A field of the body when present: false when it is there with another kind.
bool ReadText(const Json& body, const char* name, std::string& out) {
  // An absent or null field counts as readable and leaves `out` as it was, so {} reads as a record
  // with an empty status, which IsSuccess rejects.
  const auto found = body.find(name);
  if (found == body.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

bool ReadInt(const Json& body, const char* name, std::int32_t& out) {
  const auto found = body.find(name);
  if (found == body.end() || found->is_null()) return true;
  // A fraction, a number past the 32-bit range (18446744073709551615 too) or no number: false.
  const std::optional<std::int32_t> value = JsonIntegerOf<std::int32_t>(*found);
  if (!value) return false;
  out = *value;
  return true;
}

}  // namespace

// The envelope goes in first and AddFields second, so a derived record that used an envelope key
// such as "userId" would replace its value.
Json BaseRequest::ToJson() const {
  Json body = {{"appId", appId},
               {"userId", userId},
               {"platform", platform},
               {"appVersion", appVersion},
               {"sdkVersion", sdkVersion}};
  AddFields(body);
  return body;
}

void GameCounterRequest::AddFields(Json& body) const {
  body["dataKey"] = dataKey;
  body["accountName"] = accountName;
}

void GameIncCounterRequest::AddFields(Json& body) const {
  body["dataKey"] = dataKey;
  body["accountName"] = accountName;
  body["quantity"] = quantity;
  body["limit"] = limit;
}

// Parsing without exceptions yields a discarded value for malformed text, which is_object turns
// down here. Reading stops at the first bad field with earlier ones already written, so a record
// must be dropped when this is false.
bool BaseResponse::Read(const Json& body) {
  return body.is_object() && ReadText(body, "status", status) && ReadInt(body, "errorCode", errorCode) &&
         ReadText(body, "errorMessage", errorMessage);
}

bool GameCounterResponse::Read(const Json& body) {
  return BaseResponse::Read(body) && ReadInt(body, "value", value) && ReadInt(body, "limit", limit);
}

// Owned jointly by the service and its pending callbacks; the count is atomic.
struct ChinaRemoteService::Shared {
  std::unique_ptr<IHttpAdapter> http;
  std::atomic<int> inFlight{0};
};

ChinaRemoteService::ChinaRemoteService(Config config, std::string host, std::unique_ptr<IHttpAdapter> http,
                                       float timeoutSeconds)
    : m_config(std::move(config)), m_host(std::move(host)), m_shared(std::make_shared<Shared>()) {
  while (!m_host.empty() && m_host.back() == '/') m_host.pop_back();
  m_shared->http = http ? std::move(http)
                        : std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeoutSeconds);
}

ChinaRemoteService::~ChinaRemoteService() = default;

bool ChinaRemoteService::IsBusy() const { return m_shared->inFlight.load() > 0; }

void ChinaRemoteService::Log(const std::string& text) { platform::EngineLog::Log("[CHINA] " + text); }

// The back end's own words win over the transport's: with an HTTP error, a body with errorCode
// 1090110 and errorMessage "limit" gives "1090110: limit". An object with none of the fields still
// reads, and gives "0: ".
std::string ChinaRemoteService::ErrorText(const ResponseData& answer) {
  if (answer.ErrorType == HttpError::None) return "";
  if (!answer.Body.empty()) {
    BaseResponse base;
    if (base.Read(Json::parse(answer.Body, nullptr, false)))
      return std::to_string(base.errorCode) + ": " + base.errorMessage;
  }
  // The engine's error text carries the status line ("HTTP/1.1 500 Internal Server Error").
  constexpr std::string_view kInternalError = "500 Internal Server Error";
  const std::string& message = answer.ErrorMessage;
  // The length is checked first because the subtraction would wrap for a shorter message. For
  // "HTTP/1.1 500 Internal Server Error", 34 characters, the comparison starts at 34 - 25 = 9.
  if (message.size() >= kInternalError.size() &&
      message.compare(message.size() - kInternalError.size(), kInternalError.size(), kInternalError) == 0)
    return "";
  return std::string(HttpErrorName(answer.ErrorType)) + ": " + message;
}

// Writes the envelope into the caller's request, which is needed only until this returns, since
// the body is dumped here.
void ChinaRemoteService::Post(const std::string& path, BaseRequest* request, std::function<void(const ResponseData&)> done) {
  std::string body;
  if (request) {
    request->appId = m_config.AppId;
    request->userId = m_config.UserId;
    request->platform = m_config.Platform;
    request->appVersion = m_config.AppVersion;
    request->sdkVersion = SDK_VERSION;
    body = request->ToJson().dump();
  }
  const std::shared_ptr<Shared> shared = m_shared;
  const auto fail = [shared, done](std::string why) {
    Log("the request cannot be sent: " + why);
    ResponseData failed;
    failed.ErrorType = HttpError::Unknown;
    failed.ErrorMessage = std::move(why);
    // Answers always come later than the call, as a sent request's would.
    auto answer = [shared, done, failed] {
      // Lowered before `done` runs, so a callback that asks IsBusy no longer counts its own
      // request.
      shared->inFlight.fetch_sub(1);
      if (done) done(failed);
    };
    if (RunInMainThread::Instance()) {
      RunInMainThread::ExecuteOnNextUpdate(std::move(answer));
    } else {
      answer();
    }
  };
  // Raised before the address check because `fail` lowers it as well; a refused address would
  // otherwise take the count below zero.
  shared->inFlight.fetch_add(1);
  if (m_host.empty() || !IsSecureOrLoopbackUrl(m_host)) {
    fail("no usable China back-end address (https, or http to a loopback host)");
    return;
  }
  const std::string url = m_host + "/" + path;
  try {
    m_shared->http->Post(
        url, request ? std::optional<HttpBytes>(HttpBytes(body.begin(), body.end())) : std::nullopt,
        [shared, done](const ResponseData& answer) {
          shared->inFlight.fetch_sub(1);
          if (done) done(answer);
        },
        ResponseHeadersMode::Ignore, std::nullopt);
  } catch (const std::exception& error) {
    // An exception from the adapter becomes an answer with HttpError::Unknown, so the caller
    // learns of it through the same callback.
    fail(error.what());
  }
}

}  // namespace ashvale
