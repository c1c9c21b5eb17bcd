/*
 * Asks an assignment service over HTTP which experiment variants a player has.
 * ParseVireqServiceSettings draws the app id, secret parts and address from two JSON texts; each
 * request then builds its body, signs its headers for the player and posts through the adapter,
 * and the callback turns the answer into entries. The two request methods share all of this but
 * report failure differently: GetAssignments completes with an error text in its result, while
 * GetAdapterAssignments fails the task.
 */
#include "game/experiments/VireqAssignmentsClient.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/RoutineController.h"
#include "game/experiments/VireqToken.h"
#include "net/HttpError.h"
#include "net/Logger.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/web/WebTransfer.h"
#include "services/KVStoreServiceConsts.h"

namespace ashvale {

namespace {

using Json = nlohmann::json;

// The time limit and the answer size cap are set on this adapter only; one passed to the other
// constructor keeps its own limits.
std::unique_ptr<IHttpAdapter> WebRequests() {
  auto http = std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(),
                                                      VireqAssignmentsClient::kTimeoutSeconds);
  http->SetMaxResponseBytes(VireqAssignmentsClient::kMaxAnswerBytes);
  return http;
}

// An answer refused for its length is logged with the cap it passed.
void LogIfTooLarge(const ResponseData& answer) {
  // This only writes the log line. The callbacks go on to handle the same answer through their own
  // error checks.
  if (platform::IsBodyTooLargeError(answer.ErrorMessage))
    Logger::Factory::Create<VireqAssignmentsClient>().Warn("The assignments answer was refused: {0}",
                                                           answer.ErrorMessage);
}

}  // namespace

VireqSettingsResult ParseVireqServiceSettings(std::string_view settingsJson, std::string_view restJson) {
  // Parsing without exceptions yields a discarded value on bad JSON. That is not an object, so
  // malformed text is reported below as a missing field, starting with /crm/brellixAppId.
  const Json settings = Json::parse(settingsJson, nullptr, false);
  const Json rest = Json::parse(restJson, nullptr, false);
  const auto text = [](const Json& root, const char* pointer) -> std::optional<std::string> {
    const Json::json_pointer at(pointer);
    // The path is tested with contains first because at throws for a path that does not exist. An
    // empty string counts as absent.
    if (!root.is_object() || !root.contains(at) || !root.at(at).is_string() || root.at(at).get<std::string>().empty())
      return std::nullopt;
    return root.at(at).get<std::string>();
  };
  VireqServiceSettings result;
  const std::optional<std::string> appId = text(settings, "/crm/brellixAppId");
  const std::optional<std::string> first = text(settings, "/brellixViReq/sharedSecret");
  const std::optional<std::string> second = text(settings, "/brellixViReq/seed");
  const std::optional<std::string> url = text(rest, "/vireq/url");
  if (!appId) return {std::nullopt, "the settings have no text at /crm/brellixAppId"};
  if (!first || !second) return {std::nullopt, "the settings have no text at /brellixViReq/sharedSecret and /seed"};
  if (!url || !IsSecureOrLoopbackUrl(*url))
    return {std::nullopt, "the REST settings have no usable address at /vireq/url (https, or http to a loopback host)"};
  result.appId = *appId;
  result.secretFirst = *first;
  result.secretSecond = *second;
  result.baseUrl = *url;
  return {std::move(result), {}};
}

VireqAssignmentsClient::VireqAssignmentsClient(VireqServiceSettings settings)
    : VireqAssignmentsClient(std::move(settings), WebRequests()) {}

VireqAssignmentsClient::VireqAssignmentsClient(VireqServiceSettings settings, std::unique_ptr<IHttpAdapter> http)
    : m_settings(std::move(settings)), m_http(std::move(http)) {
  // With null refused here, the request methods can use the adapter without testing it.
  if (!m_http) throw std::invalid_argument("The assignments client needs an HTTP adapter");
}

