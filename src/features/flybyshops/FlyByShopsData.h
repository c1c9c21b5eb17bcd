#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

class ExcelTextDataObject;
class Logger;

// The offers the features sheet configures.
enum class FlyByShopFeature : std::int32_t { Unset = 0, CampSetOffer = 1, EventSetOffer = 2, ItemsOffer = 3, IAPOffer = 4 };
std::string_view ToString(FlyByShopFeature feature);

// One row of the configs sheet: the tuning of an offer.
struct FlyByShopConfig {
  std::string Id;
  std::int32_t LevelCooldownInSeconds = 0;
  std::int32_t CooldownInSeconds = 0;
  std::int32_t FlaggedItemCooldown = 0;
  std::int32_t OfferDurationInSeconds = 0;
  std::int32_t MaxGemCostFreeItem = 0;
  std::int32_t FreeItemCooldown = 0;
  std::int32_t DragonPowerUnlock = 0;
};

// A configured offer. The manager and the offer share the object, so a config swapped by the
// experiment applies to the offer at once.
struct FlyByShopFeatureConfig {
  FlyByShopFeature Feature = FlyByShopFeature::Unset;
  std::shared_ptr<const FlyByShopConfig> Config;
};

// The single row of the misc sheet.
struct FlyByShopMiscData {
  std::int32_t FailedToFindItemRetryCooldownInS = 0;
  std::string SetOfferPrefab;
  std::array<float, 4> SetOfferCountWeightMultipliers{};
  std::array<float, 4> SetOfferAdjacentWeightMultipliers{};
  std::array<float, 5> ItemOffersCountWeightMultipliers{};
  std::string ItemsOfferPrefab;
  std::string IAPOfferPrefab;
  float ShopCostMultiplierPermaIncreaseItems = 0.0f;
};

// The three static sheets of the fly-by shops, addressed by column position. Each load keeps the old
// table when its sheet is missing; bad rows are logged and skipped (the first of two duplicates wins).
class FlyByShopsData {
 public:
  static constexpr const char* kFlyByOffers_Features = "_Data_FlyByShops_Features";
  static constexpr const char* kFlyByOffers_Configs = "_Data_FlyByShops_Configs";
  static constexpr const char* kFlyByOffers_Misc = "_Data_FlyByShops_Misc";

  enum _Data_FlyByShops_Features : std::int32_t { Feature = 0, ConfigId = 1 };
  enum _Data_FlyByShops_Configs : std::int32_t {
    Config_ConfigId = 0,
    LevelStartCooldown = 1,
    UnlockDragonPower = 2,
    CooldownInS = 3,
    FlaggedItemCooldown = 4,
    OfferDurationInS = 5,
    MaxGemCostFreeItem = 6,
    FreeItemCooldown = 7,
  };
  enum _Data_FlyByShops_Misc : std::int32_t {
    FailedToFindItemRetryCooldownInS = 0,
    SetOfferCountWeightMultiplier1 = 1,
    SetOfferAdjacentWeightMultiplier1 = 5,
    ItemOffersCountWeightMultiplier1 = 9,
    SetOfferPrefab = 14,
    ItemsOfferPrefab = 15,
    IAPOfferPrefab = 16,
    ShopCostMultiplierForPermaIncreaseItems = 17,
  };

  using SheetSource = std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)>;

  // Configs, then features (which may name only configs of this load), then misc.
  void Load(const SheetSource& sheets, Logger& log);
  void LoadConfigs(const std::shared_ptr<const ExcelTextDataObject>& sheet, Logger& log);
  void LoadFeatures(const std::shared_ptr<const ExcelTextDataObject>& sheet, Logger& log);
  void LoadMisc(const std::shared_ptr<const ExcelTextDataObject>& sheet, Logger& log);

  std::map<FlyByShopFeature, std::shared_ptr<FlyByShopFeatureConfig>> _featureConfigs;
  std::map<std::string, std::shared_ptr<const FlyByShopConfig>> _configs;
  std::optional<FlyByShopMiscData> TuningMisc;
};

}  // namespace ashvale
