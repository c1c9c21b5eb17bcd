/*
 * Sends a text or an id to a moderation service over signed HTTP requests and hands the parsed
 * verdict to a callback. Both calls take the same path: a local URL check, the connection's
 * settings and transport, the player id, then one request whose body is checked field by field.
 * Whatever goes wrong on the way, the callback gets a default result instead of an exception. The
 * connection loads its settings once and shares one transport among requests until it is
 * configured anew or reset.
 */
#include "features/friends/ProfanityFilter.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/IBXIDService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/moderation/UrlFilter.h"
#include "core/ErrorReporting.h"
#include "core/JsonInteger.h"
#include "core/RoutineController.h"
#include "game/experiments/VireqToken.h"
#include "net/IHttpAdapter.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

const char* Flag(bool value) {
  return value ? "True" : "False";
}

// The text at a JSON pointer, none when it is missing, empty or not text.
std::optional<std::string> TextAt(const Json& root, const char* pointer) {
  const Json::json_pointer at(pointer);
  // A text that failed to parse is not an object, so it ends here like a missing value.
  if (!root.is_object() || !root.contains(at) || !root.at(at).is_string() || root.at(at).get<std::string>().empty())
    return std::nullopt;
  return root.at(at).get<std::string>();
}

IBXIDService* Bxid() {
  return ServiceLocator::Instance().HasService<IBXIDService>() ? &QVServices::GetBXIDService() : nullptr;
}

// The callback at most once, whatever calls it; none: the result is dropped.
template <class Result>
std::function<void(const Result&)> Once(std::function<void(const Result&)> callback) {
  // The flag is shared on the heap because the wrapper is copied into several lambdas, and all
  // copies must see that one of them has answered.
  auto done = std::make_shared<bool>(false);
  return [callback = std::move(callback), done](const Result& result) {
    // The flag is set before the callback runs, so a nested call from inside it is dropped as
    // well.
    if (*done) return;
    *done = true;
    if (callback) callback(result);
  };
}

// A number written with a fraction, such as 200.0, is a float in the parser and is refused.
bool IsInt32(const Json& value) {
  return value.is_number_integer() && JsonIntegerOf<std::int32_t>(value).has_value();
}

// A JSON object whose status_code, when present, is a 32-bit integer.
std::optional<Json> Record(const std::string& body) {
  // The last argument turns exceptions off: broken JSON gives a discarded value, which the object
  // test below rejects.
  Json parsed = Json::parse(body, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  if (const auto code = parsed.find("status_code"); code != parsed.end() && !code->is_null() && !IsInt32(*code))
    return std::nullopt;
  return parsed;
}

// A body of {"data":"hi"} gives success with the text "hi", and {} gives success with no text.
// {"data":5} gives no result, which Filter reports as a failure.
std::optional<FilterResult> ParseFilterOut(const std::string& body) {
  const std::optional<Json> record = Record(body);
  if (!record) return std::nullopt;
  FilterResult result{true, std::nullopt};
  if (const auto data = record->find("data"); data != record->end() && !data->is_null()) {
    if (!data->is_string()) return std::nullopt;
    result.FilteredText = data->get<std::string>();
  }
  return result;
}

std::optional<ProfaneIdResult> ParseIsProfaneId(const std::string& body) {
  const std::optional<Json> record = Record(body);
  if (!record) return std::nullopt;
  ProfaneIdResult result{true, false, std::nullopt};
  const auto data = record->find("data");
  // An answer without data is still a success: not profane, with no word list.
  if (data == record->end() || data->is_null()) return result;
  if (!data->is_object()) return std::nullopt;
  if (const auto profane = data->find("profane"); profane != data->end() && !profane->is_null()) {
    if (!profane->is_boolean()) return std::nullopt;
    result.IsProfane = profane->get<bool>();
  }
  // This field is only checked for its type; its text is not passed on.
  if (const auto filtered = data->find("filtered");
      filtered != data->end() && !filtered->is_null() && !filtered->is_string())
    return std::nullopt;
  // One token that is not text rejects the whole record. A missing list leaves ProfaneWords unset,
  // which differs from a list with no words.
  if (const auto tokens = data->find("profaneTokens"); tokens != data->end() && !tokens->is_null()) {
    if (!tokens->is_array()) return std::nullopt;
    std::vector<std::string> words;
    for (const Json& token : *tokens) {
      if (!token.is_string()) return std::nullopt;
      words.push_back(token.get<std::string>());
    }
    result.ProfaneWords = std::move(words);
  }
  return result;
}

// Shaped like a transport error, so the handlers' single ErrorType test covers requests that were
// never sent.
ResponseData Failed(const std::string& message) {
  ResponseData response;
  response.ErrorType = HttpError::Network;
  response.ErrorMessage = message;
  return response;
}

// Sends one signed request; the handler hears of it exactly once, a request that cannot start
// included.
void Send(IHttpAdapter& http, const ProfanityFilterSettings& settings, const std::string& url,
          const std::optional<std::string>& body, const std::string& playerId, HttpResponseHandler handler) {
  // Tested before the headers are built, so no token is generated for an address that is refused.
  if (!IsSecureOrLoopbackUrl(settings.baseUrl)) {
    handler(Failed("the filter's address is neither https nor loopback"));
    return;
  }
  HttpHeaders headers = ProfanityFilter::RequestHeaders(settings, playerId);
  // The handler is passed on without a move because the catch below may still need it.
  try {
    if (body) {
      headers["Content-Type"] = "application/json";
      http.Post(url, std::string_view(*body), handler, ResponseHeadersMode::Ignore, std::move(headers));
    } else {
      http.Get(url, handler, ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Ignore, std::move(headers));
    }
  } catch (const std::exception& error) {
    handler(Failed(error.what()));
  }
}

}  // namespace

