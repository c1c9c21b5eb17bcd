/*
 * Refills configured currencies over time up to a soft cap, and on demand through a video or a gem
 * purchase. Init reads the sheet into _configs and registers each accepted currency; its record is
 * parked until OnLoad creates the live list, or added to that list at once if it exists. The
 * wallet (Currencies) holds the real amounts, while a record holds a copy and the start time of
 * the running period, with -1 for a stopped clock. Update grants the periods that have passed, and
 * OnCurrencyUpdated starts the clock again after spending. Most methods need both a record and a
 * configuration and do nothing, or return 0, without them.
 */
#include "economy/rewards/RenewableCurrencyManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/ExcelCellData.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "economy/rewards/Component_UGUI_ModalDialogW2EOrPurchase.h"
#include "economy/rewards/RewardServices.h"
#include "economy/rewards/W2EManager.h"
#include "net/Logger.h"
#include "save/records/SaveData_PlayerData.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Col = _Data_RenewableCurrencies;

std::int32_t Int(const ExcelRowData& row, Col column) {
  return ExcelCellData::ToInt32(row.Item(static_cast<std::int32_t>(column)));
}

// A cell without text gives an empty string, which the override code takes as "no experiment".
std::string Text(const ExcelRowData& row, Col column) {
  return ExcelCellData::ToText(row.Item(static_cast<std::int32_t>(column))).value_or(std::string());
}

// A currency by its member name or number, as the sheet writes it; none for anything else.
std::optional<CurrencyID> ParseCurrency(const std::string& text) {
  // Tries each number in the range and compares whole strings, so a sheet may write either the
  // name or the plain number, but "03" does not match 3.
  for (int number = static_cast<int>(CurrencyID::Emblems); number <= static_cast<int>(CurrencyID::TreasureTower_Token);
       ++number) {
    const auto currency = static_cast<CurrencyID>(number);
    if (text == CurrencyIDName(currency) || text == std::to_string(number)) return currency;
  }
  return std::nullopt;
}

RenewableCurrencyManager::RefillType ParseRefillType(const std::string& text) {
  using RefillType = RenewableCurrencyManager::RefillType;
  if (text == "Full" || text == "1") return RefillType::Full;
  if (text == "Fixed" || text == "2") return RefillType::Fixed;
  // Unknown text is not an error here: Unset makes the refill amount 0, so that kind of refill
  // grants nothing.
  return RefillType::Unset;
}

std::string ReplaceAll(std::string text, std::string_view token, std::string_view value) {
  // The search goes on behind the inserted value, so a value that itself contains the token is not
  // replaced again and the loop ends. The token must not be empty, because an empty one matches at
  // every position.
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
  return text;
}

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// --- Configuration

std::int32_t RenewableCurrencyManager::RenewableCurrency::Effective(const std::string& variableId,
                                                                    std::int32_t raw) const {
  // An override needs both an experiment and a variable name; with either one empty, or without
  // services or experiments, the sheet's value stands.
  if (ExperimentId.empty() || variableId.empty()) return raw;
  const AshvaleAppConfig::ExperimentOverrides* experiments = Services ? Services->Experiments() : nullptr;
  return experiments ? experiments->GetIntOrDefault(ExperimentId, variableId, raw) : raw;
}

std::int32_t RenewableCurrencyManager::RenewableCurrency::EffectivePositive(const std::string& variableId,
                                                                            std::int32_t raw) const {
  const std::int32_t value = Effective(variableId, raw);
  // With a sheet value of 300, an override of 120 is used, while an override of 0 is logged and
  // 300 stays.
  if (value > 0) return value;
  RenewableCurrencyManager::_log().Error("Renewable currency {0}: the override {1} of {2} is not above 0; {3} is kept",
                                         CurrencyIDName(CurrencyID), variableId, value, raw);
  return raw;
}

Logger& RenewableCurrencyManager::_log() {
  static Logger& logger = Logger::Factory::Create<RenewableCurrencyManager>();
  return logger;
}

RenewableCurrencyManager::RenewableCurrencyManager(W2EManager* w2eManager,
                                                   std::shared_ptr<const RewardServices> services)
    : m_w2eManager(w2eManager), m_services(std::move(services)) {}

