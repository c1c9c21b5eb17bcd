#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "net/AbstractApiAdapter.h"
#include "net/Environment.h"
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
// call skips the answer check. A test key is percent-encoded into its path.
class QuorABTestApiAdapter final : public AbstractApiAdapter, public IABTestApiAdapter {
 public:
  QuorABTestApiAdapter(const ABTestServerSettings& settings, float timeoutSeconds);
  // Over a caller's HTTP adapter (tests).
  QuorABTestApiAdapter(const ABTestServerSettings& settings, std::unique_ptr<IHttpAdapter> http);

  void Register(const ABTestRegisterRequest& request, InternalSuccessHandler<ABTestRegisterResponse> success,
                InternalErrorHandler error) override;
  void NotifyStatus(const ABTestNotifyStatusRequest& request, InternalSuccessHandler<ABTestNotifyStatusResponse> success,
                    InternalErrorHandler error) override;
  void GetTestStatus(const ABTestGetStatusRequest& request, InternalSuccessHandler<ABTestGetStatusResponse> success,
                     InternalErrorHandler error) override;

  static RestAdapterData AdapterData(const ABTestServerSettings& settings);
  // The path pattern with "{0}" replaced by the percent-encoded test key.
  static std::string TestPath(std::string_view pattern, std::string_view testKey);
};

}  // namespace ashvale
