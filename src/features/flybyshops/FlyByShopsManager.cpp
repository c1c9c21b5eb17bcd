/*
 * Brings the fly-by shops to life once their experiment values have arrived and at least one
 * switch is on, then drives them every frame. Update retries Init until it succeeds; Init stores
 * the values as config, loads the sheets, completes the player's record, builds the offers and
 * fills the generators with items. Offers reach the game and the generators through this object as
 * their host, and long generations advance in slices from Update. The player's record is shared
 * state: the offers are handed parts of it, so replacing it in OnLoad means building the offers
 * again. Experiment records are held both as last adopted config, which the switches prefer, and
 * inside the player's record, which cost factors, tags and config ids are read from.
 */
#include "features/flybyshops/FlyByShopsManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "net/Logger.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

// Experiment types passed to kvData: the first brings the values of the set and items offers, the
// second those of the IAP offer.
constexpr std::int32_t kFlybyShop = 7;
constexpr std::int32_t kFlybyShopMystic = 8;

}  // namespace

Logger& FlyByShopsManager::_log() {
  static Logger& logger = Logger::Factory::Create("FlyByShopsManager");
  return logger;
}

// Wires the generators to lambdas that look up the services, sheets and records at call time, so
// sheets loaded later by Init and records swapped by OnLoad are seen without wiring again. The
// lambdas capture this, so the manager has to stay at one address for as long as its generators
// can call back. A service left empty gets a neutral answer: no board, not in camp, zero ticks, no
// definition.
FlyByShopsManager::FlyByShopsManager(FlyByShopsServices services) : m_services(std::move(services)) {
  ashvale::SetOfferGenerator::Services generator;
  generator.board = [this]() -> IFlyBySetOfferBoard* { return m_services.board ? m_services.board() : nullptr; };
  generator.isInCamp = [this] { return m_services.isInCamp && m_services.isInCamp(); };
  // Without a random source the lower bound is returned, so a request for 1 to 5 yields 1 and
  // stays within range.
  generator.randomInt = [this](std::int32_t min, std::int32_t max) {
    return m_services.randomInt ? m_services.randomInt(min, max) : min;
  };
  generator.ticks = [this] { return m_services.ticks ? m_services.ticks() : 0; };
  // Points into m_data and is null until the sheets supply the tuning row, so it is fetched on
  // each call and not stored.
  generator.misc = [this]() -> const FlyByShopMiscData* { return m_data.TuningMisc ? &*m_data.TuningMisc : nullptr; };
  generator.experiment = [this] { return SetAndItemsOfferExperimentData(); };
  m_setOfferGenerator.SetServices(std::move(generator));
  ashvale::ItemsOfferGenerator::Services items;
  items.board = [this]() -> IFlyBySetOfferBoard* { return m_services.board ? m_services.board() : nullptr; };
  items.randomInt = [this](std::int32_t min, std::int32_t max) {
    return m_services.randomInt ? m_services.randomInt(min, max) : min;
  };
  items.ticks = [this] { return m_services.ticks ? m_services.ticks() : 0; };
  items.misc = [this]() -> const FlyByShopMiscData* { return m_data.TuningMisc ? &*m_data.TuningMisc : nullptr; };
  items.experiment = [this] { return SetAndItemsOfferExperimentData(); };
  items.definition = [this](const std::string& name) -> std::shared_ptr<const MatchObjectDefinition> {
    return m_services.definition ? m_services.definition(name) : nullptr;
  };
  m_itemsOfferGenerator.SetServices(std::move(items));
  ashvale::IAPOfferGenerator::Services iap;
  iap.randomInt = [this](std::int32_t min, std::int32_t max) {
    return m_services.randomInt ? m_services.randomInt(min, max) : min;
  };
  iap.validTags = [this] { return GetValidIAPOfferTags(); };
  iap.lastOfferId = [this] { return GetLastIapOffer(); };
  m_iapOfferGenerator.SetServices(std::move(iap));
}