RenewableCurrencyManager::~RenewableCurrencyManager() {
  // The listener is bound to this object, so it has to leave the bus before the object goes.
  Unsubscribe();
}

// The pointer leads into _configs and is valid only until the next ImportConfig, which clears the
// map.
const RenewableCurrencyManager::RenewableCurrency* RenewableCurrencyManager::Config(CurrencyID currency) const {
  const auto it = _configs.find(currency);
  return it == _configs.end() ? nullptr : &it->second;
}

void RenewableCurrencyManager::Init() {
  // The configurations come first because OnCurrencyUpdated ignores a currency that has none.
  ImportConfig();
  Subscribe();
}

void RenewableCurrencyManager::ImportConfig() {
  // The local keeps the sheet alive while the overload below reads it through a plain pointer.
  const auto sheet = Services().FetchSheet(kDataSheetName);
  ImportConfig(sheet.get());
}

void RenewableCurrencyManager::ImportConfig(const ExcelTextDataObject* sheet) {
  // Cleared before the null test, so a missing sheet leaves no currency configured. Live records
  // stay, but Update passes over them.
  _configs.clear();
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    // A row with no currency cell is skipped without a log entry, unlike one whose text names no
    // currency.
    if (!row.HasValue(static_cast<std::int32_t>(Col::CurrencyID))) continue;
    const std::string currencyText = Text(row, Col::CurrencyID);
    const std::optional<CurrencyID> currency = ParseCurrency(currencyText);
    if (!currency) {
      _log().Error("Renewable currency row {0} names no currency; the row is skipped", currencyText);
      continue;
    }
    if (_configs.contains(*currency)) {
      _log().Error("Renewable currency {0} has a second row; the first row is kept", CurrencyIDName(*currency));
      continue;
    }
    RenewableCurrency config;
    config.CurrencyID = *currency;
    config.SoftCapRaw = Int(row, Col::SoftCap);
    config.HardCap = Int(row, Col::HardCap);
    config.InitialAmount = Int(row, Col::InitialAmount);
    config.RefreshRateSRaw = Int(row, Col::RefreshRateS);
    config.RefreshAmount = Int(row, Col::RefreshAmount);
    config.W2ERefillType = ParseRefillType(Text(row, Col::W2ERefillType));
    config.W2ERefillAmountRaw = Int(row, Col::W2ERefillAmount);
    config.PurchaseRefillType = ParseRefillType(Text(row, Col::PurchaseRefillType));
    config.PurchaseRefillAmount = Int(row, Col::PurchaseRefillAmount);
    config.PurchaseCostPerUnitTimeRaw = Int(row, Col::PurchaseCostPerUnitTime);
    config.PurchaseCostUnitTimeSRaw = Int(row, Col::PurchaseCostUnitTimeS);
    config.ExperimentId = Text(row, Col::ExperimentId);
    config.OverrideRefreshRateVariableId = Text(row, Col::OverrideRefreshRateVariableId);
    config.OverrideSoftCapVariableId = Text(row, Col::OverrideSoftCapVariableId);
    config.OverrideW2ERefillAmountVariableId = Text(row, Col::OverrideW2ERefillAmountVariableId);
    config.OverridePurchaseCostVariableId = Text(row, Col::OverridePurchaseCostVariableId);
    config.OverridePurchaseCostUnitTimeSVariableId = Text(row, Col::OverridePurchaseCostUnitTimeSVariableId);
    // A refill step needs a positive period and amount, and the price a positive unit of time:
    // anything else would never refill, refill every frame or divide by zero.
    if (config.RefreshRateSRaw <= 0 || config.RefreshAmount <= 0 || config.PurchaseCostUnitTimeSRaw <= 0) {
      _log().Error(
          "Renewable currency {0}: refresh rate {1} s, refresh amount {2} and price unit {3} s must be above "
          "0; the row is refused",
          CurrencyIDName(*currency), config.RefreshRateSRaw, config.RefreshAmount, config.PurchaseCostUnitTimeSRaw);
      // A refused row leaves no entry in _configs, so a later valid row for the same currency can
      // still be accepted.
      continue;
    }
    config.Services = &Services();
    // The order matters: registering may initialise the currency at once, which looks the
    // configuration up in _configs, and overrides are read through its Services pointer.
    _configs.emplace(*currency, std::move(config));
    RegisterRenewableCurrency(*currency);
  }
}

