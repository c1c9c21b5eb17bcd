#pragma once

#include <memory>
#include <vector>

#include "board/FogServices.h"
#include "game/GameRoot.h"

namespace ashvale {

// The fog's view of the game: the current level's fog goals, the fog's sounds and the tutorial
// switch and help arrows, the premium lands bought (the shop records) and the premium land dialog.
// The fog's analytics: a cleared area ("zone_unlock") and an opened cloud dungeon ("cloud_unlock").
class GameFogServices : public FogServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GameFogServices(std::shared_ptr<const GameRootLink> root = nullptr) : m_root(std::move(root)) {}

  std::vector<std::shared_ptr<FogGoal>> FogGoals() const override;
  void PlaySound(FogSoundId sound, const platform::Vector3& position) override;
  bool TutorialOn() const override;
  // Shows or hides the help arrows of the kind the id names.
  void SetHelpArrow(std::string_view arrowId, bool on) override;
  // The tome tips: read, shown by id, shown before.
  bool TomeTipViewed(std::string_view tipId) const override;
  void ShowTomeTip(std::string_view tipId) override;
  bool TomeTipEverShown(std::string_view tipId) const override;
  // Tier 1, 2 or 3; false for any other tier.
  bool DidPurchasePremiumLand(std::int32_t tier) const override;
  // The premium land dialog of the store type, stacked.
  void OpenPremiumLandDialog(bool goalComplete, std::string_view storeType) override;
  // The area's fog goal panel, stacked.
  void OpenFogGoalInfoPanel(BaseFogArea& area) override;
  void TryShowMoodPointsInfoPanel(BaseFogArea* area) override;
  void SendFogUnlockEvent(std::string_view groupName) override;
  void SendCloudDungeonUnlockEvent(std::string_view groupName, std::string_view keyPrefabName,
                                   std::uint64_t keyGuid) override;

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  std::shared_ptr<const GameRootLink> m_root;
};

}  // namespace ashvale
