#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BundleData.h"
#include "core/UberDictionary.h"
#include "services/store/StoreProduct.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

class ExcelTextDataObject;
class Logger;

// Columns of "_Data_Catalog_Gems", by their header names.
enum class _Data_Catalog_Gems : std::int32_t {
  Save_ID = 0,
  Unity_ID = 1,
  Tag = 2,
  Type = 3,
  GooglePlayID = 4,
  AppleID = 5,
  Amount = 6,
  Subscription_Days = 7,
  Limite_to_One_ = 8,
  Key___Sizzle = 9,
  Icon_Prefab = 10,
  Particle_on_Buy = 11,
  Cost = 12,
  Analytics_Name = 13,
  Currency_Pack_ = 14,
  Bundle_Item_1 = 15,
  Bundle_Item_1_Count = 16,
  Bundle_Item_2 = 17,
  Bundle_Item_2_Count = 18,
  Bundle_Item_3 = 19,
  Bundle_Item_3_Count = 20,
  Value_Sticker_Multiple = 21,
};



// The store's report that no gem pack with a valid store tag could be added.
class UnknownTagException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Anything sold for real money: gem packs, premium land, the starter pack, event and CRM offers,
// timed bundle chests, the royal pass, subscriptions. Read from "_Data_Catalog_Gems", filtered by the
// active store tags, and kept for the process in a list and a map by product id. Its kind follows
// from its product id.
class PremiumCurrencyPackDefinition {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Catalog_Gems";
  static constexpr const char* k_unknownText = "???";

  std::string SaveID;
  std::string UnityID;
  std::optional<std::vector<std::string>> Tags;
  StoreProductType ProductType = StoreProductType::Consumable;
  std::string GooglePlayProductID;
  std::string AppleProductID;
  std::int32_t NumberOfGems = 0;
  std::int32_t SubscriptionDays = 0;
  bool LimitToOne = false;
  std::string SizzleTextLocKey;
  std::optional<std::string> IconPrefabName;
  std::optional<std::string> ParticlesOnGotGemsDialog;  // the template name, looked up when the row is read
  float Cost = 0.0f;
  std::string DebugAnalyticsStoreItemName;
  bool IsCurrencyPack = false;
  std::vector<BundleItem> BundleItems;
  std::string ValueStampText;
  // Filled by the store once it knows the product.
  std::string LocalizedCost = k_unknownText;
  std::string LocalizedProductName = k_unknownText;
  float LocalisedNumericCost = 0.0f;
  bool updatedWithRemote = false;

  const std::optional<std::string>& IconPrefab() const { return IconPrefabName; }
  bool HasValueStamp() const { return !ValueStampText.empty(); }
  bool IsSubscription() const { return SubscriptionDays > 0; }
  bool IsSeasonalOffer() const;

  bool IsPremiumLand() const { return UnityID == "premium_land"; }
  bool IsPremiumLand2() const {
    return UnityID == "premium_land_2a" || UnityID == "premium_land_2b" || UnityID == "premium_land_2c";
  }
  bool IsPremiumLand3() const { return UnityID == "premium_land_3"; }
  bool IsStarterPack() const { return UnityID == "starter_pack"; }
  bool IsAlarmBonus() const { return StartsWith("alarm_bonus_"); }
  bool IsEventOffer() const { return StartsWith("event_offer"); }
  bool IsTimedBundle() const { return StartsWith("timedbundlechest_"); }
  bool IsCRMOffer() const { return StartsWith("crm_offer"); }
  bool IsBabyDragonOffer() const { return StartsWith("baby_dragons"); }
  bool IsCRMPremiumLandOffer() const { return StartsWith("crm_premium_land_offer"); }
  bool IsRoyalPass() const { return StartsWith("royal_pass"); }
  bool IsFBSMysticOffer() const { return StartsWith("fbs_"); }

  using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;
  static std::vector<Pack>& Definitions();
  static UberDictionary<std::string, Pack>& DefinitionMap();

  struct LoadResult {
    bool sheetFound = false;
    std::int32_t added = 0;
    bool fellBackToDefaults = false;
  };
  // Reads the sheet from the named assets; a missing sheet is logged as an error and adds nothing.
  static LoadResult LoadDefinitions();
  static LoadResult LoadDefinitions(const ExcelTextDataObject& sheet);

  // The pack of the id; none when no pack has it.
  static Pack GetDefinitionById(const std::string& id);
  static Pack GetPremiumLandDefinition() { return GetDefinitionById("premium_land"); }
  static Pack GetPremiumLand2Definition();
  static Pack GetPremiumLand3Definition() { return GetDefinitionById("premium_land_3"); }
  static Pack GetStarterPackDefinition() { return GetDefinitionById("starter_pack"); }
  static Pack GetRoyalPass() { return GetDefinitionById("royal_pass"); }
  static Pack GetTimedEventOffer(const std::string& id) { return GetDefinitionById(id); }
  static Pack GetCRMOffer(const std::string& id) { return GetDefinitionById(id); }
  static Pack GetTimedBundleChestDefinition(const std::string& id) { return GetDefinitionById(id); }
  static Pack GetBundlePackDefinition(const std::string& id) { return id.empty() ? nullptr : GetDefinitionById(id); }

  static Logger& _log();

 private:
  bool StartsWith(std::string_view prefix) const { return std::string_view(UnityID).starts_with(prefix); }
};

// The premium-land dialog: which land it is about ("premium_land", "premium_land_2",
// "premium_land_3") and whether the land's goal is met (the dialog offers the purchase) or not (it
// describes the locked land).
class PremiumLandPopupDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* k_prefabName = "ModalPremiumLand";

  PremiumLandPopupDefinition(bool isComplete, std::string id)
      : ModalDialogDefinition(k_prefabName), Id(std::move(id)), IsComplete(isComplete) {}

  std::string Id;
  bool IsComplete = false;
};

}  // namespace ashvale
