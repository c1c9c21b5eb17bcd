/*
 * Turns the configs, features and misc sheets into typed tables that other code reads straight
 * from the public members. Rows are read by column position through small cell readers that
 * replace a missing cell with an empty string or zero. Configs have to be in place before
 * features, because a feature row names its config by id and ends up sharing that config object.
 * Misc stands apart and is replaced as one value.
 */
#include "features/flybyshops/FlyByShopsData.h"

#include <charconv>

#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

std::string Text(const ExcelRowData& row, std::int32_t column) {
  return row.HasColumn(column) ? row[column]->Data : std::string();
}

// A blank cell and a written zero both come out as 0, so callers can't tell them apart.
std::int32_t Int(const ExcelRowData& row, std::int32_t column) {
  return row.HasValue(column) ? row[column]->Int32() : 0;
}

float Float(const ExcelRowData& row, std::int32_t column) {
  return row.HasValue(column) ? row[column]->Float() : 0.0f;
}

// A member name (case-sensitive) or its number; anything else is Unset.
FlyByShopFeature ParseFeature(const std::string& text) {
  // Names are tried before numbers, so "ItemsOffer" matches here and "3" falls through to the
  // parse below.
  for (const FlyByShopFeature feature :
       {FlyByShopFeature::Unset, FlyByShopFeature::CampSetOffer, FlyByShopFeature::EventSetOffer,
        FlyByShopFeature::ItemsOffer, FlyByShopFeature::IAPOffer})
    if (ToString(feature) == text) return feature;
  std::int32_t number = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end pointer has to reach the end of the text: "3" gives ItemsOffer, while "3x", " 3" and a
  // number too large for 32 bits give Unset.
  if (result.ec == std::errc() && result.ptr == text.data() + text.size()) return static_cast<FlyByShopFeature>(number);
  return FlyByShopFeature::Unset;
}

}  // namespace

std::string_view ToString(FlyByShopFeature feature) {
  switch (feature) {
    case FlyByShopFeature::Unset: return "Unset";
    case FlyByShopFeature::CampSetOffer: return "CampSetOffer";
    case FlyByShopFeature::EventSetOffer: return "EventSetOffer";
    case FlyByShopFeature::ItemsOffer: return "ItemsOffer";
    case FlyByShopFeature::IAPOffer: return "IAPOffer";
  }
  return "Unset";
}

void FlyByShopsData::Load(const SheetSource& sheets, Logger& log) {
  // LoadFeatures looks ids up in _configs, so this call has to come first.
  LoadConfigs(sheets(kFlyByOffers_Configs), log);
  LoadFeatures(sheets(kFlyByOffers_Features), log);
  LoadMisc(sheets(kFlyByOffers_Misc), log);
}

void FlyByShopsData::LoadConfigs(const std::shared_ptr<const ExcelTextDataObject>& sheet, Logger& log) {
  if (!sheet) {
    log.Error("Failed to load FlyByShops Config data");
    return;
  }
  // Clearing waits until the sheet is known to exist. Feature entries of an earlier load hold
  // their own pointers, so their old configs stay alive until LoadFeatures replaces them.
  _configs.clear();
  for (const ExcelRowData& row : sheet->Rows) {
    const std::string id = Text(row, Config_ConfigId);
    // A row without an id is passed over silently, which also means the empty string is never a
    // key in _configs.
    if (id.empty()) continue;
    if (_configs.count(id) != 0) {
      log.Error("Found duplicate Config ID " + id);
      continue;
    }
    auto config = std::make_shared<FlyByShopConfig>();
    config->Id = id;
    config->LevelCooldownInSeconds = Int(row, LevelStartCooldown);
    config->DragonPowerUnlock = Int(row, UnlockDragonPower);
    config->CooldownInSeconds = Int(row, CooldownInS);
    config->FlaggedItemCooldown = Int(row, FlaggedItemCooldown);
    config->OfferDurationInSeconds = Int(row, OfferDurationInS);
    config->MaxGemCostFreeItem = Int(row, MaxGemCostFreeItem);
    config->FreeItemCooldown = Int(row, FreeItemCooldown);
    _configs.emplace(id, std::move(config));
  }
}

void FlyByShopsData::LoadFeatures(const std::shared_ptr<const ExcelTextDataObject>& sheet, Logger& log) {
  if (!sheet) {
    log.Error("Failed to load flybyshops Feature data");
    return;
  }
  _featureConfigs.clear();
  for (const ExcelRowData& row : sheet->Rows) {
    const std::string name = Text(row, Feature);
    if (name.empty()) continue;
    const FlyByShopFeature feature = ParseFeature(name);
    // Duplicates are judged by the parsed value, not the text, so a row "CampSetOffer" followed by
    // a row "1" counts as a duplicate.
    if (_featureConfigs.count(feature) != 0) {
      log.Error("Found duplicate FlyByShop Feature " + std::string(ToString(feature)));
      continue;
    }
    // A blank ConfigId cell reads as an empty string, which no config has as its id, so it ends in
    // the same error as an unknown id.
    const auto config = _configs.find(Text(row, ConfigId));
    if (config == _configs.end()) {
      log.Error("Found FlyByShops Feature " + std::string(ToString(feature)) + " with no valid ConfigId specified.");
      continue;
    }
    auto entry = std::make_shared<FlyByShopFeatureConfig>();
    entry->Feature = feature;
    entry->Config = config->second;
    _featureConfigs.emplace(feature, std::move(entry));
  }
}

void FlyByShopsData::LoadMisc(const std::shared_ptr<const ExcelTextDataObject>& sheet, Logger& log) {
  if (!sheet) {
    log.Error("Failed to load FlyByShops Misc data");
    return;
  }
  // A sheet without rows leaves TuningMisc as it was and logs nothing.
  if (sheet->Rows.empty()) return;
  const ExcelRowData& row = sheet->Rows.front();
  // Filled on the side and moved in at the end, so TuningMisc never holds a half-read row.
  FlyByShopMiscData misc;
  misc.FailedToFindItemRetryCooldownInS = Int(row, FailedToFindItemRetryCooldownInS);
  // Each group of four sits in adjacent columns: i = 2 reads column 1 + 2 = 3 for the count weight
  // and 5 + 2 = 7 for the adjacency weight.
  for (std::int32_t i = 0; i < 4; ++i) {
    misc.SetOfferCountWeightMultipliers[static_cast<std::size_t>(i)] = Float(row, SetOfferCountWeightMultiplier1 + i);
    misc.SetOfferAdjacentWeightMultipliers[static_cast<std::size_t>(i)] = Float(row, SetOfferAdjacentWeightMultiplier1 + i);
  }
  // Five columns, 9 to 13, ending just before SetOfferPrefab at 14.
  for (std::int32_t i = 0; i < 5; ++i)
    misc.ItemOffersCountWeightMultipliers[static_cast<std::size_t>(i)] = Float(row, ItemOffersCountWeightMultiplier1 + i);
  misc.SetOfferPrefab = Text(row, SetOfferPrefab);
  misc.ItemsOfferPrefab = Text(row, ItemsOfferPrefab);
  misc.IAPOfferPrefab = Text(row, IAPOfferPrefab);
  misc.ShopCostMultiplierPermaIncreaseItems = Float(row, ShopCostMultiplierForPermaIncreaseItems);
  TuningMisc = std::move(misc);
}

}  // namespace ashvale
