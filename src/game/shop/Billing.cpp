/*
 * Sells packs for real money through one store object and turns a paid pack into items. The shops
 * call the class-wide functions, which pass the work to the store in use and refuse a one-off pack
 * that is pending or was bought before. A paid pack comes back through
 * TryAwardPurchasedItemsFromDefinition, which picks a branch by the pack's kind, calls the game
 * through hooks and gathers the changed files in a save set; a failed one goes through
 * ProcessFailure and RecordPremiumPackBillingError. The state, the pending packs and the ready
 * handlers live in one shared record that outlasts the stores.
 */
#include "game/shop/Billing.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/QVAlarmClockManager.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/SaveData_BillingLedger.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The mutex guards the handler list and its id counter, and the state is atomic. The store pointer
// and the pending set have no lock, so they must be touched on the main thread.
struct BillingShared {
  std::unique_ptr<Billing> instance;
  std::atomic<BillingStateID> state{BillingStateID::Initializing};
  // The one-off packs (by save id) whose purchase started and has not ended.
  std::set<std::string> pendingOneOff;
  std::mutex readyMutex;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> onReady;
  std::uint64_t lastReadyId = 0;
};

// Never destroyed: services torn down at exit still take their ready handlers off it.
BillingShared& Shared() {
  static auto* shared = new BillingShared();
  return *shared;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The hooks of the game context in use, else the process ones (which the game's root adopts).
const BillingGrantHooks& Hooks() { return ContextSlot<BillingGrantHooks>::Current(); }

bool InHomeArea() { return Hooks().inHomeArea && Hooks().inHomeArea(); }

void Funnel(const std::string& storeType, const std::string& type, const Billing::Pack& pack, const std::string& screen,
            const std::string& details) {
  QVAnalyticsHelper::SendStoreFunnelIAPEvent(storeType, type, AnalyticsView(AnalyticsItems::Of(pack.get())), screen,
                                             std::nullopt, details);
}

// Gives -1 both without the hook and when the hook knows no such timer: a running timer with 90
// seconds left reports 90, a missing one -1.
std::int64_t Cooldown(const std::string& timer) {
  if (!Hooks().bundleSecondsLeft) return -1;
  return Hooks().bundleSecondsLeft(timer).value_or(-1);
}

void Missing(const char* what, const Billing::Pack& def) {
  platform::EngineLog::LogWarning(std::string("Billing: nothing in this build takes ") + what + " of the pack " +
                                  (def ? def->UnityID : std::string("?")));
}

// The pack kinds that go through the CRM offer manager.
bool IsCrmPack(const PremiumCurrencyPackDefinition& def) {
  return def.IsCRMOffer() || def.IsCRMPremiumLandOffer() || def.IsBabyDragonOffer();
}

}  // namespace

const char* ToString(BillingStateID state) {
  switch (state) {
    case BillingStateID::Initializing:
      return "Initializing";
    case BillingStateID::Ready:
      return "Ready";
    case BillingStateID::Error:
      return "Error";
  }
  return "Error";
}

Billing* Billing::Instance() { return Shared().instance.get(); }
BillingStateID Billing::State() { return Shared().state.load(); }
void Billing::SetState(BillingStateID state) { Shared().state.store(state); }

// The handler is stored, not called: one added after NotifyReady has run waits for another
// NotifyReady, so a caller that may come late has to look at Ready() as well.
std::uint64_t Billing::AddOnReady(std::function<void()> handler) {
  BillingShared& shared = Shared();
  std::lock_guard lock(shared.readyMutex);
  shared.onReady.emplace_back(++shared.lastReadyId, std::move(handler));
  return shared.lastReadyId;
}

// An id that is not in the list removes nothing. A round of NotifyReady already under way works on
// its own copy, so a handler removed during it can still be called once.
void Billing::RemoveOnReady(std::uint64_t id) {
  BillingShared& shared = Shared();
  std::lock_guard lock(shared.readyMutex);
  std::erase_if(shared.onReady, [id](const auto& entry) { return entry.first == id; });
}

// The list is copied under the lock and the handlers run outside it. A handler may thus add or
// remove handlers, which would deadlock on this non-recursive mutex if it were still held.
void Billing::NotifyReady() {
  std::vector<std::pair<std::uint64_t, std::function<void()>>> handlers;
  {
    std::lock_guard lock(Shared().readyMutex);
    handlers = Shared().onReady;
  }
  for (const auto& [id, handler] : handlers) {
    try {
      if (handler) handler();
    } catch (const std::exception& error) {
      platform::EngineLog::LogError(std::string("Billing: an OnReady handler failed: ") + error.what());
    }
  }
}

void Billing::Initialize() {
  if (!Shared().instance) Shared().instance = MakePartnerStore();
  Shared().instance->InitializeInstance();
}

// The old store is destroyed by the assignment. The state and the pending one-off packs belonged
// to it and are reset, while the ready handlers stay and hear of the new store.
void Billing::SetInstance(std::unique_ptr<Billing> store) {
  Shared().instance = std::move(store);
  Shared().state.store(BillingStateID::Initializing);
  Shared().pendingOneOff.clear();
}

BillingGrantHooks& Billing::GrantHooks() { return ContextSlot<BillingGrantHooks>::Current(); }

bool Billing::TransactionInProgress() {
  const Billing* store = Instance();
  return store && store->IsTransactionInProgress();
}

bool Billing::IsPurchasePending(const PremiumCurrencyPackDefinition& pack) {
  return Shared().pendingOneOff.contains(pack.SaveID);
}

// True means that the purchase was handed to a ready store, not that money was paid: the payment
// can still fail afterwards.
bool Billing::TryMakePurchase(const Pack& pack) {
  if (!pack) return false;
  Billing* store = Instance();
  if (!store) {
    platform::EngineLog::LogWarning("Billing: no store is in use; the purchase was not started");
    return false;
  }
  // Both tests are needed: the pending set covers a purchase under way, which the purchase record
  // does not show yet, and the record covers one that has ended.
  if (pack->LimitToOne && (IsPurchasePending(*pack) || ShopSaveManager::HardCoinEverPurchased(*pack))) {
    platform::EngineLog::LogWarning("Billing: the one-off pack " + pack->SaveID +
                                    " is bought or being bought; the purchase was not started");
    return false;
  }
  // The state is read before the call, but StartPurchase is called in any state, since the store
  // itself reports why it cannot sell and tells the player.
  const bool ready = Ready();
  store->StartPurchase(pack);
  if (!ready) return false;
  if (pack->LimitToOne) Shared().pendingOneOff.insert(pack->SaveID);
  return true;
}

bool Billing::TryConfirmPendingPurchase(const Pack& pack, SaveSet* grantSet) {
  Billing* store = Instance();
  if (!store) throw NotImplementedException("No store is in use to confirm a pending purchase");
  return store->ConfirmPendingPurchase(pack, grantSet);
}

void Billing::ConfirmGrantedWhenSaved(const SaveSet& written, platform::Task<bool> saving) {
  // A set without the ledger proves no order as granted, so its save must not confirm one to the
  // partner.
  if (!written.Contains(SaveData_BillingLedger::ID)) return;
  if (Billing* store = Instance()) store->ConfirmWhenSaved(std::move(saving));
}

void Billing::PurchaseSettled(const PremiumCurrencyPackDefinition& pack) { Shared().pendingOneOff.erase(pack.SaveID); }

void Billing::Update(float dt) {
  if (Billing* store = Instance()) store->UpdateState(dt);
}

std::string Billing::WorldMapScreen() {
  return Hooks().onWorldMap && Hooks().onWorldMap() ? "map" : "in_game";
}

void Billing::HandleFailBillingNotReady(PopupAdditionMode mode) { HandleFailBillingNotReady(mode, WorldMapScreen()); }

void Billing::HandleFailBillingNotReady(PopupAdditionMode mode, const std::string& screen) {
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "fail", screen, k_notReadyDetails);
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"),
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Body")),
                     mode);
}

