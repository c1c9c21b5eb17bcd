/*
 * Runs the world map: it registers the locations found in the scene, then handles selection, the
 * pawn, the camera and the reveal of newly opened levels. Awake picks the locked level and builds
 * the registry; Update waits for the interface and then runs Init once, which limits the camera
 * and starts the completion routine. Touches go from UpdateInput through TapAt to a location,
 * which calls back into LevelClicked with its active level. Locations are held by handle, so
 * lookups skip those that are gone.
 */
#include "features/worldmap/WorldMapManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ICRMOfferManagementService.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "board/ObjectTween.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "core/ErrorReporting.h"
#include "economy/Currencies.h"
#include "features/worldmap/Component_NGUI_FriendNode.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "features/worldmap/LevelEntry.h"
#include "features/worldmap/SaveData_Map_World.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/AttributionEvents.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/InputManager.h"
#include "game/LevelData.h"
#include "game/LevelDataHooks.h"
#include "game/GameContext.h"
#include "game/LevelDataManager.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Transform.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Missing data counts as neither test nor secret, so callers that need the data must check for
// null themselves.
bool IsTestOrSecret(const LevelData* data) {
  return data && (data->IsTest || data->IsSecret);
}

}  // namespace

WorldMapManager::~WorldMapManager() = default;

void WorldMapManager::Awake() {
  // The locked level has to be known first: each location's Init asks whether it is unlocked, and
  // that answer consults the locked id.
  ChooseLockedLevel();
  InitAllWorldMapLocations();
  if (GameRoot* game = Root.Get())
    game->Steps().worldMapInput = [] {
      // The step looks the manager up on each call instead of holding a pointer to it, and
      // OnDestroy removes the step again.
      if (WorldMapManager* manager = WorldMapManager::TryGetInstance()) manager->UpdateInput();
    };
}

void WorldMapManager::OnDestroy() {
  if (GameRoot* game = Root.Get()) game->Steps().worldMapInput = nullptr;
}

void WorldMapManager::ChooseLockedLevel() {
  // A level set in the configuration wins, and the table is searched only without one.
  LockedLevelID = AshvaleAppConfig::LOCKED_LEVEL();
  if (LockedLevelID) return;
  // The level table of the root the map belongs to; none without a root.
  GameRoot* game = Root.Get();
  if (!game) return;
  for (const auto& [id, data] : game->Context().Levels().LevelData) {
    if (!data || id == kFirstLevelId) continue;
    // What remains is an ordinary level that has no parents and is not the first level, so no win
    // elsewhere could open it. The first such entry in the table's own order is taken; if there is
    // none, nothing is locked.
    if (data->IsTest || data->IsChallenge || data->IsEventLevel() || data->IsAHomeArea || !data->Parents.empty())
      continue;
    LockedLevelID = id;
    return;
  }
}

void WorldMapManager::InitAllWorldMapLocations() {
  worldMapLocations.clear();
  worldMapLocationById.clear();
  worldMapLocationByActiveId.clear();
  platform::GameObject* container = levelContainer.Get();
  if (!container) return;
  for (WorldMapLocation* location :
       container->GetComponentsInChildren<WorldMapLocation>(platform::IncludeInactive::Yes)) {
    // Inactive children are fetched too, but one switched off in the scene is not registered. This
    // test must come before Init, because Init itself switches off locked locations and those
    // still belong in the registry.
    if (!location->gameObject().activeSelf() || !location->Init()) continue;
    worldMapLocations.emplace_back(location);
    worldMapLocationById[location->m_levelID] = location;
    // The key is the active level at set-up; the map is not updated if another level becomes
    // active later.
    worldMapLocationByActiveId[location->ActiveLevelID()] = location;
  }
  // A second pass, because a child may come later in the scene than its parent and can only be
  // found once the id table is complete. Children without a location here are left out, so the
  // list can be shorter than the level data's.
  for (const platform::Handle<WorldMapLocation>& handle : worldMapLocations) {
    WorldMapLocation* location = handle.Get();
    if (!location || !location->m_regularLevelData) continue;
    for (const LevelData* child : location->m_regularLevelData->Children) {
      if (!child) continue;
      if (const auto found = worldMapLocationById.find(child->LevelID); found != worldMapLocationById.end())
        location->m_unlockList.push_back(found->second);
    }
  }
  platform::EngineLog::Log("WorldMap: " + std::to_string(worldMapLocations.size()) + " locations, locked level " +
                           LockedLevelID.value_or("none"));
}

