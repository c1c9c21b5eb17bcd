/*
 * Sends one signed POST per assignments request and sorts the reply into a success or an error for
 * the caller's handlers. GetAssignments checks the settings, completes the request with
 * SetRequestBase, serialises it with ToJson and hands the answer to TryToParseResponse, whose
 * result picks the handler. The small readers at the top turn JSON of unknown shape into records,
 * with empty values where a field is absent. ParseOffer and AppendUserAttributesIfAvailable are
 * static steps for callers: the latter gathers attributes before a request, the former reads an
 * entry after it.
 */
#include "game/experiments/BrellixVireqAdapter.h"

#include <cmath>
#include <utility>

#include "app/ICRMService.h"
#include "core/DateTimeUtils.h"
#include "core/JsonInteger.h"
#include "core/RoutineController.h"
#include "net/HttpError.h"
#include "net/Logger.h"
#include "net/RestUtils.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kTypeName = "BrellixVireqAdapter";
constexpr const char* kEndpointName = "get-assignments";
constexpr const char* kAttributePrefix = "request.custom.";

// A missing name and a value of another type both read as an empty text, so {"id": 7} gives "" for
// "id". The type test comes before get, which would throw on a non-string.
std::string TextOf(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only a non-object is refused. Absent names leave empty texts, and "variables" that is no object
// leaves the default empty object, so ParseOffer has an object to search.
std::optional<VireqAssignmentsData> EntryOf(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  VireqAssignmentsData data;
  data.experiment = TextOf(entry, "experiment");
  data.variant = TextOf(entry, "variant");
  if (const auto variables = entry.find("variables"); variables != entry.end() && variables->is_object())
    data.variables = *variables;
  if (const auto error = entry.find("error"); error != entry.end() && error->is_object())
    data.error = VireqAssignmentsErrorEntry{TextOf(*error, "code"), TextOf(*error, "message")};
  return data;
}

// Parsing runs with exceptions off: text that is not JSON becomes a discarded value, which fails
// the object test. The code is required and the message optional, so {"errorCode": 12} gives {12,
// ""}, while a message without a code gives nothing and the caller falls back to the generic code.
std::optional<VireqErrorResponse> ErrorOf(const std::string& text) {
  const Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto code = parsed.find("errorCode");
  if (code == parsed.end()) return std::nullopt;
  const std::optional<std::int32_t> number = JsonIntegerOf<std::int32_t>(*code);
  if (!number) return std::nullopt;
  return VireqErrorResponse{*number, TextOf(parsed, "errorMessage")};
}

}  // namespace

OrderedJson VireqGetAssignmentsRequest::AttributesOf(const CRMAttributeMap& attributes) {
  OrderedJson json = OrderedJson::object();
  // An ordered_json object keeps its insertion order, so the keys appear in the body as the loop
  // meets them.
  for (const auto& [key, value] : attributes) json[key] = value;
  return json;
}

OrderedJson VireqGetAssignmentsRequest::ToJson() const {
  // An unset text goes out as JSON null, not as "".
  const auto textOrNull = [](const std::string& text) { return text.empty() ? OrderedJson() : OrderedJson(text); };
  // The attributes field can hold any JSON value; one that is not an object is sent as {}.
  OrderedJson attributesJson = attributes.is_object() ? attributes : OrderedJson::object();
  OrderedJson assignmentsJson = OrderedJson::array();
  // Each assignment becomes one object in the array; without assignments the body still carries an
  // empty array.
  for (const CRMAssignment& assignment : assignments) {
    OrderedJson one = OrderedJson::object();
    for (const auto& [key, value] : assignment) one[key] = value;
    assignmentsJson.push_back(std::move(one));
  }
  // Built without a request key, as the services build theirs: the key is null and the time 0.
  return OrderedJson{{"appId", textOrNull(appId)},
                     {"environment", textOrNull(environment)},
                     {"clientId", textOrNull(clientId)},
                     {"playerId", textOrNull(playerId)},
                     {"brellixId", textOrNull(brellixId)},
                     {"requestKey", nullptr},
                     {"requestTimestamp", 0},
                     {"attributes", std::move(attributesJson)},
                     {"assignments", std::move(assignmentsJson)},
                     {"includeGamewideExperiments", includeGamewideExperiments}};
}

