#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class ShopV2Manager;

class Board;

class DrawnObject;

// What the dragon house and its dust bunnies ask of the game around them: where the player is, the
// event bus, the level HUD, the camera and cinematics, dialogs, tips and arrows, dust credits and
// analytics. The game installs its implementation into the dragon house at start-up
// (DragonHouseManager::InstallServices); without one these defaults answer
// (no level, no bus, nothing shown, credited or reported).
class DragonHouseServices {
 public:
  virtual ~DragonHouseServices() = default;

  // The game and its level, and the board being played (none by default).
  virtual std::string CurrentLevelId() const { return {}; }
  virtual Board* CurrentBoard() const { return nullptr; }
  virtual bool IsInCamp() const { return false; }
  virtual bool InADragonHouseArea() const { return false; }
  // The game state is InLevel; the game state is LoadingLevel.
  virtual bool InLevelState() const { return false; }
  virtual bool IsLoadingLevel() const { return false; }
  virtual bool LevelExists(const std::string& /*levelId*/) const { return false; }
  virtual SystemEventManager<SystemEventType>* EventBus() const { return nullptr; }
  // The dragon-house experiment's document text (the value of its "data" key); none without one.
  virtual std::optional<std::string> ExperimentDataText() const { return std::nullopt; }

  // The level HUD: the dust bar's icon (none without the HUD) and the dust-bunny headline.
  virtual platform::GameObject* DustBarIcon() const { return nullptr; }
  virtual void ShowBannerDustBunnies(std::string_view /*text*/) {}
  // The level headline.
  virtual void ShowBanner(std::string_view /*text*/) {}
  virtual std::string LocalisedTerm(std::string_view term) const { return std::string(term); }
  // The floating "+n" over a collected bunny.
  virtual void ShowDustFloatingText(const platform::Vector3& /*position*/, std::int32_t /*amount*/,
                                    std::int32_t /*itemLevel*/) {}
  // Dust for a collected bunny (earn type COLLECT); the bunny's object may be gone by then.
  virtual void CreditDust(std::int32_t /*amount*/, DrawnObject* /*bunny*/) {}

  // The camera: a cinematic to a point (no camera move) ended after a delay without returning the
  // zoom; the follow target (none clears it), gliding and ignoring the lock.
  virtual void StartCinematicToPosition(const platform::Vector3& /*position*/, float /*transition*/,
                                        float /*zoom*/, float /*endAfter*/) {}
  virtual void SetCameraFollowTarget(DrawnObject* /*target*/) {}
  virtual platform::Vector3 MainCameraPosition() const { return {}; }
  // The dragon-house beacon's scene object while one stands in the camp (none by default).
  virtual platform::GameObject* HouseBeacon() const { return nullptr; }

  // The dragon-house entry dialog with the stamp count and the reward, stacked on the queue.
  virtual void QueueDragonHouseEntryDialog(std::int32_t /*stamps*/, const std::string& /*rewardId*/) {}
  // A game tip by its name; whether it showed. The bouncing help arrow by its name.
  virtual bool ShowGameTip(std::string_view /*tip*/) { return false; }
  virtual void EnableHelpArrow(std::string_view /*arrow*/) {}
  // The tip of that name has ever been shown.
  virtual bool TipEverShown(std::string_view /*tip*/) const { return false; }
  // The id of the tip a TomeTipFinishedShowing event announces (empty for anything else).
  virtual std::string FinishedTipId(const SystemEventManager<SystemEventType>::SystemEvent& /*event*/) const {
    return {};
  }
  // A tutorial tip is queued or showing.
  virtual bool AnyTutorialShowing() const { return false; }
  // The one-button error dialog, replacing the dialog shown.
  virtual void ShowGenericErrorPopup() {}
  // Starts the scene change into a level.
  virtual void LoadLevel(const std::string& /*levelId*/) {}

  // Analytics: the mayhem funnel (release_bunny, collect_bunny, finish, crate, start, expired), the
  // mayhem first-time steps (dh_dialogue / camp_dialogue with start / success / fail), the crate
  // event and the data problem of the dragon-house feature.
  virtual void SendMayhemFunnelEvent(std::string_view /*step*/, std::string_view /*item*/) {}
  virtual void TryRegisterMayhemFtueEvent(std::string_view /*step*/, std::string_view /*type*/) {}
  virtual void SendMayhemCrateEvent(std::string_view /*rewardId*/) {}
  virtual void ReportDataProblem() {}
  // The attribution milestone of the house entered, once the house has been set up.
  virtual void ReportHouseEntered() {}

  // The timed shop takes the house's daily deals as its "dh" offers (refused while not loaded).
  virtual void LoadDailyDealDefinitions(bool /*dragonHouseLoaded*/) {}
  // Starts a background load of the house's asset bundle unless it is loaded or loading.
  virtual void PreloadHouseBundle() {}
  // Sends the player back to the camp.
  virtual void RequestLoadHome() {}
  // Puts a wandering dragon in each unfogged room of the house board.
  virtual void SpawnDragonsIntoZones() {}
  // Listens to the experiment configuration's regeneration, calling back each time.
  virtual void ListenForExperimentRegen(std::function<void()> /*onRegen*/) {}

  // The inventory event (action, template, room) and the room-state event of the house level.
  virtual void SendInventoryEvent(std::string_view /*action*/, std::string_view /*item*/, std::string_view /*room*/) {}
  virtual void SendRoomStateEvent() {}
  // The name of the house room at a world position (empty outside every room).
  virtual std::string RoomNameAt(const platform::Vector3& /*position*/) const { return {}; }
  // Saves the level being played, with remote sync.
  virtual void SaveLevel() {}
  // The whole player data, the house's record with it (DragonHouseManager::Save).
  virtual void SavePlayerData() {}
  // The house menu: the tabbed shop (its gem packs and seen set; none), whether the player has ever
  // paid, and where the menu opens (0 the camp, 1 an event level, 2 another level, 3 no level).
  virtual ShopV2Manager* ShopV2() const { return nullptr; }
  virtual bool IsPayerUser() const { return false; }
  virtual std::int32_t MenuOpenContext() const { return 3; }
  // Adds a saved object to the bring-home rewards of a level; false when nothing could be stored.
  virtual bool AddBringHomeReward(const std::string& /*levelId*/, const SaveData_DrawnObject& /*object*/) {
    return false;
  }

  // Claimed camp-connection orbs for the camp, saved in ONE set with the player data (the claimed
  // set): onto the camp's board while the camp is played (its next save would clear bring-home
  // rewards it has not delivered), else into the camp's bring-home rewards. Nothing by default.
  virtual void DeliverCampConnectionOrbs(std::vector<SaveData_DrawnObject> /*orbs*/) {}
  // The open mood-point goals of the level take the house's total.
  virtual void GoalsMoodPointsChanged(std::int32_t /*total*/) {}
};

}  // namespace ashvale
