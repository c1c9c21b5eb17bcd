#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BoxedValue.h"
#include "core/CurrencyID.h"
#include "core/ExcelTextDataObject.h"
#include "economy/rewards/RewardServices.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "save/records/SaveData_Currency.h"

namespace ashvale {

class Logger;
class SaveData_PlayerData;
class W2EManager;

// The columns of the renewable-currency sheet, numbered as its cells.
enum class _Data_RenewableCurrencies : std::int32_t {
  CurrencyID = 0,
  SoftCap = 1,
  HardCap = 2,
  InitialAmount = 3,
  RefreshRateS = 4,
  RefreshAmount = 5,
  W2ERefillType = 6,
  W2ERefillAmount = 7,
  PurchaseRefillType = 8,
  PurchaseRefillAmount = 9,
  PurchaseCostPerUnitTime = 10,
  PurchaseCostUnitTimeS = 11,
  ExperimentId = 12,
  OverrideRefreshRateVariableId = 13,
  OverrideSoftCapVariableId = 14,
  OverrideW2ERefillAmountVariableId = 15,
  OverridePurchaseCostVariableId = 16,
  OverridePurchaseCostUnitTimeSVariableId = 17,
};

// The currencies that refill on their own clock: below its soft cap a currency gains a fixed amount
// every refresh period of the synchronised clock, also for the time the game was closed. The manager
// also prices and performs refills on demand, for gems (the time still missing) or for a rewarded
// video, and opens the dialog that offers both. Configured by the sheet "_Data_RenewableCurrencies";
// the state of each currency lives in the player record. The wallet treats every currency registered
// here as renewable. One instance lives as long as the game root. Main thread only.
class RenewableCurrencyManager {
 public:
  static constexpr const char* kDataSheetName = "_Data_RenewableCurrencies";

  enum class RefillType : std::int32_t { Unset = 0, Full = 1, Fixed = 2 };

  // One configuration row.
  struct RenewableCurrency {
    ashvale::CurrencyID CurrencyID = static_cast<ashvale::CurrencyID>(0);
    std::int32_t SoftCapRaw = 0;
    std::int32_t HardCap = 0;
    std::int32_t InitialAmount = 0;
    std::int32_t RefreshRateSRaw = 0;
    std::int32_t RefreshAmount = 0;
    RefillType W2ERefillType = RefillType::Unset;
    std::int32_t W2ERefillAmountRaw = 0;
    RefillType PurchaseRefillType = RefillType::Unset;
    std::int32_t PurchaseRefillAmount = 0;
    std::int32_t PurchaseCostPerUnitTimeRaw = 0;
    std::int32_t PurchaseCostUnitTimeSRaw = 0;
    std::string ExperimentId;
    std::string OverrideRefreshRateVariableId;
    std::string OverrideSoftCapVariableId;
    std::string OverrideW2ERefillAmountVariableId;
    std::string OverridePurchaseCostVariableId;
    std::string OverridePurchaseCostUnitTimeSVariableId;

    // The values in force: the experiment's variable when both ids are set and experiments exist.
    std::int32_t SoftCap() const { return Effective(OverrideSoftCapVariableId, SoftCapRaw); }
    std::int32_t RefreshRateS() const { return EffectivePositive(OverrideRefreshRateVariableId, RefreshRateSRaw); }
    std::int32_t W2ERefillAmount() const { return Effective(OverrideW2ERefillAmountVariableId, W2ERefillAmountRaw); }
    std::int32_t PurchaseCostPerUnitTime() const {
      return Effective(OverridePurchaseCostVariableId, PurchaseCostPerUnitTimeRaw);
    }
    std::int32_t PurchaseCostUnitTimeS() const {
      return EffectivePositive(OverridePurchaseCostUnitTimeSVariableId, PurchaseCostUnitTimeSRaw);
    }

    // The manager's services, whose experiments may override the values (set by the import).
    const RewardServices* Services = nullptr;

   private:
    std::int32_t Effective(const std::string& variableId, std::int32_t raw) const;
    // The same for a value that must stay above 0: an override of 0 or less keeps the raw value.
    std::int32_t EffectivePositive(const std::string& variableId, std::int32_t raw) const;
  };

  // services: what the manager asks of the game (the game root's, shared with the watch-to-earn
  // manager); none: nothing installed.
  explicit RenewableCurrencyManager(W2EManager* w2eManager = nullptr,
                                    std::shared_ptr<const RewardServices> services = nullptr);
  const RewardServices& Services() const { return m_services ? *m_services : RewardServices::None(); }
  ~RenewableCurrencyManager();
  RenewableCurrencyManager(const RenewableCurrencyManager&) = delete;
  RenewableCurrencyManager& operator=(const RenewableCurrencyManager&) = delete;

  // ImportConfig, then Subscribe (the load module "Currencies", after the wallet's Init).
  void Init();
  // Reads the installed sheet source's sheet and registers each currency.
  void ImportConfig();
  void ImportConfig(const ExcelTextDataObject* sheet);
  void Subscribe();
  void Unsubscribe();

  void RegisterRenewableCurrency(CurrencyID currency);
  void InitializeRenewableCurrency(CurrencyID currencyID);

  void OnLoad(const SaveData_PlayerData& record);
  void OnSave(SaveData_PlayerData& record);
  SaveData_RenewableCurrencies GetSaveDataObject();
  void Save() const;
  // Per frame: the refill steps that are due.
  void Update();

  const std::vector<SaveData_RenewableCurrency>& renewableCurrencies() const;
  bool IsRenewableCurrency(CurrencyID currency) const;
  std::int64_t GetCurrencySoftMax(CurrencyID currency) const;
  std::int64_t GetCurrencyHardMax(CurrencyID currency) const;
  std::int64_t GetSecondsUntilNextRenew(CurrencyID currency) const;
  std::int64_t GetSecondsUntilFull(CurrencyID currency) const;
  std::int32_t GetRefillGemCost(CurrencyID currency) const;
  std::int64_t GetW2ERefillAmount(CurrencyID currency) const;
  std::int64_t GetPurchaseRefillAmount(CurrencyID currency) const;

  bool TryW2ERefillCurrency(CurrencyID currency);
  void OnW2ERefillSuccess(const std::string& tag, const BoxedValue& callbackData);
  void TryPurchaseCurrencyRefill(CurrencyID currency);
  void ShowRefillCurrencyPopup(CurrencyID currency, std::function<void()> onCurrencyRefillW2e,
                               std::function<void(std::int32_t)> onCurrencyRefillPurchase);

  const RenewableCurrency* Config(CurrencyID currency) const;

  static Logger& _log();

 private:
  SaveData_RenewableCurrency* Live(CurrencyID currency);
  const SaveData_RenewableCurrency* Live(CurrencyID currency) const;
  void Adopt(const SaveData_RenewableCurrency& record);
  void OnCurrencyUpdated(SystemEventManager<SystemEventType>::SystemEvent event);
  std::int64_t Now() const;

  W2EManager* m_w2eManager;
  std::shared_ptr<const RewardServices> m_services;
  std::map<CurrencyID, RenewableCurrency> _configs;
  // The player record's list, in its order; absent until the record was loaded. The live records
  // are its entries, found by currency.
  std::optional<std::vector<SaveData_RenewableCurrency>> _saveData;
  std::map<CurrencyID, SaveData_RenewableCurrency> _tempRenewableCurrencies;
  SystemEventManager<SystemEventType>* m_subscribedBus = nullptr;
  std::shared_ptr<RenewableCurrencyManager*> m_self = std::make_shared<RenewableCurrencyManager*>(this);
};

}  // namespace ashvale
