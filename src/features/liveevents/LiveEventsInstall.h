#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "core/FeatureBeaconType.h"
#include "features/liveevents/QVEventManager.h"
#include "game/PlayedBoard.h"
#include "platform/async/Task.h"

namespace ashvale {

class GameContext;
class QVNakamaGroupService;

// The live events' start-up, run once by the host before the game loads: gives the event manager
// the game's side (camp dragon power, user id, payer and days since the first session, the player
// file's save, the competition seam), the player file's live-event part and the event level the
// save engine and the map reader ask for; the event dialogs' gating and the item overrides. What
// reads or places objects does it on the board it is given; the event follows the den service it is
// given. The root's live-event hooks come from InstallHooks, run on the root's context as it is built.
class LiveEventsInstall {
 public:
  // How the event's level is entered: the world map's level entry, given by the host.
  using EnterLevel = std::function<bool(const std::string& levelId)>;
  // Whether the beacon data of a type has levels (the beacons, above the live events, answer it).
  using BeaconHasLevels = std::function<bool(FeatureBeaconType)>;
  // The den service whose changes reload the event (none: the event does not follow the den).
  using DenGroups = std::function<QVNakamaGroupService&()>;
  static void Install(PlayedBoard board, DenGroups denGroups, EnterLevel enterLevel,
                      BeaconHasLevels beaconHasLevels = nullptr);
  // The context's live-event hooks (the events' load step, the fetches of the data load, camp and
  // world-map loads, the reload after a cloud install, the current event and its fetch status, the
  // resume fetch, the event offers, the event-level rules the board asks for) and its wishing well's;
  // the grinding-event tracker counts the context's board.
  static void InstallHooks(GameContext& context);
  // The event manager of a game context, built with the game's side (ManagerServices) over the
  // context's board.
  static void Install(GameContext& context, DenGroups denGroups, EnterLevel enterLevel,
                      BeaconHasLevels beaconHasLevels = nullptr);
  // What the event manager asks of the game: the level and camp, the player file, the reward orbs
  // (made on the board), the den it follows, the event bar's system event, the points effect of a
  // board action and the screen centre.
  static QVEventManager::Services ManagerServices(PlayedBoard board, DenGroups denGroups, EnterLevel enterLevel,
                                                  BeaconHasLevels beaconHasLevels = nullptr);
  // The event manager's save of the points with what they paid, in one save set: in the camp the
  // camp's own save (the essential files with the camp board and its new orbs), elsewhere the
  // essential files with the carried-home rewards. Answers false at once while saving is off.
  static platform::Task<bool> SavePointsAndRewards(std::vector<SaveData_DrawnObject> carriedHome);
};

}  // namespace ashvale
