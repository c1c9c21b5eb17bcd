#include "save/records/SaveData_FlyByShops.h"

#include <charconv>

#include "net/Logger.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

using SO = SyncData_FlyByShops_SetOffer;
using IO = SyncData_FlyByShops_ItemsOffer;
using SE = SyncData_FlyByShopsSetAndItemsOfferExperimentData;
using FK = SyncData_FlyByShops;
using OK = SyncData_SeasonalOffers;

std::vector<std::string> SplitAtCommas(const std::optional<std::string>& text) {
  std::vector<std::string> pieces;
  if (!text || text->empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text->find(',', start);
    pieces.push_back(text->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

// "tag:weight" pairs; a pair without ":" or whose weight is not a number is left out.
void ParseWeights(const std::optional<std::string>& text, FlyByShopsSetAndItemsOfferExperimentData::Weights& weights) {
  weights.Clear();
  for (const std::string& pair : SplitAtCommas(text)) {
    const std::size_t colon = pair.find(':');
    if (colon == std::string::npos) continue;
    const std::string_view number = std::string_view(pair).substr(colon + 1);
    float weight = 0.0f;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), weight);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) continue;
    weights.Set(pair.substr(0, colon), weight);
  }
}

}  // namespace

// --- Set offer

Logger& SaveData_FlyByShop_SetOffer::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_FlyByShop_SetOffer>();
  return logger;
}

QVSyncObject SaveData_FlyByShop_SetOffer::Export() const {
  SyncData_FlyByShops_SetOffer data;
  data.SetValue(SO::State, QVSyncValue(static_cast<std::int32_t>(State)));
  data.SetValue(SO::ActiveOfferPrefab, QVSyncValue(ActiveOfferPrefab));
  data.SetValue(SO::CooldownTimeRemaining, QVSyncValue(CooldownRemainingSeconds));
  data.SetValue(SO::OfferEndTime, QVSyncValue(ActiveOfferEndtimeSeconds));
  data.SetValue(SO::HasUsedFirstFree, QVSyncValue(HasUsedFirstFree));
  data.SetValue(SO::ActiveOfferCellX, QVSyncValue(ActiveOfferCellX));
  data.SetValue(SO::ActiveOfferCellY, QVSyncValue(ActiveOfferCellY));
  data.SetValue(SO::EventLevelId, QVSyncValue(EventLevelId));
  data.SetValue(SO::FlaggedItems, FlaggedItems.Export());
  return data;
}

void SaveData_FlyByShop_SetOffer::Import(const QVSyncObject& syncData) {
  State = static_cast<FlyByShopOfferState>(syncData.GetInt(SO::State));
  ActiveOfferPrefab = syncData.GetString(SO::ActiveOfferPrefab);
  CooldownRemainingSeconds = syncData.GetFloat(SO::CooldownTimeRemaining);
  ActiveOfferEndtimeSeconds = syncData.GetInt(SO::OfferEndTime);
  HasUsedFirstFree = syncData.GetBool(SO::HasUsedFirstFree);
  ActiveOfferCellX = syncData.GetInt(SO::ActiveOfferCellX);
  ActiveOfferCellY = syncData.GetInt(SO::ActiveOfferCellY);
  EventLevelId = syncData.GetString(SO::EventLevelId);
  SyncData_DictionaryStringInt flagged;
  if (syncData.TryGetSyncObject(SO::FlaggedItems, flagged)) FlaggedItems = SaveData_DictionaryStringInt(flagged);
}

// --- Items offer

Logger& SaveData_FlyByShop_ItemsOffer::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_FlyByShop_ItemsOffer>();
  return logger;
}

QVSyncObject SaveData_FlyByShop_ItemsOffer::Export() const {
  SyncData_FlyByShops_ItemsOffer data;
  data.SetValue(IO::CooldownTimeRemaining, QVSyncValue(CooldownRemainingSeconds));
  data.SetValue(IO::PurchasesSinceLastFree, QVSyncValue(PurchasesSinceLastFree));
  data.SetValue(IO::HasUsedFirstFree, QVSyncValue(HasUsedFirstFree));
  data.SetValue(IO::ActiveFreeOfferPrefab, QVSyncValue(ActiveFreeOfferPrefab));
  data.SetValue(IO::FlaggedItems, FlaggedItems.Export());
  if (PurchaseBubble) data.SetValue(IO::PurchaseBubble, PurchaseBubble->Export());
  return data;
}

void SaveData_FlyByShop_ItemsOffer::Import(const QVSyncObject& syncData) {
  CooldownRemainingSeconds = syncData.GetFloat(IO::CooldownTimeRemaining);
  PurchasesSinceLastFree = syncData.GetInt(IO::PurchasesSinceLastFree);
  HasUsedFirstFree = syncData.GetBool(IO::HasUsedFirstFree);
  ActiveFreeOfferPrefab = syncData.GetString(IO::ActiveFreeOfferPrefab);
  SyncData_DictionaryStringInt flagged;
  if (syncData.TryGetSyncObject(IO::FlaggedItems, flagged)) FlaggedItems = SaveData_DictionaryStringInt(flagged);
  SyncData_PurchaseBubble bubble;
  if (syncData.TryGetSyncObject(IO::PurchaseBubble, bubble)) PurchaseBubble = std::make_shared<SaveData_PurchaseBubble>(bubble);
}