FlyByShopsManager::~FlyByShopsManager() = default;

// Both records must be present and readable before either is stored, so the config never receives
// one half from here. Update comes back through Init every few seconds while data is late, hence
// one flag that lets the first problem be logged and keeps the retries quiet.
bool FlyByShopsManager::AdoptKvData() {
  const auto missing = [this](const char* line) {
    if (!m_loggedMissingData && m_services.engineLog) m_services.engineLog(line);
    m_loggedMissingData = true;
    return false;
  };
  const std::optional<nlohmann::json> setData = m_services.kvData ? m_services.kvData(kFlybyShop) : std::nullopt;
  if (!setData) return missing("Could not initialize FlybyShop! No KVStore Data");
  const std::optional<nlohmann::json> iapData = m_services.kvData ? m_services.kvData(kFlybyShopMystic) : std::nullopt;
  if (!iapData) return missing("Could not initialize FlybyShopMystic! No KVStore Data");
  std::string wrongKey;
  // The imported records are dropped: this is a check alone, and Init reads them again from the
  // config. The second import is skipped if the first fails, so wrongKey belongs to the first
  // record that failed.
  if (!FlyByShopsSetAndItemsOfferExperimentData::ImportKV(*setData, &wrongKey) ||
      !FlyByShopsIAPOfferExperimentData::ImportKV(*iapData, &wrongKey)) {
    if (!m_loggedMissingData) _log().Error("FlyByShops: the experiment value " + wrongKey + " is not a boolean; the fly-by shops stay off");
    m_loggedMissingData = true;
    return false;
  }
  if (m_services.storeConfig) m_services.storeConfig(*setData, *iapData);
  return true;
}

// Any early return leaves _isInitialized false, which makes Update try again later. That includes
// the case where all switches are off, so an assignment that arrives afterwards can still start
// the shops.
void FlyByShopsManager::Init() {
  if (_isInitialized) return;
  if (!AdoptKvData()) return;
  // Switches read the config just stored.
  const auto setConfig = m_services.configSetAndItems ? m_services.configSetAndItems() : std::nullopt;
  const auto iapConfig = m_services.configIAP ? m_services.configIAP() : std::nullopt;
  const auto setRecord = setConfig ? FlyByShopsSetAndItemsOfferExperimentData::ImportKV(*setConfig) : std::nullopt;
  const auto iapRecord = iapConfig ? FlyByShopsIAPOfferExperimentData::ImportKV(*iapConfig) : std::nullopt;
  // One switch is enough, and a record that is absent or unreadable counts as off. With all three
  // set and items switches false but the IAP record enabled, the start goes ahead.
  const bool active = (setRecord && (setRecord->ItemsOfferEnabled || setRecord->SetOfferCampEnabled ||
                                     setRecord->SetOfferEventEnabled)) ||
                      (iapRecord && iapRecord->Enabled);
  if (!active) return;
  // The order matters: offers are built just for features found in the sheets, and InitItemOffers
  // dereferences the player's record that InitSaveData guarantees.
  m_data.Load(m_services.sheets, _log());
  InitSaveData();
  InitItemOffers();
  // InitSaveData normally gets here first through InitExperimentData, and then this call does
  // nothing. It still fills the generators if that step threw before reaching its own LoadItems.
  LoadItems();
  _isInitialized = true;
  // Started late (the experiment values came after the level loaded): the level-start wait begins now.
  if (m_services.stateInLevel && m_services.stateInLevel()) OnLevelLoaded();
}

// Creates the parts that are missing and leaves loaded ones alone, so a returning player's
// progress is kept. Afterwards the record and its three offer parts are non-null, which
// InitItemOffers and Update rely on.
void FlyByShopsManager::InitSaveData() {
  if (!m_saveData) m_saveData = std::make_shared<SaveData_FlyByShops>();
  if (!m_saveData->CampFlyBySetOffer) m_saveData->CampFlyBySetOffer = std::make_shared<SaveData_FlyByShop_SetOffer>();
  if (!m_saveData->EventFlyBySetOffer) m_saveData->EventFlyBySetOffer = std::make_shared<SaveData_FlyByShop_SetOffer>();
  if (!m_saveData->ItemsOffer) m_saveData->ItemsOffer = std::make_shared<SaveData_FlyByShop_ItemsOffer>();
  InitExperimentData();
  ApplyConfigsFromVireq();
}