void RenewableCurrencyManager::Subscribe() {
  // Makes repeated calls leave a single subscription.
  Unsubscribe();
  SystemEventManager<SystemEventType>* bus = Services().EventBus();
  if (!bus) return;
  bus->Subscribe(
      SystemEventType::CurrencyChanged,
      SystemEventManager<SystemEventType>::SystemEventListener::Bind<&RenewableCurrencyManager::OnCurrencyUpdated>(
          this));
  // The bus is remembered so that Unsubscribe addresses the one that was really used, even if
  // Services() would give another by then.
  m_subscribedBus = bus;
}

void RenewableCurrencyManager::Unsubscribe() {
  if (!m_subscribedBus) return;
  // The listener must be bound to the same method and object as in Subscribe. The bus must still
  // exist at this point.
  m_subscribedBus->Unsubscribe(
      SystemEventType::CurrencyChanged,
      SystemEventManager<SystemEventType>::SystemEventListener::Bind<&RenewableCurrencyManager::OnCurrencyUpdated>(
          this));
  m_subscribedBus = nullptr;
}

// --- Records

std::int64_t RenewableCurrencyManager::Now() const {
  return Services().Now();
}

// Returns null before the live list exists as well as for an unknown currency. The pointer leads
// into a vector, so adding a record may invalidate it; look it up again after a push_back.
SaveData_RenewableCurrency* RenewableCurrencyManager::Live(CurrencyID currency) {
  if (!_saveData) return nullptr;
  for (SaveData_RenewableCurrency& record : *_saveData) {
    if (record.CurrencyID == currency) return &record;
  }
  return nullptr;
}

const SaveData_RenewableCurrency* RenewableCurrencyManager::Live(CurrencyID currency) const {
  return const_cast<RenewableCurrencyManager*>(this)->Live(currency);
}

void RenewableCurrencyManager::RegisterRenewableCurrency(CurrencyID currency) {
  SaveData_RenewableCurrency record;
  record.CurrencyID = currency;
  if (!_saveData) {
    // There is no live list yet, so the record waits for OnLoad, which uses it only if the save
    // has none for this currency. A second registration before then keeps the first parked record.
    _tempRenewableCurrencies.try_emplace(currency, record);
    return;
  }
  if (!Live(currency)) {
    // The record is added before initialisation because InitializeRenewableCurrency finds it
    // through Live.
    _saveData->push_back(record);
    InitializeRenewableCurrency(currency);
    Save();
    return;
  }
  // Importing the sheet again after a load ends here for currencies that already have a record;
  // their record and wallet amount stay as they are.
  _log().Error("Trying to register renewable currency {0} twice!", CurrencyIDName(currency));
}

void RenewableCurrencyManager::InitializeRenewableCurrency(CurrencyID currencyID) {
  SaveData_RenewableCurrency* record = Live(currencyID);
  const RenewableCurrency* config = Config(currencyID);
  if (!record || !config) return;
  // 1. The wallet cap is the soft cap, however often the currency is initialised in a process.
  const Currencies::Amount softCap = config->SoftCap();
  const Currencies::Amount cap = Currencies::GetCurrencyCapWithoutBoost(currencyID);
  if (cap < softCap) {
    // UpdateCurrencyCap is given a difference, not the new cap. With a soft cap of 5, a cap of 3
    // is raised by 2, and a negative cap counts as 0 and is raised by 5. A cap that already equals
    // the soft cap is left alone, so repeated initialisation does not add up.
    Currencies::UpdateCurrencyCap(currencyID, softCap - std::max<Currencies::Amount>(cap, 0));
  } else if (cap > softCap) {
    // Lowered (an experiment): amounts above the soft cap stay, up to the hard cap.
    Currencies::ForceSetCurrencyCap(currencyID, softCap);
  }
  // 2.-3. The first-time amount.
  Currencies::SetNewGameAmount(currencyID, config->InitialAmount);
  // DidInitialize is saved with the record, so the first-time amount is applied once and a
  // returning player's amount is not reset.
  if (!record->DidInitialize) Currencies::SetNewGameData_IndividualCurrency(currencyID);
  // 4.-6. The record follows the wallet; the clock runs while below the soft cap.
  const Currencies::Amount amount = Currencies::GetCurrencyAmount(currencyID);
  record->Amount = ClampToInt32(amount);
  // Only a stopped clock is started. A start time from the save is kept, so the time the player
  // was away counts in the next Update.
  if (record->LastUpdateTimeS == -1 && amount < softCap) record->LastUpdateTimeS = Now();
  record->DidInitialize = true;
}

