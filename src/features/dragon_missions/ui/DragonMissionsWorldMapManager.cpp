/*
 * Runs the missions map from its first frame to its teardown: it reads the world ids, builds their
 * islands and listens to the game's event bus, and on the way out reports the visit and lets the
 * bus go. Taps and bus events end in questions to the missions manager, which is looked up afresh
 * on each use and may be absent. The order of the world ids is shared state: it gives an island
 * its index, its height in the strip and its scroll target. Islands are held through handles that
 * can turn empty, so they are checked before use.
 */
#include "features/dragon_missions/ui/DragonMissionsWorldMapManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsMapServices.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMap_Island.h"
#include "game/CameraManager.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;
using Map = DragonMissionsWorldMapManager;

}  // namespace

// Null both when no lookup function has been set and when that function finds no manager, so
// callers test the result before using it.
DragonMissionsManager* Map::Manager() {
  return DragonMissionsBeacon::Services().manager ? DragonMissionsBeacon::Services().manager() : nullptr;
}

platform::BoxCollider2D* Map::GetBoundsCollider() const {
  return BoundsCollider.Get();
}

void Map::Awake() {
  // The canvas and the collider are set on the scene before the map object wakes. Either may be
  // empty, and then its step is skipped.
  if (platform::Canvas* canvas = DragonMissionsCanvas.Get()) canvas->SetWorldCamera(UIPanelManager::GetUiCamera());
  // The engine's canvases have no screen scaler: the icons keep their full scale.
  _iconScaleFactor = 1.0f;
  // The camera stays inside the map's bounds while this scene is current.
  if (CameraManager* camera = CameraManager::Instance(); camera && BoundsCollider.Get())
    camera->bounds = BoundsCollider.Get()->bounds();
}

// Init fills the world ids and islands before the listeners are bound, so no event handler meets a
// half-built map. Setting _started tells OnDestroy that there is a visit to close; a map destroyed
// before its first frame reports nothing.
void Map::Start() {
  IsOpen = true;
  Init();
  Subscribe();
  _started = true;
  const DragonMissionsMapServices& services = ServicesOf(UIServices).map;
  if (services.sendBeaconFunnel) services.sendBeaconFunnel("success");
  if (DragonMissionsManager* manager = Manager()) manager->SendMasteryPointsStat();
}

// Without the manager it stops before anything is built: no islands, no start statistic, and the
// dens overlay stays as it was. The world ids come first because both the building and the
// preloading walk them.
void Map::Init() {
  DragonMissionsManager* manager = Manager();
  if (!manager) {
    platform::EngineLog::LogError("DragonMissions: the missions map opened without its manager");
    return;
  }
  _worldIds = manager->GetAllWorldIds();
  BuildMap();
  PreloadUndiscoveredRewards();
  // Both conditions must hold before the first world is marked seen and its prep is due. The prep
  // is tried at once, and again from Update for as long as a screen transition is running.
  if (manager->IsFTUEStepActive(FTUE::MissionPrep) && manager->IsWorldUnlocked(kFtueWorldId)) {
    manager->MarkWorldSeen(kFtueWorldId);
    _firstPrepPending = true;
    OpenFirstPrepOnceArrived();
  }
  const DragonMissionsMapServices& services = ServicesOf(UIServices).map;
  if (services.setDensOverlayShown) services.setDensOverlayShown(false);
  _timeOnMap = 0.0f;
  _idleTime = 0.0f;
  if (services.sendStartLevel) services.sendStartLevel();
  platform::EngineLog::Log("DragonMissions: the missions map shows " + std::to_string(_islands.size()) +
                           " islands of " + std::to_string(_worldIds.size()) + " worlds");
}