// Three outcomes for each record: no config leaves everything as it was; a good one becomes both
// the adopted and the saved record, as one shared object; an unreadable one clears the adopted
// record, so the switches fall back to the saved one. An exception is reported and swallowed, and
// callers carry on with whatever was adopted before it.
void FlyByShopsManager::InitExperimentData() {
  if (!m_saveData) return;
  try {
    // A record whose switches are not booleans is left out: the save keeps its last good record.
    if (const auto json = m_services.configSetAndItems ? m_services.configSetAndItems() : std::nullopt) {
      std::string wrongKey;
      if (auto record = FlyByShopsSetAndItemsOfferExperimentData::ImportKV(*json, &wrongKey)) {
        m_configSetAndItems = std::make_shared<FlyByShopsSetAndItemsOfferExperimentData>(std::move(*record));
        // Parsed before the player's record takes it, so an exception here leaves the previously
        // saved record in place.
        m_configSetAndItems->ParseWeightTags();
        m_saveData->SetAndItemsOfferExperimentData = m_configSetAndItems;
      } else {
        m_configSetAndItems.reset();
        _log().Error("FlyByShops: the experiment value " + wrongKey + " is not a boolean; the saved record is kept");
      }
    }
    if (const auto json = m_services.configIAP ? m_services.configIAP() : std::nullopt) {
      std::string wrongKey;
      if (auto record = FlyByShopsIAPOfferExperimentData::ImportKV(*json, &wrongKey)) {
        m_configIAP = std::make_shared<FlyByShopsIAPOfferExperimentData>(std::move(*record));
        m_configIAP->ParseIapTags();
        m_saveData->IAPOfferExperimentData = m_configIAP;
      } else {
        m_configIAP.reset();
        _log().Error("FlyByShops: the experiment value " + wrongKey + " is not a boolean; the saved record is kept");
      }
    }
    // New assignments may have switched on the first offer that needs items, so the pools get a
    // chance to fill here too.
    LoadItems();
  } catch (const std::exception& exception) {
    if (m_services.recordException)
      m_services.recordException("FlyByShopsManager Exception", exception.what(),
                                 {{"savedata", m_saveData ? "valid" : "null"},
                                  {"setandItemsOfferExpdata", m_configSetAndItems ? "valid" : "null"},
                                  {"iapOfferExpdata", m_configIAP ? "valid" : "null"},
                                  {"FlyByShops_exception", exception.what()}});
  }
}

// Replaces the tuning of each built offer with the sheet config its experiment names. An offer not
// built yet, an empty id or an id the sheets lack leaves the current tuning untouched. Ids come
// from the saved records, so the last good one still applies after an unreadable config.
void FlyByShopsManager::ApplyConfigsFromVireq() {
  if (!m_saveData) return;
  const auto apply = [this](FlyByShopBaseOffer* offer, const std::optional<std::string>& id) {
    if (!offer || !offer->FeatureConfig || !id || id->empty()) return;
    const auto config = m_data._configs.find(*id);
    if (config != m_data._configs.end()) offer->FeatureConfig->Config = config->second;
  };
  if (const auto& record = m_saveData->SetAndItemsOfferExperimentData) {
    apply(m_campSetOffer.get(), record->SetOfferCampConfigId);
    apply(m_eventSetOffer.get(), record->SetOfferEventConfigId);
    apply(m_itemsOffer.get(), record->ItemsOfferConfigId);
  }
  if (const auto& record = m_saveData->IAPOfferExperimentData) apply(m_iapOffer.get(), record->ConfigId);
}

