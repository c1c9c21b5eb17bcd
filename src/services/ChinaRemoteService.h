#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "core/AbstractService.h"
#include "net/IHttpAdapter.h"

namespace ashvale {

// The request envelope every call to the China back end carries, filled from the service's
// configuration when sent. Serialised as one flat JSON object of the record's and its base's fields.
struct BaseRequest {
  std::string appId;
  std::string userId;
  std::string platform;
  std::string appVersion;
  std::string sdkVersion;

  virtual ~BaseRequest() = default;
  nlohmann::json ToJson() const;

 protected:
  virtual void AddFields(nlohmann::json& /*body*/) const {}
};

struct GameCounterRequest : BaseRequest {
  std::string dataKey;
  std::string accountName;

 protected:
  void AddFields(nlohmann::json& body) const override;
};

struct GameIncCounterRequest : BaseRequest {
  std::string dataKey;
  std::string accountName;
  std::int32_t quantity = 0;
  std::int32_t limit = 0;

 protected:
  void AddFields(nlohmann::json& body) const override;
};

// What the back end answers; IsSuccess when `status` is exactly "ok".
struct BaseResponse {
  std::string status;
  std::int32_t errorCode = 0;
  std::string errorMessage;

  virtual ~BaseResponse() = default;
  bool IsSuccess() const { return status == "ok"; }
  // Takes the fields of a JSON object; false for anything else, or a known field of another kind
  // (the body is then not this record).
  virtual bool Read(const nlohmann::json& body);
};

struct GameCounterResponse : BaseResponse {
  std::int32_t value = 0;
  std::int32_t limit = 0;
  bool Read(const nlohmann::json& body) override;
};

// A minimal JSON-over-HTTP client of the China edition's own back end. Every call is a POST to
// HOST + "/" + path answered on the main thread through the HTTP adapter's per-frame routine; no
// call is retried. Only an https address, or http to a loopback host, is used: without one a call
// fails at once with an error text and nothing is sent.
class ChinaRemoteService : public AbstractService {
 public:
  // What the China services are created with.
  struct Config {
    std::string AppId;
    std::string UserId;
    std::string Platform;
    std::string AppVersion;
  };

  static constexpr float HTTP_TIMEOUT = 3.0f;
  static constexpr const char* SDK_VERSION = "0.0.14";

  // `host`: the back end's base address (a setting). `http`: a caller's adapter (tests); none: the
  // engine's web requests with the 3-second time-out.
  ChinaRemoteService(Config config, std::string host, std::unique_ptr<IHttpAdapter> http = nullptr,
                     float timeoutSeconds = HTTP_TIMEOUT);
  ~ChinaRemoteService() override;

  const Config& config() const { return m_config; }
  const std::string& Host() const { return m_host; }
  // True while any request is in flight (each counts until its answer or failure is handled).
  bool IsBusy() const;

  // Posts the request (none: no body) and calls back once with the parsed answer (none for an
  // empty body or one that is not the record) and the error text (empty without an HTTP error).
  template <class Response>
  void DoPostRequest(const std::string& path, BaseRequest* request,
                     std::function<void(const std::optional<Response>& response, const std::string& error)> callback) {
    Post(path, request, [callback = std::move(callback)](const ResponseData& answer) {
      std::optional<Response> response;
      if (!answer.Body.empty()) {
        const nlohmann::json body = nlohmann::json::parse(answer.Body, nullptr, false);
        Response parsed;
        if (parsed.Read(body)) response = std::move(parsed);
      }
      const std::string error = ErrorText(answer);
      if (callback) callback(response, error);
    });
  }

  // "[CHINA] " + text to the engine log.
  static void Log(const std::string& text);
  // The error text of an answer: "" without an HTTP error; "<errorCode>: <errorMessage>" when the
  // body is a BaseResponse; "" for an internal server error without one; else "<error type>: <message>".
  static std::string ErrorText(const ResponseData& answer);

 private:
  struct Shared;
  void Post(const std::string& path, BaseRequest* request, std::function<void(const ResponseData&)> done);

  Config m_config;
  std::string m_host;
  std::shared_ptr<Shared> m_shared;
};

}  // namespace ashvale