// The override counts only if IsValidEnvironmentName accepts it; "staging" is not accepted and
// gives the default, just as an empty override does.
BrellixVireqAdapter::BrellixVireqAdapter(VireqServiceSettings settings, const std::string& environmentOverride,
                                         std::unique_ptr<IHttpAdapter> http)
    : m_settings(std::move(settings)),
      m_environment(!environmentOverride.empty() && BrellixVireqUtils::IsValidEnvironmentName(environmentOverride)
                        ? environmentOverride
                        : BrellixVireqUtils::GetDefaultEnvironment()),
      m_http(http ? std::move(http)
                  : std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), HttpTimeout)),
      m_logger(Logger::Factory::Create<BrellixVireqAdapter>()) {}

std::string BrellixVireqAdapter::GetGetAssignmentsUrl() const {
  // ApiPath starts with a slash, so the base address is expected to end without one.
  return m_settings.baseUrl + ApiPath + AssignmentMethods;
}

// Overwrites these five fields whatever the caller put there, and leaves the attributes,
// assignments and game-wide flag alone. The same BXID serves as player id and as brellixId.
void BrellixVireqAdapter::SetRequestBase(VireqGetAssignmentsRequest& request, const std::string& bxid) const {
  request.appId = m_settings.appId;
  request.environment = m_environment;
  request.clientId = m_clientId;
  request.playerId = bxid;
  request.brellixId = bxid;
}

HttpHeaders BrellixVireqAdapter::CreateHeaders(const std::string& bxid) const {
  // The expiry is counted in UTC seconds, so a device's time zone does not move it.
  return VireqSignedHeaders(m_settings, bxid);
}

BrellixVireqAdapter::Parsed BrellixVireqAdapter::TryToParseResponse(const ResponseData& answer) {
  if (answer.ErrorType == HttpError::None) {
    // An empty body becomes a JSON null, so it fails the object test below together with
    // unreadable text and with valid JSON of another kind, such as [].
    const Json parsed = answer.Body.empty() ? Json() : Json::parse(answer.Body, nullptr, false);
    if (!parsed.is_object()) return {std::nullopt, {kGenericErrorCode, "INVALID_JSON"}};
    VireqGetAssignmentsResponse response;
    // Without a "data" array the response still counts as a success, but its data stays unset; an
    // empty array gives an empty vector instead. Entries that are not objects are left out:
    // [{"experiment": "a"}, 5] yields one entry.
    if (const auto data = parsed.find("data"); data != parsed.end() && data->is_array()) {
      response.data.emplace();
      for (const Json& entry : *data)
        if (std::optional<VireqAssignmentsData> read = EntryOf(entry)) response.data->push_back(std::move(*read));
    }
    return {std::move(response), {}};
  }
  // From here the exchange failed. The tests run from least to most information: no message at
  // all, then a message that is itself an error answer with its own code, and last any other
  // message, for which the error carries the body's text.
  if (answer.ErrorMessage.empty()) return {std::nullopt, {kGenericErrorCode, "UNKNOWN"}};
  if (std::optional<VireqErrorResponse> error = ErrorOf(answer.ErrorMessage)) return {std::nullopt, *error};
  return {std::nullopt, {kGenericErrorCode, answer.Body}};
}

// The request is taken by value because its base fields are filled in here. A refused request
// reports to onError before this call returns; a posted one reports from the answer's callback.
void BrellixVireqAdapter::GetAssignments(const std::string& requestId, const std::string& bxid,
                                         VireqGetAssignmentsRequest request, SuccessHandler onSuccess,
                                         ErrorHandler onError) {
  // This lambda holds onError by reference, so it may run only before the handlers are moved into
  // the callback of Post.
  const auto fail = [&](const std::string& why) {
    m_logger.Warn("The assignments request {0} is not sent: {1}", requestId, why);
    if (onError) onError(requestId, VireqErrorResponse{kGenericErrorCode, "UNKNOWN"}, why);
  };
  // The token proves the game to the service: without its signing values nothing goes out.
  if (m_settings.secretFirst.empty() || m_settings.secretSecond.empty() || m_settings.appId.empty()) {
    fail("the app id or the signing values are not configured");
    return;
  }
  // The signed token travels in a header, so an address that would carry it over a plain remote
  // connection is refused before the token is made.
  if (!IsSecureOrLoopbackUrl(m_settings.baseUrl)) {
    fail("the service address is neither https nor loopback");
    return;
  }
  SetRequestBase(request, bxid);
  const std::string url = GetGetAssignmentsUrl();
  // The body is serialised after SetRequestBase; done earlier, it would lack the app, environment,
  // client and player ids.
  const std::string body = request.ToJson().dump();
  m_logger.Info("{0}", RestUtils::CreateCallLogString(kTypeName, "POST", kEndpointName, url, "0"));
  m_http->Post(
      url, std::string_view(body),
      [this, requestId, url, onSuccess = std::move(onSuccess),
       onError = std::move(onError)](const ResponseData& answer) {
        m_logger.Info("{0}", RestUtils::CreateResponseLogString(kTypeName, kEndpointName, url, answer.ErrorType,
                                                                answer.ErrorMessage));
        Parsed parsed = TryToParseResponse(answer);
        if (parsed.response) {
          if (onSuccess) onSuccess(requestId, *parsed.response, answer.Body);
        } else if (onError) {
          // The last argument is the raw text behind the error: the transport's message if there
          // is one, otherwise the body, for example the unreadable text of an INVALID_JSON answer.
          onError(requestId, parsed.error, answer.ErrorMessage.empty() ? answer.Body : answer.ErrorMessage);
        }
      },
      ResponseHeadersMode::Ignore, CreateHeaders(bxid));
}