void FlyByShopsManager::InitItemOffers() {
  // Offers made again (a reload from the save) end the generations and orbs of the ones they replace.
  if (m_setOfferGenerator.InFlight()) m_setOfferGenerator.SetResult(false);
  // Pending generations have to be answered before the assignments below, which destroy the offers
  // they were started for.
  if (m_itemsOfferGenerator.InFlight()) m_itemsOfferGenerator.SetResult(false);
  if (m_itemsOffer) m_itemsOffer->OnBeginSceneTransition();
  if (m_iapOffer) m_iapOffer->OnBeginSceneTransition();
  if (const auto camp = m_data._featureConfigs.find(FlyByShopFeature::CampSetOffer); camp != m_data._featureConfigs.end()) {
    m_campSetOffer = std::make_unique<FlyByShopSetOffer>(*this);
    m_campSetOffer->Init(m_saveData->CampFlyBySetOffer, FlyBySetOfferLocation::Camp, camp->second);
  }
  if (const auto event = m_data._featureConfigs.find(FlyByShopFeature::EventSetOffer);
      event != m_data._featureConfigs.end()) {
    m_eventSetOffer = std::make_unique<FlyByShopSetOffer>(*this);
    m_eventSetOffer->Init(m_saveData->EventFlyBySetOffer, FlyBySetOfferLocation::Event, event->second);
  }
  if (const auto items = m_data._featureConfigs.find(FlyByShopFeature::ItemsOffer); items != m_data._featureConfigs.end()) {
    m_itemsOffer = std::make_unique<FlyByShopItemsOffer>(*this);
    m_itemsOffer->Init(m_saveData->ItemsOffer, items->second);
  }
  if (const auto iap = m_data._featureConfigs.find(FlyByShopFeature::IAPOffer); iap != m_data._featureConfigs.end()) {
    m_iapOffer = std::make_unique<FlyByShopIAPOffer>(*this);
    // This offer takes the whole record instead of a part, because its cooldown and last offer id
    // sit directly on it.
    m_iapOffer->Init(m_saveData, iap->second);
  }
}

// Fills the set and items pools once; the flag prevents a second call from adding every definition
// again. The IAP offer needs no definitions, so it does not trigger the load by itself. If the
// definitions service is absent the flag stays false and a later call tries again.
void FlyByShopsManager::LoadItems() {
  if (_didLoadItems || !(IsItemsOfferEnabled() || IsCampSetOfferEnabled() || IsEventSetOfferEnabled())) return;
  if (!m_services.allDefinitions) return;
  const auto all = m_services.allDefinitions();
  for (const auto& definition : all) {
    if (!definition || definition->FlyBy_SetOffer_Weight <= 0) continue;
    // The two costs are tested separately: weight 5 with camp cost 10 and event cost 0 joins the
    // camp pool alone, while two positive costs put the item in both.
    if (definition->FlyBy_SetOffer_CampGemCost() > 0) m_setOfferGenerator.AddCampItem(definition);
    if (definition->FlyBy_SetOffer_EventGemCost() > 0) m_setOfferGenerator.AddEventItem(definition);
  }
  // The items offer has its own weight and cost, so a definition skipped by the loop above can
  // still be added here.
  for (const auto& definition : all)
    if (definition && definition->FlyBy_ItemOffer_Weight > 0 && definition->FlyBy_ItemOffer_GemCost() > 0)
      m_itemsOfferGenerator.AddItem(definition);
  _didLoadItems = true;
}

// The pointer belongs to the player's record and can dangle once new experiment data or a load
// replaces it, so fetch it anew instead of keeping it.
const FlyByShopsSetAndItemsOfferExperimentData* FlyByShopsManager::SetAndItemsOfferExperimentData() const {
  return m_saveData ? m_saveData->SetAndItemsOfferExperimentData.get() : nullptr;
}

