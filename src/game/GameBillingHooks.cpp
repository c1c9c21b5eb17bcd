/*
 * Fills the billing grant hooks with lambdas that reach into the level, the save files, the shop,
 * the popups and the metrics. The largest job is delivering a pack's bonus objects: they are
 * either created on the home board or packed into one orb record inside the file of items to bring
 * home. The delivery hook adds its changed files to the save set passed in by the caller and does
 * not write them itself. Hooks that need the game root hold a link to it and resolve that at each
 * call.
 */
#include "game/GameBillingHooks.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/IBundleService.h"
#include "app/ServiceLocator.h"
#include "board/BoardRegistries.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/BoxedValue.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "core/TimerData.h"
#include "game/AttributionEvents.h"
#include "game/GameBoardContext.h"
#include "game/GamePlace.h"
#include "game/GamePlacementServices.h"
#include "game/GameRoot.h"
#include "game/GoalManager.h"
#include "game/InnerMetrics.h"
#include "game/Level.h"
#include "game/LevelSaveSet.h"
#include "game/hud/ShopSmallDialogs.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopV2Manager.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "services/ConversionEventTracker.h"
#include "services/QVAnalyticsHelper.h"
#include "services/StoreAnalyticsTypes.h"
#include "services/Track.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* kBonusSource = "iap_bonus";

// The unsigned char cast is needed because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> BonusNames(const PremiumCurrencyPackDefinition& pack) {
  std::vector<std::string> names;
  // Repeats each name by its amount: items A with 2 and B with 1 give A, A, B. An amount of zero
  // or less adds nothing.
  for (const BundleItem& item : pack.BundleItems)
    for (std::int32_t i = 0; i < item.Amount; ++i) names.push_back(item.BundleItemID);
  return names;
}

// In the camp the bonus objects appear on the board at once; elsewhere they wait in one orb that the
// camp drops when it is next entered. Either way their file joins the grant's save set.
void DropBonusItems(const GameRoot& game, const Billing::Pack& pack, SaveSet& set) {
  const std::vector<std::string> names = BonusNames(*pack);
  if (names.empty()) return;
  const Level* level = game.CurrentLevel();
  // Both conditions must hold. In the home level without a board, control falls through to the
  // next check, which logs and returns with the save set unchanged.
  if (level && level->ID() == QVSaveLoad::kHomeLevel && GameBoardContext::CurrentBoard()) {
    std::vector<const DrawnObject*> made;
    for (const std::string& name : names) {
      DrawnObject* object = DrawnObject::CreateInFreeCell(GameBoardContext::CurrentSite(), name,
                                                          ItemSource::Custom(kBonusSource), "ParticleRoot_ShopBuyImpact",
                                                          DrawnObject::ShakeCamera::Yes, DrawnObject::AllowLootOrb::Yes);
      // One object that cannot be made is logged and skipped, so the others are still delivered
      // and only real objects reach the save step.
      if (object) made.push_back(object);
      else platform::EngineLog::LogWarning("Billing: the bonus object " + name + " could not be made");
    }
    if (level->Data() && level->Data()->Saves) AddLevelFilesWithNewObjects(set, *level, made);
    return;
  }
  // The records and the orb below are built through the current site, so a board is needed even
  // though the items are meant for the home level.
  if (!GameBoardContext::CurrentBoard()) {
    platform::EngineLog::LogWarning("Billing: no board to make the bonus objects of " + pack->UnityID + " on");
    return;
  }
  std::vector<SaveData_DrawnObject> records;
  for (const std::string& name : names) {
    // Find can give no entry or an entry holding a null pointer; both are tested before the
    // definition is dereferenced.
    const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(name);
    if (!definition || !*definition) {
      platform::EngineLog::LogWarning("Billing: the bonus object " + name + " has no definition");
      continue;
    }
    std::optional<SaveData_DrawnObject> record =
        DrawnObject::Create_SaveData(GameBoardContext::CurrentSite(), *definition, ItemSource::Custom(kBonusSource));
    if (record) records.push_back(std::move(*record));
  }
  // When no name gave a record, no orb is made and the bring-home file stays as it was.
  if (records.empty()) return;
  DrawnObject* orb =
      Level::CreateLevelLootOrb(records, ScriptLocalization::Get("Script/Bonus_OrbLootLabel"), LootOrbSourceID::IAP);
  if (!orb) return;
  // The order matters: the orb exists here only to be turned into a record. Its data is taken
  // while it is alive, adjusted for saving, and then the object is destroyed so it does not also
  // remain in the current level.
  SaveData_DrawnObject orbRecord = orb->GetSaveDataObject();
  GamePlacementServices::ProcessRewardObjectForSave(orbRecord);
  orb->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  const std::string file = QVSaveLoad::GetBringItemsFilename(QVSaveLoad::kHomeLevel);
  // Loads what is already waiting and appends to it. Starting from a new object each time would
  // drop the rewards carried from earlier; a new one is made only when the load gives nothing.
  std::shared_ptr<SaveData_BringHome> carried = QVSaveLoad::Load<SaveData_BringHome>(file);
  if (!carried) carried = std::make_shared<SaveData_BringHome>();
  // The list itself is optional and must exist before push_back goes through it.
  if (!carried->m_drawnObjectsData) carried->m_drawnObjectsData.emplace();
  carried->m_drawnObjectsData->push_back(std::move(orbRecord));
  set.Add(file, std::move(carried));
}