void WorldMapManager::Update() {
  if (_isInitialized || !WorldMap_UIEventHandler::Exists()) return;
  // Set before the call, so Init runs once however many updates follow.
  _isInitialized = true;
  Init();
}

platform::BoxCollider2D* WorldMapManager::GetBoundsCollider() const {
  return boundsCollider.Get();
}

// The pawn is hidden until the level at EzrasLevel has been won, and the arrow pointing there
// shows until then. MovePawnTo ignores a hidden pawn, so this state also decides whether later
// moves have an effect.
void WorldMapManager::Init() {
  const WorldMapLocation* ezras = EzrasLevel.Get();
  const bool ezrasWon = ezras && ezras->m_regularLevelData && ezras->m_regularLevelData->TimesWon > 0;
  if (platform::GameObject* pawn = markerPawn.Get()) pawn->SetActive(ezrasWon);
  if (platform::GameObject* arrow = EzrasLevelArrow.Get()) arrow->SetActive(!ezrasWon);

  if (CameraManager* camera = cameraManager.Get()) {
    // The scene's box comes first, because the narrowed bounds below take their vertical values
    // and depth from it.
    if (const platform::BoxCollider2D* box = boundsCollider.Get()) camera->bounds = box->bounds();
    float x = GetLockedLevelPosX();
    // Zero or less leaves the whole box open; GetLockedLevelPosX returns 0 when there is no locked
    // level or it has no location.
    if (x > 0.0f) {
      if (const WorldMapLocation* highest = GetHighestUnlockedLevel()) {
        const float highestX = highest->transform().position().x;
        // The player must be able to reach every opened level, so the limit follows whichever lies
        // further right. With the locked level at 10 and the highest unlocked one at 12, x becomes
        // 12 plus the buffer.
        if (highestX > x) x = highestX;
      }
      x += CameraScrollBuffer;
      const platform::Bounds old = camera->bounds.value_or(platform::Bounds{});
      camera->bounds =
          platform::Bounds({0.5f * x - 0.92f, old.center.y, old.center.z}, {x, old.extents.y, old.extents.z});
    }
  }
  if (WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance())
    hud->SetCampButtonArrowActive(ShouldShowArrowOnCampButton());
  InitFriendLocations();
  StartRoutine(OnLevelComplete());
  if (GameRoot* game = Root.Get(); game && !game->m_levelIDJustCompletedForFirstTime.empty())
    WorldMapManager::Services().requestLevelCompletedOffer(game->m_levelIDJustCompletedForFirstTime);
}

// Runs its steps in a fixed order: the pawn is placed before the profile is compared and the
// offers come last. An exception from the offers is recorded and goes no further, so it cannot
// stop the map from opening.
void WorldMapManager::OnWorldFinishedLoading() {
  // Outside levels the victory-chest button shows whenever the chests are on, and opens the room.
  Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(false);
  ForcePawnToMostRecentLevel();
  UpdateFriendProfileStats();
  // The offers come back with their timers, and the next one that may show over the map shows.
  try {
    if (ServiceLocator::Instance().HasService<ICRMOfferManagementService>()) {
      ICRMOfferManagementService& offers = QVServices::GetCRMOfferService();
      offers.LoadOffers();
      (void)offers.ShowOffer(nullptr);
    }
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, "WorldMap: the CRM offers did not load");
  }
}

// Gives null when there is no manager. Without a camera manager the camera part stays unset, while
// the level id is always stored, if need be as an empty text.
std::shared_ptr<SaveData_Map_World> WorldMapManager::GetSaveDataObject() {
  WorldMapManager* manager = TryGetInstance();
  if (!manager) return nullptr;
  auto record = std::make_shared<SaveData_Map_World>();
  if (const CameraManager* camera = manager->cameraManager.Get()) record->m_cameraData = camera->GetSaveDataObject();
  record->m_mostRecentLevelID = manager->mostRecentLevelId;
  return record;
}

