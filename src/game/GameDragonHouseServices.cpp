/*
 * Connects the dragon house logic to the running game: Install registers one service object with
 * DragonHouseManager, whose requests are then answered from the current board and level, the save
 * files, the experiment store, the screen and the analytics. The object keeps only a link to the
 * game root and looks the root up anew in each call that needs it. The preload flag and the table
 * of wandering dragons are file-wide, so they are shared by all instances. Saves are started in
 * the background, and their outcome is not reported back to the caller.
 */
#include "game/GameDragonHouseServices.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "app/IAssetBundleService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "game/AttributionEvents.h"
#include "board/MapData.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/LootTable.h"
#include "economy/WeightedLootTableManager.h"
#include "game/CameraManager.h"
#include "game/DragonHouseEntryDefinition.h"
#include "game/GameBoardAnalytics.h"
#include "game/GameBoardContext.h"
#include "game/GamePlace.h"
#include "game/GamePlacementServices.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelSaveSet.h"
#include "game/QVCinematicController.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunny.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/effects/FloatingText.h"
#include "game/experiments/KvStoreManager.h"
#include "game/shop/TimedShopManager.h"
#include "game/tips/table/TomeTip.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TextNesting.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {

void GameDragonHouseServices::Install(GameRoot& root) {
  DragonHouseManager::InstallServices(std::make_shared<GameDragonHouseServices>(root.Link()));
  DragonHouseManager::InstallPlayerDataHook();
  // The installed hooks are copied, changed and put back, so hooks that others have set survive.
  // Starting from a blank LevelHooks would clear them.
  LevelHooks hooks = LevelHooks::Installed();
  hooks.dragonHouseUpdateCamp = [] { DragonHouseManager::UpdateCamp(); };
  hooks.dragonHouseUpdateDragonHouse = [] { DragonHouseManager::UpdateDragonHouse(); };
  LevelHooks::Install(std::move(hooks));
  // House items and dust are won only once the house is open to the player.
  WeightedLootTableManager::Instance().Services.dragonHouseUnlocked = [] {
    // The order matters: the beacon is asked about only once the house is loaded, and until then
    // the answer is no.
    return DragonHouseManager::IsLoaded() && DragonHouseManager::IsBeaconUnlocked();
  };
}

namespace {

// True from the start of a bundle load until its callback, which keeps a second call from starting
// the same load meanwhile.
bool s_preloading = false;

// The house's wandering dragons by the guid of the owned dragon each shows.
std::map<std::uint64_t, platform::Handle<platform::GameObject>>& HeadlessDragons() {
  // The table holds one object per owned dragon. Its handles do not keep the objects alive, so Get
  // can give null and is tested before an object is used.
  static std::map<std::uint64_t, platform::Handle<platform::GameObject>> dragons;
  return dragons;
}

// Looks the board up at the time of the call and does not capture it, because the wander callback
// of a spawned dragon may run long after the spawn. The zone gives x and y only; z is fixed at 0.
QVDestination WanderDestination(std::int32_t zoneId) {
  platform::Vector2 point;
  if (Board* board = GameBoardContext::CurrentBoard()) (void)board->TryGetRandomPointInZone(zoneId, point);
  return QVDestination{platform::Vector3{point.x, point.y, 0.0f}};
}

}  // namespace

void GameDragonHouseServices::LoadDailyDealDefinitions(bool dragonHouseLoaded) {
  DragonHouseManager::RegisterDailyDealDefinitions(dragonHouseLoaded);
}

