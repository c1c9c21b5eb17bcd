/*
 * Sells the timed offer bundles and applies a purchase to the shop records, the offer's stored
 * state, the purchase count and the board. Purchase sends a bundle whose type is not GEM to the
 * store's billing; a GEM bundle is priced, charged and awarded within the same call. The award
 * either unlocks matching chests already on the board or fills a new one, then requests one save
 * covering the records and the touched objects. The board is reached through the root link that
 * Install sets. The timer, preference and bundle services are looked up at each use, and their
 * steps are skipped when they are absent.
 */
#include "game/offers/TimedBundleOffers.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/IBundleService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "board/BoardRegistries.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/ITimerService.h"
#include "core/QVTaskExtensions.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "game/CameraManager.h"
#include "game/GameContext.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Works on its own copy, so the caller's id keeps its case. The lambda takes an unsigned char
// because std::tolower is undefined for negative values, which a plain char above 127 can be.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The pattern comes from the localised texts, so a malformed translation can make Format throw.
// The error is logged and the raw pattern returned, which keeps one bad text from breaking the
// whole countdown.
std::string Unit(std::string_view term, std::int64_t value) {
  const std::string format = ScriptLocalization::Get(term);
  try {
    return TextFormat::Format(format, {value});
  } catch (const std::exception& error) {
    platform::EngineLog::LogError("The text of " + std::string(term) + " cannot be formatted: " + error.what());
    return format;
  }
}

// Returns -1 when there is no timer service or no timer under this id, so the analytics events can
// tell a missing countdown from one that has reached 0.
double SecondsLeft(const std::string& timerId) {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<ITimerService>()) return -1.0;
  const std::optional<TimerData> timer = locator.GetService<ITimerService>().GetTimer(timerId);
  return timer ? timer->RemainingTime : -1.0;
}

IPersistencyService* Preferences() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPersistencyService>() ? &locator.GetService<IPersistencyService>() : nullptr;
}

// Holds the one link that Install writes and Root reads. As a function-local static it is built on
// first use, so it does not depend on the initialisation order of other globals.
GameRootLink& InstalledRoot() {
  static GameRootLink s_root;
  return s_root;
}

// An empty id becomes "World_Map", so the charge is always reported with a level name.
std::string CurrentLevelId() {
  const std::string id = GamePlace(TimedBundleOffers::Root()).CurrentLevelId();
  return id.empty() ? "World_Map" : id;
}

// The purchase and what it changed on the board in one save set.
void SaveGrant(const std::vector<const DrawnObject*>& newObjects, const std::string& reason) {
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  const GameRoot* root = TimedBundleOffers::Root();
  const Level* level = root ? root->CurrentLevel() : nullptr;
  // The level's files join the set only when a level is loaded and has its saves. The list also
  // carries chests that were merely unlocked, not just newly made ones.
  if (level && level->Data() && level->Data()->Saves) AddLevelFilesWithNewObjects(set, *level, newObjects);
  platform::EngineLog::Log("Game: saving after " + reason);
  // The set is moved into the save and the result is not awaited, so the purchase call returns
  // without learning whether the save succeeded.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

}  // namespace

void TimedBundleOffers::Install(const GameRootLink& root) { InstalledRoot() = root; }

GameRoot* TimedBundleOffers::Root() { return InstalledRoot().Get(); }

// Without a root this is a default PlayedBoard; callers test Played() before they use its site or
// registries.
PlayedBoard TimedBundleOffers::Board() {
  GameRoot* root = Root();
  return root ? root->Context().BoardInPlay() : PlayedBoard();
}

// Null both when no bundle service is registered and when the registered one is not a
// BundleService, so each caller has to check the result.
BundleService* TimedBundleOffers::Service() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IBundleService>()) return nullptr;
  return dynamic_cast<BundleService*>(&locator.GetService<IBundleService>());
}

BundleServiceHooks TimedBundleOffers::ServiceHooks() {
  BundleServiceHooks hooks;
  hooks.dropChest = &TimedBundleOffers::DropChest;
  return hooks;
}

