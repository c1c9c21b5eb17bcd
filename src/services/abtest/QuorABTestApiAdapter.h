#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "net/AbstractApiAdapter.h"
#include "net/Environment.h"
#include "services/abtest/ABTestCallerToken.h"
#include "services/abtest/ABTestRecords.h"

namespace ashvale {

// The three calls of the A/B test server.
class IABTestApiAdapter {
 public:
  virtual ~IABTestApiAdapter() = default;
  virtual void Register(const ABTestRegisterRequest& request, InternalSuccessHandler<ABTestRegisterResponse> success,
                        InternalErrorHandler error) = 0;
  virtual void NotifyStatus(const ABTestNotifyStatusRequest& request,
                            InternalSuccessHandler<ABTestNotifyStatusResponse> success, InternalErrorHandler error) = 0;
  virtual void GetTestStatus(const ABTestGetStatusRequest& request,
                             InternalSuccessHandler<ABTestGetStatusResponse> success, InternalErrorHandler error) = 0;
};

// Where the A/B test server is: a base address per environment, each ending in "/v2".
struct ABTestServerSettings {
  std::map<Environment, std::string> urls;
  EnvironmentSource environment;
};

// A base address the client may use: https, or http only to a loopback host (127.0.0.1, [::1],
// localhost), so variant data that rewrites game sheets never travels in the clear.
bool IsAllowedABTestBaseUrl(std::string_view url);

// Reads the "abtest" entry of the REST settings file: {"abtest": {"urls": {"Development": ...}}}.
// A missing entry, an unknown environment name or a refused address is an error naming the entry.
struct [[nodiscard]] ABTestSettingsResult {
  std::optional<ABTestServerSettings> settings;
  std::string error;
};
ABTestSettingsResult ParseABTestServerSettings(std::string_view jsonText);

// The REST adapter of the A/B test server: module "AB-API", SDK "4.2.2", no shared secret. Every
// call skips the answer check. A test key is percent-encoded into its path. Each call carries the
// caller's token as "Authorization: Bearer ..." when the token source gives one (a call waits for
// it; a bad path or a missing address still throws at once). An answer longer than
// kMaxAnswerBytes, as inflated when it comes compressed, is cut off while it downloads and fails
// the call with a log line that says so.
class QuorABTestApiAdapter final : public AbstractApiAdapter, public IABTestApiAdapter {
 public:
  static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

  // Over the engine's web requests, capped at kMaxAnswerBytes.
  QuorABTestApiAdapter(const ABTestServerSettings& settings, float timeoutSeconds,
                       std::unique_ptr<IABTestCallerToken> callerToken = {});
  // Over a caller's HTTP adapter (tests).
  QuorABTestApiAdapter(const ABTestServerSettings& settings, std::unique_ptr<IHttpAdapter> http,
                       std::unique_ptr<IABTestCallerToken> callerToken = {});

  void Register(const ABTestRegisterRequest& request, InternalSuccessHandler<ABTestRegisterResponse> success,
                InternalErrorHandler error) override;
  void NotifyStatus(const ABTestNotifyStatusRequest& request, InternalSuccessHandler<ABTestNotifyStatusResponse> success,
                    InternalErrorHandler error) override;
  void GetTestStatus(const ABTestGetStatusRequest& request, InternalSuccessHandler<ABTestGetStatusResponse> success,
                     InternalErrorHandler error) override;

  static RestAdapterData AdapterData(const ABTestServerSettings& settings);
  // The path pattern with "{0}" replaced by the percent-encoded test key.
  static std::string TestPath(std::string_view pattern, std::string_view testKey);

 private:
  // Throws now what the call would throw for a bad path or a missing address, then sends it once
  // the caller's token is known (with the header, or without one when there is none).
  void SendWithCallerToken(const std::string& path, std::function<void(std::optional<HttpHeaders>)> send,
                           const InternalErrorHandler& error);
  // The error handler, with a log line for an answer cut off at the cap.
  InternalErrorHandler Watched(InternalErrorHandler error, const std::string& path) const;

  std::unique_ptr<IABTestCallerToken> m_callerToken;
  // Tokens that arrive after the adapter is gone are dropped.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale
