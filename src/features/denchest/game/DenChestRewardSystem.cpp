/*
 * Holds the chest contents parsed from the set-up data and turns them into loot orbs and delivered
 * chests. At init it takes up whatever set-up data is already there, then Update polls until the
 * game is ready and asks for one fetch, whose answer comes back through a static handler. Opening
 * a chest looks up its entry, adds the fixed reward and two random draws to a bundle and drops
 * that as one orb. Delivering a chest takes one of two paths, onto the camp's board or into the
 * camp's bring-home file, and on both the claim is applied in the step that gathers the save.
 */
#include "features/denchest/game/DenChestRewardSystem.h"

#include <chrono>
#include <memory>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/QVNakamaFriendService.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVDenUtils.h"
#include "board/AVUtils.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/ObjectPlacement.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVTaskExtensions.h"
#include "core/QuorHandler.h"
#include "core/TestKillPoint.h"
#include "game/Game.h"
#include "game/PlayedBoard.h"
#include "game/GameCustomCallServices.h"
#include "game/GamePlacementServices.h"
#include "game/experiments/VireqManager.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<DenChestRewardSystem>();
  return logger;
}

// An item that is discovered but still waiting to be unlocked counts as discovered too, so both
// states let it into the level and egg lookups below.
bool Discovered(const MatchObjectDefinition& definition) {
  const DiscoveryItemStateID state = definition.DiscoveryState();
  return state == DiscoveryItemStateID::JustDiscoveredAndUnlockable || state == DiscoveryItemStateID::Discovered;
}

DenChestRewardSystem* System() {
  return QuorHandler::GetSystem<DenChestRewardSystem>();
}

}  // namespace

// The generator is seeded once from the clock and then shared by the item and egg draws, so each
// draw continues the sequence the previous one left.
DenChestRewardSystem::DenChestRewardSystem()
    : GameSystem(platform::Ticks::Update),
      _random(static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count())) {}

void DenChestRewardSystem::OnInit() {
  const auto handler = EventHandlerList<>::Handler::FromFunction(&DenChestRewardSystem::OnConfigLoaded);
  // Removing before adding keeps one registration per event if init runs again. Both outcomes
  // share the handler, because a failed fetch must end the waiting just as a successful one does.
  QVDenUtils::OnFetchRemoteConfigComplete().Remove(handler);
  QVDenUtils::OnFetchRemoteConfigFailed().Remove(handler);
  QVDenUtils::OnFetchRemoteConfigComplete().Add(handler);
  QVDenUtils::OnFetchRemoteConfigFailed().Add(handler);
  // A set-up fetched at an earlier start serves until this start's fetch answers.
  LoadDenChestContentData();
  // Set after the load above; from here Update starts polling for the fetch.
  _initialisation = true;
}

void DenChestRewardSystem::OnDispose() {
  const auto handler = EventHandlerList<>::Handler::FromFunction(&DenChestRewardSystem::OnConfigLoaded);
  QVDenUtils::OnFetchRemoteConfigComplete().Remove(handler);
  QVDenUtils::OnFetchRemoteConfigFailed().Remove(handler);
  // Also stops a fetch that Update has not yet asked for.
  _initialisation = false;
}

bool DenChestRewardSystem::ReadyToFetch() const {
  if (!QVServices::isReady()) return false;
  // The service is looked up before it is requested, and a friend service of another type casts to
  // null, which reads as not ready.
  auto* friends = ServiceLocator::Instance().HasService<ISocialModuleFriendService>()
                      ? dynamic_cast<QVNakamaFriendService*>(&QVServices::GetFriendService())
                      : nullptr;
  if (!friends || !friends->IsAuthenticated()) return false;
  Game* game = Game::Instance();
  const VireqManager* vireq = game ? game->VireqManager() : nullptr;
  // Without a game or an experiments manager there is nothing to wait for, so that counts as
  // ready; a manager that exists must report ready first.
  return vireq == nullptr || vireq->IsVireqReady();
}