void WorldMapManager::InitFromSaveData(const SaveData_Map_World& record) {
  WorldMapManager* manager = TryGetInstance();
  if (!manager) return;
  if (CameraManager* camera = manager->cameraManager.Get(); camera && record.m_cameraData)
    camera->InitFromSaveData(*record.m_cameraData);
  // The id must be set before the pawn is placed, because the placing reads it. A record without
  // an id clears the old one and leaves the pawn where it stands.
  manager->mostRecentLevelId = record.m_mostRecentLevelID.value_or(std::string());
  manager->PositionMarkerPawnAtMostRecentLevel();
}

// Matches either the regular or the challenge id and returns the first hit in registry order. An
// empty id would match the first location that has no challenge level, so callers need to rule it
// out beforehand.
WorldMapLocation* WorldMapManager::GetLocationForLevelID(const std::string& levelId) const {
  for (const platform::Handle<WorldMapLocation>& handle : worldMapLocations) {
    WorldMapLocation* location = handle.Get();
    if (location && (location->m_levelID == levelId || location->m_challengeLevelID == levelId)) return location;
  }
  return nullptr;
}

// "Highest" means furthest right on the map, by the current x position; on a tie the location
// registered first stays. Test and secret levels do not count, judged by the active level. Null
// when nothing qualifies.
WorldMapLocation* WorldMapManager::GetHighestUnlockedLevel() const {
  WorldMapLocation* best = nullptr;
  for (const platform::Handle<WorldMapLocation>& handle : worldMapLocations) {
    WorldMapLocation* location = handle.Get();
    if (!location || !location->IsUnlocked() || IsTestOrSecret(location->ActiveLevelData())) continue;
    if (!best || location->transform().position().x > best->transform().position().x) best = location;
  }
  return best;
}

// Looks only at the rightmost location that is neither test nor secret, locked or not, and asks
// whether its active level has been won. Levels left unwon further left do not matter.
bool WorldMapManager::HasCompletedLevelPath() const {
  const WorldMapLocation* last = nullptr;
  for (const platform::Handle<WorldMapLocation>& handle : worldMapLocations) {
    const WorldMapLocation* location = handle.Get();
    if (!location || !location->ActiveLevelData() || IsTestOrSecret(location->ActiveLevelData())) continue;
    if (!last || location->transform().position().x > last->transform().position().x) last = location;
  }
  return last && last->ActiveLevelData()->TimesWon > 0;
}

float WorldMapManager::GetLockedLevelPosX() const {
  if (!LockedLevelID) return 0.0f;
  const WorldMapLocation* location = GetLocationForLevelID(*LockedLevelID);
  return location ? location->transform().position().x : 0.0f;
}

bool WorldMapManager::ShouldShowArrowOnCampButton() const {
  const platform::GameObject* marker = CampLevelMarker.Get();
  const WorldMapLocation* home = Location_Home.Get();
  // The arrow needs an active marker and a home level whose data has no HomeStats yet.
  return marker && marker->activeSelf() && home && home->m_regularLevelData && !home->m_regularLevelData->HomeStats;
}

bool WorldMapManager::IsPawnAtLocation(const WorldMapLocation& location) const {
  const platform::GameObject* pawn = markerPawn.Get();
  if (!pawn) return false;
  const platform::Vector3 at = pawn->transform().position();
  const platform::Vector3 spot = location.transform().position();
  // Each axis is tested on its own, so the accepted area is a square around the location; depth is
  // ignored.
  return std::fabs(at.x - spot.x) <= kPawnAtLocationTolerance && std::fabs(at.y - spot.y) <= kPawnAtLocationTolerance;
}

// The depth argument is unused: the pawn keeps its own z, so it does not change its drawing depth
// as it travels.
void WorldMapManager::MovePawnTo(float x, float y, float /*z*/) {
  platform::GameObject* pawn = markerPawn.Get();
  if (!pawn || !pawn->activeInHierarchy()) return;
  ObjectTween::MoveToLocal(*pawn, "WorldPawnMoveToLevel", k_newLevelSlideOutAndPawnMoveSeconds,
                           {x, y, pawn->transform().localPosition().z});
}