const FlyByShopsIAPOfferExperimentData* FlyByShopsManager::IAPOfferExperimentData() const {
  return m_saveData ? m_saveData->IAPOfferExperimentData.get() : nullptr;
}

// One whole record decides, without mixing fields: an adopted config with this switch off wins
// over a saved record with it on. The saved record answers while no config is adopted, or after
// the last one proved unreadable.
bool FlyByShopsManager::IsCampSetOfferEnabled() const {
  const auto* record = m_configSetAndItems ? m_configSetAndItems.get() : SetAndItemsOfferExperimentData();
  return record && record->SetOfferCampEnabled;
}

bool FlyByShopsManager::IsEventSetOfferEnabled() const {
  const auto* record = m_configSetAndItems ? m_configSetAndItems.get() : SetAndItemsOfferExperimentData();
  return record && record->SetOfferEventEnabled;
}

bool FlyByShopsManager::IsItemsOfferEnabled() const {
  const auto* record = m_configSetAndItems ? m_configSetAndItems.get() : SetAndItemsOfferExperimentData();
  return record && record->ItemsOfferEnabled;
}

bool FlyByShopsManager::IsIAPOfferEnabled() const {
  const auto* record = m_configIAP ? m_configIAP.get() : IAPOfferExperimentData();
  return record && record->Enabled;
}

bool FlyByShopsManager::IsAnyFlyByShopEnabled() const {
  return IsItemsOfferEnabled() || IsIAPOfferEnabled() || IsCampSetOfferEnabled() || IsEventSetOfferEnabled();
}

// Kind 0 is the camp set offer and 1 the event set offer; any other value gets the items offer's
// factor, so a new kind needs its own case.
float FlyByShopsManager::GemCostFactor(std::int32_t kind) const {
  const FlyByShopsSetAndItemsOfferExperimentData* record = SetAndItemsOfferExperimentData();
  if (!record) return 0.0f;
  switch (kind) {
    case 0: return record->SetOfferGemIncPercent;
    case 1: return record->SetOfferEventGemIncPercent;
    default: return record->ItemsOfferGemIncPercent;
  }
}

// The place decides which cost counts, and camp is tested first. An item with camp cost 0 and
// event cost 20 is eligible on an event level but not in camp; anywhere else nothing is.
bool FlyByShopsManager::IsEligibleCompleteSetItem(const MatchObjectDefinition* definition) const {
  if (!definition || definition->FlyBy_SetOffer_Weight <= 0) return false;
  const bool inCamp = m_services.isInCamp && m_services.isInCamp();
  if (inCamp) return definition->FlyBy_SetOffer_CampGemCost() > 0;
  return m_services.isEventLevel && m_services.isEventLevel() && definition->FlyBy_SetOffer_EventGemCost() > 0;
}

// The items offer's half ignores where the player is, so an item can qualify here while failing
// the set test. The experiment switches are not consulted.
bool FlyByShopsManager::IsEligibleFlyByItemDefinition(const MatchObjectDefinition* definition) const {
  if (!definition) return false;
  return IsEligibleCompleteSetItem(definition) ||
         (definition->FlyBy_ItemOffer_Weight > 0 && definition->FlyBy_ItemOffer_GemCost() > 0);
}

// Runs before the generators are pumped, so a generation works on a board that has already been
// given its pending items. Eligibility is judged with the player's place at that moment.
void FlyByShopsManager::UpdateFlyByEligibleItems() {
  IFlyBySetOfferBoard* board = m_services.board ? m_services.board() : nullptr;
  if (!board) return;
  board->ApplyPendingEligibleItems(
      [this](const MatchObjectDefinition& definition) { return IsEligibleFlyByItemDefinition(&definition); });
}