// Reads the two config files once. Without an engine it returns before the read is marked, so a
// later call tries again; a failed parse is remembered, and further calls return null without
// reporting it again. The pointer leads into this object's own member, so callers copy the
// settings before they wait for an answer.
const ProfanityFilterSettings* ProfanityFilterConnection::Settings() {
  if (!m_read) {
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return nullptr;
    m_read = true;
    const std::optional<platform::TextAsset> settings = engine->resources().LoadText("config/settings.json");
    const std::optional<platform::TextAsset> rest = engine->resources().LoadText("config/rest.json");
    // A missing file becomes an empty text, which yields no values and ends as a parse error
    // naming a path.
    ProfanityFilterSettingsResult parsed =
        ParseProfanityFilterSettings(settings ? settings->text : std::string(), rest ? rest->text : std::string());
    // An address set by SetServerUrl replaces the one from the files, but only once the files
    // themselves have parsed.
    if (parsed.settings && !m_serverUrl.empty()) parsed.settings->baseUrl = m_serverUrl;
    if (!parsed.settings)
      ErrorReporting::RecordException("ProfanityFilterSettingsInvalid", parsed.error);
    else
      m_settings = std::move(parsed.settings);
  }
  return m_settings ? &*m_settings : nullptr;
}

// The transport is made at the first request and keeps the timeout given then. The shared pointer
// lets a request under way hold its transport after the connection has dropped it.
std::shared_ptr<IHttpAdapter> ProfanityFilterConnection::Http(const ProfanityFilterSettings& settings) {
  if (!m_http)
    m_http = std::make_shared<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), settings.timeoutSeconds);
  return m_http;
}

std::string FilterResult::ToString() const {
  return std::string("Success: ") + Flag(Success) + ", FilteredText: " + FilteredText.value_or(std::string());
}

std::string ProfaneIdResult::ToString() const {
  std::string words = "null";
  // An unset list prints as null and an empty one as nothing; two words print as "a, b".
  if (ProfaneWords) {
    words.clear();
    for (std::size_t i = 0; i < ProfaneWords->size(); ++i) words += (i > 0 ? ", " : "") + (*ProfaneWords)[i];
  }
  return std::string("Success: ") + Flag(Success) + ", IsProfane: " + Flag(IsProfane) + ", ProfaneWords: " + words;
}

