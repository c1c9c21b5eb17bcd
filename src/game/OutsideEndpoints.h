#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// The rule an endpoint's address meets before the game sends anything to it.
enum class EndpointRule {
  // https to any host, or plain http to this machine alone (127.0.0.1, [::1], localhost); no user part.
  SecureOrLoopback,
};

// Whether the address meets the rule, read as a request reads it.
bool MeetsEndpointRule(EndpointRule rule, std::string_view url);
// The rule in words, for the error that refuses an address.
std::string_view EndpointRuleText(EndpointRule rule);

// The game's outside endpoints whose address a start may give in place of its settings.
enum class OutsideEndpointId {
  ABTestServer,
  EventServer,
  TimeEndpoint,
  KVStoreServer,
  ChinaBackend,
  AccountServer,
  ReportServer,
  CRMServer,
  ParentCompanyServer,
  ComplianceServer,
};

// One row of the table: the endpoint, its name in errors, the host option that gives its address,
// what it comes from when none is given, and the rule a given address meets.
struct OutsideEndpoint {
  OutsideEndpointId id;
  std::string_view name;
  std::string_view option;
  std::string_view otherwise;
  EndpointRule rule;
};

inline constexpr std::array<OutsideEndpoint, 10> kOutsideEndpoints{{
    {OutsideEndpointId::ABTestServer, "A/B test server", "--ab-test-server", "/abtest/urls of config/rest.json",
     EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::EventServer, "event service", "--event-server", "/chinaEvent/urls of config/rest.json",
     EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::TimeEndpoint, "time endpoint", "--time-endpoint",
     "/timer/timeEndpointUrl of config/settings.json", EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::KVStoreServer, "key-value store", "--kv-store-server", "/kvStore/urls of config/rest.json",
     EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::ChinaBackend, "China back end", "--china-backend", "/chinaBackend/url of config/rest.json",
     EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::AccountServer, "account service", "--account-server", "/qvAccount/urls of config/rest.json",
     EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::ReportServer, "report service", "--report-server", "/pictovell/urls of config/rest.json",
     EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::CRMServer, "CRM service", "--crm-server", "/crm/urls of config/rest.json",
     EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::ParentCompanyServer, "parent company", "--parent-company-server",
     "none: the local CRM services", EndpointRule::SecureOrLoopback},
    {OutsideEndpointId::ComplianceServer, "compliance server", "--compliance-server",
     "the compliance client's production address", EndpointRule::SecureOrLoopback},
}};

// The row of an endpoint.
const OutsideEndpoint& OutsideEndpointRow(OutsideEndpointId id);

// The addresses a start gives, by endpoint; an empty one gives none.
using OutsideEndpointUrls = std::map<OutsideEndpointId, std::string>;

struct OutsideEndpointsResult;

// The addresses of one start, each checked against its row's rule when read. An endpoint without
// one reads its settings.
class OutsideEndpoints {
 public:
  // None given: every endpoint from its settings.
  OutsideEndpoints() = default;

  // The given addresses, or the error naming the first refused one's option, endpoint and rule (the
  // address itself is not repeated: it may carry user info).
  [[nodiscard]] static OutsideEndpointsResult Read(const OutsideEndpointUrls& given);

  // The address given for the endpoint; empty: none.
  const std::string& Url(OutsideEndpointId id) const { return m_urls[static_cast<std::size_t>(id)]; }

 private:
  std::array<std::string, kOutsideEndpoints.size()> m_urls;
};

struct OutsideEndpointsResult {
  std::optional<OutsideEndpoints> endpoints;
  std::string error;
};

}  // namespace ashvale
