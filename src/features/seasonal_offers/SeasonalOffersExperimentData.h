#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ashvale {

class Logger;

// The key-value experiment "av_seasonal_offers": which seasonal offers run and when, their discount
// labels, the promo cooldown, the shop-tab badge retrigger, the season and its texts and images.
struct SeasonalOffersExperimentData {
  struct SeasonalOfferAssetData {
    std::string assetBundleName;         // "asset_bundle_name"
    std::string promoImagePrefab;        // "promo_image_prefab"
    std::string promoHeaderTextLocKey;   // "promo_header_text_loc"
    std::string promoBodyTextLocKey;     // "promo_body_text_loc"
    std::string cardHeaderImagePrefab;   // "header_image_prefab"
    std::string introPopupImagePrefab;   // "intro_popup_image_prefab"
    std::string IntroHeaderTextLocKey;   // "intro_header_text_loc"
    std::string IntroBodyTextLocKey;     // "intro_body_text_loc"
  };
  struct SeasonalOfferIntroPopupData {
    bool shouldShowPopup = false;  // "enable_popup"
    std::string rewardItemName;    // "reward_prefab"
    std::int64_t startTime = 0;    // "start_time", Unix seconds
    std::int64_t endTime = 0;      // "end_time", Unix seconds
    std::int32_t minDragonPower = 0;  // "minimum_dragon_power"
  };
  struct SeasonalOffer {
    std::string OfferId;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::int32_t DiscountPercent = 0;
  };
  // Offers keyed by their id, in the order the list gave them.
  using OfferMap = std::vector<SeasonalOffer>;

  static Logger& _log();

  bool SeasonalOffersEnabled = false;          // "active"
  std::string activeSeasonalOffers_Raw;        // "active_offers"
  OfferMap ActiveSeasonalOffers;               // keyed by tag
  std::int64_t PopupCooldownSeconds = -1;      // "popup_cooldown_seconds"
  std::string activeDiscounts_Raw;             // "discount_offers"
  std::string activeSeasonalOffersSaveIds_Raw;  // "active_offers_save_ids"
  std::int64_t StoreBadgeRetriggerSeconds = 0;  // "store_badge_retrigger_duration"
  std::optional<SeasonalOfferAssetData> AssetData;            // "asset_data"
  std::optional<SeasonalOfferIntroPopupData> IntroPopupData;  // "intro_popup_data"
  std::string SeasonId;                         // "season_id"
  OfferMap ActiveSeasonalOffersSaveIds;         // keyed by build-item save id

  // Reads the experiment's JSON (values may be typed or texts of them; the nested records may be
  // objects or texts holding one). A value of the wrong kind is logged and left at its default.
  static SeasonalOffersExperimentData FromJson(const nlohmann::json& json);

  // Builds both offer maps, applies the discounts and puts in empty asset and intro records.
  void ParseData();
  // Clears the map and fills it from an "id;start-end,..." list; bad entries are logged and skipped.
  static void ParseSeasonalOffers(const std::string& text, OfferMap& target);
  void ParseDiscountOffers();
  void ValidateAssetData();

  static SeasonalOffer* Find(OfferMap& map, const std::string& id);
  static const SeasonalOffer* Find(const OfferMap& map, const std::string& id);
  // A date-time of the offer lists, read as UTC, in whole Unix seconds: "M/d/yyyy" or "yyyy/M/d",
  // optionally followed by " H:mm" or " H:mm:ss". None for anything else.
  static std::optional<std::int64_t> ParseDateTime(const std::string& text);
};

}  // namespace ashvale
