#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/IHttpAdapter.h"
#include "platform/async/Task.h"
#include "services/ExperimentDataResponse.h"
#include "services/IAssignementsAdapter.h"

namespace ashvale {

// Where the parent company's assignment service is and how requests to it are signed. The signing
// secret is joined at run time from two configuration values and never stored whole.
struct VireqServiceSettings {
  std::string baseUrl;  // https, or http only to a loopback host
  std::string appId;    // the game's application id at the service
  std::string secretFirst;
  std::string secretSecond;

  std::string GetSecret() const { return secretFirst + "|" + secretSecond; }
};

// The settings from the game's configuration: the app id at /crm/brellixAppId and the two halves of
// the signing secret at /brellixViReq/sharedSecret and /brellixViReq/seed of settings.json, the
// base address at /vireq/url of rest.json (https, or http to a loopback host). A missing or refused
// value is an error naming it.
struct [[nodiscard]] VireqSettingsResult {
  std::optional<VireqServiceSettings> settings;
  std::string error;
};
VireqSettingsResult ParseVireqServiceSettings(std::string_view settingsJson, std::string_view restJson);

// The signed headers of every call to the parent company's services for that player:
// "Authorization" "token <token expiring in 24 h>", "app-id", "auth-type" "user" and "content-type"
// "application/json".
HttpHeaders VireqSignedHeaders(const VireqServiceSettings& settings, const std::string& playerId);

// The assignments request of the manager and of the adapter, its headers and its answers. In this
// edition the game sends none; the profanity filter shares the token.
class VireqAssignmentsClient {
 public:
  static constexpr const char* kPath = "/optimize/v3/assignments";
  static constexpr float kTimeoutSeconds = 15.0f;
  // The answer lists the player's assignments with their variables; a longer one is refused while
  // it downloads.
  static constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;
  static constexpr const char* kSourceManager = "vireq_manager";
  static constexpr const char* kSourceAdapter = "old_adapter";

  // The manager's answer: the entries, or none with the error's text.
  struct ManagerAnswer {
    std::optional<std::vector<ExperimentDataResponse>> data;
    std::string error;
  };

  // Over the engine's web requests with the 15-second time-out, capped at kMaxAnswerBytes.
  explicit VireqAssignmentsClient(VireqServiceSettings settings);
  // Over a caller's HTTP adapter (tests).
  VireqAssignmentsClient(VireqServiceSettings settings, std::unique_ptr<IHttpAdapter> http);

  // "Authorization" "token <token expiring in 24 h>", "app-id", "auth-type" "user", "content-type"
  // "application/json" and "x-vireq-source".
  HttpHeaders MakeHeaders(const std::string& playerId, const std::string& source) const;
  // The request body: "appId", "environment", "clientId" "3", "playerId" and "bxid" (both the
  // player id), "attributes", "assignments" ([{"experiment": id}], null without a list) and
  // "includeGamewideExperiments".
  nlohmann::json Body(const std::string& playerId, const std::optional<std::vector<std::string>>& experiments,
                      const nlohmann::json& attributes, const std::string& environment, bool gameWide) const;

  // The manager's request: never fails; every failure is an answer with an error text.
  platform::Task<ManagerAnswer> GetAssignments(const std::string& playerId,
                                               std::optional<std::vector<std::string>> experiments,
                                               nlohmann::json attributes, std::string environment, bool gameWide);
  // The adapter's request (environment "production", source "old_adapter"): the entries, or an
  // exception ("http error <kind>", "empty response", or the parse error).
  platform::Task<std::vector<ExperimentDataResponse>> GetAdapterAssignments(const std::string& playerId,
                                                                            std::vector<std::string> experiments,
                                                                            nlohmann::json attributes, bool gameWide);

  // One entry of an answer's "data" list; an entry that is not an object reads as an empty one.
  static ExperimentDataResponse ParseEntry(const nlohmann::json& entry);

 private:
  VireqServiceSettings m_settings;
  std::unique_ptr<IHttpAdapter> m_http;
};

}  // namespace ashvale