Billing::Pack Billing::GetPackDefinition(const std::string& packId) {
  return PremiumCurrencyPackDefinition::GetDefinitionById(packId);
}

void Billing::CheckOFAC(const std::function<void(bool)>& callback) {
  if (callback) callback(true);
}

void Billing::ClearPendingCrmOfferIfAny(const Pack& def) {
  if (!def || !IsCrmPack(*def)) return;
  if (Hooks().clearPendingCrmOffer) Hooks().clearPendingCrmOffer("ClearPendingCrmOfferIfAny");
}

// The branches are tried in order and the first kind that fits wins, so a new kind must be put
// before any broader one, with the gem pack as the last resort. False comes back for a null pack
// and for an event offer or royal pass that cannot be taken yet; the caller then keeps the order
// as paid but not granted.
bool Billing::TryAwardPurchasedItemsFromDefinition(const Pack& def, const std::string& transactionID,
                                                   const std::string* overrideEventType, const std::string* details,
                                                   SaveSet* saveSet) {
  if (!def) return false;
  const BillingGrantHooks& hooks = Hooks();
  const std::string detail = details ? *details : std::string();
  (void)transactionID;  // the store funnel builder carries no transaction id
  // Shop bookkeeping first.
  if (def->IsTimedBundle()) ShopSaveManager::PurchasedTimedBundleChest(def->SaveID);
  // Premium land and the starter pack have their own purchase records, made in their branches
  // below.
  if (!def->IsPremiumLand() && !def->IsPremiumLand2() && !def->IsPremiumLand3() && !def->IsStarterPack())
    ShopSaveManager::HardCoinPurchaseMade(def);
  std::string storeType = overrideEventType ? *overrideEventType : "iap";
  std::string screen;
  SaveSet ownSet;
  SaveSet& set = saveSet ? *saveSet : ownSet;
  // Common end of each grant: it takes the pack off the pending list and, without a caller's set,
  // saves the gathered files. It moves ownSet away, so nothing may be added to the set after it.
  // The branches that leave a purchase pending return false without calling it, which keeps a
  // one-off pack marked as pending.
  const auto finish = [&](bool granted) {
    if (granted) PurchaseSettled(*def);
    // A grant outside the store's flow (a redeemed code) saves its own files.
    if (!saveSet) QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(WithEssentialsNow(std::move(ownSet)), true));
    return granted;
  };

  if (def->IsSubscription()) {
    if (hooks.dailyPassPurchased) hooks.dailyPassPurchased(def);
    else Missing("the daily pass", def);
    DropBonusItemsFromGemPack(def, set);
    screen = WorldMapScreen();
  } else if (def->IsPremiumLand() || def->IsPremiumLand2() || def->IsPremiumLand3()) {
    const int area = def->IsPremiumLand() ? 1 : def->IsPremiumLand2() ? 2 : 3;
    ShopSaveManager::PremiumLandPurchased(area);
    if (hooks.completePremiumLand) hooks.completePremiumLand(area);
    if (!overrideEventType) storeType = area == 1 ? "premium_land" : area == 2 ? "premium_land_2" : "premium_land_3";
    screen = "camp";
  } else if (def->IsStarterPack()) {
    ShopSaveManager::StarterPackPurchased();
    Funnel(overrideEventType ? *overrideEventType : "starter_pack", "success", def, "camp", detail);
    // The seconds left are read here, before the hook below stops the timer they come from.
    QVAnalyticsHelper::SendTimedBundleEvent("starter_pack", "purchase_success", "starter_pack",
                                            Cooldown("starter_pack_bundle"));
    if (hooks.stopBundleTimer) hooks.stopBundleTimer("starter_pack_bundle");
    if (hooks.unlockBundleObjects) hooks.unlockBundleObjects(def);
    return finish(true);
  } else if (def->IsTimedBundle()) {
    const std::string timer = Lower(def->UnityID);
    ServiceLocator& locator = ServiceLocator::Instance();
    if (locator.HasService<IPersistencyService>())
      locator.GetService<IPersistencyService>().SetInt(timer, 2, PreferenceFlush::Later);
    QVAnalyticsHelper::SendTimedBundleEvent("timed_bundle", "purchase_success", def->UnityID, Cooldown(timer));
    if (hooks.stopBundleTimer) hooks.stopBundleTimer(def->SaveID);
    if (hooks.unlockBundleObjects) hooks.unlockBundleObjects(def);
    return finish(true);
  } else if (def->IsAlarmBonus()) {
    Funnel(storeType, "success", def, "camp", detail);
    QVAlarmClockManager::OnPurchaseAlarm(def->UnityID);
    return finish(true);
  } else if (def->IsEventOffer()) {
    // An unset hook makes completed false, so the offer stays pending just as when the event
    // refuses it. On true the hook has put its files into the set.
    const bool completed = hooks.tryCompleteEventOffer && hooks.tryCompleteEventOffer(def, set);
    if (!hooks.tryCompleteEventOffer) Missing("the event offer", def);
    // Reported as pending and left ungranted: the paid order stays in the store's ledger, where
    // TryConfirmPendingPurchase can find it.
    if (!completed) {
      Funnel("event_offer", "pending", def, hooks.gameStateName ? hooks.gameStateName() : std::string(), {});
      return false;
    }
    storeType = "event_offer";
    screen = InHomeArea() ? "camp" : "event";
    Funnel(storeType, "success", def, screen, {});
    return finish(true);
  } else if (IsCrmPack(*def)) {
    if (hooks.crmOfferPurchased) {
      if (!hooks.crmOfferPurchased(def, transactionID, set))
        platform::EngineLog::LogWarning("Billing: no pending CRM offer matched the pack " + def->UnityID);
    } else {
      Missing("the CRM offer", def);
    }
    // Comes after the grant, which looks for the pending offer; clearing it first would leave
    // nothing to match.
    if (hooks.clearPendingCrmOffer) hooks.clearPendingCrmOffer("tryAwardPurchasedItems");
    return finish(true);
  } else if (def->IsRoyalPass()) {
    // Without the season's grant (its feature not installed yet, as when a result comes again at
    // start-up before the season's part has loaded) the pass stays pending, unconfirmed, for the
    // season to grant once it can; confirming it here would lose what was paid.
    if (!hooks.goldPassPurchaseSuccess || !hooks.goldPassPurchaseSuccess(set)) {
      if (!hooks.goldPassPurchaseSuccess) Missing("the gold pass", def);
      Funnel(storeType, "pending", def, WorldMapScreen(), detail);
      return false;
    }
    return finish(true);
  } else {
    if (def->IsFBSMysticOffer()) {
      if (hooks.mysticOfferPurchased) hooks.mysticOfferPurchased(def);
      else Missing("the fly-by mystic offer", def);
    }
    Currencies::Credit(CurrencyID::Premium, def->NumberOfGems, EnumEconEarnType::IAP, nullptr, def->UnityID);
    Funnel(storeType, "success", def, WorldMapScreen(), detail);
    if (hooks.gemsPurchased) hooks.gemsPurchased(def->NumberOfGems);
    if (hooks.raiseGemsPurchased) hooks.raiseGemsPurchased(def);
    // An unset hook counts as the tabbed shop being off, so the dialog is shown when its own hook
    // is set. With the code-redeem popup in the queue it goes in with REPLACE, else with STACK.
    const bool tabbed = hooks.tabbedShopEnabled && hooks.tabbedShopEnabled();
    if (!tabbed && hooks.showBoughtGems)
      hooks.showBoughtGems(def, PopupManager::IsInQueue("ModalCRMCodeRedeemPopupPrefab") ? PopupAdditionMode::REPLACE
                                                                                          : PopupAdditionMode::STACK);
    DropBonusItemsFromGemPack(def, set);
    return finish(true);
  }
  // Reached by subscriptions and premium land; the other branches have sent their own events, or
  // none, and returned.
  Funnel(storeType, "success", def, screen, detail);
  return finish(true);
}