void FlyByShopsManager::Update(float deltaTime) {
  if (!_isInitialized) {
    // Without experiment data the start is tried again every 10 s, not every frame.
    const float now = m_services.realtimeSinceStartup ? m_services.realtimeSinceStartup() : 0.0f;
    // The next attempt starts at 0, so the first frame tries at once. A try at 12 s sets it to 22
    // s, and frames before that return here. Even after a successful start the offers first tick
    // on the following frame.
    if (now < m_nextInitAttempt) return;
    m_nextInitAttempt = now + kInitRetrySeconds;
    Init();
    return;
  }
  if (!IsAnyFlyByShopEnabled()) return;
  UpdateFlyByEligibleItems();
  PumpGenerators();
  // A 5 s stall is passed on as 1 s, so one long frame cannot run the offers' timers down in a
  // single step.
  deltaTime = std::min(deltaTime, 1.0f);
  if (IsCampSetOfferEnabled() && m_campSetOffer) m_campSetOffer->Update(deltaTime);
  // The event set offer waits until the camp offer's record has HasUsedFirstFree set. That record
  // is read even while the camp switch is off, so the camp offer must exist for the event one to
  // tick.
  if (IsEventSetOfferEnabled() && m_campSetOffer && m_campSetOffer->SaveData() &&
      m_campSetOffer->SaveData()->HasUsedFirstFree && m_eventSetOffer)
    m_eventSetOffer->Update(deltaTime);
  // The items and IAP offers never activate while the other one is active or generating.
  const auto busy = [](const FlyByShopOrbOffer* offer) {
    return offer && (offer->ViewState == FlyByShopOfferState::Active || offer->ViewState == FlyByShopOfferState::GeneratingOffer);
  };
  const bool iapBusy = busy(m_iapOffer.get());
  if (IsItemsOfferEnabled() && m_itemsOffer) m_itemsOffer->Update(deltaTime, !iapBusy);
  // Read after the items offer's update, so a generation it began this very frame already holds
  // the IAP offer back. Taking both states beforehand would let the two start together.
  const bool itemsBusy = busy(m_itemsOffer.get());
  if (IsIAPOfferEnabled() && m_iapOffer) m_iapOffer->Update(deltaTime, !itemsBusy && CanShowIAP());
}

// Each generator is guarded by itself, so a failure in one does not cost the other its slice. The
// IAP generator is absent because it answers directly from GenerateOffer and has nothing to pump.
void FlyByShopsManager::PumpGenerators() {
  const auto guarded = [this](auto& generator) {
    if (!generator.InFlight()) return;
    try {
      generator.Pump();
    } catch (const std::exception& exception) {
      if (m_services.recordException)
        m_services.recordException("FlyByShopsException", exception.what(), {{"generator", generator.GeneratorName()}});
      // Ends the failed generation; left in flight, it would be pumped again next frame and could
      // throw again.
      generator.SetResult(false);
    }
  };
  guarded(m_setOfferGenerator);
  guarded(m_itemsOfferGenerator);
}

// Missing services lean towards not selling: no purchase or readiness service means no. A missing
// transaction service counts as idle.
bool FlyByShopsManager::CanShowIAP() const {
  if (!(m_services.canMakePurchase && m_services.canMakePurchase())) return false;
  if (!(m_services.billingReady && m_services.billingReady())) return false;
  if (m_services.billingTransactionInProgress && m_services.billingTransactionInProgress()) return false;
  return !GetValidIAPOfferTags().empty();
}

void FlyByShopsManager::MysticOfferPurchaseSuccess(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack) {
  if (m_iapOffer && pack) m_iapOffer->SendFunnelEvent("success", pack);
}

// Does not depend on Init: the generator lives as long as the manager, so packs registered early
// are there when the offer is built and survive a reload. The tag must match exactly, including
// case.
void FlyByShopsManager::TryRegisterPremiumCurrencyPackDefinition(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack) {
  if (!pack || !pack->Tags) return;
  if (std::find(pack->Tags->begin(), pack->Tags->end(), kFlyByShopsTag) != pack->Tags->end()) m_iapOfferGenerator.AddItem(pack);
}

