#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/SystemEventType.h"
#include "game/IWorldMapManager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class BoxCollider2D;
class Canvas;
class ScrollRect;
}  // namespace platform

namespace ashvale {

class DragonMissionsManager;
class DragonMissionsWorldMap_Island;
class MatchObjectDefinition;

// The dragon missions' world map: one island per mission world in a horizontal strip, each tap on an
// unlocked island opening that world's hub. On its first frame it builds the islands, preloads the
// undiscovered dragons among the rewards, carries the first-time flow on (the prep of the first
// mission) and starts the visit's statistics; when all dialogs have closed it scrolls to a newly
// unlocked island. It gives the camera its bounds and the missions' screens their icon scales.
class DragonMissionsWorldMapManager final : public Singleton<DragonMissionsWorldMapManager>, public IWorldMapManager {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  static constexpr const char* kIslandPrefabPrefix = "DragonMissions/DragonMissionsWorldMap/";
  static constexpr const char* kDefaultIslandPrefab = "DragonMissions/DragonMissionsWorldMap/DragonMissions_Island_1";
  static constexpr const char* kFtueWorldId = "World_01";
  static constexpr const char* kFtueMissionId = "Mission_01";
  static constexpr std::uint32_t kRandomSeed = 42;
  static constexpr float kRevealSeconds = 0.5f;
  static constexpr float kMinIconScaleFactor = 0.75f;
  static constexpr float kMaxIconScaleFactor = 1.0f;

  // While a map exists (the gem counter names the screen by it).
  static inline bool IsOpen = false;

  DragonMissionsWorldMapManager() : Singleton(platform::Ticks::Update) {}

  // Set on the scene.
  platform::Handle<platform::Canvas> DragonMissionsCanvas;
  platform::Handle<platform::BoxCollider2D> BoundsCollider;
  platform::Handle<platform::GameObject> IslandsContainer;
  platform::Handle<platform::ScrollRect> IslandsScrollRect;
  float Amplitude = 1.0f;
  float Period = 2.0f;
  float YOffset = 0.0f;
  float XOffset = 0.0f;
  float IslandWidth = 250.0f;
  float IslandSpacing = 40.0f;
  bool LiveUpdate = false;

  platform::BoxCollider2D* GetBoundsCollider() const override;

  // The vertical offset of the island at x (its index), drawing the next value of the map's generator.
  float GetIslandYOffset(float x);
  // The scale of an object's icon and of a dragon's board object and icon on the missions' screens:
  // the table value by the dragon's visible level, never above the map's icon scale factor.
  float CalculateDrawnObjectIconScale(const MatchObjectDefinition* definition) const;
  float CalculateDragonDrawnObjectScale(const MatchObjectDefinition* definition) const;
  float CalculateDragonIconScale(const MatchObjectDefinition* definition) const;
  float IconScaleFactor() const { return _iconScaleFactor; }
  // The three as the scale functions of the missions' object icons: the open map's, 1 without one.
  using ScaleFunction = std::function<float(const MatchObjectDefinition&)>;
  static ScaleFunction DrawnObjectIconScale();
  static ScaleFunction DragonDrawnObjectScale();
  static ScaleFunction DragonIconScale();
  // The icon scale factor of a screen scaler: 1 - (1 - match) * (height share - width share), kept
  // within 0.75 and 1.
  static float IconScaleFactorOf(float match, float referenceWidth, float referenceHeight, float displayWidth,
                                 float displayHeight);
  // Where the strip scrolls to show island i of n (a horizontal normalised position).
  static float RevealTarget(int index, int count, float islandWidth, float islandSpacing);

  // The map's handler of an island tap.
  void OnIslandTapped(const std::string& worldId);
  // Scrolls to the first world whose unlock is still to be shown, and marks it shown.
  void TryRevealNewlyUnlockedIsland();

  std::vector<DragonMissionsWorldMap_Island*> Islands() const;
  const std::vector<std::string>& WorldIds() const { return _worldIds; }
  bool IsMissionSelectionOpen() const { return _isMissionSelectionOpen; }
  float TimeOnMap() const { return _timeOnMap; }
  float IdleTime() const { return _idleTime; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static DragonMissionsManager* Manager();
  void Init();
  void OpenFirstPrepOnceArrived();
  void BuildMap();
  void PreloadUndiscoveredRewards();
  void Subscribe();
  void Unsubscribe();
  void OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent event);
  void OnIslandRefresh(SystemEventManager<SystemEventType>::SystemEvent event);
  void OnAllPopupsClosed(SystemEventManager<SystemEventType>::SystemEvent event);
  static float LevelScale(const MatchObjectDefinition* definition, float level2, float level3, float level4,
                          float other);

  std::vector<platform::Handle<DragonMissionsWorldMap_Island>> _islands;
  std::vector<std::string> _worldIds;
  float _iconScaleFactor = 1.0f;
  float _timeOnMap = 0.0f;
  float _idleTime = 0.0f;
  std::mt19937 _random{kRandomSeed};
  bool _isMissionSelectionOpen = false;
  bool _started = false;
  bool _firstPrepPending = false;
  SystemEventManager<SystemEventType>* m_events = nullptr;
};

}  // namespace ashvale