void TimedBundleOffers::DropChest(const BundleData& bundle) {
  const PlayedBoard board = Board();
  if (!board.Played()) return;
  DrawnObject* chest = DrawnObject::CreateInFreeCell(
      board.Site(), bundle.Config.InGameItemID, ItemSource::FromTimedBundle(bundle.ID),
      "ParticleRoot_EarthImpact", DrawnObject::ShakeCamera::Yes, DrawnObject::AllowLootOrb::Yes, std::nullopt, -0.5f);
  // Creation can yield no chest, and the impact sound needs the chest's position, so nothing is
  // played in that case.
  if (!chest) return;
  AudioManager::PlayAt(SoundClipId::SFX_StarImpact, &chest->Root(), chest->Root().transform().position());
}

std::int32_t TimedBundleOffers::GetPremiumCostForTimedBundle(const BundleData& bundle) {
  return GetPremiumCostForTimedBundle(bundle, AshvaleAppConfig::PREMIUM_TIMED_BUNDLE_CHESTS_STATE());
}

std::int32_t TimedBundleOffers::GetPremiumCostForTimedBundle(const BundleData& bundle, int premiumState) {
  // The state is held to 1..1000 before it becomes a step count. A GemCost of 300 gives 300 at
  // state 0 or 1 and 500 at state 3; any state above 1000 adds 99,900.
  const std::int64_t steps = std::clamp(premiumState, 1, 1000) - 1;
  // The sum is made in 64 bits and capped at INT32_MAX before narrowing, so a large GemCost cannot
  // wrap into a negative price.
  return static_cast<std::int32_t>(std::min<std::int64_t>(bundle.Config.GemCost + steps * 100, INT32_MAX));
}

TimedBundleOffers::Pack TimedBundleOffers::GetCurrencyDefinition(const BundleData& bundle) {
  if (bundle.ID == AVConsts::BUNDLE__STARTER_PACK__ID) return PremiumCurrencyPackDefinition::GetStarterPackDefinition();
  return PremiumCurrencyPackDefinition::GetTimedBundleChestDefinition(Lower(bundle.ID));
}

std::vector<std::pair<std::string, int>> TimedBundleOffers::GetItemsAndQuantityFromBundleData(const BundleData& bundle) {
  std::vector<std::pair<std::string, int>> counts;
  if (bundle.BundleItems.empty()) {
    ErrorReporting::RecordException("InvalidTimedBundleData", "Timed bundle data has no items",
                                    ErrorKeys{{"bundle_id", bundle.ID}});
    return counts;
  }
  for (const BundleItem& item : bundle.BundleItems) {
    // A linear search over the result keeps the first-seen order, which a map would lose. Items A,
    // B, A give (A, 2), (B, 1).
    const auto found = std::find_if(counts.begin(), counts.end(),
                                    [&item](const auto& entry) { return entry.first == item.BundleItemID; });
    if (found == counts.end()) {
      counts.emplace_back(item.BundleItemID, 1);
    } else {
      ++found->second;
    }
  }
  return counts;
}

std::string TimedBundleOffers::FormatTimeSpanWithUnits(TimeSpan span) {
  if (span < TimeSpan::zero()) return Unit("Script/Time_Second_Unit", 0);
  const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  // Hours are not reduced modulo 24, so 90,000 seconds read as 25 hours, 0 minutes, 0 seconds.
  // 3,725 seconds read as 1 hour, 2 minutes, 5 seconds.
  const std::int64_t hours = total / 3600;
  const std::int64_t minutes = (total / 60) % 60;
  const std::int64_t seconds = total % 60;
  if (hours > 0)
    return Unit("Script/Time_Hour_Unit", hours) + " " + Unit("Script/Time_Minute_Unit", minutes) + " " +
           Unit("Script/Time_Second_Unit", seconds);
  // Tests the span itself, not the whole seconds: half a second still shows 0 minutes and 0
  // seconds, while exactly zero shows the seconds alone.
  if (span > TimeSpan::zero())
    return Unit("Script/Time_Minute_Unit", minutes) + " " + Unit("Script/Time_Second_Unit", seconds);
  return Unit("Script/Time_Second_Unit", seconds);
}

