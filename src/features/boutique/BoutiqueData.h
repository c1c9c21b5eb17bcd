#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shop/ShopMenu_ItemDefinition.h"

namespace ashvale {

// The image CDN endpoints of the deployment, used where a boutique config names none.
struct BoutiqueEndpoints {
  std::string production;
  std::string sandbox;
};

// One boutique as the offer service sends it (JSON member names in the comments).
struct BoutiqueConfig {
  static constexpr const char* k_defaultSpeechKey1 = "Dialogs/Boutique_Seller_Message1";
  static constexpr const char* k_defaultSpeechKey2 = "Dialogs/Boutique_Seller_Message2";

  std::string BoutiqueId;                                            // "id"
  std::int64_t StartDateTimestamp = 0;                               // "start", Unix seconds
  std::int64_t EndDateTimestamp = 0;                                 // "end", Unix seconds
  std::string SandboxServerUrl;                                      // "adhoc_url" (not used)
  std::string ProductionServerUrl;                                   // "prod_url"
  std::string PromoTitleKey;                                         // "promo_title"
  std::string PromoImageUrl;                                         // "promo_url", a path under the endpoint
  std::string IconUrl;                                               // "icon_url", a path under the endpoint
  std::string SpeechKey1 = k_defaultSpeechKey1;                      // "speech_key1"
  std::string SpeechKey2 = k_defaultSpeechKey2;                      // "speech_key2"
  std::vector<std::string> Tags;                                     // "tags"
  std::vector<std::optional<ShopMenu_ItemDefinition_Vireq>> Catalog;  // "catalog"

  // The endpoint with one trailing "/" removed, "/", then the path; empty for an empty path.
  std::string ImageUrl(std::string_view path) const;
};

// The boutique's entry "av_boutique" of the experiment config: "config" as an object or as JSON
// text holding one.
struct BoutiqueExperimentData {
  std::optional<BoutiqueConfig> Config;

  struct ParseResult;
  // A missing or null "config" gives data without a config. Anything else that is not the record
  // (wrong member types, unreadable JSON text, an end before its start, a bad catalogue record)
  // gives the reason and no data.
  static ParseResult Parse(const nlohmann::json& value, const BoutiqueEndpoints& endpoints);
};

struct BoutiqueExperimentData::ParseResult {
  std::optional<BoutiqueExperimentData> data;
  std::string error;  // set when data is none
};

}  // namespace ashvale