// --- Experiment data

QVSyncObject FlyByShopsSetAndItemsOfferExperimentData::Export() const {
  SyncData_FlyByShopsSetAndItemsOfferExperimentData data;
  data.SetValue(SE::SetOfferCampEnabled, QVSyncValue(SetOfferCampEnabled));
  data.SetValue(SE::SetOfferEventEnabled, QVSyncValue(SetOfferEventEnabled));
  data.SetValue(SE::SetOfferCampConfigId, QVSyncValue(SetOfferCampConfigId));
  data.SetValue(SE::SetOfferEventConfigId, QVSyncValue(SetOfferEventConfigId));
  data.SetValue(SE::SetOfferGemCostInc, QVSyncValue(SetOfferGemIncPercent));
  data.SetValue(SE::SetOfferWeightTags, QVSyncValue(_setOfferBaseWeightTags));
  data.SetValue(SE::SetOfferEventGemCostInc, QVSyncValue(SetOfferEventGemIncPercent));
  data.SetValue(SE::SetOfferEventWeightTags, QVSyncValue(_setOfferEventBaseWeightTags));
  data.SetValue(SE::SetOfferMoveHorizontal, QVSyncValue(SetOfferMoveHorizontal));
  data.SetValue(SE::ItemOfferEnabled, QVSyncValue(ItemsOfferEnabled));
  data.SetValue(SE::ItemOfferConfigId, QVSyncValue(ItemsOfferConfigId));
  data.SetValue(SE::ItemOfferGemCostInc, QVSyncValue(ItemsOfferGemIncPercent));
  data.SetValue(SE::ItemOfferWeightTags, QVSyncValue(_itemsOfferBaseWeightTags));
  return data;
}

void FlyByShopsSetAndItemsOfferExperimentData::Import(const QVSyncObject& syncData) {
  SetOfferCampEnabled = syncData.GetBool(SE::SetOfferCampEnabled);
  SetOfferEventEnabled = syncData.GetBool(SE::SetOfferEventEnabled);
  SetOfferCampConfigId = syncData.GetString(SE::SetOfferCampConfigId);
  SetOfferEventConfigId = syncData.GetString(SE::SetOfferEventConfigId);
  SetOfferGemIncPercent = syncData.GetFloat(SE::SetOfferGemCostInc);
  _setOfferBaseWeightTags = syncData.GetString(SE::SetOfferWeightTags);
  SetOfferEventGemIncPercent = syncData.GetFloat(SE::SetOfferEventGemCostInc);
  _setOfferEventBaseWeightTags = syncData.GetString(SE::SetOfferEventWeightTags);
  SetOfferMoveHorizontal = syncData.GetBool(SE::SetOfferMoveHorizontal);
  ItemsOfferEnabled = syncData.GetBool(SE::ItemOfferEnabled);
  ItemsOfferConfigId = syncData.GetString(SE::ItemOfferConfigId);
  ItemsOfferGemIncPercent = syncData.GetFloat(SE::ItemOfferGemCostInc);
  _itemsOfferBaseWeightTags = syncData.GetString(SE::ItemOfferWeightTags);
  ParseWeights(_setOfferBaseWeightTags, SetOfferWeightsByTag);
  ParseWeights(_setOfferEventBaseWeightTags, SetOfferEventWeightsByTag);
  ParseWeights(_itemsOfferBaseWeightTags, ItemsOfferWeightsByTag);
}

QVSyncObject FlyByShopsIAPOfferExperimentData::Export() const {
  using K = SyncData_FlyByShopsIAPOfferExperimentData;
  SyncData_FlyByShopsIAPOfferExperimentData data;
  data.SetValue(K::Enabled, QVSyncValue(Enabled));
  data.SetValue(K::ConfigId, QVSyncValue(ConfigId));
  data.SetValue(K::IapTags, QVSyncValue(_iapTags));
  return data;
}

void FlyByShopsIAPOfferExperimentData::Import(const QVSyncObject& syncData) {
  using K = SyncData_FlyByShopsIAPOfferExperimentData;
  Enabled = syncData.GetBool(K::Enabled);
  ConfigId = syncData.GetString(K::ConfigId);
  _iapTags = syncData.GetString(K::IapTags);
  IapTags = SplitAtCommas(_iapTags);
}

// --- Fly-by shops

Logger& SaveData_FlyByShops::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_FlyByShops>();
  return logger;
}