// The checks run from general to specific, and each failure returns before any gems are taken.
// Only the Bought outcome means that the award has already run when the call returns; StoreStarted
// leaves it to the store.
TimedBundleOffers::PurchaseOutcome TimedBundleOffers::Purchase(const UIGameHooks& hooks, const BundleData* bundle,
                                                               std::string_view logTag) {
  if (!hooks.CanMakePurchase()) {
    PopupManager::Show(ModalDialogDefinition::Presets::NoPurchaseModeNotice(), PopupAdditionMode::STACK);
    return PurchaseOutcome::Barred;
  }
  if (!bundle) {
    ErrorReporting::RecordException("NullTimedBundleException", "Tried to purchase a null timed bundle!");
    return PurchaseOutcome::NoBundle;
  }
  if (bundle->Config.PurchaseType != BundlePurchaseType::GEM) {
    // The store grants a real-money bundle when it reports the purchase.
    (void)Billing::TryMakePurchase(GetCurrencyDefinition(*bundle));
    return PurchaseOutcome::StoreStarted;
  }
  // Looked up before the charge, because the award needs the pack's save and product ids; without
  // a pack the player keeps the gems.
  const Pack pack = PremiumCurrencyPackDefinition::GetDefinitionById(bundle->ID);
  if (!pack) {
    ErrorReporting::RecordException("UndefinedTimedBundleException",
                                    "Bundle ID was not found in PremiumCurrencyPackDefinition",
                                    ErrorKeys{{"bundle_id", bundle->ID}});
    return PurchaseOutcome::NoPack;
  }
  const std::int32_t price = GetPremiumCostForTimedBundle(*bundle);
  if (Currencies::CanAfford(CurrencyID::Premium, price)) {
    const CurrencySource source{bundle->Config.InGameItemID, -1, std::nullopt};
    // The charge can still be refused after CanAfford agreed, so the award depends on its own
    // charged flag.
    if (!Currencies::Charge(CurrencyID::Premium, price, EnumEconSpendType::BUY_BUNDLE, &source,
                            bundle->Config.InGameItemID, {}, CurrentLevelId())
             .charged)
      return PurchaseOutcome::CantAfford;
    AwardGenericBundleContents(*bundle, pack, price, logTag);
    return PurchaseOutcome::Bought;
  }
  QVAnalyticsHelper::SendTimedBundleEvent("timed_bundle", "purchase_fail", pack->UnityID, SecondsLeft(Lower(pack->UnityID)));
  Currencies::ShowNotEnoughPremiumCurrency(false);
  return PurchaseOutcome::CantAfford;
}

void TimedBundleOffers::AwardGenericBundleContents(const BundleData& bundle, const Pack& pack, std::int32_t price,
                                                   std::string_view logTag) {
  // The method is public, so it checks the pack itself even though Purchase has already ruled out
  // a null one. The fallback writes its own records and save, hence the return.
  if (!pack || !pack->IsTimedBundle()) {
    platform::EngineLog::LogWarning(std::string(logTag) +
                                    " Purchased a timed bundle with gems, but it is not defined as a timed bundle. "
                                    "Awarding premium contents instead.");
    AwardPremiumBundleContents(bundle);
    return;
  }
  (void)price;  // the spend event went out with the charge
  ShopSaveManager::PurchasedTimedBundleChest(pack->SaveID);
  // The lower-cased product id is the shared key for the stored offer state, the purchase count
  // and the countdown lookup.
  const std::string productId = Lower(pack->UnityID);
  if (IPersistencyService* preferences = Preferences())
    preferences->SetInt(productId, BundleService::k_stateBought, PreferenceFlush::Later);
  if (BundleService* service = Service()) service->CountPurchase(productId);
  QVAnalyticsHelper::SendTimedBundleEvent("timed_bundle", "purchase_success", pack->UnityID, SecondsLeft(productId));

  std::vector<const DrawnObject*> unlocked;
  BoardRegistries::ObjectList chests;
  if (const PlayedBoard board = Board();
      board.Played() && board.Registries().categoryObjects.TryGetValue(CategoryID::TreasureChests, chests)) {
    for (const auto& handle : chests) {
      DrawnObject* chest = handle.Get();
      // A handle may no longer lead to an object, so null is skipped. Only the prefab name is
      // lower-cased here, so a chest matches only if the pack's SaveID is in lower case.
      if (!chest || Lower(chest->PrefabName()) != pack->SaveID) continue;
      chest->TryRemoveLock(DrawnObject::UnlockEffects::Yes);
      if (auto* meter = chest->Root().GetComponent<Component_ProgressMeter>()) meter->DetachProgressBar();
      unlocked.push_back(chest);
    }
  }
  // Reached with the charge, records and unlocks done in memory but the save not yet requested.
  TestKillPoint::Reach(k_boughtKillPoint);
  SaveGrant(unlocked, "a gem bundle purchase");
  TestKillPoint::Reach(k_savedKillPoint);
}

