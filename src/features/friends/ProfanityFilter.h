#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "net/ResponseData.h"

namespace ashvale {

class IHttpAdapter;

// The cleaned text of a chat line.
struct FilterResult {
  bool Success = false;
  std::optional<std::string> FilteredText;

  // "Success: True, FilteredText: ..." (an empty text for none).
  std::string ToString() const;
};

// Whether a name or short description may be used.
struct ProfaneIdResult {
  bool Success = false;
  bool IsProfane = false;
  std::optional<std::vector<std::string>> ProfaneWords;

  // "Success: True, IsProfane: False, ProfaneWords: a, b" ("null" without a list).
  std::string ToString() const;
};

// Where the filter is and how its requests are signed. The address is https, or http to a loopback
// host; the app id, seed and secret come from the settings, never from code.
struct ProfanityFilterSettings {
  std::string baseUrl;
  std::string appId;
  std::string seed;
  std::string sharedSecret;
  float timeoutSeconds = 15.0f;
};

struct [[nodiscard]] ProfanityFilterSettingsResult {
  std::optional<ProfanityFilterSettings> settings;
  std::string error;  // names the field at fault
};

// The app id and the token pair from the settings file (/crm/brellixAppId,
// /brellixViReq/sharedSecret, /brellixViReq/seed) and the address from the REST settings file
// (/profanityFilter/url).
ProfanityFilterSettingsResult ParseProfanityFilterSettings(std::string_view settingsJson, std::string_view restJson);

// Where the filter's requests go, one per game context (ContextSlot; Current is for the game's root
// and tests): the settings (the content's, read at the first request, or given), the transport
// (none: the engine's web requests with the settings' time-out, made at the first request) and the
// address the host's command line chose.
class ProfanityFilterConnection {
 public:
  static ProfanityFilterConnection& Current() { return ContextSlot<ProfanityFilterConnection>::Current(); }
  // The content's settings, read at the first request.
  ProfanityFilterConnection() = default;
  // These settings and this transport instead of the content's.
  explicit ProfanityFilterConnection(ProfanityFilterSettings settings, std::shared_ptr<IHttpAdapter> http = nullptr)
      : m_settings(std::move(settings)), m_read(true), m_http(std::move(http)) {}
  ProfanityFilterConnection(const ProfanityFilterConnection&) = delete;
  ProfanityFilterConnection& operator=(const ProfanityFilterConnection&) = delete;

  // The settings in force, the content's read now when not yet; none when they are unusable
  // (reported) or there is no engine to read them from.
  const ProfanityFilterSettings* Settings();
  // The transport, made now with the settings' time-out when none was given.
  std::shared_ptr<IHttpAdapter> Http(const ProfanityFilterSettings& settings);

  // These settings, and this transport (none: the engine's web requests with the settings'
  // time-out), instead of the content's.
  void Configure(ProfanityFilterSettings settings, std::shared_ptr<IHttpAdapter> http = nullptr);
  // Points the content's settings at another address (the host's command line); false, and nothing
  // changes, for one that is neither https nor http to a loopback host.
  bool SetServerUrl(const std::string& url, std::string* problem);
  // Back to the content's settings, read again on the next request.
  void ResetConfiguration();

 private:
  std::optional<ProfanityFilterSettings> m_settings;
  bool m_read = false;  // the content's settings were read (or given)
  std::shared_ptr<IHttpAdapter> m_http;
  std::string m_serverUrl;  // replaces the content's address when set
};

// Answers the filter connection of the game context in use. The game's root hands it to the
// templates of the screens that check text, so that each screen made from them holds the
// connection of the game it is made in from its construction on.
using ProfanityFilterSource = ProfanityFilterConnection& (*)();

// The client of the parent company's profanity filter, over the connection it is made with (which
// outlives it). Every request carries the app id and a token signed for the player's parent-company
// id, made afresh per request; each call answers its callback exactly once, on the main thread: a
// failure, a time-out or an answer that is not the service's record is an unsuccessful result.
class ProfanityFilter {
 public:
  using Callback = std::function<void(const ProfaneIdResult&)>;
  using FilterCallback = std::function<void(const FilterResult&)>;

  static constexpr const char* kFilterPath = "/profanityfilter/filterOut";
  static constexpr const char* kIsProfaneIdPath = "/profanityfilter/isProfaneID";

  explicit ProfanityFilter(ProfanityFilterConnection& connection) : m_connection(&connection) {}

  // Masks the text's web-address-like words, then asks the filter for its cleaned version.
  void Filter(const std::string& text, FilterCallback callback) const;
  // Asks whether the text may be used; one that looks like a web address is refused unsent.
  void IsProfaneID(const std::string& id, Callback callback) const;

  // The filter's code of the device's system language ("all" for those it has none for).
  static std::string GetLanguageCode();
  static std::string LanguageCodeOf(std::string_view systemLanguage);
  // "app-id", "auth-type" and "Authorization" for that player.
  static HttpHeaders RequestHeaders(const ProfanityFilterSettings& settings, const std::string& playerId);
  // The text as a query value: unreserved characters kept, every other byte as %XX.
  static std::string EscapeQueryValue(std::string_view text);

 private:
  ProfanityFilterConnection* m_connection;
};

}  // namespace ashvale