void WorldMapManager::MovePawnTo(const std::string& levelId) {
  const WorldMapLocation* location = GetLocationForLevelID(levelId);
  if (!location) {
    platform::EngineLog::LogError("Failed to move pawn to level marker '" + levelId + "': location not found!");
    return;
  }
  const platform::Vector3 at = location->transform().position();
  MovePawnTo(at.x, at.y, at.z);
}

// Unlike MovePawnTo, this jumps at once and also places a hidden pawn, so a position restored
// before the pawn is shown is not lost.
void WorldMapManager::TeleportPawnTo(const std::string& levelId) {
  const WorldMapLocation* location = GetLocationForLevelID(levelId);
  platform::GameObject* pawn = markerPawn.Get();
  if (!location || !pawn) return;
  const platform::Vector3 at = location->transform().position();
  pawn->transform().SetPosition({at.x, at.y, pawn->transform().position().z});
}

void WorldMapManager::PositionMarkerPawnAtMostRecentLevel() {
  // The check matters: GetLocationForLevelID would answer an empty id with the first location that
  // has no challenge level, and the pawn would jump there.
  if (!mostRecentLevelId.empty()) TeleportPawnTo(mostRecentLevelId);
}

void WorldMapManager::MoveCameraTo(const std::string& levelId) {
  const WorldMapLocation* location = GetLocationForLevelID(levelId);
  CameraManager* camera = cameraManager.Get();
  if (!location || !camera) return;
  // The panel's strip is given in UI pixels; the headless UI camera maps them one to one.
  const Component_NGUI_LevelInfoPanel* panel = levelInfoPanel.Get();
  const float width = panel ? panel->CameraScreenOffsetWidthMarker : 0.0f;
  // Aims at the resting position, not the current one: during a reveal the child has just been put
  // at its parent's spot, and its transform would send the camera there. The panel's width is
  // passed as a negative horizontal offset; without a panel it is 0.
  camera->SwoopTo(location->m_originalPosition.x, location->m_originalPosition.y, 0, -static_cast<int>(width), 0, 0);
}

void WorldMapManager::PlaySelectSound(const std::string& levelId) const {
  const LevelData* data = LevelDataManager::Item(levelId);
  if (data && data->IsSecret) {
    AudioManager::Play(SoundClipId::SFX_SelectSecretLevel);
  } else {
    AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
  }
}

void WorldMapManager::ShowPanelFor(const std::string& levelId) {
  if (Component_NGUI_LevelInfoPanel* panel = levelInfoPanel.Get()) panel->ShowForLevel(levelId);
}

void WorldMapManager::JumpToHighestUnlockedLevel() {
  const WorldMapLocation* highest = GetHighestUnlockedLevel();
  if (!highest) return;
  const std::string id = highest->ActiveLevelID();
  MovePawnTo(id);
  MoveCameraTo(id);
  ShowPanelFor(id);
  PlaySelectSound(id);
}

// Goes by the state of the map, not by a stored recent level: while the path is unfinished, a pawn
// standing on a camp is sent to the highest unlocked level, and the camera, panel and sound
// follow. Elsewhere the pawn stays put.
void WorldMapManager::ForcePawnToMostRecentLevel() {
  if (HasCompletedLevelPath()) return;
  for (const platform::Handle<WorldMapLocation>& handle : worldMapLocations) {
    const WorldMapLocation* location = handle.Get();
    if (location && location->IsCamp() && IsPawnAtLocation(*location)) JumpToHighestUnlockedLevel();
  }
}

void WorldMapManager::LevelClicked(WorldMapLocation& location) {
  LevelClicked(location.ActiveLevelID());
}

// The first tap on a level selects it: pawn, camera, panel and sound. A second tap while the panel
// shows that level acts as the play button, but only within the double-click time. The interface
// must exist, or the tap is dropped.
void WorldMapManager::LevelClicked(const std::string& levelId) {
  if (!WorldMap_UIEventHandler::Exists()) return;
  LevelClicked_HandleSpecialCases(levelId);
  const double now = engine().clock().time();
  Component_NGUI_LevelInfoPanel* panel = levelInfoPanel.Get();
  if (!panel || !panel->IsShowingFor(levelId)) {
    // Only a selecting tap sets the time. A late second tap does nothing and does not open a new
    // window, so tapping the same level again later counts from the original selection.
    lastClickTime = now;
    MovePawnTo(levelId);
    MoveCameraTo(levelId);
    ShowPanelFor(levelId);
    PlaySelectSound(levelId);
    return;
  }
  if (now - lastClickTime <= k_DOUBLE_CLICK_TIME) panel->PlayLevelButtonClicked();
}