// Does nothing while a load is running, when no bundle service is registered or when the bundle is
// already loaded. A failed load is logged and recorded but clears the flag like a successful one,
// so a later call tries again.
void GameDragonHouseServices::PreloadHouseBundle() {
  static constexpr const char* k_bundle = "dragon_homes";
  if (s_preloading || !ServiceLocator::Instance().HasService<IAssetBundleService>()) return;
  IAssetBundleService& bundles = QVServices::GetAssetBundleService();
  if (bundles.IsAssetBundleLoaded(k_bundle)) return;
  // Set before the load is requested, so that a callback arriving at once clears the flag for good
  // and is not overwritten afterwards.
  s_preloading = true;
  bundles.LoadAssetBundleAsync(
      k_bundle, nullptr,
      [](const AssetBundleMap&, const std::optional<std::string>& error) {
        s_preloading = false;
        if (!error) return;
        platform::EngineLog::LogError("Error while pre-loading asset bundle: " + *error);
        ErrorReporting::RecordException("DHBundlePreloadException", "Asset bundle couldn't be preloaded",
                                        ErrorKeys{{"bundle_name", k_bundle}, {"error", *error}});
      },
      BundlePriority::Medium);
}

void GameDragonHouseServices::RequestLoadHome() {
  if (GameRoot* game = m_root.Get()) game->Request_LoadHome();
}

// Each call adds one more subscription to the root's event bus, and the callback runs on every
// VireqUpdated event with the event's data left out. Without a root the callback is dropped.
void GameDragonHouseServices::ListenForExperimentRegen(std::function<void()> onRegen) {
  GameRoot* game = m_root.Get();
  if (!game) return;
  game->SystemEventManager().Subscribe(SystemEventType::VireqUpdated,
                                       [onRegen = std::move(onRegen)](auto) { onRegen(); });
}

void GameDragonHouseServices::ReportHouseEntered() { AppsFlyerEvents::OnDragonHomeEntered(); }

// Starts over on each call: the dragons of the previous call are destroyed, then one dragon is
// tried for each unfogged zone. The clean-up comes before the checks, so a call without a board or
// without loaded owned dragons still leaves the table empty.
void GameDragonHouseServices::SpawnDragonsIntoZones() {
  auto& dragons = HeadlessDragons();
  for (auto& [guid, dragon] : dragons)
    if (platform::GameObject* object = dragon.Get())
      if (platform::Engine* engine = platform::Engine::Current()) engine->Destroy(object);
  dragons.clear();
  Board* board = CurrentBoard();
  GameRoot* game = m_root.Get();
  OwnedMonsterManager* owned = game ? game->OwnedMonsters() : nullptr;
  const MapData* map = board ? board->GetMapData() : nullptr;
  // Without the owned dragons loaded (a level opened before the player data) there is none to send.
  if (!owned || !owned->IsLoaded() || !map || !map->Zones) return;
  for (const auto& [zoneId, cells] : *map->Zones) {
    if (!board->IsZoneUnfogged(zoneId)) continue;
    std::vector<std::uint64_t> placed;
    // Rebuilt for each zone from the table, so the pick knows the dragons already sent out. The
    // table is keyed by guid, and a dragon picked twice would replace the entry of its first
    // object.
    for (const auto& [guid, dragon] : dragons) placed.push_back(guid);
    const auto dragon = owned->GetRandomMonsterOfTypeFromHomeArea(MonsterTypeID::RANDOM, false, &placed);
    platform::Vector2 point;
    // A miss costs this room only, and the loop goes on with the next zone.
    if (!dragon || !board->TryGetRandomPointInZone(zoneId, point)) continue;
    platform::GameObject* spawned = OwnedMonsterManager::SpawnHeadlessDragon(
        dragon->m_prefabName.value_or(std::string()), platform::Vector3{point.x, point.y, 0.0f}, nullptr,
        [](int zone) { return WanderDestination(zone); }, zoneId);
    if (!spawned) continue;
    // Entered only after the spawn has worked, so a dragon whose object could not be made remains
    // available for the next room.
    dragons[dragon->m_guid] = platform::Handle<platform::GameObject>(spawned);
    platform::EngineLog::Log("Dragon house: " + dragon->m_prefabName.value_or(std::string()) + " wanders in room " +
                             std::to_string(zoneId));
  }
}

bool GameDragonHouseServices::AddBringHomeReward(const std::string& levelId, const SaveData_DrawnObject& object) {
  return GamePlacementServices::AddRecordToSavedBringHomeRewards(levelId, object).has_value();
}