// The start-up routine: frame by frame until the services, the sign-in and the experiments are
// ready, then one fetch of the set-up data.
void DenChestRewardSystem::Update() {
  if (!_initialisation || !ReadyToFetch()) return;
  // Cleared before the fetch is asked for, so later frames return early and the request goes out
  // once per init.
  _initialisation = false;
  QVDenUtils::FetchDenChestConfig();
}

void DenChestRewardSystem::OnConfigLoaded() {
  // The handler is static and carries no instance, so the system is looked up when the event
  // arrives and may be gone by then.
  DenChestRewardSystem* system = System();
  if (!system) return;
  system->LoadDenChestContentData();
  // Set-up data can arrive before Update has asked for it; clearing the flag here then saves the
  // second fetch.
  system->_initialisation = false;
}

void DenChestRewardSystem::LoadDenChestContentData() {
  if (QVDenUtils::IsDenChestRewardDataNull()) return;
  const std::optional<DenChestData> data = AshvaleAppConfig::DEN_CHEST_SETUP_DATA<DenChestData>();
  if (data) LoadDenChestContentData(*data);
}

void DenChestRewardSystem::LoadDenChestContentData(const DenChestData& data) {
  std::string error;
  std::optional<DenChestRewardContent> content = DenChestRewardContent::FromData(data, &error);
  if (!content) {
    // What is held stays: a broken set-up never takes away chests that could be opened.
    Log().Error("[DEN CHEST] The den chest set-up data does not read: {0}", error);
    return;
  }
  // Assigned after the parse has succeeded, so readers see either the previous contents or a
  // complete new set.
  m_content = std::move(content);
}

const QVDenChestContent* DenChestRewardSystem::Entry(std::int32_t level, bool premium) const {
  return m_content ? m_content->Entry(level, premium) : nullptr;
}

DenChestRewardDraws::Services DenChestRewardSystem::GameDrawServices(PlayedBoard board) {
  DenChestRewardDraws::Services services;
  // Walks the whole chain rather than stopping at the first gap: with levels 1, 2 and 4 discovered
  // and 3 not, the answer is 4. An unknown chain, or one with nothing discovered, gives 0.
  services.highestDiscoveredVisibleLevel = [](const std::string& chainId) {
    std::int32_t highest = 0;
    const auto* chain = DiscoveryChain::DiscoveryChains.Find(chainId);
    if (!chain || !*chain) return highest;
    for (const auto& definition : (*chain)->Chain)
      if (definition && Discovered(*definition) && definition->VisibleLevel > highest)
        highest = definition->VisibleLevel;
    return highest;
  };
  // The board is captured by value but its played board is asked for at the time of the draw, so
  // the counts follow the state at that moment. With no board in play the map is empty.
  services.ownedCounts = [board](const std::vector<std::string>& names) {
    const Board* played = board.Played();
    return played ? AVUtils::GetAllItemCountMap(*played, names) : AVUtils::ItemCounts{};
  };
  services.eggCandidates = [] {
    std::vector<std::string> names;
    const auto* items = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Find("home");
    if (!items) return names;
    for (const auto& item : *items) {
      if (!item || !item->ShowInShopMenu_Eggs) continue;
      // An item without a required discovery passes this test; one that names a requirement is
      // dropped until that object is discovered.
      if (item->RequireDiscoveryOf && !Discovered(*item->RequireDiscoveryOf)) continue;
      // The permanent cost increment is what tells premium eggs and nests from the other home
      // items. An egg must also be showable in the shop now, while a nest is taken on its
      // increment alone.
      const bool egg =
          item->PermaCostIncrement == DenChestRewardDraws::PERMA_INCREMENT_VALUE_PREMIUM_EGG && item->CanShowInShop();
      const bool nest = item->PermaCostIncrement == DenChestRewardDraws::PERMA_INCREMENT_VALUE_PREMIUM_NEST;
      if (egg || nest) names.push_back(DenChestRewardDraws::EggNameOf(item->PrefabName()));
    }
    return names;
  };
  return services;
}

std::vector<std::string> DenChestRewardSystem::DrawRandomItems(std::int32_t level, bool premium) {
  const QVDenChestContent* entry = Entry(level, premium);
  // A non-null entry implies that the contents are held, which is what makes the dereference of
  // m_content valid here and in the egg draw below.
  return entry ? DenChestRewardDraws::DrawRandomItems(*m_content, *entry, GameDrawServices(m_board), _random)
               : std::vector<std::string>{};
}

