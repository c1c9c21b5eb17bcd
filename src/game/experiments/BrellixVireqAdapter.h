#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CRMOffer.h"
#include "app/CRMRequestTypes.h"
#include "game/experiments/VireqAssignmentsClient.h"
#include "net/IHttpAdapter.h"

namespace ashvale {

class ICRMService;
class Logger;

// One error entry of an assignments answer.
struct VireqAssignmentsErrorEntry {
  std::string code;
  std::string message;
};

// One entry of an assignments answer: the experiment, its variant and the offer's variables.
struct VireqAssignmentsData {
  std::string experiment;
  std::string variant;
  nlohmann::json variables = nlohmann::json::object();
  std::optional<VireqAssignmentsErrorEntry> error;
};

struct VireqGetAssignmentsResponse {
  std::optional<std::vector<VireqAssignmentsData>> data;
};

// What the service answered when it did not answer assignments (or nothing usable).
struct VireqErrorResponse {
  std::int32_t errorCode = 0;
  std::string errorMessage;
};

// The body of one assignments request. The services fill attributes, assignments and the game-wide
// flag; the adapter fills the rest.
struct VireqGetAssignmentsRequest {
  // The attributes as a JSON object, in their order.
  static nlohmann::ordered_json AttributesOf(const CRMAttributeMap& attributes);

  std::string appId;
  std::string environment;
  std::string clientId;
  std::string playerId;
  std::string brellixId;
  nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
  CRMAssignmentList assignments;
  bool includeGamewideExperiments = false;

  nlohmann::ordered_json ToJson() const;
};

class BrellixVireqUtils {
 public:
  static constexpr const char* EnvironmentProduction = "production";
  static constexpr const char* EnvironmentDevelopment = "development";
  static constexpr const char* EnvironmentStaging = "staging";
  static std::string GetDefaultEnvironment() { return EnvironmentProduction; }
  // Only "production" is a valid environment of the service.
  static bool IsValidEnvironmentName(const std::string& name) { return name == EnvironmentProduction; }
};

// The client of the parent company's assignments call ("/optimize/v3/assignments"): fills the
// request's base, signs it with the token of the assignments client and posts it; exactly one of
// the two handlers runs per request. Without both signing values nothing is sent.
class BrellixVireqAdapter {
 public:
  static constexpr const char* AssignmentMethods = "assignments";
  static constexpr const char* ApiPath = "/optimize/v3/";
  static constexpr float HttpTimeout = 15.0f;
  static constexpr std::int32_t kGenericErrorCode = 10000;

  using SuccessHandler = std::function<void(const std::string& requestId, const VireqGetAssignmentsResponse& response,
                                            const std::string& raw)>;
  using ErrorHandler =
      std::function<void(const std::string& requestId, const VireqErrorResponse& error, const std::string& raw)>;

  // The client id is "3"; the environment is the override when valid, else "production". Without an
  // HTTP adapter it uses the engine's web requests with the 15-second time-out.
  BrellixVireqAdapter(VireqServiceSettings settings, const std::string& environmentOverride,
                      std::unique_ptr<IHttpAdapter> http = nullptr);

  const std::string& GetCurrentEnvironment() const { return m_environment; }
  std::string GetGetAssignmentsUrl() const;
  void GetAssignments(const std::string& requestId, const std::string& bxid, VireqGetAssignmentsRequest request,
                      SuccessHandler onSuccess, ErrorHandler onError);

  void SetRequestBase(VireqGetAssignmentsRequest& request, const std::string& bxid) const;
  // "Authorization" "token <signed token expiring in 24 h>", "app-id", "auth-type" "user",
  // "content-type" "application/json".
  HttpHeaders CreateHeaders(const std::string& bxid) const;

  // The answer of one exchange: the parsed response, or the error the handlers get ({10000,
  // "INVALID_JSON"} for an empty or unreadable body, {10000, "UNKNOWN"} for an HTTP error without a
  // message, the message read as an error answer, else {10000, the body}).
  struct Parsed {
    std::optional<VireqGetAssignmentsResponse> response;
    VireqErrorResponse error;
  };
  static Parsed TryToParseResponse(const ResponseData& answer);
  // A variant's variables as the framework's offer record.
  static CRMOffer ParseOffer(const VireqAssignmentsData& entry);

  // The player's server attributes merged into `attributes` as "request.custom.<name>" (a key the
  // caller set keeps its value) when the CRM service uses them; `next` runs exactly once, with the
  // attributes merged or as they were.
  static void AppendUserAttributesIfAvailable(ICRMService* crm, Logger& logger, CRMAttributeMap attributes,
                                              const char* disabledLog, const char* errorLog,
                                              std::function<void(CRMAttributeMap)> next);

 private:
  VireqServiceSettings m_settings;
  std::string m_clientId = "3";
  std::string m_environment;
  std::unique_ptr<IHttpAdapter> m_http;
  Logger& m_logger;
};

}  // namespace ashvale