HttpHeaders VireqSignedHeaders(const VireqServiceSettings& settings, const std::string& playerId) {
  // The token is signed anew on each call, with an expiry counted from now and the player id in
  // it. Headers therefore belong to one player and should not be kept for later requests.
  const std::string token = VireqToken::Sign(settings.GetSecret(), playerId, settings.appId,
                                             VireqToken::NowUnixSeconds() + VireqToken::kLifetimeSeconds);
  return {{"Authorization", "token " + token},
          {"app-id", settings.appId},
          {"auth-type", "user"},
          {"content-type", "application/json"}};
}

HttpHeaders VireqAssignmentsClient::MakeHeaders(const std::string& playerId, const std::string& source) const {
  HttpHeaders headers = VireqSignedHeaders(m_settings, playerId);
  headers.emplace("x-vireq-source", source);
  return headers;
}

Json VireqAssignmentsClient::Body(const std::string& playerId,
                                  const std::optional<std::vector<std::string>>& experiments, const Json& attributes,
                                  const std::string& environment, bool gameWide) const {
  // No list and an empty list are sent differently: none becomes null, an empty one becomes [].
  // The ids "a" and "b" become [{"experiment":"a"},{"experiment":"b"}].
  Json assignments = nullptr;
  if (experiments) {
    assignments = Json::array();
    for (const std::string& id : *experiments) assignments.push_back(Json{{"experiment", id}});
  }
  // The player id goes out under both playerId and bxid, and attributes that are not an object are
  // replaced by {}.
  return Json{{"appId", m_settings.appId},
              {"environment", environment},
              {"clientId", "3"},
              {"playerId", playerId},
              {"bxid", playerId},
              {"attributes", attributes.is_object() ? attributes : Json::object()},
              {"assignments", std::move(assignments)},
              {"includeGamewideExperiments", gameWide}};
}

// Each field is read on its own. An entry that is not an object gives a default response, and an
// experiment, variant or variables value of the wrong type leaves that field at its default.
ExperimentDataResponse VireqAssignmentsClient::ParseEntry(const Json& entry) {
  ExperimentDataResponse parsed;
  if (!entry.is_object()) return parsed;
  // An error does not end the parsing, so a response can carry an error together with its id,
  // variant and variables. A code or message that is absent becomes an empty string.
  if (const auto error = entry.find("error"); error != entry.end() && error->is_object()) {
    VireqAssignmentsError detail;
    detail.code = error->value("code", std::string());
    detail.message = error->value("message", std::string());
    parsed.Error = std::move(detail);
  }
  if (const auto id = entry.find("experiment"); id != entry.end() && id->is_string()) parsed.ExperimentId = *id;
  if (const auto variant = entry.find("variant"); variant != entry.end() && variant->is_string())
    parsed.Variant = variant->get<std::string>();
  if (const auto variables = entry.find("variables"); variables != entry.end() && variables->is_object())
    parsed.Variables = *variables;
  return parsed;
}

namespace {

// Gives one response per array element in the same order, unusable elements included, so positions
// match the answer. Data that is not an array gives an empty list.
std::vector<ExperimentDataResponse> EntriesOf(const Json& data) {
  std::vector<ExperimentDataResponse> entries;
  if (!data.is_array()) return entries;
  for (const Json& entry : data) entries.push_back(VireqAssignmentsClient::ParseEntry(entry));
  return entries;
}

}  // namespace