CRMOffer BrellixVireqAdapter::ParseOffer(const VireqAssignmentsData& entry) {
  const Json& v = entry.variables;
  CRMOffer offer;
  offer.ExperimentId = entry.experiment;
  offer.Id = TextOf(v, "id");
  offer.OfferType = TextOf(v, "offerType");
  offer.BundleId = TextOf(v, "bundleId");
  offer.Name = TextOf(v, "name");
  offer.IsOneTime = v.value("isOneTime", false);
  // A duration that does not read as an unsigned 32-bit count of seconds leaves the offer's
  // default in place; a price that does not read as an integer becomes 0.
  if (const auto duration = v.find("duration"); duration != v.end())
    if (const std::optional<std::uint32_t> seconds = JsonIntegerOf<std::uint32_t>(*duration))
      offer.Duration = DateTimeUtils::FromSeconds(static_cast<double>(*seconds));
  offer.OfferedItems = TextOf(v, "items");
  if (const auto price = v.find("price"); price != v.end())
    offer.Price = JsonIntegerOf<std::int32_t>(*price).value_or(0);
  // The number test guards get, which throws on a text or a null.
  if (const auto savings = v.find("savings"); savings != v.end() && savings->is_number())
    offer.Savings = savings->get<float>();
  offer.Description = TextOf(v, "description");
  offer.ImageLink = TextOf(v, "imageLink");
  offer.Currency = TextOf(v, "currency");
  offer.Data = TextOf(v, "data");
  return offer;
}

void BrellixVireqAdapter::AppendUserAttributesIfAvailable(ICRMService* crm, Logger& logger, CRMAttributeMap attributes,
                                                          const char* disabledLog, const char* errorLog,
                                                          std::function<void(CRMAttributeMap)> next) {
  // Without a service, or with user attributes turned off, next runs before this function returns;
  // otherwise it runs from one of the service's two callbacks.
  if (!crm || !crm->IsUserAttributesEnabled()) {
    logger.Info(disabledLog);
    next(std::move(attributes));
    return;
  }
  // Exactly one of the two actions runs; the shared state keeps the attributes for whichever does.
  auto pending = std::make_shared<CRMAttributeMap>(std::move(attributes));
  // Both callbacks hold the same function object, so emptying it in one is seen by the other.
  auto proceed = std::make_shared<std::function<void(CRMAttributeMap)>>(std::move(next));
  // The logger and errorLog are kept by reference and by pointer until the answer comes, so both
  // must outlive the call; a string literal does.
  crm->GetServerUserAttributes(
      [pending, proceed](const std::map<std::string, std::string>& server) {
        for (const auto& [name, value] : server) {
          const std::string key = kAttributePrefix + name;
          // A server attribute "level" is looked up as "request.custom.level" and added only if
          // that key is absent.
          if (pending->find(key) == pending->end()) (*pending)[key] = value;
        }
        // The exchange empties the shared function before calling it, so a second callback, or one
        // arriving during the call, finds nothing to run.
        if (*proceed) std::exchange(*proceed, nullptr)(std::move(*pending));
      },
      [pending, proceed, &logger, errorLog] {
        // A failed lookup does not stop the caller's request: it continues with the attributes it
        // came with.
        logger.Error(errorLog);
        if (*proceed) std::exchange(*proceed, nullptr)(std::move(*pending));
      });
}

}  // namespace ashvale