void TimedBundleOffers::AwardPremiumBundleContents(const BundleData& bundle) {
  const std::vector<std::pair<std::string, int>> counts = GetItemsAndQuantityFromBundleData(bundle);
  for (const auto& [name, count] : counts) {
    std::shared_ptr<MatchObjectDefinition> definition;
    // Only items with a chain have their discovery state changed; names without a definition are
    // passed over.
    if (count >= 1 && MatchObjectDefinition::Definitions.TryGetValue(name, definition) && definition &&
        definition->HasChain)
      definition->SetDiscoveryState(DiscoveryItemStateID::JustDiscoveredAndUnlockable);
  }
  std::vector<const DrawnObject*> made;
  if (const PlayedBoard board = Board(); GamePlace(Root()).InHomeCampArea() && board.Played()) {
    const ItemSource source = ItemSource::FromTimedBundle(bundle.ID);
    DrawnObject* chest = DrawnObject::CreateInFreeCell(board.Site(), "Chest_Baby_Dragons", source,
                                                       "ParticleRoot_ShopBuyImpact", DrawnObject::ShakeCamera::Yes,
                                                       DrawnObject::AllowLootOrb::Yes, platform::Vector3{}, -0.5f);
    if (chest) {
      LootBundle& loot = chest->CustomLootBundle();
      // Repeated items go in as one entry with their count, and each carries the bundle as its
      // source.
      for (const auto& [name, count] : counts) loot.AddLoot(name, count, source);
      made.push_back(chest);
      AudioManager::Play(SoundClipId::SFX_Moon_GachaHit);
      CameraManager::SetFollowTarget(chest, true, false);
    }
  } else {
    // Outside the camp the contents would travel to the camp as a loot orb; no such flow is built.
    platform::EngineLog::LogWarning("[TimedBundle] the contents of " + bundle.ID +
                                    " are granted in the camp only; none were handed out here");
  }
  ServiceLocator& locator = ServiceLocator::Instance();
  BundleService* service = Service();
  // A countdown is started only if none is running, and before the event below reads the seconds
  // left.
  if (locator.HasService<ITimerService>() && !locator.GetService<ITimerService>().GetTimer(bundle.ID) && service)
    service->StartBundleTimer(bundle.ID, false);
  ShopSaveManager::PurchasedTimedBundleChest(bundle.ID);
  if (IPersistencyService* preferences = Preferences())
    preferences->SetInt(Lower(bundle.ID), BundleService::k_stateBought, PreferenceFlush::Later);
  if (service) service->CountPurchase(bundle.ID);
  QVAnalyticsHelper::SendTimedBundleEvent("timed_bundle", "purchase_success", bundle.ID, SecondsLeft(bundle.ID));
  // Asked after CountPurchase so that the answer can take this purchase into account, and after
  // the event so that the remaining time is read before the timer stops.
  if (service && !service->IsBundlePurchasable(bundle)) service->StopBundleTimer(bundle.ID);
  // Runs even when no chest was made, so the purchase record is still saved with an empty object
  // list.
  SaveGrant(made, "a bundle purchase");
}

}  // namespace ashvale