// Needs the live list to exist, which OnLoad makes sure of before its first call.
void RenewableCurrencyManager::Adopt(const SaveData_RenewableCurrency& record) {
  // One live record per currency: a later saved record of the same currency replaces an earlier
  // one, so a currency is never refilled twice.
  if (SaveData_RenewableCurrency* existing = Live(record.CurrencyID)) {
    *existing = record;
  } else {
    _saveData->push_back(record);
  }
}

void RenewableCurrencyManager::OnLoad(const SaveData_PlayerData& record) {
  const SaveData_RenewableCurrencies saved = record.RenewableCurrenciesSaveData
                                                 ? SaveData_RenewableCurrencies(*record.RenewableCurrenciesSaveData)
                                                 : SaveData_RenewableCurrencies();
  // Starts a fresh list, so records from an earlier load do not mix with the new ones.
  _saveData.emplace();
  for (const SaveData_RenewableCurrency& entry : saved.RenewableCurrencies) {
    // The wallet gets the saved amount before initialisation, which copies the wallet back into
    // the record. If a save lists a currency twice, with 3 and then 5, the wallet is set to 5 last
    // and the single record also holds 5.
    Currencies::SetCurrencyAmount(entry.CurrencyID, entry.Amount, true);
    Adopt(entry);
  }
  for (const SaveData_RenewableCurrency& entry : saved.RenewableCurrencies)
    InitializeRenewableCurrency(entry.CurrencyID);
  for (const auto& [currency, parked] : _tempRenewableCurrencies) {
    // The saved record wins over the parked one; only currencies new to this save are added from
    // the parked list.
    if (Live(currency)) continue;
    _saveData->push_back(parked);
    InitializeRenewableCurrency(currency);
  }
  // From here on the live list exists, so later registrations go straight into it.
  _tempRenewableCurrencies.clear();
}

void RenewableCurrencyManager::OnSave(SaveData_PlayerData& record) {
  record.RenewableCurrenciesSaveData = GetSaveDataObject().Export();
}

SaveData_RenewableCurrencies RenewableCurrencyManager::GetSaveDataObject() {
  // A save requested before any load gets an empty list instead of failing.
  if (!_saveData) _saveData.emplace();
  // The wallet's amounts as they are now: the change listener copies them only on a later frame, so
  // a grant saved at once would otherwise be saved one step short.
  for (SaveData_RenewableCurrency& record : *_saveData) {
    // A currency unknown to the wallet keeps the amount last stored in its record.
    if (Currencies::CheckCurrencyAmountContainsKey(record.CurrencyID))
      record.Amount = ClampToInt32(Currencies::GetCurrencyAmount(record.CurrencyID));
  }
  SaveData_RenewableCurrencies out;
  // The records are copied, so changes to the returned object do not reach the live ones.
  out.RenewableCurrencies = *_saveData;
  return out;
}

void RenewableCurrencyManager::Save() const {
  Services().SavePlayerData();
}

const std::vector<SaveData_RenewableCurrency>& RenewableCurrencyManager::renewableCurrencies() const {
  // The method returns a reference, so the empty result must be an object that outlives the call.
  static const std::vector<SaveData_RenewableCurrency> kNone;
  return _saveData ? *_saveData : kNone;
}

// --- The clock