// Can be run again: the islands of an earlier build are destroyed and their handles dropped first,
// so a rebuild doesn't double the strip.
void Map::BuildMap() {
  platform::GameObject* container = IslandsContainer.Get();
  DragonMissionsManager* manager = Manager();
  if (!container || !manager) return;
  for (const platform::Handle<DragonMissionsWorldMap_Island>& island : _islands)
    if (DragonMissionsWorldMap_Island* shown = island.Get()) engine().Destroy(&shown->gameObject());
  _islands.clear();
  const DragonMissionsMapServices& services = ServicesOf(UIServices).map;
  const platform::Handle<Map> self(this);
  for (std::size_t i = 0; i < _worldIds.size(); ++i) {
    const DragonMissionWorld* world = manager->GetWorldById(_worldIds[i]);
    // A world that is unknown or names no prefab gets no island, but it keeps its place in
    // _worldIds.
    if (!world || world->Prefab.empty()) continue;
    const std::string named = std::string(kIslandPrefabPrefix) + world->Prefab;
    // A world's own prefab is used only when a template of that full name exists; otherwise, or
    // when the existence check is not set, the default island stands in.
    const std::string templateName =
        services.templateExists && services.templateExists(named) ? named : std::string(kDefaultIslandPrefab);
    platform::GameObject* made =
        services.instantiate ? services.instantiate(templateName, &container->transform()) : nullptr;
    if (!made) {
      platform::EngineLog::LogError("Failed to find dragon mission world map island prefab " + templateName);
      continue;
    }
    auto* island = made->GetComponent<DragonMissionsWorldMap_Island>();
    if (!island) {
      platform::EngineLog::LogError("Failed to load Dragon Mission world prefab " + world->Prefab);
      continue;
    }
    // The index passed is the world's place in _worldIds, not the number of islands made so far.
    // If the second of three worlds is skipped, the islands get 0 and 2. The callbacks reach the
    // map through a handle or the current instance, so an island that outlives the map gets no
    // offset and its tap does nothing.
    island->Init(
        world->WorldId,
        [self](const std::string& worldId) {
          if (Map* map = self.Get()) map->OnIslandTapped(worldId);
        },
        static_cast<int>(i),
        DragonMissionsWorldMap_Island::MapHooks{
            [](float x) -> std::optional<float> {
              Map* map = TryGetInstance();
              return map ? std::optional<float>(map->GetIslandYOffset(x)) : std::nullopt;
            },
            [] {
              const Map* map = TryGetInstance();
              return map && map->LiveUpdate;
            }});
    _islands.emplace_back(island);
  }
}

void Map::PreloadUndiscoveredRewards() {
  DragonMissionsManager* manager = Manager();
  const DragonMissionsMapServices& services = ServicesOf(UIServices).map;
  if (!manager || !services.preloadTemplates) return;
  std::vector<std::string> names;
  // Keeps a name only if it is not empty, is reported as undiscovered and is not in the list yet.
  // A dragon that is the prize of several missions is therefore preloaded once.
  const auto add = [&](const std::string& name) {
    if (name.empty() || !services.isUndiscoveredDragon || !services.isUndiscoveredDragon(name)) return;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const std::string& worldId : _worldIds) {
    // Only worlds the player can enter now or will unlock next are worth the loading; later worlds
    // are passed over.
    if (!manager->IsWorldUnlocked(worldId) && !manager->IsWorldNextToBeUnlocked(worldId)) continue;
    const DragonMissionWorld* world = manager->GetWorldById(worldId);
    if (!world) continue;
    for (const std::string& missionId : world->Missions) {
      DragonMission* mission = manager->GetMissionById(missionId);
      if (!mission) continue;
      add(manager->GetGrindableRewardToShow(mission));
      add(mission->GrandPrize);
    }
  }
  if (!names.empty()) services.preloadTemplates(names);
}

// Each call uses up one random value, so the strip repeats only if islands ask in the same order
// and equally often. With amplitude 60, no offsets and a draw of 0, indexes 0, 1, 2 and 3 give
// about 0, 60, 0 and -60, and index 4 starts the wave again. A draw shifts the wave by less than
// an eighth of a turn: 0.5 lifts index 0 to about 23.
float Map::GetIslandYOffset(float x) {
  // The next value in [0, 1) from the top 24 bits of the seeded generator: the same strip on every visit.
  const float r = static_cast<float>(_random() >> 8) / 16777216.0f;
  // A period of 0 set on the scene would otherwise divide by zero below.
  const float period = Period == 0.0f ? 1.0f : Period;
  const float phase =
      2.0f * std::numbers::pi_v<float> / period * (period * std::fmod(x, 4.0f) * 0.25f + period * r * 0.125f) - XOffset;
  return Amplitude * std::sin(phase) + YOffset;
}

// Levels 8, 9 and 10 share the values of 2, 3 and 4. A missing definition counts as level 0 and
// gets the last value, as level 1 does. For a dragon's icon, level 9 gives 0.85 and level 5 gives
// 0.6.
float Map::LevelScale(const MatchObjectDefinition* definition, float level2, float level3, float level4, float other) {
  const int level = definition ? definition->VisibleLevel : 0;
  if (level == 2 || level == 8) return level2;
  if (level == 3 || level == 9) return level3;
  if (level == 4 || level == 10) return level4;
  return other;
}

float Map::CalculateDrawnObjectIconScale(const MatchObjectDefinition*) const {
  return _iconScaleFactor;
}

// The smaller of table value and map factor wins. At a factor of 0.75 a level 3 dragon drops from
// 0.9 to 0.75, while a level 1 dragon keeps its 0.5.
float Map::CalculateDragonDrawnObjectScale(const MatchObjectDefinition* definition) const {
  return std::min(LevelScale(definition, 0.6f, 0.9f, 1.0f, 0.5f), _iconScaleFactor);
}

