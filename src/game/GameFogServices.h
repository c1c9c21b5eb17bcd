#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "board/FogServices.h"
#include "game/ArcadiaHooks.h"
#include "game/GameRoot.h"

namespace ashvale {

// The fog's view of the game: the current level's fog goals, the fog's sounds and the tutorial
// switch and help arrows, the premium lands bought (the shop records) and the premium land dialog.
// The fog's analytics: a cleared area ("zone_unlock") and an opened cloud dungeon ("cloud_unlock").
// The premium land's store-funnel steps go out with the land's pack.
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
  // A real-money store-funnel step of the premium land of the store type, with its pack's fields.
  void SendStoreFunnelEvent(std::string_view storeType, std::string_view eventType, std::string_view screen) override;
  // The realm's fog dialogs and tutorial, through the realm's hooks (without them, as the defaults).
  void OpenArcaneFogUnlockedDialog(std::int32_t levelCount, std::function<void()> onFinished) override;
  void OpenRelicFogUnlockedDialog(std::string_view relicName, std::string_view relicPrefabName,
                                  std::function<void()> onFinished) override;
  void OpenRelicFogLockedDialog(const MatchObjectDefinition& relic) override;
  void OnArcaneFogIsUnlockable(BaseFogArea& area) override;

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  const ArcadiaHooks& Realm() const;
  std::shared_ptr<const GameRootLink> m_root;
};

}  // namespace ashvale