// Sorts the orbs into two groups: those that can become objects in the camp right now land there,
// and the rest wait in the home level's bring-home file. With three orbs in the camp, of which one
// fails to load, two are dropped and one is filed; outside the camp all three are filed.
void GameDragonHouseServices::DeliverCampConnectionOrbs(std::vector<SaveData_DrawnObject> orbs) {
  if (orbs.empty()) return;
  GameRoot* game = m_root.Get();
  Level* level = game ? game->CurrentLevel() : nullptr;
  const LevelData* data = level ? level->Data() : nullptr;
  // The level's save records are required too, because dropped orbs are written into the level's
  // files further down.
  const bool inCamp = level && level->GetBoard() && level->IsAHomeArea() && data && data->Saves;
  std::vector<const DrawnObject*> dropped;
  std::vector<SaveData_DrawnObject> homeBound;
  for (SaveData_DrawnObject& record : orbs) {
    DrawnObject* orb = inCamp ? DrawnObject::LoadFromSave_Entity(GameBoardContext::CurrentSite(), &record,
                                                                 DrawnObject::FromInstanceLoot::No)
                              : nullptr;
    if (!orb) {
      // Has to run before the move on the next line, after which the record's contents can no
      // longer be relied on.
      GamePlacementServices::ProcessRewardObjectForSave(record);
      homeBound.push_back(std::move(record));
      continue;
    }
    Level::DropLevelLootOrb(*orb);
    dropped.push_back(orb);
  }
  if (!dropped.empty())
    platform::EngineLog::Log("Dragon house: " + std::to_string(dropped.size()) + " camp-connection orbs land in the camp");
  if (QVSaveLoad::SAVE_DISABLED()) return;
  // One set carries the essential objects, the camp's files and the bring-home file, so everything
  // goes out in a single save call.
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  // Dereferencing level is fine here: an orb is in dropped only if inCamp held, and that requires
  // a level.
  if (!dropped.empty()) AddLevelFilesWithNewObjects(set, *level, dropped);
  if (!homeBound.empty()) {
    const std::string file = QVSaveLoad::GetBringItemsFilename(QVSaveLoad::kHomeLevel);
    // The stored file is read back and extended, since writing a new one would lose rewards
    // already waiting there. If the file or its list is absent, an empty one is started.
    std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
    if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
    if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
    for (SaveData_DrawnObject& record : homeBound) bringHome->m_drawnObjectsData->push_back(std::move(record));
    platform::EngineLog::Log("Dragon house: " + std::to_string(homeBound.size()) +
                             " camp-connection orbs wait in the bring-home rewards of " + std::string(QVSaveLoad::kHomeLevel));
    set.Add(file, std::move(bringHome));
  }
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

ShopV2Manager* GameDragonHouseServices::ShopV2() const {
  GameRoot* game = m_root.Get();
  return game ? game->ShopV2Manager() : nullptr;
}

bool GameDragonHouseServices::IsPayerUser() const { return QVCRMOfferHelper::isPayerUser(); }

// Gives 3 without level data, 0 on a home level, 1 on an event level and 2 on any other. Home is
// tested before event, so a home level gives 0 whatever IsEventLevel would say.
std::int32_t GameDragonHouseServices::MenuOpenContext() const {
  const GamePlace place(m_root.Get());
  const LevelData* level = place.CurrentLevelData();
  if (!level) return 3;
  if (Level::IsHomeLevel(place.CurrentLevelId())) return 0;
  return level->IsEventLevel() ? 1 : 2;
}

// The player record is gathered during this call and only the write runs in the background, so
// changes made after the call are not part of this save.
void GameDragonHouseServices::SavePlayerData() {
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set;
  set.Add(QVSaveLoad::kPlayerDataFile,
          std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

void GameDragonHouseServices::SaveLevel() {
  GameRoot* game = m_root.Get();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  if (!level || QVSaveLoad::SAVE_DISABLED()) return;
  QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveLevel(level->GetSaveRecords(), true));
}

Board* GameDragonHouseServices::CurrentBoard() const {
  return GameBoardContext::CurrentBoard();
}

std::string GameDragonHouseServices::CurrentLevelId() const {
  return GamePlace(m_root.Get()).CurrentLevelId();
}

bool GameDragonHouseServices::IsInCamp() const { return GamePlace(m_root.Get()).IsInCamp(); }

bool GameDragonHouseServices::InADragonHouseArea() const { return GamePlace(m_root.Get()).InADragonHouseArea(); }

// The game state is static on GameRoot, so this answer and the next do not depend on the root
// link.
bool GameDragonHouseServices::InLevelState() const { return GameRoot::GameState() == GameStateID::InLevel; }

bool GameDragonHouseServices::IsLoadingLevel() const { return GameRoot::GameState() == GameStateID::LoadingLevel; }

bool GameDragonHouseServices::LevelExists(const std::string& levelId) const {
  return LevelDataManager::Item(levelId) != nullptr;
}

SystemEventManager<SystemEventType>* GameDragonHouseServices::EventBus() const {
  GameRoot* game = m_root.Get();
  return game ? &game->SystemEventManager() : nullptr;
}

// Has three outcomes. An entry with data gives its text; an entry without data gives nothing and
// starts no fetch, as the store has already answered; no entry gives nothing and starts a fetch.
// The fetched text cannot come back through the return value, so it goes straight to
// DragonHouseManager::ImportConfigText.
std::optional<std::string> GameDragonHouseServices::ExperimentDataText() const {
  KvStoreManager::Json entry;
  if (KvStoreManager::TryGetExperimentData(KvStoreManager::ExperimentType::DragonHomes, entry)) {
    const auto data = entry.find("data");
    if (data == entry.end() || data->is_null()) return std::nullopt;
    // The value converted to text: a string stands as it is, anything else as its JSON (in the
    // document's order, which the range map keeps).
    return data->is_string() ? data->get<std::string>() : platform::DumpJson(*data);
  }
  // Nothing ready: ask again; this start goes on without the house until the answer comes.
  // A fetch that answers later imports then.
  KvStoreManager::ForceFetchExperimentData(
      KvStoreManager::ExperimentType::DragonHomes,
      [](const KvStoreManager::Json& answer) {
        const auto data = answer.find("data");
        if (data == answer.end() || data->is_null()) return;
        DragonHouseManager::ImportConfigText(data->is_string() ? data->get<std::string>() : platform::DumpJson(*data));
      },
      [](std::int32_t) { platform::EngineLog::Log("DragonHomes remote data does not exist."); });
  return std::nullopt;
}

std::string GameDragonHouseServices::LocalisedTerm(std::string_view term) const {
  return ScriptLocalization::Get(term);
}

// Amounts below 1 are ignored. A source is passed in either case: with a bunny it names the
// bunny's prefab and guid, and without one it keeps its default values.
void GameDragonHouseServices::CreditDust(std::int32_t amount, DrawnObject* bunny) {
  if (amount < 1) return;
  CurrencySource source;
  if (bunny != nullptr) source = CurrencySource{bunny->PrefabName(), static_cast<std::int64_t>(bunny->GUID()), std::nullopt};
  Currencies::Credit(CurrencyID::Dust, amount, EnumEconEarnType::COLLECT, &source);
}

void GameDragonHouseServices::StartCinematicToPosition(const platform::Vector3& position, float transition, float zoom,
                                                       float endAfter) {
  // The end is scheduled only when this call started the cinematic, so a refused start does not
  // cut short one that is already running.
  if (QVCinematicController::TryStartCinematicToPosition(position.x, position.y, position.z, {}, false, transition,
                                                         zoom))
    QVCinematicController::EndCinematic(endAfter, false, {});
}

void GameDragonHouseServices::SetCameraFollowTarget(DrawnObject* target) {
  if (target == nullptr) {
    CameraManager::ClearFollowTarget();
  } else {
    CameraManager::SetFollowTarget(target, true, true);
  }
}

// Without a main camera the result is a default-built position, which the caller cannot tell apart
// from a real camera at that spot.
platform::Vector3 GameDragonHouseServices::MainCameraPosition() const {
  platform::Camera* camera = CameraManager::Camera();
  return camera ? camera->gameObject().transform().position() : platform::Vector3{};
}

void GameDragonHouseServices::GoalsMoodPointsChanged(std::int32_t total) { GoalManager::MoodPointsChanged(total); }

void GameDragonHouseServices::EnableHelpArrow(std::string_view arrow) {
  BouncingArrow::Enable(BouncingArrow::TypeFromName(arrow));
}

void GameDragonHouseServices::ShowDustFloatingText(const platform::Vector3& position, std::int32_t amount,
                                                   std::int32_t itemLevel) {
  // The plus sign is part of the text built here, so an amount of 5 shows as "+5".
  FloatingText::CreateCurrencyFloatingText("+" + std::to_string(amount), CurrencyID::Dust, position, itemLevel);
}

platform::GameObject* GameDragonHouseServices::DustBarIcon() const {
  const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  return hud ? hud->Obj_DustIcon.Get() : nullptr;
}

void GameDragonHouseServices::ShowBannerDustBunnies(std::string_view text) {
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->ShowBannerDustBunnies(std::string(text));
}

bool GameDragonHouseServices::ShowGameTip(std::string_view tip) { return TomeTipManager::ShowGameTip(tip); }

platform::GameObject* GameDragonHouseServices::HouseBeacon() const { return DustBunny::s_beaconInstance.Get(); }

bool GameDragonHouseServices::AnyTutorialShowing() const { return TomeTipManager::AnyTutorialShowing(); }

bool GameDragonHouseServices::TipEverShown(std::string_view tip) const { return TomeTipManager::EverShown(tip); }

std::string GameDragonHouseServices::FinishedTipId(const SystemEventManager<SystemEventType>::SystemEvent& event) const {
  if (event.EventType != SystemEventType::TomeTipFinishedShowing) return {};
  // The payload is read as a tip only after the event type has been checked, because its type
  // depends on the event. A missing payload and a null tip both give an empty id, the same answer
  // as for any other event.
  const auto* tip = event.Data.As<std::shared_ptr<TomeTip>>();
  return tip && *tip ? (*tip)->ID : std::string();
}

void GameDragonHouseServices::ShowBanner(std::string_view text) {
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->ShowBanner(std::string(text));
}

void GameDragonHouseServices::QueueDragonHouseEntryDialog(std::int32_t stamps, const std::string& rewardId) {
  PopupManager::Show(std::make_shared<DragonHouseEntryDefinition>(stamps, rewardId), PopupAdditionMode::STACK);
}

// Puts two existing texts together, the title of the purchase failure and the connection warning,
// and shows them in REPLACE mode, whereas the house entry dialog uses STACK.
void GameDragonHouseServices::ShowGenericErrorPopup() {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"),
                         ScriptLocalization::Get("Dialogs/Online_Connection_Warning")),
                     PopupAdditionMode::REPLACE);
}