// The checks run in a fixed order and the first missing value decides the error, which names the
// path and does not quote the value.
ProfanityFilterSettingsResult ParseProfanityFilterSettings(std::string_view settingsJson, std::string_view restJson) {
  const Json settings = Json::parse(settingsJson, nullptr, false);
  const Json rest = Json::parse(restJson, nullptr, false);
  const std::optional<std::string> appId = TextAt(settings, "/crm/brellixAppId");
  const std::optional<std::string> secret = TextAt(settings, "/brellixViReq/sharedSecret");
  const std::optional<std::string> seed = TextAt(settings, "/brellixViReq/seed");
  const std::optional<std::string> url = TextAt(rest, "/profanityFilter/url");
  if (!appId) return {std::nullopt, "the settings have no text at /crm/brellixAppId"};
  if (!secret) return {std::nullopt, "the settings have no text at /brellixViReq/sharedSecret"};
  if (!seed) return {std::nullopt, "the settings have no text at /brellixViReq/seed"};
  if (!url || !IsSecureOrLoopbackUrl(*url))
    return {std::nullopt,
            "the REST settings have no usable address at /profanityFilter/url (https, or http to a loopback host)"};
  // The strings are matched by position: address, app id, seed, shared secret. They share one
  // type, so a swap would still compile and give wrong tokens.
  return {ProfanityFilterSettings{*url, *appId, *seed, *secret}, {}};
}

// URLs are masked here, before the text leaves the device. With no id service or no settings the
// callback runs before this method returns, so a caller must be ready for an immediate answer.
void ProfanityFilter::Filter(const std::string& text, FilterCallback callback) const {
  const FilterCallback answer = Once(std::move(callback));
  const std::string masked = UrlFilter::FilterUrls(text);
  IBXIDService* bxid = Bxid();
  ProfanityFilterConnection& connection = *m_connection;
  const ProfanityFilterSettings* found = connection.Settings();
  if (bxid == nullptr || found == nullptr) {
    answer(FilterResult{});
    return;
  }
  // The request goes out on the transport of the connection asked now, whenever the id comes.
  bxid->GetBXID(
      [answer, masked, settings = *found, http = connection.Http(*found)](const std::string& playerId) {
        // The language is read when the player id arrives, not when Filter was called.
        const std::string body = Json{{"text", masked}, {"languageCode", GetLanguageCode()}}.dump();
        Send(*http, settings, settings.baseUrl + kFilterPath, body, playerId, [answer](const ResponseData& response) {
          // A failed request and an unreadable answer are logged apart but look the same to the
          // caller.
          if (response.ErrorType != HttpError::None) {
            platform::EngineLog::LogError("[Profanity][Filter] " + response.ErrorMessage);
            answer(FilterResult{});
            return;
          }
          const std::optional<FilterResult> result = ParseFilterOut(response.Body);
          if (!result) {
            platform::EngineLog::LogError("[Profanity][Filter] the answer is not the filter's record");
            answer(FilterResult{});
            return;
          }
          answer(*result);
        });
      },
      [answer](const std::string&) { answer(FilterResult{}); });
}

void ProfanityFilter::IsProfaneID(const std::string& id, Callback callback) const {
  const Callback answer = Once(std::move(callback));
  // An id that is itself a URL is answered at once with the default result; no request is made.
  if (UrlFilter::IsUrlID(id)) {
    answer(ProfaneIdResult{});
    return;
  }
  IBXIDService* bxid = Bxid();
  ProfanityFilterConnection& connection = *m_connection;
  const ProfanityFilterSettings* found = connection.Settings();
  if (bxid == nullptr || found == nullptr) {
    answer(ProfaneIdResult{});
    return;
  }
  bxid->GetBXID(
      [answer, id, settings = *found, http = connection.Http(*found)](const std::string& playerId) {
        // Both values are escaped so that they cannot end the parameter early: the id "a b&c" in
        // English gives ?id=a%20b%26c&languageCodes=en.
        const std::string url = settings.baseUrl + kIsProfaneIdPath + "?id=" + EscapeQueryValue(id) +
                                "&languageCodes=" + EscapeQueryValue(GetLanguageCode());
        Send(*http, settings, url, std::nullopt, playerId, [answer](const ResponseData& response) {
          // The same two failure cases as in Filter, each ending in a default result.
          if (response.ErrorType != HttpError::None) {
            platform::EngineLog::LogError("[Profanity][IsProfaneId] " + response.ErrorMessage);
            answer(ProfaneIdResult{});
            return;
          }
          const std::optional<ProfaneIdResult> result = ParseIsProfaneId(response.Body);
          if (!result) {
            platform::EngineLog::LogError("[Profanity][IsProfaneId] the answer is not the filter's record");
            answer(ProfaneIdResult{});
            return;
          }
          answer(*result);
        });
      },
      [answer](const std::string&) { answer(ProfaneIdResult{}); });
}

