#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

// The ad networks a GDPR consent covers, as the app's "NetworkList" text resource lists them (a JSON
// object of three string arrays) and as the last consented copy is stored.
class AdNetworkList {
 public:
  static constexpr const char* kResourceName = "NetworkList";

  std::vector<std::string> localNetworkList;
  std::vector<std::string> partnerNetworkList;
  std::vector<std::string> mopubPartnerNetworkList;

  AdNetworkList() = default;
  // A list of the local networks, with the two built-in partner lists.
  static AdNetworkList FromLocalNetworks(std::vector<std::string> localNetworks);

  // The list of the JSON text; none when it is not an object whose present fields are string arrays.
  static std::optional<AdNetworkList> Parse(std::string_view json);
  std::string ToJson() const;

  // Equal when both local lists have the same count and every local entry of this one is in the
  // other's; the partner lists are not compared.
  bool Equals(const AdNetworkList& other) const;
};

}  // namespace ashvale
