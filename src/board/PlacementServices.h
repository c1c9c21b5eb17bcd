#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "board/data/FogGroupID.h"
#include "core/CurrencyID.h"
#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;

// What creating and placing board objects asks of the game around the board: asset bundles of
// object art, the missing-art dialog, the camera, the camp's bring-home rewards, the HUD's currency
// bars, chest analytics, merge effects, premium land and loot tables' default drops. The game puts
// its implementation in the board context (BoardContext); without one the defaults below answer
// (every asset built in, nothing shown, no camp, no HUD, the economy's loot tables).
class PlacementServices {
 public:
  virtual ~PlacementServices() = default;

  // Asset bundles: the bundle that holds an asset (none: the asset is built in), whether a bundle is
  // loaded, and loading one (the callback runs on the main thread with the outcome).
  virtual std::optional<std::string> GetBundleNameForAsset(std::string_view /*assetName*/) const {
    return std::nullopt;
  }
  virtual bool IsBundleLoaded(std::string_view /*bundleName*/) const { return true; }
  virtual void LoadBundleAsync(std::string_view /*bundleName*/, std::function<void(bool succeeded)> onComplete) {
    if (onComplete) onComplete(false);
  }
  // The application setting of the asset bundles: seconds between retries of a failed download.
  virtual float DrawnObjectBundleRetryCooldownInS() const { return 180.0f; }

  // A stacked one-button dialog of localised terms, focused on a definition.
  virtual void ShowOneButtonDialog(std::string_view /*titleTerm*/, std::string_view /*bodyTerm*/,
                                   std::string_view /*buttonTerm*/, const MatchObjectDefinition* /*focus*/) {}

  // A short vertical shake of the camera.
  virtual void ShakeCameraVerticalImpact() {}

  // The game is in the home camp.
  virtual bool InHomeCamp() const { return false; }
  // Adds the orb's record to the saved bring-home rewards of the level; false when there is no save
  // to add it to (the orb is then kept).
  virtual bool AddItemToSavedBringHomeRewards(std::string_view /*levelId*/, DrawnObject& /*orb*/) { return false; }

  // Where the level HUD shows the bar of a currency, in world space; none without the HUD.
  virtual std::optional<platform::Vector3> CurrencyBarIconWorldPosition(CurrencyID /*currency*/) const {
    return std::nullopt;
  }

  // Chests locked behind gems, and the chest analytics event (action "get", ...).
  virtual bool IsGemLockedChest(const DrawnObject& /*object*/) const { return false; }
  virtual void SendChestAnalyticsEvent(std::string_view /*action*/, DrawnObject& /*chest*/) {}

  // The game action Build with the object and a count, for goals, hints, offers and events.
  virtual void RegisterBuildAction(DrawnObject& /*object*/, int /*count*/) {}

  // The merge particles and the merge-created sound of a new object.
  virtual void PlayMergeParticlesAndSound(DrawnObject& /*object*/) {}

  // Whether the fog group's goal is premium land.
  virtual bool IsPremiumLandFogGroup(FogGroupID /*group*/) const { return false; }

  // The template name of a loot table's default drop (empty: no such table); by default the
  // economy's table of that name.
  virtual std::string DefaultLootPrefab(std::string_view lootTable) const;
};

}  // namespace ashvale