// Visiting a location that an arrow points to removes the arrow. For the home location that
// includes the one on the camp button.
void WorldMapManager::LevelClicked_HandleSpecialCases(const std::string& levelId) {
  WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance();
  if (!hud) return;
  const WorldMapLocation* ezras = EzrasLevel.Get();
  const WorldMapLocation* home = Location_Home.Get();
  if (ezras && levelId == ezras->m_levelID) {
    if (platform::GameObject* arrow = EzrasLevelArrow.Get()) arrow->SetActive(false);
  } else if (home && levelId == home->m_levelID) {
    if (platform::GameObject* arrow = CampLevelArrow.Get()) arrow->SetActive(false);
    hud->SetCampButtonArrowActive(false);
  }
}

void WorldMapManager::OnCampButtonClicked() {
  const platform::GameObject* marker = CampLevelMarker.Get();
  // An active marker means that the camp can be visited, and the button then acts like a tap on
  // the home location. Otherwise a dialog explains the refusal.
  if (WorldMapLocation* home = Location_Home.Get(); marker && marker->activeSelf() && home) {
    LevelClicked(*home);
    return;
  }
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_CampButtonFail_Title"),
                         ScriptLocalization::Get("Script/Dialog_CampButtonFail_Body"),
                         ScriptLocalization::Script::Button_Okay(), false),
                     PopupAdditionMode::STACK);
}

void WorldMapManager::InitFriendLocations() {
  const WorldMapServices& services = WorldMapManager::Services();
  if (!services.socialModuleEnabled()) return;
  // The replies may arrive after the map has been torn down. The callbacks hold a handle, which
  // then yields null, where a captured pointer would dangle.
  const platform::Handle<WorldMapManager> self(this);
  services.getFriendLists(
      [self](std::vector<WorldMapFriend> friends) {
        if (WorldMapManager* manager = self.Get()) manager->OnReceivedFriendsList(friends);
      },
      [self] {
        if (WorldMapManager* manager = self.Get()) manager->OnFriendsListError();
      });
}

void WorldMapManager::OnReceivedFriendsList(const std::vector<WorldMapFriend>& friends) {
  // A reply that comes after the player has left the map is dropped.
  if (Game::GameState() != GameStateID::WorldMap || worldMapLocations.empty()) return;
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const WorldMapFriend& one : friends) {
    if (one.BestLevelId.empty()) continue;
    // Friends are grouped by best level in the order first met, so each location gets one node
    // with all its pictures. Friends at A, B and A give A two pictures and B one. Friends without
    // a best level are skipped.
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == one.BestLevelId; });
    if (group == groups.end()) group = groups.insert(groups.end(), {one.BestLevelId, {}});
    group->second.push_back(one.ProfilePicUrl);
  }
  for (const auto& [levelId, pictures] : groups) {
    // The lookup goes by the level that was active when the registry was built.
    const auto found = worldMapLocationByActiveId.find(levelId);
    if (found == worldMapLocationByActiveId.end()) {
      platform::EngineLog::LogWarning("[WorldMap] Couldn't find friend level " + levelId);
      continue;
    }
    WorldMapLocation* location = found->second.Get();
    if (!location) {
      platform::EngineLog::LogWarning("Tried to add friend pic to null world map location: " + levelId);
      continue;
    }
    platform::GameObject* node = engine().CreateGameObject("FriendNode", &location->transform());
    node->transform().SetLocalPosition({0.0f, -50.0f, 0.0f});
    node->transform().SetLocalScale(platform::Vector3::One());
    node->AddComponent<Component_NGUI_FriendNode>()->Init(pictures);
  }
}

