#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_DictionaryStringInt.h"
#include "save/records/SaveData_Purchase.h"

namespace ashvale {

class Logger;

// The state of a fly-by set offer.
enum class FlyByShopOfferState : std::int32_t { Cooldown = 0, Active = 1, GeneratingOffer = 2 };

class SyncData_FlyByShops_SetOffer : public QVSyncObject {
 public:
  SyncData_FlyByShops_SetOffer() = default;
  SyncData_FlyByShops_SetOffer(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    ActiveOfferPrefab = 0,
    State = 1,
    CooldownTimeRemaining = 2,
    OfferEndTime = 3,
    HasUsedFirstFree = 4,
    FlaggedItems = 5,
    ActiveOfferCellX = 6,
    ActiveOfferCellY = 7,
    EventLevelId = 8,
  };
};

// A fly-by set offer of one location (the camp, event levels).
class SaveData_FlyByShop_SetOffer : public ISyncObject {
 public:
  SaveData_FlyByShop_SetOffer() = default;
  explicit SaveData_FlyByShop_SetOffer(const QVSyncObject& syncData) { SaveData_FlyByShop_SetOffer::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // FlaggedItems is replaced only when its key is present.
  void Import(const QVSyncObject& syncData) override;

  static Logger& _log();

  FlyByShopOfferState State = FlyByShopOfferState::Cooldown;
  std::optional<std::string> ActiveOfferPrefab;
  float CooldownRemainingSeconds = 0.0f;
  std::int32_t ActiveOfferEndtimeSeconds = 0;  // server-synchronised Unix seconds
  bool HasUsedFirstFree = false;
  std::int32_t ActiveOfferCellX = 0;
  std::int32_t ActiveOfferCellY = 0;
  std::optional<std::string> EventLevelId;
  SaveData_DictionaryStringInt FlaggedItems;
};

class SyncData_FlyByShops_ItemsOffer : public QVSyncObject {
 public:
  SyncData_FlyByShops_ItemsOffer() = default;
  SyncData_FlyByShops_ItemsOffer(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    CooldownTimeRemaining = 0,
    PurchasesSinceLastFree = 1,
    HasUsedFirstFree = 2,
    FlaggedItems = 3,
    ActiveFreeOfferPrefab = 4,
    PurchaseBubble = 5,
  };
};

// The fly-by items offer, with the bubble of objects bought from it.
class SaveData_FlyByShop_ItemsOffer : public ISyncObject {
 public:
  SaveData_FlyByShop_ItemsOffer() : PurchaseBubble(std::make_shared<SaveData_PurchaseBubble>()) {}
  explicit SaveData_FlyByShop_ItemsOffer(const QVSyncObject& syncData) : SaveData_FlyByShop_ItemsOffer() {
    SaveData_FlyByShop_ItemsOffer::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // FlaggedItems and the bubble are replaced only when their keys are present.
  void Import(const QVSyncObject& syncData) override;

  static Logger& _log();

  float CooldownRemainingSeconds = 0.0f;
  std::int32_t PurchasesSinceLastFree = 0;
  bool HasUsedFirstFree = false;
  std::optional<std::string> ActiveFreeOfferPrefab;
  SaveData_DictionaryStringInt FlaggedItems;
  std::shared_ptr<SaveData_PurchaseBubble> PurchaseBubble;
};

class SyncData_FlyByShopsSetAndItemsOfferExperimentData : public QVSyncObject {
 public:
  SyncData_FlyByShopsSetAndItemsOfferExperimentData() = default;
  SyncData_FlyByShopsSetAndItemsOfferExperimentData(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    SetOfferCampEnabled = 0,
    SetOfferEventEnabled = 1,
    SetOfferCampConfigId = 2,
    SetOfferEventConfigId = 3,
    SetOfferGemCostInc = 4,
    SetOfferWeightTags = 5,
    SetOfferEventGemCostInc = 6,
    SetOfferEventWeightTags = 7,
    SetOfferMoveHorizontal = 8,
    ItemOfferEnabled = 10,
    ItemOfferConfigId = 11,
    ItemOfferGemCostInc = 12,
    ItemOfferWeightTags = 13,
  };
};

// The experiment values of the set and items offers. The weight-tag texts ("tag:weight" pairs
// separated by ",") are parsed into the weight maps on import; the maps are not saved.
class FlyByShopsSetAndItemsOfferExperimentData {
 public:
  using Weights = UberDictionary<std::string, float>;

  QVSyncObject Export() const;
  void Import(const QVSyncObject& syncData);
  // The record from the key-value experiment's values (or the experiment config's JSON, which uses the
  // same keys); a missing key keeps the default. None when a switch is not a boolean (its key in
  // wrongKey). The weight texts are not parsed here.
  static std::optional<FlyByShopsSetAndItemsOfferExperimentData> ImportKV(const nlohmann::json& data,
                                                                          std::string* wrongKey = nullptr);
  // The three weight texts into their maps (camp set, event set, items).
  void ParseWeightTags();
  static bool TryParseNumber(const std::string& text, float& value);
  static Logger& _log();

