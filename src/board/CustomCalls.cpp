/*
 * Supplies the creation and healer hooks that sheets refer to by name, turning the arrival of a
 * board object into a summoned dragon, a filled chest, a tip or a countdown. Bind must run first,
 * since it puts the functions into CustomCallTable under those names. A hook then takes the
 * object, reaches its BoardContext, and hands work that belongs to other features to
 * CustomCallServices. The portal hooks share one summon routine, and the timed chests share one
 * routine that joins timer, listener, event and meter. Lasting state lives on the objects, in the
 * tutorial record, in preferences or in the timer service.
 */
#include "board/CustomCalls.h"

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_NeighborHealer.h"
#include "board/CustomCallServices.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/ObjectAnim.h"
#include "board/PlacementServices.h"
#include "board/TapServices.h"
#include "board/data/CustomCallTable.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/ITimerService.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Gives null when no timer service is registered, so callers treat a missing service exactly like
// a missing timer. It is looked up afresh on each call, which lets callbacks that run much later
// avoid holding a service pointer.
ITimerService* Timers() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ITimerService>() ? &locator.GetService<ITimerService>() : nullptr;
}

// An unknown prefab name and a definition with no list both count as "none on the board". A handle
// whose object is gone is skipped, and so is an object that is already dying.
bool HasLiveObjectOf(const BoardContext& context, std::string_view prefabName) {
  const auto definition = context.Definitions()[std::string(prefabName)];
  if (!definition) return false;
  auto& lists = context.Registries().drawnObjectLists;
  if (!lists.ContainsKey(definition)) return false;
  for (const auto& handle : lists[definition]) {
    const DrawnObject* object = handle.Get();
    if (object != nullptr && !object->IsDying()) return true;
  }
  return false;
}

}  // namespace

void CustomCalls::Bind() {
  // A new hook needs a row here as well as its name in the table, because Bind reports failure for
  // a name the table lacks.
  const std::pair<std::string_view, CustomCallTable::ObjectCall> objectCalls[] = {
      {"Created_DragonPortal_Random", &Created_DragonPortal_Random},
      {"Created_DragonPortal_Harvester", &Created_DragonPortal_Harvester},
      {"Created_DragonPortal_Trophy", &Created_DragonPortal_Trophy},
      {"Created_DragonPortal_Defender", &Created_DragonPortal_Defender},
      {"Created_DragonPortal_Zoomer", &Created_DragonPortal_Zoomer},
      {"Created_PlayFireworks_1", &Created_PlayFireworks_1},
      {"Created_GoldChest_SetCustomLootContents", &Created_GoldChest_SetCustomLootContents},
      {"Created_TimeBundleChest", &Created_TimeBundleChest},
      {"Created_GoldVault_SetCustomLootContents", &Created_GoldVault_SetCustomLootContents},
      {"Created_DragonGrass_1_Root", &Created_DragonGrass_1_Root},
      {"Created_ProgressionDupe_Case", &Created_ProgressionDupe_Case},
      {"Created_ProgressionDupe_Case_Purchased", &Created_ProgressionDupe_Case_Purchased},
      {"Created_Home", &Created_Home},
      {"DH_Rigged_Item_Create", &DH_Rigged_Item_Create},
      {"DH_Gacha_Create", &DH_Gacha_Create},
      {"NeighborHealerActivate", &NeighborHealerActivate},
      {"NeighborHealerActivate_Tapped", &NeighborHealerActivate_Tapped},
  };
  // A failed row is logged and the loop goes on, so one bad name does not leave the later hooks
  // unbound.
  for (const auto& [name, call] : objectCalls) {
    if (!CustomCallTable::Bind(name, call)) LogError("the hook " + std::string(name) + " is not in the table");
  }
  // Destroyed_MonsterHome is the dragon homes' and the Created_EnemyNexus_* calls are the enemies':
  // each binds its own.
}

void CustomCalls::LogInfo(const std::string& message) {
  platform::EngineLog::Log("CustomCalls: " + message);
}

void CustomCalls::LogError(const std::string& message) {
  platform::EngineLog::LogError("CustomCalls: " + message);
}