void GameDragonHouseServices::LoadLevel(const std::string& levelId) {
  if (GameRoot* game = m_root.Get()) game->LoadLevel(levelId);
}

namespace {

// Names must match exactly, including case. An unknown name gives no step, and the caller then
// sends nothing.
std::optional<MayhemFunnelStep> FunnelStepNamed(std::string_view step) {
  static constexpr std::pair<std::string_view, MayhemFunnelStep> k_steps[] = {
      {"start", MayhemFunnelStep::start},   {"release_bunny", MayhemFunnelStep::release_bunny},
      {"collect_bunny", MayhemFunnelStep::collect_bunny}, {"finish", MayhemFunnelStep::finish},
      {"crate", MayhemFunnelStep::crate},   {"expired", MayhemFunnelStep::expired}};
  for (const auto& [name, value] : k_steps)
    if (name == step) return value;
  return std::nullopt;
}

}  // namespace

// The figures are read from the manager during the call, so the caller's order decides whether a
// step is reported with the counts before or after its own effect.
void GameDragonHouseServices::SendMayhemFunnelEvent(std::string_view step, std::string_view item) {
  const std::optional<MayhemFunnelStep> funnelStep = FunnelStepNamed(step);
  if (!funnelStep) return;
  MayhemFunnelValues values;
  values.secondsElapsed = DragonHouseManager::GetMayhemSecondsElapsed();
  values.secondsLeft = DragonHouseManager::GetMayhemSecondsRemaining();
  values.bunniesLeft = DragonHouseManager::GetMayhemBunniesRemaining();
  values.bunniesCollected = DragonHouseManager::GetMayhemBunniesCollected();
  const DragonHouseConfig* config = DragonHouseManager::Config();
  // The configuration can be absent, and the spawn amount is then reported as 0.
  values.spawnAmount = config ? config->MayhemConfig.BunnySpawnAmount : 0;
  values.stampsCollected = DragonHouseManager::SaveData().MayhemStampCount;
  QVAnalyticsHelper::SendMayhemFunnelEvent(*funnelStep, std::string(item), values);
}

