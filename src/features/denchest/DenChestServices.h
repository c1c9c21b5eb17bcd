#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "app/RpcResponse.h"
#include "core/SystemEventType.h"
#include "game/experiments/DenChestExperimentData.h"
#include "net/SystemEventManager.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

class DrawnObject;
class QVNakamaGroupService;

// A stored den chest end notice as the friend service hands it: its request key (to consume it on
// the server), the den it belongs to and its results.
struct DenChestEndNotice {
  std::string requestKey;
  std::string denId;
  std::vector<QVNakamaCompetitionApi::DenChestResults> results;
};

// What the points read of a created dragon.
struct DenChestCreatedDragon {
  std::int32_t dragonPower = 0;
  bool isDragon = false;  // its definition has the Dragons category
  bool loadedFromSave = false;
  bool droppedFromInstanceLoot = false;
  bool createdForSaveData = false;
  bool fromCrm = false;  // its item source is a CRM offer
  std::uint64_t objectId = 0;
};

// What the den chest asks of the game and the server. The game's adapter fills every member; a
// test fills what it plays with. An empty member answers none, false or 0 and does nothing.
struct DenChestServices {
  using Bus = SystemEventManager<SystemEventType>;

  // The server-synchronised UTC time, Unix seconds.
  std::function<double()> utcNow;
  // The core services are up.
  std::function<bool()> servicesReady;
  // The "av_den_chest" record of the typed experiment configuration; none when absent or unreadable
  // (the adapter logs a record that does not read).
  std::function<std::optional<DenChestExperimentData>()> experimentData;
  // New experiment assignments from the server; `done` runs when the answer is in (either way).
  std::function<void(std::function<void()> done)> refetchAssignments;

  // The den chest registration and a score write of the player (subscore 0). `answered` gets the
  // server's code; `failed` the message of an exception. A write that cannot even be tried calls
  // neither.
  std::function<void(const DenChestConfig& config, std::function<void(RpcResponseCode)> answered,
                     std::function<void(const std::string& error)> failed)>
      registerEvent;
  std::function<void(std::int32_t score, std::function<void(RpcResponseCode)> answered,
                     std::function<void(const std::string& error, const std::string& trace)> failed)>
      submitScore;

  // One-shot waits on the routine host that survives scene loads: the handle of a wait that calls
  // back once after the seconds; cancelling a finished or unknown handle does nothing.
  std::function<int(double seconds, std::function<void()> then)> after;
  std::function<void(int handle)> cancel;
  // A wait of the claimable-chest computation (it polls the den service).
  std::function<platform::Task<void>(std::chrono::milliseconds)> wait;
  // A real number drawn uniformly from low to high.
  std::function<double(double low, double high)> randomSeconds;

  std::function<bool()> hasInternetConnection;
  std::function<Bus*()> eventBus;

  // The dens: the screens are accessible, the den service is initialised, the player's den id
  // (empty: in no den), the player's user id of the den member record (empty: no member record),
  // the den chat is connected.
  std::function<bool()> canAccessDens;
  std::function<bool()> denServiceInitialized;
  std::function<std::string()> myDenId;
  std::function<std::string()> myUserId;
  std::function<bool()> chatConnected;
  // The player earned points in another den than the current one in this event (the leave
  // blocker of the den utilities).
  std::function<bool()> isLeaveBlocked;
  // The den service whose den creations, joins and leaves the points follow (none: they follow none).
  std::function<QVNakamaGroupService*()> denGroups;

  // Stored notices: asks the friend service for the stored notices of code 1004 (their arrival
  // raises OnPersistentNotificationParsed); the den chest end notices among parsed notifications,
  // in the server's order; the request keys of the cached 1004 notices (at most 100); consuming
  // notices on the server (not awaited); the received-end analytics with its source.
  std::function<void()> fetchStoredEndNotices;
  std::function<std::vector<DenChestEndNotice>(const std::vector<platform::nakama::Notification>&)> endNoticesOf;
  std::function<std::vector<std::string>()> cachedEndNoticeKeys;
  std::function<void(std::vector<std::string> requestKeys)> consumeNotices;
  std::function<void(std::int32_t source)> sendEndNoticeReceived;

  // Writes the player's records with the claimable chest just stored; the end notice that named it
  // is consumed on the server only after this answers, so a kill in between never loses the chest.
  // Empty: nothing is written here.
  std::function<platform::Task<void>()> saveClaimableChest;

  // What the points read of a created dragon (its power is the event's).
  std::function<DenChestCreatedDragon(DrawnObject& object)> describeDragon;
  // The id of the level the game is in; empty on the world map.
  std::function<std::string()> currentLevelId;
  // Floating text over a created dragon: the points, the template, the object (none: nothing shown).
  std::function<void(std::int32_t points, const std::string& templateName, DrawnObject* object)> floatPoints;
};

}  // namespace ashvale