void RenewableCurrencyManager::Update() {
  if (!_saveData) return;
  bool granted = false;
  for (SaveData_RenewableCurrency& record : *_saveData) {
    const RenewableCurrency* config = Config(record.CurrencyID);
    // A stopped clock means nothing is due, and without a configuration there is no rate to work
    // with.
    if (record.LastUpdateTimeS == -1 || !config) continue;
    const Currencies::Amount amount = Currencies::GetCurrencyAmount(record.CurrencyID);
    const Currencies::Amount softCap = config->SoftCap();
    if (amount >= softCap) {
      // At or above the soft cap the clock stops, so time spent full is not credited later.
      // OnCurrencyUpdated starts it again once the amount falls below the cap.
      record.LastUpdateTimeS = -1;
      continue;
    }
    const std::int64_t now = Now();
    // The times are subtracted as integers before the conversion: a float has only 24 significant
    // bits, so converting large times first could lose whole seconds.
    const float elapsed = static_cast<float>(now - record.LastUpdateTimeS);
    const float rate = static_cast<float>(config->RefreshRateS());
    // With a rate of 300 s, 750 s elapsed give 2.5 periods and so 2 steps.
    const auto steps = static_cast<std::int64_t>(std::floor(elapsed / rate));
    // Less than one period has passed, or the time has gone backwards. The start time stays, so
    // the period goes on instead of starting again.
    if (steps <= 0) continue;
    // The grant stops at the soft cap: an amount of 4 with a cap of 5 and 10 steps of 1 ends at 5,
    // not 14.
    const Currencies::Amount target =
        std::min<Currencies::Amount>(softCap, amount + steps * static_cast<Currencies::Amount>(config->RefreshAmount));
    if (target - amount <= 0) continue;
    Currencies::UpdateCurrencyAmount(record.CurrencyID, target - amount, false);
    // The clock restarts now: the part of a period past the last whole step is dropped.
    record.LastUpdateTimeS = now;
    granted = true;
  }
  // One save after the loop covers the grants of all currencies; a call that grants nothing does
  // not save.
  if (granted) Save();
}

void RenewableCurrencyManager::OnCurrencyUpdated(SystemEventManager<SystemEventType>::SystemEvent event) {
  // An event that carries no currency cannot be matched to a record and is ignored.
  const CurrencyID* currency = event.Data.As<CurrencyID>();
  if (!currency) return;
  SaveData_RenewableCurrency* record = Live(*currency);
  const RenewableCurrency* config = Config(*currency);
  if (!record || !config) return;
  record->Amount = ClampToInt32(Currencies::GetCurrencyAmount(*currency));
  // A running clock is left alone, so further spending does not delay the next refill. With a cap
  // of 5, going from 5 to 4 at time 1000 starts it, and going from 4 to 3 at time 1100 keeps 1000.
  if (record->LastUpdateTimeS == -1 && record->Amount < config->SoftCap()) record->LastUpdateTimeS = Now();
}

// --- Queries

bool RenewableCurrencyManager::IsRenewableCurrency(CurrencyID currency) const {
  // Asks for a live record, not a configuration, so a currency that is still parked answers false.
  return Live(currency) != nullptr;
}

std::int64_t RenewableCurrencyManager::GetCurrencySoftMax(CurrencyID currency) const {
  const RenewableCurrency* config = Config(currency);
  // The 0 for an unconfigured currency also makes ShowRefillCurrencyPopup return early, as any
  // amount from 0 up counts as full.
  return config ? config->SoftCap() : 0;
}

std::int64_t RenewableCurrencyManager::GetCurrencyHardMax(CurrencyID currency) const {
  const RenewableCurrency* config = Config(currency);
  return config ? config->HardCap : 0;
}

std::int64_t RenewableCurrencyManager::GetSecondsUntilNextRenew(CurrencyID currency) const {
  const SaveData_RenewableCurrency* record = Live(currency);
  const RenewableCurrency* config = Config(currency);
  if (!record || !config || record->LastUpdateTimeS == -1) return 0;
  // Started at 1000 with a rate of 300, this gives 200 at time 1100. The result can be 0 or
  // negative when the period is over but Update has not yet granted it.
  return record->LastUpdateTimeS + config->RefreshRateS() - Now();
}

