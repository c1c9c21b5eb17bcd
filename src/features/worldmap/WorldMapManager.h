#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "features/worldmap/IWorldMap.h"
#include "features/worldmap/WorldMapServices.h"
#include "game/GameRoot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class BoxCollider2D;
}

namespace ashvale {

class CameraManager;
class Component_NGUI_LevelInfoPanel;
class SaveData_Map_World;
class WorldMapLocation;

// The world-map scene's manager. Creation builds the registry of locations from the objects under
// the level container; the first frame in which the HUD exists finishes the set-up (pawn, camera
// span, camp arrow, friends, the post-level sequence). It moves the pawn and the camera, turns taps
// on locations into the level information panel or into level entry, places friends, reveals the
// locations a first win unlocks, and gives and restores the world-map save record. Main thread only.
class WorldMapManager final : public Singleton<WorldMapManager>, public IWorldMap {
 public:
  static constexpr float k_newLevelSlideOutAndPawnMoveSeconds = 0.75f;
  static constexpr double k_DOUBLE_CLICK_TIME = 0.6;
  static constexpr double k_LEVEL_COMPLETION_DELAY = 1.5;
  static constexpr float CameraScrollBuffer = 5.0f;
  static constexpr float kPawnAtLocationTolerance = 0.05f;
  static constexpr const char* kFirstLevelId = "Level_Start_1";

  // The map's pieces find the map in use through the scene look-up.
  WorldMapManager() : Singleton(platform::Ticks::Update) {
    SetLookup([]() -> IWorldMap* { return TryGetInstance(); });
  }
  ~WorldMapManager() override;

  // Set in the scene.
  platform::Handle<CameraManager> cameraManager;
  platform::Handle<platform::BoxCollider2D> boundsCollider;
  platform::Handle<platform::GameObject> markerPawn;
  platform::Handle<platform::GameObject> levelContainer;
  platform::Handle<WorldMapLocation> Location_Home;
  platform::Handle<platform::GameObject> CampLevelMarker;
  platform::Handle<platform::GameObject> CampLevelArrow;
  platform::Handle<WorldMapLocation> EzrasLevel;
  platform::Handle<platform::GameObject> EzrasLevelArrow;
  platform::Handle<Component_NGUI_LevelInfoPanel> levelInfoPanel;

  // State.
  std::vector<platform::Handle<WorldMapLocation>> worldMapLocations;
  std::map<std::string, platform::Handle<WorldMapLocation>> worldMapLocationById;
  std::map<std::string, platform::Handle<WorldMapLocation>> worldMapLocationByActiveId;
  double lastClickTime = -1.0e9;
  std::string mostRecentLevelId;
  bool _isInitialized = false;
  // The game root the map was built for (set before the map wakes).
  GameRootLink Root;
  // What the map asks of the features around it, as installed through WorldMapServices::Install
  // (the defaults until then).
  static const WorldMapServices& Services() { return WorldMapServices::InUse(); }

  platform::BoxCollider2D* GetBoundsCollider() const;
  // The world-map scene transition has finished (after the record was restored).
  void OnWorldFinishedLoading();
  // The record of the map's camera and most recent level; none without a manager.
  static std::shared_ptr<SaveData_Map_World> GetSaveDataObject();
  // Restores the camera (a record without camera data leaves it where it is) and the most recent
  // level, and puts the pawn there.
  static void InitFromSaveData(const SaveData_Map_World& record);
  // The deferred set-up.
  void Init();

  WorldMapLocation* GetLocationForLevelID(const std::string& levelId) const override;
  WorldMapLocation* GetHighestUnlockedLevel() const;
  bool HasCompletedLevelPath() const;
  float GetLockedLevelPosX() const;
  bool ShouldShowArrowOnCampButton() const override;
  bool IsPawnAtLocation(const WorldMapLocation& location) const;
  void MovePawnTo(float x, float y, float z);
  void MovePawnTo(const std::string& levelId);
  void TeleportPawnTo(const std::string& levelId);
  void PositionMarkerPawnAtMostRecentLevel();
  void MoveCameraTo(const std::string& levelId);
  void JumpToHighestUnlockedLevel() override;
  void ForcePawnToMostRecentLevel();
  void SetMostRecentLevel(const std::string& levelId) override { mostRecentLevelId = levelId; }
  void LevelClicked(WorldMapLocation& location);
  void LevelClicked(const std::string& levelId) override;
  void LevelClicked_HandleSpecialCases(const std::string& levelId);
  void OnCampButtonClicked() override;
  void InitFriendLocations();
  void OnReceivedFriendsList(const std::vector<WorldMapFriend>& friends);
  void OnFriendsListError() {}
  void UpdateFriendProfileStats();
  platform::Routine OnLevelComplete();
  void TryShowRewardsDialog();
  bool TryShowRatingsDialog_AndClearLevelJustWonID();
  bool TryShowLevelNotificationDialog();
  void TryShowChaliceNotificationDialog();
  bool CheckForTomeTip(const std::string& levelId);
  void TriggerLocationChildrenAppearance(WorldMapLocation& completed, bool tomeTipActive);
  void TriggerLocationChildrenAppearance_SpecialCases(WorldMapLocation& location);
  void DEBUG_SHOW_ALL_LOCATIONS();

  // Level entry, the single way into a level (see LevelEntry).
  static bool TryEnterLevelAndChargeProperEnergyCost(const std::string& levelID, bool addCurrentLevelToAndroidStack,
                                                     Component_NGUI_LevelInfoPanel* uiTransitionerToHide,
                                                     WorldMapLocation* mapLocation);

  // The map's input, run by the game root's late pass on the world map: a press released without
  // moving is a tap at the world point where it went down.
  void UpdateInput();
  // A tap at the world point: the location under it, when its button takes taps, is clicked.
  bool TapAt(const platform::Vector2& worldPoint);
  // The map has finished its set-up and the game is on the world map.
  static bool ReadyForTouches();
  // A press on the map is held that becomes a tap where it went down if it lifts without moving.
  bool TapPressHeld() const { return m_pressing; }
  // The screen point of a world-map point through the main camera; none off the world map.
  static std::optional<platform::Vector2> ScreenPointOfMapPoint(float x, float y);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ChooseLockedLevel();
  void InitAllWorldMapLocations();
  void PlaySelectSound(const std::string& levelId) const;
  void ShowPanelFor(const std::string& levelId);

  bool m_pressing = false;
  platform::Vector2 m_pressAt;
  platform::Vector2 m_pressWorld;
  bool m_pressMoved = false;
};

}  // namespace ashvale
