#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"

namespace ashvale {

class SaveData_Event;
struct QVEventRewardTier;

// What the live events ask of the realm above them, which fills the hooks at start-up: whether a
// grinding event's tier pays its reward into the realm (while the event runs, and after it is over),
// the realm's replacement of a tier's reward, and sending reward objects there. Unset hooks answer
// "no": every reward takes the live events' own routes.
//
// Objects sent while the player is away from the realm are held here as orb records until the save
// of what paid them (the event's points, the offer's charge) takes them into its own save set, so
// the reward and what paid it land together.
class QVEventArcadiaRewards {
 public:
  // A tier's reward in the realm: its object and the per-level list, one pair a level.
  struct TierOverride {
    std::string rewardId;
    std::vector<std::vector<std::pair<std::string, std::int32_t>>> rewardIdPerLevel;
  };
  struct Hooks {
    std::function<bool(std::int32_t tierIndex, std::int32_t beaconLevel)> sendTierToRealm;
    std::function<bool(std::int32_t tierIndex, const SaveData_Event* record)> sendEventOverToRealm;
    std::function<bool(std::int32_t tierIndex)> hasRealmRewardForIndex;
    std::function<std::optional<TierOverride>(std::int32_t tierIndex, std::int32_t beaconLevel)> tierOverride;
    // Sends one object of the template to the realm (into heldForSave while away from it); false
    // when it could not be sent.
    std::function<bool(const std::string& templateName, const std::string& eventId,
                       std::vector<SaveData_DrawnObject>& heldForSave)> sendObject;
    // Counts rewards sent for the realm's call to action.
    std::function<void(std::int32_t amount)> rewardsSent;
  };
  static void InstallHooks(Hooks hooks);
  static const Hooks& GetHooks();

  static bool ShouldSendTierToRealm(std::int32_t tierIndex, std::int32_t beaconLevel);
  static bool ShouldSendEventOverToRealm(std::int32_t tierIndex, const SaveData_Event* record);
  static bool HasRealmRewardForIndex(std::int32_t tierIndex);
  static std::optional<TierOverride> GetTierOverride(std::int32_t tierIndex, std::int32_t beaconLevel);
  // Sends count objects of the template and counts them; the number sent.
  static std::int32_t SendToRealm(const std::string& templateName, std::int32_t count, const std::string& eventId);

  // The level whose carried rewards the held orbs join, and taking them for a save set.
  static constexpr const char* kRealmLevelId = "Level_Arcadia";
  static std::vector<SaveData_DrawnObject> TakeHeldForSave();
  static bool HasHeldForSave();
};

}  // namespace ashvale