QVSyncObject SaveData_FlyByShops::Export() const {
  SyncData_FlyByShops data;
  if (CampFlyBySetOffer) data.SetValue(FK::CampFlyBySetOffer, CampFlyBySetOffer->Export());
  if (EventFlyBySetOffer) data.SetValue(FK::EventFlyBySetOffer, EventFlyBySetOffer->Export());
  if (ItemsOffer) data.SetValue(FK::ItemsOffer, ItemsOffer->Export());
  if (SetAndItemsOfferExperimentData) data.SetValue(FK::SetOfferExperimentData, SetAndItemsOfferExperimentData->Export());
  if (IAPOfferExperimentData) data.SetValue(FK::IAPOfferExperimentData, IAPOfferExperimentData->Export());
  data.SetValue(FK::IAPOfferCooldownRemaining, QVSyncValue(IAPOfferCooldownRemaining));
  data.SetValue(FK::IAPLastOfferId, QVSyncValue(IAPLastOfferId));
  return data;
}

void SaveData_FlyByShops::Import(const QVSyncObject& syncData) {
  SyncData_FlyByShops_SetOffer camp;
  CampFlyBySetOffer = syncData.TryGetSyncObject(FK::CampFlyBySetOffer, camp)
                          ? std::make_shared<SaveData_FlyByShop_SetOffer>(camp)
                          : std::make_shared<SaveData_FlyByShop_SetOffer>();
  SyncData_FlyByShops_SetOffer event;
  if (syncData.TryGetSyncObject(FK::EventFlyBySetOffer, event)) {
    EventFlyBySetOffer = std::make_shared<SaveData_FlyByShop_SetOffer>(event);
  } else {
    EventFlyBySetOffer = std::make_shared<SaveData_FlyByShop_SetOffer>();
    EventFlyBySetOffer->HasUsedFirstFree = true;
  }
  SyncData_FlyByShops_ItemsOffer items;
  ItemsOffer = syncData.TryGetSyncObject(FK::ItemsOffer, items) ? std::make_shared<SaveData_FlyByShop_ItemsOffer>(items)
                                                                 : std::make_shared<SaveData_FlyByShop_ItemsOffer>();
  SetAndItemsOfferExperimentData = std::make_shared<FlyByShopsSetAndItemsOfferExperimentData>();
  SyncData_FlyByShopsSetAndItemsOfferExperimentData setExperiment;
  if (syncData.TryGetSyncObject(FK::SetOfferExperimentData, setExperiment))
    SetAndItemsOfferExperimentData->Import(setExperiment);
  IAPOfferExperimentData = std::make_shared<FlyByShopsIAPOfferExperimentData>();
  SyncData_FlyByShopsIAPOfferExperimentData iapExperiment;
  if (syncData.TryGetSyncObject(FK::IAPOfferExperimentData, iapExperiment)) IAPOfferExperimentData->Import(iapExperiment);
  IAPOfferCooldownRemaining = syncData.GetFloat(FK::IAPOfferCooldownRemaining);
  IAPLastOfferId = syncData.GetString(FK::IAPLastOfferId);
}

// --- Seasonal offers

QVSyncObject SaveData_SeasonalOffers::Export() const {
  SyncData_SeasonalOffers data;
  data.SetValue(OK::LastSeenPromoTime, QVSyncValue(std::to_string(LastSeenPromoTime)));
  data.SetValue(OK::LastOpenedShopTab_Chest, QVSyncValue(std::to_string(LastOpenedShopTab_Chest)));
  data.SetValue(OK::LastOpenedShopTab_Build, QVSyncValue(std::to_string(LastOpenedShopTab_Build)));
  data.SetValue(OK::LastOpenedShopTab_Gem, QVSyncValue(std::to_string(LastOpenedShopTab_Gem)));
  data.SetValue(OK::ShouldShowIntroPopup, QVSyncValue(ShouldShowIntroPopup));
  data.SetValue(OK::SeasonId, QVSyncValue(SeasonId));
  data.SetValue(OK::PurchasedOffers, QVSyncUtils::SerializeList(PurchasedOffers));
  data.SetValue(OK::KnownActiveOffers, QVSyncUtils::SerializeList(KnownActiveOffers));
  return data;
}

void SaveData_SeasonalOffers::Import(const QVSyncObject& syncData) {
  LastSeenPromoTime = syncData.GetLong(OK::LastSeenPromoTime);
  LastOpenedShopTab_Chest = syncData.GetLong(OK::LastOpenedShopTab_Chest);
  LastOpenedShopTab_Build = syncData.GetLong(OK::LastOpenedShopTab_Build);
  LastOpenedShopTab_Gem = syncData.GetLong(OK::LastOpenedShopTab_Gem);
  ShouldShowIntroPopup = syncData.GetBool(OK::ShouldShowIntroPopup);
  SeasonId = syncData.GetString(OK::SeasonId);
  PurchasedOffers = QVSyncUtils::TryDeserializeList<std::string>(syncData, OK::PurchasedOffers);
  KnownActiveOffers = QVSyncUtils::TryDeserializeList<std::string>(syncData, OK::KnownActiveOffers);
}

}  // namespace ashvale
