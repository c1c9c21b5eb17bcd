/*
 * Builds, reads, writes and compares the ad network lists behind the GDPR consent.
 * ComplianceService parses the app's resource and the stored copy and uses Equals to decide
 * whether to ask again. ToJson writes the same three fields that Parse reads, so its text reads
 * back; the built-in partner names enter through FromLocalNetworks, not through Parse.
 */
#include "services/compliance/client/AdNetworkList.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ashvale {
namespace {

using Json = nlohmann::json;

const std::vector<std::string>& PartnerNetworks() {
  static const std::vector<std::string> networks = {
      "admob",    "applovin", "chartboost", "facebook",   "fyber",       "inmobi",  "ironsource",
      "liftoff",  "mintegral", "mopub",     "pangle",     "smaato",      "tapjoy",  "unityads",
      "verizon",  "vungle",   "yandex",     "mytarget",   "digitalturbine"};
  return networks;
}

// Each name here also stands in PartnerNetworks, which has five more.
const std::vector<std::string>& MopubPartnerNetworks() {
  static const std::vector<std::string> networks = {
      "admob",  "applovin", "chartboost", "facebook", "fyber",  "inmobi",   "ironsource",
      "mintegral", "pangle", "smaato",    "tapjoy",   "unityads", "verizon", "vungle"};
  return networks;
}

// A missing or null field counts as an empty list and succeeds. An entry that is not a string
// fails the read with the entries before it already appended, so the caller must drop the list.
bool ReadArray(const Json& object, const char* name, std::vector<std::string>& into) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  for (const Json& entry : *it) {
    if (!entry.is_string()) return false;
    into.push_back(entry.get<std::string>());
  }
  return true;
}

}  // namespace

AdNetworkList AdNetworkList::FromLocalNetworks(std::vector<std::string> localNetworks) {
  AdNetworkList list;
  list.localNetworkList = std::move(localNetworks);
  list.partnerNetworkList = PartnerNetworks();
  list.mopubPartnerNetworkList = MopubPartnerNetworks();
  return list;
}

std::optional<AdNetworkList> AdNetworkList::Parse(std::string_view json) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in none.
  const Json parsed = Json::parse(json, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  AdNetworkList list;
  if (!ReadArray(parsed, "localNetworkList", list.localNetworkList) ||
      !ReadArray(parsed, "partnerNetworkList", list.partnerNetworkList) ||
      !ReadArray(parsed, "mopubPartnerNetworkList", list.mopubPartnerNetworkList))
    return std::nullopt;
  return list;
}

std::string AdNetworkList::ToJson() const {
  return Json{{"localNetworkList", localNetworkList},
              {"partnerNetworkList", partnerNetworkList},
              {"mopubPartnerNetworkList", mopubPartnerNetworkList}}
      .dump();
}

// Order plays no part: [a, b] equals [b, a], while [a] and [a, b] already differ by count.
bool AdNetworkList::Equals(const AdNetworkList& other) const {
  if (localNetworkList.size() != other.localNetworkList.size()) return false;
  return std::all_of(localNetworkList.begin(), localNetworkList.end(), [&](const std::string& network) {
    return std::find(other.localNetworkList.begin(), other.localNetworkList.end(), network) !=
           other.localNetworkList.end();
  });
}

}  // namespace ashvale
