#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "board/PlacementServices.h"
#include "game/GameRoot.h"

namespace ashvale {

class SaveData_DrawnObject;

// What placing board objects asks of the game: whether the player is in the home camp, and the
// camp's bring-home rewards, into which rewards given away from the camp go as orbs.
class GamePlacementServices final : public PlacementServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GamePlacementServices(std::shared_ptr<const GameRootLink> root = nullptr) : m_root(std::move(root)) {}

  bool InHomeCamp() const override;
  // Stacked on the popup queue, the definition shown as the focal object.
  void ShowOneButtonDialog(std::string_view titleTerm, std::string_view bodyTerm, std::string_view buttonTerm,
                           const MatchObjectDefinition* focus) override;
  void ShakeCameraVerticalImpact() override;
  // The object's merge particles and its merge-created sound.
  void PlayMergeParticlesAndSound(DrawnObject& object) override;
  // Egg chests and nest vaults are locked behind gems; the "chest" event of one made on the board.
  bool IsGemLockedChest(const DrawnObject& object) const override;
  void SendChestAnalyticsEvent(std::string_view action, DrawnObject& chest) override;
  // Appends the orb's record to the level's saved bring-home rewards and saves that file; false
  // (the orb is kept) while there is no connected save.
  bool AddItemToSavedBringHomeRewards(std::string_view levelId, DrawnObject& orb) override;

  // Appends the record to the level's saved bring-home rewards and saves that file; how many wait
  // there now, or none (nothing stored) while there is no connected save.
  static std::optional<std::size_t> AddRecordToSavedBringHomeRewards(std::string_view levelId,
                                                                     SaveData_DrawnObject record);
  // A reward is stored without a dragon's current level (it arrives wherever it is dropped) and with
  // a GUID of its own (a record of an object that never reached its first frame takes the next one).
  static void ProcessRewardObjectForSave(SaveData_DrawnObject& record);

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  std::shared_ptr<const GameRootLink> m_root;
};

}  // namespace ashvale
