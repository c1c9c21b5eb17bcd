#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class BaseFogArea;
class FogGoal;
class MatchObjectDefinition;

// Sounds of the fog, numbered as the game's sound ids.
enum class FogSoundId : std::int32_t {
  SFX_FogAreaCompleted = 42,
  SFX_FogUnitCleared = 43,
};

// What the fog maps and fog areas ask of the game: the current level's fog goals, the dialogs a tap
// opens, the premium land purchases, sounds, analytics and the tutorial's tips. The game gives its
// implementation through the board's context (BoardContext::fog); without one the defaults below
// answer: no goals, no purchase, no dialog, no sound.
class FogServices {
 public:
  virtual ~FogServices() = default;

  // The current level's fog goals (every group, relic groups included).
  virtual std::vector<std::shared_ptr<FogGoal>> FogGoals() const { return {}; }

  // The premium land of that tier (1, 2 or 3) was bought.
  virtual bool DidPurchasePremiumLand(std::int32_t /*tier*/) const { return false; }
  // The premium land dialog of the store type ("premium_land", "premium_land_2", "premium_land_3"),
  // in its complete or not-complete state, stacked on the dialogs open.
  virtual void OpenPremiumLandDialog(bool /*goalComplete*/, std::string_view /*storeType*/) {}
  // The fog goal panel of the area, stacked.
  virtual void OpenFogGoalInfoPanel(BaseFogArea& /*area*/) {}
  // The dragon house's mood points panel for a mood-point area (none: no target).
  virtual void TryShowMoodPointsInfoPanel(BaseFogArea* /*area*/) {}

  virtual void PlaySound(FogSoundId /*sound*/, const platform::Vector3& /*position*/) {}

  // Analytics: the fog-unlock event with the group's name; a store-funnel event.
  virtual void SendFogUnlockEvent(std::string_view /*groupName*/) {}
  virtual void SendStoreFunnelEvent(std::string_view /*storeType*/, std::string_view /*eventType*/,
                                    std::string_view /*screen*/) {}
  // A key opened its cloud dungeon: the group's name, the key silhouette's template and GUID.
  virtual void SendCloudDungeonUnlockEvent(std::string_view /*groupName*/, std::string_view /*keyPrefabName*/,
                                           std::uint64_t /*keyGuid*/) {}

  // The tutorial: whether it is on, whether a tome tip was viewed, a help arrow on or off, a tip.
  virtual bool TutorialOn() const { return false; }
  virtual bool TomeTipViewed(std::string_view /*tipId*/) const { return false; }
  virtual void SetHelpArrow(std::string_view /*arrowId*/, bool /*on*/) {}
  virtual void ShowTomeTip(std::string_view /*tipId*/) {}

  // The realm level's arcane and relic fog. The unlocked dialogs call onFinished when they close;
  // without dialogs (the default) the unlock goes on at once. The locked relic dialog shows the relic.
  virtual void OpenArcaneFogUnlockedDialog(std::int32_t /*levelCount*/, std::function<void()> onFinished) {
    if (onFinished) onFinished();
  }
  virtual void OpenRelicFogUnlockedDialog(std::string_view /*relicName*/, std::string_view /*relicPrefabName*/,
                                          std::function<void()> onFinished) {
    if (onFinished) onFinished();
  }
  virtual void OpenRelicFogLockedDialog(const MatchObjectDefinition& /*relic*/) {}
  // The realm's tutorial: this arcane area can now be unlocked.
  virtual void OnArcaneFogIsUnlockable(BaseFogArea& /*area*/) {}
  // The tome tip of that id was ever shown.
  virtual bool TomeTipEverShown(std::string_view /*tipId*/) const { return false; }
  // The unlock cinematic of an arcane or relic area: the camera swoops to the point, a cinematic zoom
  // of 1 s to 3.5 starts and the cinematic ends 1.5 s later, keeping the zoom.
  virtual void PlayFogUnlockCinematic(const platform::Vector3& /*at*/) {}
};

}  // namespace ashvale