bool FlyByShopsManager::TryGetPremiumCurrencyPackDefinition(const std::string& id,
                                                            std::shared_ptr<PremiumCurrencyPackDefinition>& pack) const {
  return m_iapOfferGenerator.TryGetItem(id, pack);
}

// Returns a copy, empty when there is no saved record, which in turn makes CanShowIAP refuse.
std::vector<std::string> FlyByShopsManager::GetValidIAPOfferTags() const {
  const FlyByShopsIAPOfferExperimentData* record = IAPOfferExperimentData();
  return record ? record->IapTags : std::vector<std::string>();
}

std::string FlyByShopsManager::GetLastIapOffer() const {
  return m_saveData ? m_saveData->IAPLastOfferId.value_or(std::string()) : std::string();
}

// The switches are not checked: each offer that exists is told, and Update decides which ones
// tick. Before Init there are no offers and the call has no effect, which is why Init repeats it
// when a level is already running.
void FlyByShopsManager::OnLevelLoaded() {
  if (m_campSetOffer) m_campSetOffer->OnLevelLoaded();
  if (m_eventSetOffer) m_eventSetOffer->OnLevelLoaded();
  if (m_itemsOffer) m_itemsOffer->OnLevelLoaded();
  if (m_iapOffer) m_iapOffer->OnLevelLoaded();
}

// The records come first because the config ids are read from them. Until a player's record has
// been loaded or made, both calls return at once.
void FlyByShopsManager::OnVireqGameWideExperimentsLoaded() {
  InitExperimentData();
  ApplyConfigsFromVireq();
}

void FlyByShopsManager::Save() {
  if (_isInitialized && m_services.savePlayerFile) m_services.savePlayerFile();
}

void FlyByShopsManager::OnSave(SaveData_PlayerData& data) {
  // Before the start has completed the loaded record is written back unchanged, so a player whose
  // experiment data is late keeps the offers' saved state.
  if (!_isInitialized) {
    if (m_saveData) data.FlyByShopsSaveData = m_saveData->Export();
    return;
  }
  // Built field by field, so a field added to the saved record has to be copied here too, or it is
  // lost on the first save after the start. The offer parts are shared with the live record up to
  // the export, while the experiment records are duplicated.
  auto copy = std::make_shared<SaveData_FlyByShops>();
  if (!m_saveData) InitSaveData();
  copy->CampFlyBySetOffer = m_saveData->CampFlyBySetOffer;
  copy->EventFlyBySetOffer = m_saveData->EventFlyBySetOffer;
  copy->ItemsOffer = m_saveData->ItemsOffer;
  copy->IAPOfferCooldownRemaining = m_saveData->IAPOfferCooldownRemaining;
  copy->IAPLastOfferId = m_saveData->IAPLastOfferId;
  if (m_saveData->SetAndItemsOfferExperimentData)
    copy->SetAndItemsOfferExperimentData =
        std::make_shared<FlyByShopsSetAndItemsOfferExperimentData>(*m_saveData->SetAndItemsOfferExperimentData);
  if (m_saveData->IAPOfferExperimentData)
    copy->IAPOfferExperimentData = std::make_shared<FlyByShopsIAPOfferExperimentData>(*m_saveData->IAPOfferExperimentData);
  data.FlyByShopsSaveData = copy->Export();
}

// A player file without this section gets an empty record. Before the start the record is merely
// kept, and Init completes it and builds the offers from it.
void FlyByShopsManager::OnLoad(const SaveData_PlayerData& data) {
  m_saveData = data.FlyByShopsSaveData ? std::make_shared<SaveData_FlyByShops>(*data.FlyByShopsSaveData)
                                        : std::make_shared<SaveData_FlyByShops>();
  if (_isInitialized) {
    // The offers take the new records, so a reload from the save is what they run on.
    InitSaveData();
    InitItemOffers();
    // The call inside InitSaveData reached the offers that have just been replaced, so the ids are
    // applied again to the new ones.
    ApplyConfigsFromVireq();
  }
}

}  // namespace ashvale