void WorldMapManager::UpdateFriendProfileStats() {
  const auto& serviceHook = LevelDataManager::Hooks().friendService;
  ISocialModuleFriendService* service = serviceHook ? serviceHook() : nullptr;
  if (!service || !service->HasCampProfileBeenSet()) return;
  const WorldMapLocation* highest = GetHighestUnlockedLevel();
  if (!highest) return;
  const std::shared_ptr<QVUserModel::Player> model = service->GetMyUserModel();
  // Nothing is sent when the stored best level is already right. Otherwise the other stats are
  // passed back as they were read, because the call takes the full set.
  if (!model || model->BestLevelId == highest->m_levelID) return;
  service->SetUserStats(
      model->DragonPower, model->StarCount, model->Score, model->DragonsDiscovered, highest->m_levelID, [] {}, [] {});
}

// Shows the dialogs due after a win, then reveals what the win opened. The rewards dialog comes
// first because it reads m_levelJustWon, which the next step may clear.
platform::Routine WorldMapManager::OnLevelComplete() {
  TryShowRewardsDialog();
  GameRoot* game = Root.Get();
  // A copy, since the routine pauses below and the root's text could change or go away in the
  // meantime.
  const std::string id = game ? game->m_levelIDJustCompletedForFirstTime : std::string();
  if (id.empty()) {
    TryShowChaliceNotificationDialog();
    co_return;
  }
  if (!TryShowRatingsDialog_AndClearLevelJustWonID()) TryShowChaliceNotificationDialog();
  WorldMapLocation* completed = GetLocationForLevelID(id);
  if (!completed) {
    // A first win of a level that has no place on this map reveals nothing.
    platform::EngineLog::Log("WorldMap: the level " + id + " has no location; nothing to reveal");
  } else if (!completed->m_unlockList.empty()) {
    completed->AddNewlyCompletedParticles();
    co_await platform::WaitForSeconds{k_LEVEL_COMPLETION_DELAY};
    // Leaving during the wait ends the routine before the id is cleared, so the reveal is still
    // pending for the next visit to the map.
    if (Game::GameState() != GameStateID::WorldMap) co_return;
    const bool tomeTipActive = CheckForTomeTip(id);
    // Looked up again after the pause, because the earlier pointer may no longer be valid.
    if (WorldMapLocation* again = GetLocationForLevelID(id)) TriggerLocationChildrenAppearance(*again, tomeTipActive);
  }
  // Also reached when there was nothing to reveal, so a level without children does not come up
  // again on the next visit.
  if (GameRoot* now = Root.Get()) now->m_levelIDJustCompletedForFirstTime.clear();
}

void WorldMapManager::TryShowRewardsDialog() {
  GameRoot* game = Root.Get();
  if (!game || game->m_levelJustWon.empty()) return;
  LevelData* data = LevelDataManager::Item(game->m_levelJustWon);
  if (!data || data->RewardPrefabNameEarned.empty()) return;
  std::string name = data->RewardPrefabNameEarned;
  // A reward that is a known match object is shown under its translated name, any other under its
  // raw name.
  if (MatchObjectDefinition::Definitions.ContainsKey(name)) {
    if (const auto& definition = MatchObjectDefinition::Definitions[name])
      name = ScriptLocalization::Get(definition->m_locKey_Name);
  }
  std::string body = ScriptLocalization::Get("Script/Level_MultiWinRewardGotten_Body");
  if (const auto at = body.find("{0}"); at != std::string::npos) body.replace(at, 3, name);
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Level_MultiWinRewardGotten_Title"), std::move(body),
                         ScriptLocalization::Script::Button_Awesome(), true),
                     PopupAdditionMode::STACK);
  AudioManager::Play(SoundClipId::SFX_GotLevelProgressReward);
  // Clearing the name makes the dialog appear once for each reward earned.
  data->RewardPrefabNameEarned.clear();
}

bool WorldMapManager::TryShowRatingsDialog_AndClearLevelJustWonID() {
  GameRoot* game = Root.Get();
  if (!game || game->m_levelJustWon.empty()) return false;
  // With another popup open, the just-won id is dropped and false is returned, which lets the
  // caller go on to the chalice prompt.
  if (ModalDialogCounter::AreAnyPopupsShowing()) {
    game->m_levelJustWon.clear();
    return false;
  }
  // The rating prompt does not show in this edition.
  platform::EngineLog::Log("WorldMap: no rating prompt in this edition");
  return TryShowLevelNotificationDialog();
}

