/*
 * Checks the endpoint addresses given at start against the rules in the endpoint table and stores
 * the accepted ones by endpoint id. Ids double as array indexes, for the table rows as for the
 * stored addresses, which a compile-time check of the row order makes possible.
 */
#include "game/OutsideEndpoints.h"

#include <string>
#include <utility>

#include "net/SignedServiceSettings.h"

namespace ashvale {

namespace {

// Each row sits at its endpoint's index, so an address is stored and found by the id alone.
constexpr bool RowsInIdOrder() {
  // Swapping the first two rows would put id 1 at index 0, and the build would stop at the
  // assertion below.
  for (std::size_t i = 0; i < kOutsideEndpoints.size(); ++i)
    if (static_cast<std::size_t>(kOutsideEndpoints[i].id) != i) return false;
  return true;
}
static_assert(RowsInIdOrder(), "kOutsideEndpoints lists the endpoints in the order of OutsideEndpointId");

}  // namespace

bool MeetsEndpointRule(EndpointRule rule, std::string_view url) {
  switch (rule) {
    case EndpointRule::SecureOrLoopback:
      return IsSecureOrLoopbackUrl(url);
  }
  // Reached only by a value that is no enumerator; such a rule accepts no address.
  return false;
}

std::string_view EndpointRuleText(EndpointRule rule) {
  switch (rule) {
    case EndpointRule::SecureOrLoopback:
      return "https, or http to 127.0.0.1, [::1] or localhost";
  }
  return "unknown";
}

const OutsideEndpoint& OutsideEndpointRow(OutsideEndpointId id) {
  // The id must be one of the enumerators, as it is used directly as the index.
  return kOutsideEndpoints[static_cast<std::size_t>(id)];
}

OutsideEndpointsResult OutsideEndpoints::Read(const OutsideEndpointUrls& given) {
  OutsideEndpoints endpoints;
  for (const OutsideEndpoint& row : kOutsideEndpoints) {
    const auto url = given.find(row.id);
    // An empty address is skipped before the rule is applied, so it counts as not given and is
    // never refused.
    if (url == given.end() || url->second.empty()) continue;
    if (!MeetsEndpointRule(row.rule, url->second))
      return {std::nullopt, "the " + std::string(row.option) + " URL cannot be used: the " + std::string(row.name) +
                                "'s address is " + std::string(EndpointRuleText(row.rule))};
    endpoints.m_urls[static_cast<std::size_t>(row.id)] = url->second;
  }
  // Reached only when no given address was refused; the first refusal returns an error and no
  // endpoints at all.
  return {std::move(endpoints), {}};
}

}  // namespace ashvale