// The two names are handled differently: an unknown step drops the event, while an unknown type is
// sent as undefined. So "camp_dialogue" with type "skip" still goes out, but step "intro" with
// type "start" does not.
void GameDragonHouseServices::TryRegisterMayhemFtueEvent(std::string_view step, std::string_view type) {
  const std::optional<MayhemFtueStep> ftueStep = step == "dh_dialogue"       ? std::optional(MayhemFtueStep::dh_dialogue)
                                                 : step == "camp_dialogue" ? std::optional(MayhemFtueStep::camp_dialogue)
                                                                           : std::nullopt;
  const MayhemFtueType ftueType = type == "start"     ? MayhemFtueType::start
                                  : type == "success" ? MayhemFtueType::success
                                  : type == "fail"    ? MayhemFtueType::fail
                                                      : MayhemFtueType::undefined;
  if (ftueStep) QVAnalyticsHelper::TryRegisterMayhemFtueEvent(*ftueStep, ftueType);
}

void GameDragonHouseServices::SendMayhemCrateEvent(std::string_view rewardId) {
  QVAnalyticsHelper::SendMayhemCrateEvent("get", std::string(rewardId), {});
}

// Sends two separate events: the house funnel gets the stamp count and whether the mayhem is
// active, and the beacon funnel gets a plain "fail".
void GameDragonHouseServices::ReportDataProblem() {
  QVAnalyticsHelper::SendDHFunnelEvent("data_problem", DragonHouseManager::SaveData().MayhemStampCount,
                                       DragonHouseManager::IsMayhemActive());
  QVAnalyticsHelper::SendBeaconFunnelEvent("dragon_home", "fail", 0, "", "");
}