// A refused address, a failed post and an unreadable answer come back as error text in a completed
// task, so callers look at the error in the result.
platform::Task<VireqAssignmentsClient::ManagerAnswer> VireqAssignmentsClient::GetAssignments(
    const std::string& playerId, std::optional<std::vector<std::string>> experiments, nlohmann::json attributes,
    std::string environment, bool gameWide) {
  platform::TaskCompletionSource<ManagerAnswer> done;
  // The adapter is given a view of this local string, which ends when the method returns.
  const std::string body = Body(playerId, experiments, attributes, environment, gameWide).dump();
  // Settings can reach the constructor without passing through ParseVireqServiceSettings, so the
  // address is tested again before a signed token is sent to it.
  if (!IsSecureOrLoopbackUrl(m_settings.baseUrl)) {
    done.TrySetResult(ManagerAnswer{std::nullopt, "the assignment service address is neither https nor loopback"});
    return done.GetTask();
  }
  try {
    // The callback captures its own copy of the completion source and nothing of the client, so it
    // does not depend on the client still existing when the answer arrives.
    m_http->Post(
        m_settings.baseUrl + kPath, std::string_view(body),
        [done](const ResponseData& answer) mutable {
          LogIfTooLarge(answer);
          if (answer.ErrorType != HttpError::None || answer.Body.empty()) {
            done.TrySetResult(
                ManagerAnswer{std::nullopt, answer.ErrorMessage.empty() ? "empty response" : answer.ErrorMessage});
            return;
          }
          // The outer try covers only the call to Post; a callback that runs after this method has
          // returned needs its own, or a parse error would leave the task unanswered.
          try {
            const Json parsed = Json::parse(answer.Body);
            // Data and error are filled independently. {"data":[],"error":"x"} gives an empty list
            // and the text, while an answer without a data array leaves data as none.
            ManagerAnswer result;
            if (parsed.is_object() && parsed.contains("data") && parsed["data"].is_array())
              result.data = EntriesOf(parsed["data"]);
            if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_string())
              result.error = parsed["error"].get<std::string>();
            done.TrySetResult(std::move(result));
          } catch (const std::exception& error) {
            done.TrySetResult(ManagerAnswer{std::nullopt, error.what()});
          }
        },
        ResponseHeadersMode::Ignore, MakeHeaders(playerId, kSourceManager));
  } catch (const std::exception& error) {
    // Reached when making the headers or posting throws. The Try form matters if the callback has
    // already answered: the first result then stands.
    done.TrySetResult(ManagerAnswer{std::nullopt, error.what()});
  }
  return done.GetTask();
}

platform::Task<std::vector<ExperimentDataResponse>> VireqAssignmentsClient::GetAdapterAssignments(
    const std::string& playerId, std::vector<std::string> experiments, nlohmann::json attributes, bool gameWide) {
  platform::TaskCompletionSource<std::vector<ExperimentDataResponse>> done;
  // The list is not optional here, so assignments is an array in the body even when it is empty,
  // and the environment is fixed.
  const std::string body = Body(playerId, experiments, attributes, "production", gameWide).dump();
  if (!IsSecureOrLoopbackUrl(m_settings.baseUrl)) {
    done.TrySetException(
        std::make_exception_ptr(std::runtime_error("the assignment service address is neither https nor loopback")));
    return done.GetTask();
  }
  try {
    m_http->Post(
        m_settings.baseUrl + kPath, std::string_view(body),
        [done](const ResponseData& answer) mutable {
          LogIfTooLarge(answer);
          if (answer.ErrorType != HttpError::None) {
            // The exception carries the name of the error type, not the adapter's own message.
            done.TrySetException(std::make_exception_ptr(
                std::runtime_error(std::string("http error ") + HttpErrorName(answer.ErrorType))));
            return;
          }
          if (answer.Body.empty()) {
            // An empty body is a failure, unlike valid JSON that merely has no entries.
            done.TrySetException(std::make_exception_ptr(std::runtime_error("empty response")));
            return;
          }
          try {
            const Json parsed = Json::parse(answer.Body);
            // The object test comes first because value throws on other JSON types. The answers
            // {}, [] and {"data":5} all complete with an empty list.
            done.TrySetResult(EntriesOf(parsed.is_object() ? parsed.value("data", Json::array()) : Json::array()));
          } catch (const std::exception&) {
            // Passing on the current exception keeps its original type for whoever awaits the
            // task.
            done.TrySetException(std::current_exception());
          }
        },
        ResponseHeadersMode::Ignore, MakeHeaders(playerId, kSourceAdapter));
  } catch (const std::exception&) {
    done.TrySetException(std::current_exception());
  }
  return done.GetTask();
}

}  // namespace ashvale
