#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/data/FogGroupID.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/UberDictionary.h"
#include "game/PlayedBoard.h"

namespace platform {
class Image;
}  // namespace platform

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;
class SaveData_Event;
struct ItemSource;

// The realm's questions and its one delivery: is the realm on and unlocked, is this its level, a
// relic or an arcane chest, should its content bundles load, do grinding-event rewards go to it, and
// sending a reward object to the realm's map.
class ArcadiaUtils {
 public:
  static constexpr const char* RELIC_OBJECT_INFIX = "_Relic_";
  static constexpr const char* k_arcadiaLevelId = "Level_Arcadia";
  static constexpr const char* k_arcaneChestPrefix = "Arcane_Chest";
  static constexpr const char* k_sendImpactParticles = "ParticleRoot_ShopBuyImpact";

  // What the realm's questions ask of the game. Empty members take the game's where the game has
  // them; the members of the realm's systems that are not in this build stay empty (see each).
  struct Services {
    std::function<bool()> inArcadiaLevel;
    std::function<std::int32_t()> campDragonPower;
    // Whether the content bundles are ready; empty: there is no bundle manager.
    std::function<bool()> bundlesReady;
    // The start of the live event under way and of the last saved grinding event (Unix seconds);
    // empty or none: no such event.
    std::function<std::optional<std::int64_t>()> currentEventStart;
    std::function<std::optional<std::int64_t>()> lastGrindingEventStart;
    // The realm's grinding-event rewards: a reward for the tier index at the beacon level, and any
    // reward for the index; empty: the realm has no reward overrides, so nothing goes to it.
    std::function<bool(std::int32_t tierIndex, std::int32_t beaconLevel)> grindingRewardAt;
    std::function<bool(std::int32_t tierIndex)> hasGrindingRewardForIndex;
    // Appends an orb's record to the realm level's bring-home rewards and saves them; false when
    // nothing could be stored.
    std::function<bool(SaveData_DrawnObject record)> addToBringHome;
    // The board the game plays: where the rewards sent to the realm are made.
    PlayedBoard board;
  };
  static void InstallServices(Services services);
  static const Services& GetServices();
  // The board of the services in use (the realm's install gives its context's).
  static void UseBoard(PlayedBoard board);

  static bool IsArcadiaEnabled();
  static bool IsArcadiaEnabledAndUnlocked();
  static bool IsOverBundleDownloadThreshold();
  static bool DidLoadArcadiaBundles();
  static bool ShouldLoadArcadiaBundles();
  // Unlocked at or before the moment.
  static bool IsArcadiaUnlockedBefore(std::chrono::sys_seconds moment);
  static bool ShouldSendGrindingEventRewardsToArcadia(std::int32_t tierIndex, std::int32_t beaconLevel);
  static bool ShouldSendGrindingEventRewardsToArcadiaOnEventOver(std::int32_t tierIndex, const SaveData_Event* event);

  using DroppedItems = std::vector<std::pair<std::string, DrawnObject*>>;
  // Delivers one object to the realm: in the realm, an orb holding it drops on the board (into a
  // loot orb when the board is full); elsewhere the orb waits in the realm's bring-home rewards.
  // An arcane chest raises OnArcaneChestClaimed either way. In the realm the dropped object is
  // appended to droppedItems when given. With heldForSave, an orb for the bring-home rewards is
  // appended there instead, for the caller to save in its own save set. False when the object could
  // not be delivered (logged).
  static bool SendObjectToArcadiaMap(const std::shared_ptr<const MatchObjectDefinition>& definition,
                                     const ItemSource& itemSource, LootOrbSourceID orbSource,
                                     std::string_view orbLabelTerm, DroppedItems* droppedItems = nullptr,
                                     std::vector<SaveData_DrawnObject>* heldForSave = nullptr);

  static bool IsInArcadiaLevel();
  static bool IsArcadiaLevel(std::string_view levelId) { return levelId == k_arcadiaLevelId; }
  static bool IsArcaneChestPrefab(std::string_view prefabName);
  static bool IsRelicObject(std::string_view prefabName);
  static bool IsRelicFog(FogGroupID group);
  // The goals whose key is (or is not, for relic false) a relic fog, in the source's order.
  template <class Goal>
  static UberDictionary<FogGroupID, Goal> GetFogGoals(const UberDictionary<FogGroupID, Goal>& goals, bool relic) {
    UberDictionary<FogGroupID, Goal> picked("FogGoals", "ArcadiaUtils");
    for (const auto& [group, goal] : goals)
      if (IsRelicFog(group) == relic) picked.Add(group, goal);
    return picked;
  }
  static std::string GetChainAndLevelTextOfRelic(const MatchObjectDefinition& definition);
  // The image shows the object's sprite from its prefab, or the sprite of that name without one.
  static void SetImageOfPrefab(platform::Image& image, const std::string& prefabName);
  // (burst effect, trail effect) of an arcane orb's template; orb 1's for any other name.
  static std::pair<std::string, std::string> GetArcaneOrbVFXPrefabNames(std::string_view orbPrefabName);
};

}  // namespace ashvale