namespace {

// Turns an empty text into no value, so the inventory event can tell a missing item or room from a
// named one.
std::optional<std::string> UnlessEmpty(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace

// Each event carries the whole inventory as name and count pairs, whichever item the action
// concerns, together with the manager's own total.
void GameDragonHouseServices::SendInventoryEvent(std::string_view action, std::string_view item,
                                                 std::string_view room) {
  QVAnalyticsHelper::ItemCountList inventory;
  for (const auto& [name, count] : DragonHouseManager::SaveData().InventoryData.Items()) inventory.emplace_back(name, count);
  QVAnalyticsHelper::SendDragonHouseInventoryEvent(std::string(action), UnlessEmpty(item), UnlessEmpty(room),
                                                   DragonHouseManager::TotalInventoryCount(), inventory);
}

// The rooms are collected from the board, but their mood points belong to DragonHouseManager, so
// these are supplied through the callback. Without a board nothing is sent.
void GameDragonHouseServices::SendRoomStateEvent() {
  const Board* board = CurrentBoard();
  if (!board) return;
  QVAnalyticsHelper::SendDHRoomStateEvent(
      GameBoardAnalytics::CollectRoomStates(*board, [](std::int32_t zone) { return DragonHouseManager::GetRoomMoodPoints(zone); }));
}

// An empty name means that no room was found at the position. Only x and y are looked at.
std::string GameDragonHouseServices::RoomNameAt(const platform::Vector3& position) const {
  return DrawnObject::GetDragonHomesZone(CurrentBoard(), position.x, position.y).value_or(std::string());
}

}  // namespace ashvale