SaveSet Billing::WithEssentialsNow(SaveSet grantFiles) {
  const SaveSet essentials = QVSaveLoad::GetEssentialSaveObjects();
  // An essential record that exists replaces the grant's copy; an empty one fills a gap but does
  // not wipe out a copy. With A and B in the grant and a newer A and an empty C among the
  // essentials, the result is the newer A, B and the empty C.
  for (const auto& [file, record] : essentials.Entries())
    if (record || !grantFiles.Contains(file)) grantFiles.Add(file, record);
  return grantFiles;
}

void Billing::DropBonusItemsFromGemPack(const Pack& def, SaveSet& saveSet) {
  // A pack without bonus items, or a config state other than 1, is a normal case and passes
  // silently; a missing hook is logged, as then something owed is not given.
  if (!def || AshvaleAppConfig::PREMIUM_SHOP_2_STATE() != 1 || def->BundleItems.empty()) return;
  if (Hooks().dropBonusItems) Hooks().dropBonusItems(def, saveSet);
  else Missing("the bonus items", def);
}

void Billing::RecordPremiumPackBillingError(const Pack& premiumPack, const std::string& errorName,
                                            const std::string& errorMessage, const std::string& errorId) {
  // Callers that pass both texts empty, as ProcessFailure does, get the analytics event without an
  // exception report.
  if (!errorName.empty() && !errorMessage.empty())
    ErrorReporting::RecordException(errorName, errorMessage, ErrorKeys{{"iap_purchase_success", "false"}});
  if (!premiumPack) {
    Funnel("iap", "fail", nullptr, WorldMapScreen(), errorId);
    return;
  }
  const PremiumCurrencyPackDefinition& def = *premiumPack;
  if (def.IsPremiumLand() || def.IsPremiumLand2() || def.IsPremiumLand3()) {
    Funnel(def.IsPremiumLand() ? "premium_land" : def.IsPremiumLand2() ? "premium_land_2" : "premium_land_3", "fail",
           premiumPack, "camp", errorId);
  } else if (def.IsStarterPack()) {
    Funnel("starter_pack", "fail", premiumPack, "camp", errorId);
    QVAnalyticsHelper::SendTimedBundleEvent("starter_pack", "purchase_fail", "starter_pack", Cooldown(Lower(def.UnityID)));
  } else if (def.IsTimedBundle()) {
    Funnel("timedbundlechest", "fail", premiumPack, "camp", errorId);
    QVAnalyticsHelper::SendTimedBundleEvent("timed_bundle", "purchase_fail", def.UnityID, Cooldown(Lower(def.UnityID)));
  } else if (IsCrmPack(def)) {
    if (Hooks().crmOfferPurchaseFailed) Hooks().crmOfferPurchaseFailed(premiumPack);
    if (Hooks().clearPendingCrmOffer) Hooks().clearPendingCrmOffer("RecordPremiumPackBillingError");
    Funnel("crm", "fail", premiumPack, WorldMapScreen(), errorId);
  } else if (def.IsRoyalPass()) {
    if (Hooks().goldPassPurchaseFailed) Hooks().goldPassPurchaseFailed("Purchases are not available");
  } else {
    Funnel("iap", "fail", premiumPack, WorldMapScreen(), errorId);
  }
  if (def.IsAlarmBonus()) {
    if (const QVAlarmClock* clock = QVAlarmClockManager::GetAlarmClockWithStoreId(def.UnityID))
      QVAnalyticsHelper::SendAlarmFunnelEvent("fail", clock->id, clock->attachedDrawnObjectGuid);
  }
  // Takes the one-off mark off, so that the player can try the pack again after a failure.
  PurchaseSettled(def);
}

void Billing::ProcessFailure(const std::string& packId, const std::string& failureReason) {
  const Pack pack = GetPackDefinition(packId);
  if (!pack) {
    ErrorReporting::RecordException("UndefinedPremiumCurrencyPackException", "Invalid pack",
                                    ErrorKeys{{"billing_product_id", packId}});
    return;
  }
  RecordPremiumPackBillingError(pack, {}, {}, failureReason);
  if (pack->IsAlarmBonus()) {
    if (const QVAlarmClock* clock = QVAlarmClockManager::GetAlarmClockWithStoreId(pack->UnityID))
      QVAnalyticsHelper::SendAlarmFunnelEvent("fail", clock->id, clock->attachedDrawnObjectGuid);
  } else if (IsCrmPack(*pack)) {
    if (Hooks().clearPendingCrmOffer) Hooks().clearPendingCrmOffer("OnPurchaseFailed");
  } else if (pack->IsRoyalPass()) {
    if (Hooks().goldPassPurchaseFailed) Hooks().goldPassPurchaseFailed("Season pass purchase failed: " + failureReason);
  }
}

}  // namespace ashvale