float Map::CalculateDragonIconScale(const MatchObjectDefinition* definition) const {
  return std::min(LevelScale(definition, 0.7f, 0.85f, 1.0f, 0.6f), _iconScaleFactor);
}

// The map is looked up when the function is called, not when it is made, so a screen may keep the
// function after the map has closed.
Map::ScaleFunction Map::DrawnObjectIconScale() {
  return [](const MatchObjectDefinition& definition) {
    const Map* map = TryGetInstance();
    return map ? map->CalculateDrawnObjectIconScale(&definition) : 1.0f;
  };
}

Map::ScaleFunction Map::DragonDrawnObjectScale() {
  return [](const MatchObjectDefinition& definition) {
    const Map* map = TryGetInstance();
    return map ? map->CalculateDragonDrawnObjectScale(&definition) : 1.0f;
  };
}

Map::ScaleFunction Map::DragonIconScale() {
  return [](const MatchObjectDefinition& definition) {
    const Map* map = TryGetInstance();
    return map ? map->CalculateDragonIconScale(&definition) : 1.0f;
  };
}

// Compares how far the display outgrows the reference in height and in width. With match 0 and a
// 1080 x 1920 reference, a 1080 x 2160 display gives 1 - (1.125 - 1) = 0.875; at 1080 x 2400 the
// result 0.75 is just the lower limit. A match of 1 always gives 1, and a reference side of zero
// or less returns 1 before any division.
float Map::IconScaleFactorOf(float match, float referenceWidth, float referenceHeight, float displayWidth,
                             float displayHeight) {
  if (referenceWidth <= 0.0f || referenceHeight <= 0.0f) return kMaxIconScaleFactor;
  const float factor = 1.0f - (1.0f - match) * (displayHeight / referenceHeight - displayWidth / referenceWidth);
  return std::clamp(factor, kMinIconScaleFactor, kMaxIconScaleFactor);
}

// For index 2 of 5 islands, 250 wide and 40 apart, this gives (500 + 40) / 1410, about 0.38. Index
// 0 gives 0, the max keeping its gap count from going negative. With no islands the total is -40
// and the result is 0.
float Map::RevealTarget(int index, int count, float islandWidth, float islandSpacing) {
  const float total = islandWidth * static_cast<float>(count) + islandSpacing * static_cast<float>(count - 1);
  if (total <= 0.0f) return 0.0f;
  return (islandWidth * static_cast<float>(index) + static_cast<float>(std::max(index - 1, 0)) * islandSpacing) / total;
}

void Map::OnIslandTapped(const std::string& worldId) {
  DragonMissionsManager* manager = Manager();
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  if (!manager) return;
  if (ui.anyTutorialShowing && ui.anyTutorialShowing()) return;
  // While the first-time flow waits for a timer skip or a mission's completion, island taps are
  // ignored so that the player can't wander off that step.
  if (manager->IsFTUEStepActive(FTUE::SkipMissionTimer) || manager->IsFTUEStepActive(FTUE::CompleteMission)) return;
  if (!manager->IsWorldUnlocked(worldId)) {
    platform::EngineLog::Log("DragonMissions: the island of " + worldId + " is locked");
    ui.playSound(SoundClipId::SFX_SelectObject1);
    return;
  }
  // Reached only for an unlocked world, so a tap on a locked island neither completes the world
  // selection step nor marks the world seen.
  manager->MarkFTUEStateComplete(FTUE::SelectWorld);
  manager->MarkWorldSeen(worldId);
  if (_isMissionSelectionOpen) return;
  // Raised before the hub opens, so a close callback that runs during the call still leaves it
  // lowered. While it is up, further taps open no second hub.
  _isMissionSelectionOpen = true;
  platform::EngineLog::Log("DragonMissions: the island of " + worldId + " is tapped; its hub opens");
  const platform::Handle<Map> self(this);
  ui.openHub(worldId, [self] {
    if (Map* map = self.Get()) map->_isMissionSelectionOpen = false;
  });
}

// Shows at most one world per call, the first in world order. Others still waiting get their turn
// the next time all popups have closed.
void Map::TryRevealNewlyUnlockedIsland() {
  DragonMissionsManager* manager = Manager();
  if (!manager) return;
  const int count = static_cast<int>(_worldIds.size());
  for (int i = 0; i < count; ++i) {
    const std::string& worldId = _worldIds[static_cast<std::size_t>(i)];
    if (!manager->ShouldRevealWorldUnlock(worldId)) continue;
    ServicesOf(UIServices).playSound(SoundClipId::SFX_VictoryChest_UnlockNow);
    const float target = RevealTarget(i, count, IslandWidth, IslandSpacing);
    const platform::Handle<platform::ScrollRect> strip = IslandsScrollRect;
    // The scroll runs from 0, the strip's start, to the target. It holds the strip by handle, so a
    // strip destroyed midway is simply no longer moved.
    platform::Tweening::Value(gameObject(), 0.0f, target, kRevealSeconds, platform::Ease::Linear, [strip](float value) {
      if (platform::ScrollRect* scroll = strip.Get()) scroll->SetHorizontalNormalizedPosition(value);
    });
    // Marked as the scroll starts, not when it ends, so leaving the map during the half second
    // doesn't bring the reveal back.
    manager->MarkWorldUnlockSeen(worldId);
    platform::EngineLog::Log("DragonMissions: the map reveals the unlocked island of " + worldId);
    return;
  }
}

