#pragma once

#include <memory>

#include "board/BoardServices.h"
#include "game/GameRoot.h"

namespace ashvale {

// The board's view of the game in a level: the game root, its current level and the level's state,
// points and defeat, and the game's event bus. Installed by the game root's board hooks.
class GameLevelBoardServices : public BoardServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GameLevelBoardServices(std::shared_ptr<const GameRootLink> root = nullptr) : m_root(std::move(root)) {}

  bool GameExists() const override;
  bool HasCurrentLevel() const override;
  bool CurrentLevelLoadComplete() const override;
  bool IsLevelPlaying() const override;
  // The level HUD's generic headline with the term's text.
  void ShowBanner(std::string_view localisedTermKey) override;
  bool IsSimulationPaused() const override;
  bool IsChangingScenes() const override;
  bool IsShuttingDown() const override;
  void Defeated() override;
  void ShakeCameraLandKilled() override;
  // The board's sounds through the audio manager: at the camera, or at the position following the
  // source object.
  void PlaySound(BoardSoundId sound) override;
  void PlaySoundAt(BoardSoundId sound, platform::GameObject* source, const platform::Vector3& position) override;
  void UpdatePointsCount(int delta, bool isBonusPoints) override;
  void RegisterGameAction(BoardActionID action, DrawnObject& object, int count) override;
  void RaiseSystemEvent(SystemEventType type, BoxedValue data) override;
  void SubscribeSystemEvent(SystemEventType type, BoardSystemEventListener listener) override;
  void UnsubscribeSystemEvent(SystemEventType type, const BoardSystemEventListener& listener) override;
  // One more drop of a dragged object in the level statistics.
  void CountMove() override;
  // The offers hear of the camp's new dragon power.
  void OnDragonPowerChanged(int previous, int total) override;
  void SpendGems_SpeedUpBuild(std::int32_t gems) override;
  // The daily chests, then the daily quest.
  void DailyFeaturesDragonPowerChanged(int total) override;
  // The game root's cloud isle is switched on.
  bool IsCloudIsleFeatureEnabled() const override;
  // The dragon shrine keeps its sparks from dropping while it is locked or off.
  bool ShrineBlocksSparksFor(std::string_view lootTableName) const override;

  // The board's news for the goals of the current level.
  void MatchOnDeadLand(DrawnObject& object) override;
  void HealLandCell() override;
  void AllLandHealed() override;
  void HaveObjects(DrawnObject& object) override;
  // A new chain type made or dropped while the level plays goes to the items-discovered menu.
  void TryItemDiscovered(DrawnObject& object) override;
  // "discover" of a created object seen for the first time; "chest" "get" of a gem-locked chest
  // whose dead land was healed.
  void SendDiscoverAnalyticsEvent(DrawnObject& object) override;
  void SendGemLockedChestGetEvent(DrawnObject& chest) override;
  void TryToSatisfyRelicFogGoal(std::string_view prefabName) override;
  void GoalsDragonPowerChanged() override;
  // The game state is LoadingLevel; the camp's saved dragon power; its save file exists.
  bool IsLoadingLevel() const override;
  std::optional<int> SavedCampDragonPower() const override;
  bool CampSaveFileExists() const override;
  std::string LevelCompletionPrefabName() const override;
  // In the playable event level, the event's "hideMergePoints" and "nerfSellValues".
  bool EventHidesMergePoints() const override;
  bool EventReducesSellValues() const override;
  // The wishing well of the occupant, through the live event's well.
  bool CanThrowIntoOccupantsWishingWell(DrawnObject& occupant, DrawnObject& item) override;
  bool TryThrowIntoOccupantsWishingWell(DrawnObject& occupant, DrawnObject& item) override;
  void CheckForLevelCompletion(const std::vector<platform::Handle<DrawnObject>>& objects) override;
  // The camera: a selected object stops the camera following, and the screen's world size.
  void ClearCameraFollowTarget() override;
  // The level HUD's object info bar describes the selection.
  void ShowObjectInfoBar(DrawnObject& object) override;
  void ObjectInfoBarDeselected() override;
  float ScreenWidthHeightFactorInWorldCoords() const override;
  // Terms through the localisation accessors.
  std::string LocalisedTerm(std::string_view term) const override;
  // The tutorial tips by id (a creation tip, a selected object tip).
  void ShowTomeTipDialog(std::string_view dialogId) override;
  void ShowGameTip(std::string_view tipName) override;

  // Dragon homes, from the home manager's registry; a selected home becomes the focused one.
  bool IsDragonHome(std::uint64_t guid) const override;
  int DragonHomeCount() const override;
  void SetFocusedHome(DrawnObject& home) override;
  // Dust bunnies hide in the object (the scene's spawner knows).
  bool HasDustBunnies(std::uint64_t guid) const override;

  // Dead land: the HUD's pool of heal-meter bars, the game state, the heal statistics, the enemies
  // life particles aim at and the healing sounds.
  bool InLevelInterfaceExists() const override;
  platform::GameObject* TakeHealMeterBar() override;
  void ReturnHealMeterBar(platform::GameObject& bar) override;
  bool GameStateIsInLevel() const override;
  void CountTileHealedByHearts() override;
  DrawnObject* EnemyWithLeastLife() override;
  void PlayLifeParticleHitSound(const platform::Vector3& position) override;
  void PlayNeighborHealerSound(DrawnObject& healer, bool healedDeadLand) override;

  // Connects the goals to the current level: its data, its state, its points and its win.
  // The goal manager's view of the root's current level and event queue.
  static void InstallGoalLevelHooks(const GameRootLink& root);

  // Floating points texts: a merge's points over the object, healed land's and a life particle's
  // points at a point (the scene's first points template); a build stroke flips the object's hue.
  void ShowMergePointsText(DrawnObject& object, int points) override;
  // The root's fly-by shops: any of them on, and a definition a fly-by offer may sell.
  bool AnyFlyByShopEnabled() const override;
  bool IsFlyByEligible(const MatchObjectDefinition& definition) const override;
  // The shop record: the starter pack, and the timed bundle chest of the lower-cased name, bought.
  bool DidPurchaseStarterPack() const override;
  bool IsTimedBundleChestPurchased(std::string_view lowerCaseName) const override;
  void ShowDeathHealedPointsText(int points, const platform::Vector3& position) override;
  void ShowPointsTextAt(int points, const platform::Vector3& position) override;
  void NudgeHue(DrawnObject& object, float step) override;

  // The dragon house counts the mood points of the objects on its cells.
  void AddMoodPoints(DrawnObject& object) override;
  void SendMoodPointsChange(std::string_view reason, std::string_view itemId, std::string_view previousRoom,
                            std::string_view currentRoom) override;
  void ReduceMoodPoints(DrawnObject& object) override;

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  std::shared_ptr<const GameRootLink> m_root;
};

}  // namespace ashvale