std::string CustomCalls::LowerCase(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char matters: std::tolower has undefined behaviour for negative values
  // other than EOF, which a plain char can hold for non-ASCII bytes.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// ---------------------------------------------------------------------------------------------
// Homes, nests and healers



void CustomCalls::NeighborHealerActivate(DrawnObject& healer) {
  // A healer on its way out no longer reacts, and one without the component is ignored.
  if (healer.IsDying()) return;
  if (auto* component = healer.gameObject().GetComponent<Component_NeighborHealer>()) component->NeighborWasHealed();
}

void CustomCalls::NeighborHealerActivate_Tapped(DrawnObject& healer) {
  if (healer.IsDying()) return;
  if (auto* component = healer.gameObject().GetComponent<Component_NeighborHealer>()) component->Tapped();
}

// ---------------------------------------------------------------------------------------------
// Dragon portals

void CustomCalls::Created_DragonPortal_Random(DrawnObject& portal) {
  // The false marks a direct request, which is what lets the success text appear. The last
  // argument is not read by the summon routine.
  SummonDragonFromPortal(portal, PortalDragonType::Random, false, PortalDragonType::Random);
}
void CustomCalls::Created_DragonPortal_Harvester(DrawnObject& portal) {
  SummonDragonFromPortal(portal, PortalDragonType::Harvester, false, PortalDragonType::Random);
}
void CustomCalls::Created_DragonPortal_Trophy(DrawnObject& portal) {
  SummonDragonFromPortal(portal, PortalDragonType::Trophy, false, PortalDragonType::Random);
}
void CustomCalls::Created_DragonPortal_Defender(DrawnObject& portal) {
  SummonDragonFromPortal(portal, PortalDragonType::Defender, false, PortalDragonType::Random);
}
void CustomCalls::Created_DragonPortal_Zoomer(DrawnObject& portal) {
  SummonDragonFromPortal(portal, PortalDragonType::Zoomer, false, PortalDragonType::Random);
}

// Recurses at most once. For example, a Trophy portal with no Trophy dragon in camp calls again
// with Random and isBackupSummon true; if that finds nothing either, the Random branch shows the
// red text and stops. That branch is what ends the recursion, so it must stay ahead of the
// recursive call.
void CustomCalls::SummonDragonFromPortal(DrawnObject& portalCreated, PortalDragonType monsterType, bool isBackupSummon,
                                         PortalDragonType /*backupForType*/) {
  const BoardContext& context = portalCreated.Context();
  // Portals that did not come from a merge, and portals that appear while the level is not being
  // played, summon nothing.
  if (!portalCreated.CreatedByMatch || !context.Services().IsLevelPlaying()) return;
  CustomCallServices& calls = context.CustomCalls();
  // The shared pointer keeps the record alive while the dragon is built from the raw pointer taken
  // out of it.
  const std::shared_ptr<SaveData_DrawnObject> record = calls.GetRandomMonsterOfTypeFromHomeArea(monsterType);
  if (record) {
    DrawnObject* dragon =
        DrawnObject::LoadFromSave_Entity(portalCreated.Site(), record.get(), DrawnObject::FromInstanceLoot::No);
    // A record that yields no dragon ends the summon here; the fallback to Random is for a type
    // without a record.
    if (dragon == nullptr) return;
    // The dragon is moved onto the portal's position before the appear animation and the merge
    // effects are started on it.
    dragon->SetRootPosition(portalCreated.X(), portalCreated.Y(), portalCreated.Z());
    calls.InitLevelIDs(*dragon);
    ObjectAnim::PlayNewObjectAppear(*dragon);
    context.Placement().PlayMergeParticlesAndSound(*dragon);
    if (!isBackupSummon) calls.CreateGreenInfoText(*dragon, context.Services().LocalisedTerm("Script/SummonedFromCamp"));
    return;
  }
  if (monsterType == PortalDragonType::Random) {
    context.Taps().CreateRedInfoText(portalCreated, context.Services().LocalisedTerm("Script/NoDragonsToSummon"));
    return;
  }
  SummonDragonFromPortal(portalCreated, PortalDragonType::Random, true, monsterType);
}

// ---------------------------------------------------------------------------------------------
// Fireworks, tips and duplicates

void CustomCalls::Created_PlayFireworks_1(DrawnObject& object) {
  if (!object.CreatedByMatch) return;
  object.Context().CustomCalls().PlayFireworksAt(1, {object.X(), object.Y(), 0.0f});
}

void CustomCalls::Created_DragonGrass_1_Root(DrawnObject& object) {
  const BoardContext& context = object.Context();
  CustomCallServices& calls = context.CustomCalls();
  // The level id is asked for only once the level state is confirmed. The tip then needs a live
  // Dreamflower_2 or Dreamflower_3.
  if (!calls.InLevelState() || calls.CurrentLevelId() != "Level_Grasslands_1") return;
  if (HasLiveObjectOf(context, "Dreamflower_2") || HasLiveObjectOf(context, "Dreamflower_3"))
    context.Services().ShowTomeTipDialog("Tip_DoubleTap");
}

void CustomCalls::Created_ProgressionDupe_Case(DrawnObject& object) {
  object.Context().CustomCalls().ProgressionDupeCaseCreated(object);
}

void CustomCalls::Created_ProgressionDupe_Case_Purchased(DrawnObject& object) {
  object.Context().CustomCalls().ProgressionDupeCasePurchasedCreated(object);
}

// Does nothing, yet stays bound so that its name in the table has a function behind it.
void CustomCalls::Created_Home(DrawnObject& /*object*/) {}

// ---------------------------------------------------------------------------------------------
// Bundles and timed chests

std::optional<BundleData> CustomCalls::FindBundle(const BoardContext& context, const std::string& id) {
  // The id is lower-cased before the lookup, so callers may pass a prefab name in its own casing.
  return context.CustomCalls().GetBundle(LowerCase(id));
}

// Replaces the chest's loot rather than adding to it, so running it twice does not double the
// contents. A bundle of one item, one monster and one coin entry gives two loot entries; currency
// entries are left out here and are credited by the tap call that opens a purchased chest.
void CustomCalls::CreateLootContentsFromBundle(const BundleData& bundle, DrawnObject& chest) {
  chest.AssignedBundleID = bundle.ID;
  LootBundle& loot = chest.CustomLootBundle();
  loot.Clear();
  for (const BundleItem& item : bundle.BundleItems) {
    if (item.Type == BundleItemType::IN_GAME_ITEM || item.Type == BundleItemType::MONSTER)
      loot.AddLoot(item.BundleItemID, ItemSource::FromTimedBundle(bundle.ID));
  }
}

void CustomCalls::Created_GoldChest_SetCustomLootContents(DrawnObject& chest) {
  // Clearing comes before the lookup, so a chest whose bundle is missing or empty does not keep
  // earlier loot.
  if (chest.HasCustomLoot()) chest.CustomLootBundle().Clear();
  const std::optional<BundleData> bundle = FindBundle(chest.Context(), std::string(k_goldChestBundle));
  if (!bundle || bundle->BundleItems.empty()) return;
  for (const BundleItem& item : bundle->BundleItems) {
    // Narrower than CreateLootContentsFromBundle: monster entries are skipped here too.
    if (item.Type == BundleItemType::IN_GAME_ITEM)
      chest.CustomLootBundle().AddLoot(item.BundleItemID, ItemSource::FromTimedBundle(bundle->ID));
  }
}

void CustomCalls::Created_TimeBundleChest(DrawnObject& chest) {
  // The timer is keyed by the lower-case name, while the events carry the prefab name in its own
  // casing.
  CreatedTimedBundle(LowerCase(chest.PrefabName()), chest.PrefabName(), chest);
}

void CustomCalls::Created_GoldVault_SetCustomLootContents(DrawnObject& chest) {
  CreatedTimedBundle(std::string(k_starterPackTimer), "starter_pack", chest);
}

// Has three outcomes. A started timer gets the listener, the "visible" event and a live meter. A
// timer in another state whose offer was bought leaves the chest without a meter. What remains,
// including no timer at all, gets a meter that reads zero.
void CustomCalls::CreatedTimedBundle(const std::string& timerId, const std::string& chestId, DrawnObject& chest) {
  // The prefix decides the offer type: "starter_pack_bundle" becomes "starter_pack", and an id
  // with another beginning becomes "timed_bundle".
  const std::string offerType = timerId.starts_with("starter_pack") ? "starter_pack" : "timed_bundle";
  ITimerService* timers = Timers();
  const std::optional<TimerData> timer = timers ? timers->GetTimer(timerId) : std::nullopt;
  const BoardContext& context = chest.Context();
  CustomCallServices& calls = context.CustomCalls();
  if (timer && timer->Status == EnumTimerStatus::STARTED) {
    // One listener per timer id. Without this test a second chest on the same timer would add
    // another, and one expiry would be reported twice.
    if (!timers->HasListener(timerId)) {
      // The listener outlives the chest: it keeps the chest's context.
      const std::shared_ptr<const BoardContext> kept = chest.SharedContext();
      timers->AddListener(timerId, [offerType, chestId, kept](const std::string& id, double, double,
                                                              EnumTimerStatus status) {
        // Other status changes pass through here as well; nothing is recorded until the timer
        // expires.
        if (status != EnumTimerStatus::EXPIRED) return;
        ServiceLocator& locator = ServiceLocator::Instance();
        if (locator.HasService<IPersistencyService>())
          locator.GetService<IPersistencyService>().SetInt(id, 3, PreferenceFlush::Later);
        (kept ? *kept : BoardContext::Defaults()).CustomCalls().SendTimedBundleEvent(offerType, "expired", chestId, 0.0);
        // The service is fetched again instead of capturing the outer pointer, because expiry can
        // come long after this call has returned.
        if (ITimerService* service = Timers()) service->StopTimer(id);
      });
    }
    calls.SendTimedBundleEvent(offerType, "visible", chestId, timer->RemainingTime);
    AttachProgressMeterTimer(chest, timerId, true);
    return;
  }
  if (timer) {
    const BoardServices& board = context.Services();
    // The starter pack has its own purchase flag; other bundles are looked up by timer id.
    const bool bought = offerType == "starter_pack" ? board.DidPurchaseStarterPack()
                                                    : board.IsTimedBundleChestPurchased(timerId);
    if (bought) return;
  }
  AttachProgressMeterTimer(chest, timerId, false);
}

// The meter holds functions, not numbers, so it follows the timer as it runs and falls to 0.0 once
// the timer or the service is gone. The id is captured by copy because the reference parameter
// ends with this call.
void CustomCalls::AttachProgressMeterTimer(DrawnObject& chest, const std::string& timerId, bool withTimer) {
  CountdownMeter meter;
  meter.headerTerm = "Script/BonusVault";
  if (withTimer) {
    meter.duration = [timerId] {
      ITimerService* timers = Timers();
      const auto timer = timers ? timers->GetTimer(timerId) : std::nullopt;
      return timer ? timer->Duration : 0.0;
    };
    meter.secondsLeft = [timerId] {
      ITimerService* timers = Timers();
      const auto timer = timers ? timers->GetTimer(timerId) : std::nullopt;
      return timer ? timer->RemainingTime : 0.0;
    };
  } else {
    meter.duration = [] { return 0.0; };
    meter.secondsLeft = [] { return 0.0; };
  }
  chest.Context().CustomCalls().AttachCountdownMeter(chest, std::move(meter));
}

// ---------------------------------------------------------------------------------------------
// The dragon house

void CustomCalls::DH_Rigged_Item_Create(DrawnObject& item) {
  CustomCallServices& calls = item.Context().CustomCalls();
  DragonHouseTutorialRecord* tutorial = calls.DragonHouseTutorial();
  // Without a tutorial record nothing happens. The flag, set after the loop, keeps later items of
  // this kind from getting the dusts again.
  if (tutorial == nullptr || tutorial->DidSpawnRiggedItem) return;
  for (const std::string& bunny : calls.RiggedItemDusts()) calls.AddBunnyForced(item, bunny);
  tutorial->DidSpawnRiggedItem = true;
}

void CustomCalls::DH_Gacha_Create(DrawnObject& box) {
  // A box that already carries loot keeps it, so a repeated call cannot roll a second time.
  if (box.HasCustomLoot()) return;
  CustomCallServices& calls = box.Context().CustomCalls();
  const std::optional<GachaTier> tier = calls.FindGachaTier(box.PrefabName());
  if (!tier) {
    ErrorReporting::LeaveBreadcrumb("Gacha[" + box.PrefabName() + "] is created");
    ErrorReporting::RecordException("NullGachaData", "Dragon house gacha data is null");
    return;
  }
  const ItemSource source = ItemSource::Custom(ItemSource::CustomSourceGacha);
  if (DragonHouseTutorialRecord* tutorial = calls.DragonHouseTutorial();
      tutorial != nullptr && !tutorial->DidPurchaseRiggedGacha) {
    tutorial->DidPurchaseRiggedGacha = true;
    const std::optional<GachaTier> rigged = calls.RiggedGachaTier();
    if (rigged && rigged->PrefabName == tier->PrefabName) {
      LootBundle& loot = box.CustomLootBundle();
      loot.Clear();
      for (const GachaEntry& entry : rigged->Items) {
        // Quantity becomes repeated entries: rewards with quantities 2 and 1 give three loot
        // entries, and a quantity of zero or less gives none.
        for (int i = 0; i < entry.Quantity; ++i) loot.AddLoot(entry.RewardId, source);
      }
      return;
    }
  }
  // The roll is checked before the box's loot is touched, so a roll that yields nothing is
  // reported and leaves the box as it was.
  const std::vector<std::string> rolled = calls.GenerateGachaLoot(*tier);
  if (rolled.empty()) {
    ErrorReporting::LeaveBreadcrumb("Gacha[" + box.PrefabName() + "] is created");
    ErrorReporting::RecordException("NullGachaReward", "No gacha reward is created");
    return;
  }
  LootBundle& loot = box.CustomLootBundle();
  loot.Clear();
  for (const std::string& name : rolled) loot.AddLoot(name, source);
}

}  // namespace ashvale