// Leaves out islands already destroyed, so the result can be shorter than _islands. Its plain
// pointers are for use at once, not for keeping.
std::vector<DragonMissionsWorldMap_Island*> Map::Islands() const {
  std::vector<DragonMissionsWorldMap_Island*> islands;
  for (const platform::Handle<DragonMissionsWorldMap_Island>& island : _islands)
    if (DragonMissionsWorldMap_Island* shown = island.Get()) islands.push_back(shown);
  return islands;
}

// The interface shell empties the missions' root as the scene change ends: the first mission's prep
// opens only after that.
void Map::OpenFirstPrepOnceArrived() {
  // The flag is lowered before the prep opens, so one Init opens it at most once.
  if (!_firstPrepPending || UIPanelManager::IsTransitionRunning()) return;
  _firstPrepPending = false;
  ServicesOf(UIServices).openPrep(kFtueMissionId, nullptr);
}

void Map::Update() {
  OpenFirstPrepOnceArrived();
  const float dt = static_cast<float>(engine().clock().deltaTime());
  _timeOnMap += dt;
  DragonMissionsManager* manager = Manager();
  // Time without a manager counts as idle too. Sixty seconds on the map with a mission running for
  // twenty of them give an idle time of forty.
  if (!manager || !manager->HasActiveMission()) _idleTime += dt;
}

void Map::Subscribe() {
  // A set m_events means the listeners are bound, so a second call can't bind them twice.
  if (m_events) return;
  DragonMissionsManager* manager = Manager();
  m_events = manager ? manager->EventBus() : nullptr;
  if (!m_events) return;
  m_events->Subscribe(SystemEventType::TomeTipFinishedShowing, Listener::Bind<&Map::OnTomeTipFinishedShowing>(this));
  m_events->Subscribe(SystemEventType::DragonMissionHubIslandRefresh, Listener::Bind<&Map::OnIslandRefresh>(this));
  m_events->Subscribe(SystemEventType::AllPopupsClosed, Listener::Bind<&Map::OnAllPopupsClosed>(this));
}

void Map::Unsubscribe() {
  // The bus is left alone once its game has gone (the scene torn down after the root).
  DragonMissionsManager* manager = Manager();
  // The stored pointer is only compared here, never followed, because its bus may be gone or
  // replaced by that of a new game.
  if (!m_events || !manager || manager->EventBus() != m_events) {
    m_events = nullptr;
    return;
  }
  // These lines mirror Subscribe pair by pair. A listener added there needs its line here, or the
  // bus would go on calling a destroyed map.
  m_events->Unsubscribe(SystemEventType::TomeTipFinishedShowing, Listener::Bind<&Map::OnTomeTipFinishedShowing>(this));
  m_events->Unsubscribe(SystemEventType::DragonMissionHubIslandRefresh, Listener::Bind<&Map::OnIslandRefresh>(this));
  m_events->Unsubscribe(SystemEventType::AllPopupsClosed, Listener::Bind<&Map::OnAllPopupsClosed>(this));
  m_events = nullptr;
}

void Map::OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent) {
  for (DragonMissionsWorldMap_Island* island : Islands()) island->Refresh();
}

void Map::OnIslandRefresh(SystemEventManager<SystemEventType>::SystemEvent) {
  for (DragonMissionsWorldMap_Island* island : Islands()) island->RenderActiveMissions();
}

void Map::OnAllPopupsClosed(SystemEventManager<SystemEventType>::SystemEvent) {
  TryRevealNewlyUnlockedIsland();
}

// The idle time is sent in whole seconds, so 12.5 becomes 13, while the time on the map keeps its
// fraction. Without a manager the count of running missions is sent as 0.
void Map::OnDestroy() {
  if (!_started) return;
  DragonMissionsManager* manager = Manager();
  const DragonMissionsMapServices& services = ServicesOf(UIServices).map;
  const int active = manager ? static_cast<int>(manager->GetActiveMissions().size()) : 0;
  if (services.sendEndLevel) services.sendEndLevel(_timeOnMap, active, static_cast<int>(std::lround(_idleTime)));
  if (manager) manager->SendMasteryPointsStat();
  Unsubscribe();
  if (services.setDensOverlayShown) services.setDensOverlayShown(true);
  IsOpen = false;
}

}  // namespace ashvale
