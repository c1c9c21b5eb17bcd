#pragma once

#include <memory>

namespace ashvale {

// The player's flags record, defined with the save records.
class SaveData_FeatureFlags;

// Holds the player's feature-flag record of the running game between loading and saving the player
// data. Before the player data is loaded there is no record, and no flag reads as set.
class FeaturesFlagService {
 public:
  static FeaturesFlagService& Instance();

  // The live record, or nullptr before the player data is loaded.
  const std::shared_ptr<SaveData_FeatureFlags>& FeaturesUnlocked() const { return m_featuresUnlocked; }

  // Takes the loaded player data's record as the live one (the same object).
  template <class PlayerData>
  void OnLoad(const PlayerData& playerData) {
    m_featuresUnlocked = playerData.FeaturesUnlocked;
  }
  // Puts the live record into the player data that is about to be saved.
  template <class PlayerData>
  void OnSave(PlayerData& playerData) const {
    playerData.FeaturesUnlocked = m_featuresUnlocked;
  }

 private:
  FeaturesFlagService() = default;

  std::shared_ptr<SaveData_FeatureFlags> m_featuresUnlocked;
};

}  // namespace ashvale