std::int64_t RenewableCurrencyManager::GetSecondsUntilFull(CurrencyID currency) const {
  const SaveData_RenewableCurrency* record = Live(currency);
  const RenewableCurrency* config = Config(currency);
  if (!record || !config || record->LastUpdateTimeS == -1) return 0;
  const std::int64_t missing = config->SoftCap() - Currencies::GetCurrencyAmount(currency);
  if (missing <= 0) return 0;
  const std::int64_t rate = config->RefreshRateS();
  const std::int64_t step = config->RefreshAmount;
  // The running period comes first, then the further ones. Started at 1000 with a rate of 300, a
  // step of 1 and 3 missing, it gives 1000 + 300 + 2 * 300 - 1100 = 800 at time 1100.
  return record->LastUpdateTimeS + rate + ((missing - step) / step) * rate - Now();
}

std::int32_t RenewableCurrencyManager::GetRefillGemCost(CurrencyID currency) const {
  const RenewableCurrency* config = Config(currency);
  if (!config) return 0;
  const std::int64_t seconds = GetSecondsUntilFull(currency);
  // A full currency or a stopped clock has no waiting time to buy off, so the price is 0.
  if (seconds <= 0) return 0;
  // A started unit of time is charged in full: 800 s at 60 s per unit are 13.3 units, rounded up
  // to 14, which at 2 gems each cost 28.
  const float units = std::ceil(static_cast<float>(seconds) / static_cast<float>(config->PurchaseCostUnitTimeS()));
  // The product is formed in 64 bits and only then clamped, so a large price stops at the 32-bit
  // maximum instead of wrapping.
  return ClampToInt32(static_cast<std::int64_t>(units) * config->PurchaseCostPerUnitTime());
}

std::int64_t RenewableCurrencyManager::GetW2ERefillAmount(CurrencyID currency) const {
  const RenewableCurrency* config = Config(currency);
  if (!config) return 0;
  switch (config->W2ERefillType) {
    case RefillType::Fixed:
      return config->W2ERefillAmount();
    case RefillType::Full:
      // Negative above the soft cap: an amount of 7 with a cap of 5 gives -2. Callers that grant
      // the result must test for a value above 0.
      return config->SoftCap() - Currencies::GetCurrencyAmount(currency);
    case RefillType::Unset:
      break;
  }
  return 0;
}

std::int64_t RenewableCurrencyManager::GetPurchaseRefillAmount(CurrencyID currency) const {
  const RenewableCurrency* config = Config(currency);
  if (!config) return 0;
  switch (config->PurchaseRefillType) {
    case RefillType::Fixed:
      // A fixed refill does not look at the soft cap, so it can carry the amount past it.
      return config->PurchaseRefillAmount;
    case RefillType::Full:
      return config->SoftCap() - Currencies::GetCurrencyAmount(currency);
    case RefillType::Unset:
      break;
  }
  return 0;
}

// --- Refills

bool RenewableCurrencyManager::TryW2ERefillCurrency(CurrencyID currency) {
  if (!m_w2eManager) return false;
  // The video can finish after this manager is gone. The callback therefore holds only a weak
  // handle, and if it can no longer be locked, nothing is granted.
  std::weak_ptr<RenewableCurrencyManager*> self = m_self;
  return m_w2eManager->TryPlayW2EVideo(W2EFeature::RefillRenewableCurrency, GetRefillGemCost(currency),
                                       BoxedValue::Box(currency),
                                       [self](const std::string& tag, const BoxedValue& data) {
                                         if (const auto alive = self.lock()) (*alive)->OnW2ERefillSuccess(tag, data);
                                       });
}

void RenewableCurrencyManager::OnW2ERefillSuccess(const std::string& /*tag*/, const BoxedValue& callbackData) {
  const CurrencyID* currency = callbackData.As<CurrencyID>();
  if (!currency) return;
  // A full refill is what is missing now; above the soft cap nothing is missing and nothing taken.
  const std::int64_t amount = GetW2ERefillAmount(*currency);
  // The test also covers an unset refill type and a currency without a configuration, both of
  // which give 0.
  if (amount > 0) Currencies::UpdateCurrencyAmount(*currency, amount, false);
}

