#pragma once

#include "game/GameRoot.h"
#include "game/creatures/DragonHouseServices.h"

namespace ashvale {

// The dragon house's and its dust bunnies' view of the game: the current level and state, the event
// bus, the experiment document (the key-value store's DragonHomes entry), dust credits, the camera and
// cinematics, the headlines, tips and arrows, the entry and error dialogs and the analytics.
// Installed with the player-data part and the level hooks by Install.
class GameDragonHouseServices : public DragonHouseServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GameDragonHouseServices(GameRootLink root = {}) : m_root(std::move(root)) {}

  static void Install(GameRoot& root);

  std::string CurrentLevelId() const override;
  Board* CurrentBoard() const override;
  bool IsInCamp() const override;
  bool InADragonHouseArea() const override;
  bool InLevelState() const override;
  bool IsLoadingLevel() const override;
  bool LevelExists(const std::string& levelId) const override;
  SystemEventManager<SystemEventType>* EventBus() const override;
  std::optional<std::string> ExperimentDataText() const override;
  std::string LocalisedTerm(std::string_view term) const override;
  // The "+n" of a collected bunny in the dust currency's style.
  void ShowDustFloatingText(const platform::Vector3& position, std::int32_t amount, std::int32_t itemLevel) override;
  // The level HUD's dust bar icon and its dust-bunny headline.
  platform::GameObject* DustBarIcon() const override;
  void ShowBannerDustBunnies(std::string_view text) override;
  void CreditDust(std::int32_t amount, DrawnObject* bunny) override;
  void StartCinematicToPosition(const platform::Vector3& position, float transition, float zoom,
                                float endAfter) override;
  void SetCameraFollowTarget(DrawnObject* target) override;
  platform::Vector3 MainCameraPosition() const override;
  // The object the camp's dust trails aim at.
  platform::GameObject* HouseBeacon() const override;
  void GoalsMoodPointsChanged(std::int32_t total) override;
  // Shows the help arrow of the kind the id names.
  void EnableHelpArrow(std::string_view arrow) override;
  // A tutorial tip by id; true when it shows.
  bool ShowGameTip(std::string_view tip) override;
  bool AnyTutorialShowing() const override;
  bool TipEverShown(std::string_view tip) const override;
  std::string FinishedTipId(const SystemEventManager<SystemEventType>::SystemEvent& event) const override;
  void ShowBanner(std::string_view text) override;
  // Stacked on the popup queue.
  void QueueDragonHouseEntryDialog(std::int32_t stamps, const std::string& rewardId) override;
  void ShowGenericErrorPopup() override;
  void LoadLevel(const std::string& levelId) override;
  // The mayhem's analytics with the house's mayhem values; unknown step names send nothing.
  void SendMayhemFunnelEvent(std::string_view step, std::string_view item) override;
  void TryRegisterMayhemFtueEvent(std::string_view step, std::string_view type) override;
  void SendMayhemCrateEvent(std::string_view rewardId) override;
  // The house funnel's "data_problem" and the beacon funnel's "fail".
  void ReportDataProblem() override;
  void SendInventoryEvent(std::string_view action, std::string_view item, std::string_view room) override;
  void SendRoomStateEvent() override;
  std::string RoomNameAt(const platform::Vector3& position) const override;
  // The configuration's "dh" deals as timed-shop offers, grouped by slot.
  void LoadDailyDealDefinitions(bool dragonHouseLoaded) override;
  // "dragon_homes" in the background; a failure is logged and reported.
  void PreloadHouseBundle() override;
  void RequestLoadHome() override;
  void ListenForExperimentRegen(std::function<void()> onRegen) override;
  void SaveLevel() override;
  void SavePlayerData() override;
  // The root's tabbed shop; a payer bought gems or made a purchase; the place the menu opens from.
  ShopV2Manager* ShopV2() const override;
  bool IsPayerUser() const override;
  std::int32_t MenuOpenContext() const override;
  // One owned camp dragon, not carrying anything and not yet in the house, per unfogged room.
  void SpawnDragonsIntoZones() override;
  void ReportHouseEntered() override;
  // Into the level's saved bring-home file, as the camp's rewards given elsewhere go.
  bool AddBringHomeReward(const std::string& levelId, const SaveData_DrawnObject& object) override;
  void DeliverCampConnectionOrbs(std::vector<SaveData_DrawnObject> orbs) override;

 private:
  GameRootLink m_root;
};

}  // namespace ashvale