// A starter pack unlocks every object in its category. Another pack unlocks just the treasure
// chests whose prefab name matches its save ID.
void UnlockBundleObjects(const Billing::Pack& pack) {
  if (!GameBoardContext::CurrentBoard()) return;
  const bool starter = pack->IsStarterPack();
  BoardRegistries::ObjectList objects;
  if (!GameBoardContext::CurrentRegistries().categoryObjects.TryGetValue(
          starter ? CategoryID::StarterBundle_1 : CategoryID::TreasureChests, objects))
    return;
  for (const auto& handle : objects) {
    DrawnObject* object = handle.Get();
    // Only the prefab name is lowered, so the save ID has to be lower-case to match: prefab
    // "ChestA" matches "chesta" but not "ChestA". The handle is resolved first, since its object
    // may be gone.
    if (!object || (!starter && Lower(object->PrefabName()) != pack->SaveID)) continue;
    object->TryRemoveLock(DrawnObject::UnlockEffects::Yes);
    // The progress meter is optional on these objects; where there is one, its bar is detached
    // after the lock removal was tried.
    if (auto* meter = object->Root().GetComponent<Component_ProgressMeter>()) meter->DetachProgressBar();
  }
}

}  // namespace

void GameBillingHooks::Install(GameRoot& game) {
  // A reference to the shared hooks, filled field by field, so hooks not assigned here keep their
  // present value.
  BillingGrantHooks& hooks = Billing::GrantHooks();
  // The lambdas stay in the shared hooks after Install returns. They copy this link, not the game
  // reference, and test it where they need the root itself.
  const GameRootLink link = game.Link();
  hooks.inHomeArea = [link] { return GamePlace(link.Get()).InHomeCampArea(); };
  hooks.onWorldMap = [] { return GamePlace::InWorld(); };
  hooks.gameStateName = [] { return ToString(GameRoot::GameState()); };
  hooks.tabbedShopEnabled = [link] {
    GameRoot* root = link.Get();
    return root && root->ShopV2Manager() && root->ShopV2Manager()->IsEnabled();
  };
  hooks.showBoughtGems = [](const Billing::Pack& pack, PopupAdditionMode mode) {
    PopupManager::Show(std::make_shared<BoughtGemsPopupDefinition>(pack), mode);
  };
  hooks.completePremiumLand = [](int area) {
    // Areas 1 and 2 are matched by number; any other value is handled as the third area, here and
    // in the handler calls below.
    const std::shared_ptr<Goal> goal = area == 1   ? GoalManager::GetPremiumLandGoal()
                                       : area == 2 ? GoalManager::GetPremiumLandGoal2()
                                                   : GoalManager::GetPremiumLandGoal3();
    // The goal and the UI handler are checked separately, so a missing goal does not keep the
    // handler from being told.
    if (goal) goal->ForceComplete();
    if (InLevel_UIEventHandler* handler = InLevel_UIEventHandler::Instance()) {
      if (area == 1) handler->CompletePremiumLandPurchase();
      else if (area == 2) handler->CompletePremiumLandPurchase2();
      else handler->CompletePremiumLandPurchase3();
    }
  };
  hooks.bundleSecondsLeft = [](const std::string& timer) -> std::optional<std::int64_t> {
    ServiceLocator& locator = ServiceLocator::Instance();
    if (!locator.HasService<ITimerService>()) return std::nullopt;
    const std::optional<TimerData> found = locator.GetService<ITimerService>().GetTimer(timer);
    // No service and no timer both give nullopt, which the caller can tell apart from a timer with
    // 0 seconds left.
    if (!found) return std::nullopt;
    return static_cast<std::int64_t>(found->RemainingTime);
  };
  hooks.stopBundleTimer = [](const std::string& timer) {
    ServiceLocator& locator = ServiceLocator::Instance();
    if (locator.HasService<IBundleService>()) locator.GetService<IBundleService>().StopBundleTimer(timer);
  };
  hooks.unlockBundleObjects = &UnlockBundleObjects;
  hooks.dropBonusItems = [link](const Billing::Pack& pack, SaveSet& set) {
    if (const GameRoot* root = link.Get()) DropBonusItems(*root, pack, set);
  };
  hooks.gemsPurchased = [](std::int32_t gems) {
    if (const auto& metrics = InnerMetrics::GetSaveDataObject()) metrics->GemsPurchased += gems;
  };
  // Returns the count including this purchase: with 4 stored, it stores and returns 5. Without
  // metrics it returns 0 and records nothing.
  hooks.countPurchase = []() -> std::int32_t {
    const auto& metrics = InnerMetrics::GetSaveDataObject();
    if (!metrics) return 0;
    metrics->NumPurchasesMade += 1;
    // The time comes from the synced clock, in Unix seconds.
    metrics->TimeStamp_MostRecentSpend =
        SaveData_TimeStamp{static_cast<std::uint64_t>(QVDate::CurrentUnixTimeInS_Synced())};
    return metrics->NumPurchasesMade;
  };
  hooks.attributionOnPurchase = [](const Billing::Pack&) { AttributionEvents::OnPurchase(); };
  hooks.trackPurchaseGems = [](const Billing::Pack&, std::int32_t purchases, std::int32_t gems) {
    Track::PurchaseGems(purchases, gems);
  };
  hooks.sendRevenueEvent = [](const Billing::Pack& pack, const PurchaseResult& result) {
    // The pack is a pointer that may be null; this test covers both dereferences below.
    if (!pack) return;
    QVAnalyticsHelper::SendRevenueEvent(AnalyticsItems::Of(*pack), AnalyticsPaymentResult{result.OrderID});
    // The verified pack's catalogue price counts towards the attribution core's revenue thresholds.
    ConversionEventTracker::OnRevenue(pack->Cost);
  };
  // The event carries the boxed pack, so listeners can tell which one was bought. It is not raised
  // once the root is gone.
  hooks.raiseGemsPurchased = [link](const Billing::Pack& pack) {
    if (GameRoot* root = link.Get()) root->SystemEventManager().RaiseEvent(SystemEventType::GemsPurchased, BoxedValue::Box(pack));
  };
}

}  // namespace ashvale