  bool SetOfferCampEnabled = false;
  bool SetOfferEventEnabled = false;
  std::optional<std::string> SetOfferCampConfigId;
  std::optional<std::string> SetOfferEventConfigId;
  float SetOfferGemIncPercent = 0.0f;
  std::optional<std::string> _setOfferBaseWeightTags;
  float SetOfferEventGemIncPercent = 0.0f;
  std::optional<std::string> _setOfferEventBaseWeightTags;
  bool SetOfferMoveHorizontal = false;
  bool ItemsOfferEnabled = false;
  std::optional<std::string> ItemsOfferConfigId;
  float ItemsOfferGemIncPercent = 0.0f;
  std::optional<std::string> _itemsOfferBaseWeightTags;

  Weights SetOfferWeightsByTag;
  Weights SetOfferEventWeightsByTag;
  Weights ItemsOfferWeightsByTag;
};

class SyncData_FlyByShopsIAPOfferExperimentData : public QVSyncObject {
 public:
  SyncData_FlyByShopsIAPOfferExperimentData() = default;
  SyncData_FlyByShopsIAPOfferExperimentData(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Enabled = 0, ConfigId = 1, IapTags = 2 };
};

// The experiment values of the real-money offer; the tag text is split at "," into IapTags.
class FlyByShopsIAPOfferExperimentData {
 public:
  QVSyncObject Export() const;
  void Import(const QVSyncObject& syncData);
  static std::optional<FlyByShopsIAPOfferExperimentData> ImportKV(const nlohmann::json& data,
                                                                 std::string* wrongKey = nullptr);
  void ParseIapTags();

  bool Enabled = false;
  std::optional<std::string> ConfigId;
  std::optional<std::string> _iapTags;
  std::vector<std::string> IapTags;
};

class SyncData_FlyByShops : public QVSyncObject {
 public:
  SyncData_FlyByShops() = default;
  SyncData_FlyByShops(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  // ItemsOfferExperimentData is kept for its number: neither written nor read.
  enum Keys : int {
    SetOfferExperimentData = 0,
    CampFlyBySetOffer = 1,
    EventFlyBySetOffer = 2,
    ItemsOffer = 3,
    IAPOfferCooldownRemaining = 4,
    ItemsOfferExperimentData = 5,
    IAPOfferExperimentData = 6,
    IAPLastOfferId = 7,
  };
};

// The fly-by shops' state, nested in the player data: both set offers, the items offer, the real-money
// offer's cooldown and last pack, and the two experiment data.
class SaveData_FlyByShops : public IBinarySerialization, public ISyncObject {
 public:
  SaveData_FlyByShops() = default;
  explicit SaveData_FlyByShops(const QVSyncObject& syncData) { SaveData_FlyByShops::Import(syncData); }

  // No legacy form.
  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // Every nested record is supplied: the stored one or a fresh one.
  void Import(const QVSyncObject& syncData) override;

  static Logger& _log();

  std::shared_ptr<SaveData_FlyByShop_SetOffer> CampFlyBySetOffer;
  std::shared_ptr<SaveData_FlyByShop_SetOffer> EventFlyBySetOffer;
  std::shared_ptr<SaveData_FlyByShop_ItemsOffer> ItemsOffer;
  std::shared_ptr<FlyByShopsSetAndItemsOfferExperimentData> SetAndItemsOfferExperimentData;
  std::shared_ptr<FlyByShopsIAPOfferExperimentData> IAPOfferExperimentData;
  float IAPOfferCooldownRemaining = 0.0f;
  std::optional<std::string> IAPLastOfferId;
};

class SyncData_SeasonalOffers : public QVSyncObject {
 public:
  SyncData_SeasonalOffers() = default;
  SyncData_SeasonalOffers(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    LastSeenPromoTime = 0,
    LastOpenedShopTab_Chest = 1,
    LastOpenedShopTab_Build = 2,
    LastOpenedShopTab_Gem = 3,
    ShouldShowIntroPopup = 4,
    SeasonId = 5,
    PurchasedOffers = 6,
    KnownActiveOffers = 7,
  };
};

// The seasonal offers' state, nested in the player data: the season, when the promotion and the shop
// tabs were last seen, the intro popup, and the offers running and bought.
class SaveData_SeasonalOffers : public ISyncObject {
 public:
  static constexpr const char* ID = "SeasonalOffers";

  SaveData_SeasonalOffers() = default;
  explicit SaveData_SeasonalOffers(const QVSyncObject& syncData) { SaveData_SeasonalOffers::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // An absent key 4 gives false and an absent key 5 none, unlike a fresh record.
  void Import(const QVSyncObject& syncData) override;

  std::int64_t LastSeenPromoTime = 0;
  std::int64_t LastOpenedShopTab_Chest = 0;
  std::int64_t LastOpenedShopTab_Build = 0;
  std::int64_t LastOpenedShopTab_Gem = 0;
  bool ShouldShowIntroPopup = true;
  std::optional<std::string> SeasonId = std::string();
  std::vector<std::string> PurchasedOffers;
  std::vector<std::string> KnownActiveOffers;
};

}  // namespace ashvale