// Asks at rising win counts and stops at the first prompt that shows. With 22 wins only "Level20"
// is asked; with 30, "Level25" follows if that showed nothing; from 40 on, "Level40" is the last
// try. The result tells the caller whether to try the chalice prompt.
bool WorldMapManager::TryShowLevelNotificationDialog() {
  const std::int32_t won = LevelDataManager::GetNumLevelsWon();
  if (won < 20) return false;
  const auto& ask = WorldMapManager::Services().askNotificationPermission;
  GameRoot* root = Root.Get();
  bool shown = ask(root, "Level20");
  if (!shown && won >= 25) shown = ask(root, "Level25");
  if (!shown && won >= 40) shown = ask(root, "Level40");
  return shown;
}

void WorldMapManager::TryShowChaliceNotificationDialog() {
  // Asked only when the player cannot afford a single unit of energy.
  if (!Currencies::CanAfford(CurrencyID::Energy, 1))
    WorldMapManager::Services().askNotificationPermission(Root.Get(), "NoChalices");
}

bool WorldMapManager::CheckForTomeTip(const std::string& levelId) {
  return WorldMapManager::Services().showTomeTipAfterLevel(levelId);
}

// Each opened child starts at the completed level's position and slides to its own place; a camp
// appears in place without a slide. Pawn, camera and panel follow only the first child shown,
// since they can go to just one spot.
void WorldMapManager::TriggerLocationChildrenAppearance(WorldMapLocation& completed, bool tomeTipActive) {
  const platform::Vector3 from = completed.transform().position();
  bool first = true;
  for (const platform::Handle<WorldMapLocation>& handle : completed.m_unlockList) {
    WorldMapLocation* child = handle.Get();
    // Secret children are passed over without using up the first place, so the next ordinary child
    // still gets the pawn.
    if (!child || child->IsSecret()) continue;
    // A locked child ends the reveal, including the children after it and the closing sound.
    if (!child->IsUnlocked()) return;
    child->gameObject().SetActive(true);
    child->UpdateElementVisibility();
    child->transform().SetPosition(from);
    // The resting place comes from set-up, because the transform now holds the parent's position.
    const platform::Vector3 rest = child->m_originalPosition;
    if (child->IsCamp()) {
      child->transform().SetPosition(rest);
    } else {
      ObjectTween::MoveTo(child->gameObject(), "NewLevelAppear_Slide", k_newLevelSlideOutAndPawnMoveSeconds,
                          {rest.x, rest.y, child->transform().position().z});
      ObjectTween::PunchScale(child->gameObject(), "NewLevelAppear_PunchScale", 1.5f, 0.5f, 0.5f);
    }
    platform::EngineLog::Log("WorldMap: revealed " + child->ActiveLevelID());
    if (child->IsCamp()) AttributionEvents::OnHomeUnlock();
    if (first) {
      MovePawnTo(rest.x, rest.y, rest.z);
      if (child->IsCamp()) {
        // An active tip keeps the camera where it is and the panel closed; the pawn moves all the
        // same.
        if (!tomeTipActive) {
          if (CameraManager* camera = cameraManager.Get()) camera->SwoopTo(rest.x, rest.y);
        }
      } else {
        if (!tomeTipActive) {
          MoveCameraTo(child->ActiveLevelID());
          ShowPanelFor(child->ActiveLevelID());
        }
        PlaySelectSound(child->ActiveLevelID());
      }
    }
    TriggerLocationChildrenAppearance_SpecialCases(*child);
    first = false;
  }
  AudioManager::Play(SoundClipId::SFX_WorldLevelUnlock);
}

void WorldMapManager::TriggerLocationChildrenAppearance_SpecialCases(WorldMapLocation& location) {
  // This arrow stays until the home location is tapped, when LevelClicked_HandleSpecialCases hides
  // it.
  if (&location == Location_Home.Get()) {
    if (platform::GameObject* arrow = CampLevelArrow.Get()) arrow->SetActive(true);
  }
}