void RenewableCurrencyManager::TryPurchaseCurrencyRefill(CurrencyID currency) {
  const std::int32_t cost = GetRefillGemCost(currency);
  // Affordability is settled first, so a player short of gems is sent to the not-enough-gems flow
  // before the refill amount is worked out.
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
    Services().ShowNotEnoughPremiumCurrency(false);
    return;
  }
  const std::int64_t amount = GetPurchaseRefillAmount(currency);
  // Nothing to refill (at or above the soft cap): no gems are taken.
  if (amount <= 0) return;
  // The charge comes before the grant, and a failed charge ends the method, so no refill is given
  // without payment.
  if (!Currencies::Charge(CurrencyID::Premium, cost).charged) return;
  Currencies::UpdateCurrencyAmount(currency, amount, false);
}

void RenewableCurrencyManager::ShowRefillCurrencyPopup(CurrencyID currency, std::function<void()> onCurrencyRefillW2e,
                                                       std::function<void(std::int32_t)> onCurrencyRefillPurchase) {
  // The popup is for a live currency below its soft cap; in any other case the call returns
  // without running either callback.
  if (!Live(currency) || Currencies::GetCurrencyAmount(currency) >= GetCurrencySoftMax(currency)) return;
  const RewardServices& services = Services();
  // This price is used for the video check, the label and the purchase callback's argument.
  // TryPurchaseCurrencyRefill works out its own cost at the time of the tap.
  const std::int32_t purchaseCost = GetRefillGemCost(currency);
  const std::int64_t videoAmount = GetW2ERefillAmount(currency);
  const bool purchaseEnabled = services.CanMakePurchase();
  const bool videoEnabled =
      m_w2eManager && m_w2eManager->IsW2EAvailable(W2EFeature::RefillRenewableCurrency, purchaseCost);
  // With both halves off the dialog would have nothing to offer.
  if (!purchaseEnabled && !videoEnabled) return;

  const std::string name = Currencies::GetCurrencyLocKey(currency, false);
  auto definition = std::make_shared<Component_UGUI_ModalDialogW2EOrPurchase::ModalDefinition>();
  definition->W2EEnabled = videoEnabled;
  // The dialog uses this pointer to report the visible offer. It may be null, but then the video
  // half is disabled too.
  definition->W2E = m_w2eManager;
  definition->PurchaseEnabled = purchaseEnabled;
  definition->HeaderText = ReplaceAll(ScriptLocalization::Get("Dialogs/Title/Modal_W2EOrPurchase"), "{Currency}", name);
  // The inner call fills in the amount and the outer one the name, so "{Amount} {Currency}" with 3
  // first becomes "3 {Currency}".
  definition->W2EHeaderText = ReplaceAll(
      ReplaceAll(ScriptLocalization::Get("Dialogs/Desc/Modal_W2EOrPurchase"), "{Amount}", std::to_string(videoAmount)),
      "{Currency}", name);
  definition->W2EIcon = Currencies::GetIconPrefab(currency);
  definition->PurchaseIcon = Currencies::GetIconPrefab(currency);
  definition->PurchaseHeaderText = ScriptLocalization::Get("Dialogs/Desc/Modal_W2EOrPurchase_Refill");
  definition->PurchaseCost = purchaseCost;
  // The dialog may outlive this manager, so its callbacks hold a weak handle and copies of their
  // values. If the manager is gone, the refill is skipped but the caller's callback still runs.
  std::weak_ptr<RenewableCurrencyManager*> self = m_self;
  // The video call runs when the video starts, not when it has been watched.
  definition->W2ECallback = [self, currency, onCurrencyRefillW2e = std::move(onCurrencyRefillW2e)] {
    if (const auto alive = self.lock()) (*alive)->TryW2ERefillCurrency(currency);
    if (onCurrencyRefillW2e) onCurrencyRefillW2e();
  };
  // The purchase call runs also when the purchase fell through to the not-enough-gems flow.
  definition->PurchaseCallback = [self, currency, purchaseCost,
                                  onCurrencyRefillPurchase = std::move(onCurrencyRefillPurchase)] {
    if (const auto alive = self.lock()) (*alive)->TryPurchaseCurrencyRefill(currency);
    if (onCurrencyRefillPurchase) onCurrencyRefillPurchase(purchaseCost);
  };
  services.ShowPopup(std::move(definition), PopupAdditionMode::STACK);
}

}  // namespace ashvale