std::vector<std::string> DenChestRewardSystem::DrawRandomEggs(std::int32_t level, bool premium) {
  const QVDenChestContent* entry = Entry(level, premium);
  return entry ? DenChestRewardDraws::DrawRandomEggs(*m_content, *entry, GameDrawServices(m_board), _random)
               : std::vector<std::string>{};
}

DrawnObject* DenChestRewardSystem::SpawnDenChestContents(const std::string& chestId, std::int32_t level, bool premium,
                                                         const platform::Vector3& spawnPosition,
                                                         const std::optional<MetaCell>& targetMetaCell) {
  // Checked before anything is created, so a level without an entry leaves the board untouched.
  const QVDenChestContent* entry = Entry(level, premium);
  if (!entry) {
    Log().Error("[DEN CHEST] The den chest set-up data has no {0} chest of level {1}", premium ? "premium" : "normal",
                level);
    return nullptr;
  }
  const ItemSource source = ItemSource::Custom(ItemSource::CustomSourceDenChest);
  LootBundle bundle;
  // The fixed reward is added once per unit: an amount of 3 makes three separate additions of the
  // same name. The drawn items and then the eggs follow in the same bundle.
  for (std::int32_t i = 0; i < entry->RewardAmount; ++i) (void)bundle.AddLoot(entry->RewardPrefabName, source);
  for (const std::string& name : DrawRandomItems(level, premium)) (void)bundle.AddLoot(name, source);
  for (const std::string& name : DrawRandomEggs(level, premium)) (void)bundle.AddLoot(name, source);
  std::vector<std::string> dropped;
  // The creation fills the list of dropped names, and the analytics below report that list rather
  // than the bundle that was asked for.
  LootOrb* orb = LootOrb::Create(m_board.Site(), bundle, source, LootOrbSourceID::Unknown, dropped);
  DrawnObject* orbObject = orb ? orb->Object() : nullptr;
  if (!orbObject) {
    Log().Error("[DEN CHEST] The loot orb of the den chest {0} could not be made", chestId);
    return nullptr;
  }
  // Sent after the orb is known to exist, so a failed creation reports no rewards.
  QVDenAnalyticsHelper::SendDenChestRewardsEvent(
      chestId, premium, DenChestRewardsAnalyticsData::ToJson(DenChestRewardsAnalyticsData::Generate(dropped)));
  // The label takes the term: it shows the term's text and the save keeps the term.
  orbObject->SetLabel(kRewardsOrbLabel);
  // With a target the start point is handed to the swoop as x and y. Without one the orb is first
  // moved to the start point, because the free-cell drop takes no start position and works from
  // where the object stands.
  if (targetMetaCell) {
    ObjectPlacement::SwoopDropToMetaCell(*orbObject, *targetMetaCell, {spawnPosition.x, spawnPosition.y});
  } else {
    orbObject->SetRootPosition(spawnPosition);
    ObjectPlacement::SwoopDropToFreeMetaCell(*orbObject);
  }
  Log().Warn("DEN CHEST LEVEL: {0} / GEM COST: {1}", level, entry->GemCost);
  return orbObject;
}

void DenChestRewardSystem::SaveWithNewObjects(const std::string& reason, const std::vector<DrawnObject*>& objects,
                                              const char* killPoint, std::function<void()> beforeSave) {
  // Handles instead of raw pointers, because an object can be destroyed during the wait; those
  // that are gone by then are left out of the list handed to the save.
  std::vector<platform::Handle<DrawnObject>> handles;
  for (DrawnObject* object : objects) handles.emplace_back(object);
  const auto save = [reason, handles, killPoint, beforeSave] {
    // The record change runs immediately before the save call in the same callback, which is what
    // keeps the two together.
    if (beforeSave) beforeSave();
    std::vector<const DrawnObject*> live;
    for (const platform::Handle<DrawnObject>& handle : handles)
      if (const DrawnObject* object = handle.Get()) live.push_back(object);
    GameCustomCallServices::SaveNow(Game::Instance(), reason, live);
    TestKillPoint::Reach(killPoint);
  };
  // Past the next frame's start, when the new objects know their templates.
  if (!GlobalsSceneUtils::WaitThenDo(kFirstFrameSeconds, save, Globals::AbortIfSceneChanges::Yes)) save();
}