void WorldMapManager::DEBUG_SHOW_ALL_LOCATIONS() {
  for (const platform::Handle<WorldMapLocation>& handle : worldMapLocations) {
    if (WorldMapLocation* location = handle.Get()) {
      location->gameObject().SetActive(true);
      location->UpdateElementVisibility();
    }
  }
}

void WorldMapManager::UpdateInput() {
  // The touches are refreshed before any query below, so position, press and release describe the
  // same frame.
  InputManager::UpdateTouches();
  const platform::Vector2 at = InputManager::MouseFingerPosition();
  if (InputManager::InputJustPressed(KeyInputID::MainAction)) {
    // A touch that begins on the interface is the interface's, not a tap on the map.
    m_pressing = !InputManager::NGUI_HasPriority() && !InputManager::IsActiveTouchOverUgui();
    m_pressMoved = false;
    m_pressAt = at;
    const platform::Vector3 world = InputManager::MouseFingerPositionWorldSpace();
    m_pressWorld = {world.x, world.y};
    return;
  }
  // A press that began on the interface never set this flag, so its release over the map does not
  // count as a tap.
  if (!m_pressing) return;
  const platform::Vector2 delta = at - m_pressAt;
  // Measured in inches, so that the same finger movement counts the same on screens of different
  // density.
  const float moved = InputManager::ScreenToInches(std::sqrt(delta.x * delta.x + delta.y * delta.y));
  // The flag stays set until the next press: a finger that drags away and comes back to its start
  // is still a drag. It is updated before the release test, so movement in the final frame counts
  // too.
  if (moved > InputManager::k_screenInchesToInitiateObjectDrag) m_pressMoved = true;
  if (!InputManager::InputJustReleased(KeyInputID::MainAction)) return;
  m_pressing = false;
  // The tap lands where the finger went down: the camera may glide while it is held.
  if (!m_pressMoved) (void)TapAt(m_pressWorld);
}

bool WorldMapManager::TapAt(const platform::Vector2& worldPoint) {
  for (platform::Collider2D* collider : platform::Physics2D::OverlapPointAll(engine(), worldPoint)) {
    WorldMapLocation* location = collider->gameObject().GetComponentInParent<WorldMapLocation>();
    // Only a location's own button collider counts, not others beneath the same object, and only
    // while the location accepts taps. The first match takes the tap, so overlapping locations do
    // not both react.
    if (!location || !location->m_buttonInteractable || location->_button.Get() != collider) continue;
    location->OnClick();
    return true;
  }
  return false;
}

// Being loaded is not enough: the flag is set only once the interface exists, and without the
// interface LevelClicked ignores taps.
bool WorldMapManager::ReadyForTouches() {
  const WorldMapManager* manager = TryGetInstance();
  return manager && manager->_isInitialized && Game::GameState() == GameStateID::WorldMap;
}

std::optional<platform::Vector2> WorldMapManager::ScreenPointOfMapPoint(float x, float y) {
  if (Game::GameState() != GameStateID::WorldMap || !TryGetInstance()) return std::nullopt;
  const platform::Camera* camera = platform::Camera::Main();
  if (!camera) return std::nullopt;
  // The point is taken at depth 0. The result is empty outside the map state or without a main
  // camera.
  const platform::Vector3 screen = camera->WorldToScreenPoint({x, y, 0.0f});
  return platform::Vector2{screen.x, screen.y};
}

bool WorldMapManager::TryEnterLevelAndChargeProperEnergyCost(const std::string& levelID,
                                                             bool addCurrentLevelToAndroidStack,
                                                             Component_NGUI_LevelInfoPanel* uiTransitionerToHide,
                                                             WorldMapLocation* mapLocation) {
  // Stays empty without a panel. The callback holds a plain pointer, so the panel has to outlive
  // any call to it.
  std::function<void()> hidePanel;
  if (uiTransitionerToHide) hidePanel = [uiTransitionerToHide] { uiTransitionerToHide->Hide(); };
  return LevelEntry::TryEnterLevelAndChargeProperEnergyCost(levelID, addCurrentLevelToAndroidStack, hidePanel,
                                                            mapLocation);
}

}  // namespace ashvale