// Without an engine no language matches, and the code is "all".
std::string ProfanityFilter::GetLanguageCode() {
  platform::Engine* engine = platform::Engine::Current();
  return LanguageCodeOf(engine != nullptr ? engine->application().systemLanguage : std::string());
}

std::string ProfanityFilter::LanguageCodeOf(std::string_view systemLanguage) {
  static constexpr std::pair<std::string_view, const char*> kCodes[] = {
      {"Arabic", "ar"},   {"Chinese", "zh"}, {"Danish", "da"},    {"Dutch", "nl"},      {"English", "en"},
      {"Finnish", "fi"},  {"French", "fr"},  {"German", "de"},    {"Indonesian", "id"}, {"Italian", "it"},
      {"Japanese", "ja"}, {"Korean", "ko"},  {"Norwegian", "no"}, {"Polish", "pl"},     {"Portuguese", "pt"},
      {"Russian", "ru"},  {"Spanish", "es"}, {"Swedish", "sv"},   {"Thai", "th"},       {"Turkish", "tr"}};
  // The match is exact, case included: "German" gives "de", while "german" falls through to "all".
  for (const auto& [language, code] : kCodes)
    if (language == systemLanguage) return code;
  return "all";
}

HttpHeaders ProfanityFilter::RequestHeaders(const ProfanityFilterSettings& settings, const std::string& playerId) {
  // The token is made afresh for each request from the player id and the settings, again by
  // position with the seed before the secret.
  const VireqToken token{playerId, settings.appId, settings.seed, settings.sharedSecret};
  return {{"app-id", settings.appId}, {"auth-type", "user"}, {"Authorization", "token " + token.Generate()}};
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: "é" is C3 A9
// and gives %C3%A9. Letters, digits and the four marks - _ . ~ pass unchanged.
std::string ProfanityFilter::EscapeQueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and the shift below would index
    // outside the hex table; the cast keeps it in 0 to 255.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '_' || byte == '.' || byte == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      // The high half comes first: '&' is 0x26 and gives '2', then '6'.
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

void ProfanityFilterConnection::Configure(ProfanityFilterSettings settings, std::shared_ptr<IHttpAdapter> http) {
  m_settings = std::move(settings);
  // Marks the files as read, so Settings does not load them over the values given here. A null
  // transport is replaced by the default one at the next request.
  m_read = true;
  m_http = std::move(http);
}

bool ProfanityFilterConnection::SetServerUrl(const std::string& url, std::string* problem) {
  // A refused address changes nothing; the reason is written only if the caller passed a place for
  // it.
  if (!url.empty() && !IsSecureOrLoopbackUrl(url)) {
    if (problem) *problem = "a profanity filter address is https, or http to 127.0.0.1, [::1] or localhost";
    return false;
  }
  m_serverUrl = url;
  // Settings already loaded take the new address at once. An empty address only clears the
  // override: loaded settings keep their current address until they are reset and read again.
  if (m_settings && !url.empty()) m_settings->baseUrl = url;
  return true;
}

// The server address is kept, so the next read of the files applies it again. Requests already
// started hold their own copy of the settings and are not touched.
void ProfanityFilterConnection::ResetConfiguration() {
  m_settings.reset();
  m_read = false;
  m_http.reset();
}

}  // namespace ashvale