bool DenChestRewardSystem::SendDenChestToGarden(std::int32_t level, std::function<void()> claimed) {
  // Level 0 is delivered as the level 1 chest; other levels pass through unchanged. The prefab
  // asked for is the non-premium one.
  const std::string prefab = QVDenUtils::GetDenChestPrefabName(level == 0 ? 1 : level, false);
  const ItemSource source = ItemSource::Custom(ItemSource::CustomSourceDenChest);
  const BoardSite site = m_board.Site();
  DrawnObject* chest = DrawnObject::Create(site, prefab, source);
  if (!chest) {
    Log().Error("[DEN CHEST] The den chest {0} could not be made", prefab);
    return false;
  }
  // Marked before the paths split, so the record taken from the chest on the bring-home path comes
  // from an object that already has its tap cost paid.
  chest->SetOnTapCostPaid(true);
  // A visit to a friend's camp takes the bring-home path even if it counts as a home area, since
  // the chest belongs in the player's own camp.
  if (Game::InAHomeArea() && GameRoot::GameState() != GameStateID::InFriendCamp) {
    chest->SetRootPosition(GlobalsSceneUtils::GetScreenCenter_WorldSpace());
    // The chest is opened by a tap, so it lands where no beacon's collider takes the tap.
    DrawnObject* placed = ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(
        *chest, CreatedThisFrame::Yes, kDeliveryParticles, ParentParticles::No, DrawnObject::ShakeCamera::No,
        ReachableByTap::Yes);
    TestKillPoint::Reach("den_chest.delivered");
    // The claim stored and the chest on the board are written together.
    SaveWithNewObjects("the den chest's claim", {placed ? placed : chest}, "den_chest.claim_saved", std::move(claimed));
    return true;
  }
  // Away from the camp: the chest waits in a labelled orb among the camp's bring-home rewards,
  // written with the stored claim in one save.
  LootOrb* orb =
      LootOrb::Create(site, std::vector<SaveData_DrawnObject>{chest->GetSaveDataObject()}, LootOrbSourceID::DenChest);
  // The chest served to produce its save record, which the orb now carries. It goes before the orb
  // is checked, so the failure return below leaves no stray chest on the current board.
  chest->DestroyDrawnObject_Immediate(DeathReasonID::None);
  DrawnObject* orbObject = orb ? orb->Object() : nullptr;
  if (!orbObject) {
    Log().Error("[DEN CHEST] The bring-home orb of the den chest {0} could not be made", prefab);
    return false;
  }
  orbObject->SetLabel(kBringHomeOrbLabel);
  // The orb is likewise built just to be recorded: label first, then the record, then the object
  // is destroyed, so that the label is part of what is stored.
  SaveData_DrawnObject record = orbObject->GetSaveDataObject();
  orbObject->DestroyDrawnObject_Immediate(DeathReasonID::None);
  GamePlacementServices::ProcessRewardObjectForSave(record);
  const std::string file = QVSaveLoad::GetBringItemsFilename(std::string(Globals::k_homeLevelID));
  // Loaded first and appended to, so rewards already waiting for the camp are kept. A missing file
  // or a file without a list starts an empty one.
  std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
  if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
  if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
  bringHome->m_drawnObjectsData->push_back(std::move(record));
  platform::EngineLog::Log("Bring-home rewards of " + std::string(Globals::k_homeLevelID) + ": " + prefab + " added");
  // Runs before the essential records are gathered, so the set contains the claim. The failure
  // returns above come earlier and leave the claim untaken.
  if (claimed) claimed();
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  set.Add(file, bringHome);
  TestKillPoint::Reach("den_chest.delivered");
  // The save is started but not awaited, so a true result means the chest was handed to the save,
  // not that the write has finished.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  TestKillPoint::Reach("den_chest.claim_saved");
  return true;
}

}  // namespace ashvale
