#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/MetaCell.h"
#include "core/GameSystem.h"
#include "features/denchest/DenChestRewardDraws.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObject;

// The den chest's rewards: holds the chest contents of the den chest set-up data (fetched once the
// services, the sign-in and the experiments are ready), draws a chest's random parts, drops a
// chest's contents in one loot orb and delivers a claimed chest to the camp (onto its board, or
// into its bring-home rewards away from it). Main thread only.
class DenChestRewardSystem final : public GameSystem {
 public:
  static constexpr const char* kRewardsOrbLabel = "Script/Den_Chest_Rewards";
  static constexpr const char* kBringHomeOrbLabel = "Script/Den_Chest";
  static constexpr const char* kDeliveryParticles = "ParticleRoot_ShopBuyImpact";
  static constexpr float kFirstFrameSeconds = 0.25f;

  DenChestRewardSystem();

  // The set-up data of the app configuration, when it holds one; what is held stays otherwise.
  void LoadDenChestContentData();
  // Copies the chest contents of that set-up data; one that does not read is logged and changes
  // nothing.
  void LoadDenChestContentData(const DenChestData& data);
  bool IsChestContentDataReady() const { return m_content.has_value(); }
  const std::optional<DenChestRewardContent>& Content() const { return m_content; }
  // The level's entry of the premium or the normal contents; none without one.
  const QVDenChestContent* Entry(std::int32_t level, bool premium) const;

  std::vector<std::string> DrawRandomItems(std::int32_t level, bool premium);
  std::vector<std::string> DrawRandomEggs(std::int32_t level, bool premium);
  // The game's answers to the draws: discoveries, owned counts (of that board) and the home egg
  // shop's candidates.
  static DenChestRewardDraws::Services GameDrawServices(PlayedBoard board);

  // Drops the fixed reward and the drawn items and eggs of the level in one loot orb, swooped from
  // the position to the meta cell (a free one without a target); the orb, or none when the level has
  // no entry or no orb could be made.
  DrawnObject* SpawnDenChestContents(const std::string& chestId, std::int32_t level, bool premium,
                                     const platform::Vector3& spawnPosition,
                                     const std::optional<MetaCell>& targetMetaCell);

  // Delivers a claimed chest of the level and writes it with the player's records in one save (the
  // caller has stored the claim first): in the camp the chest jumps onto the board (or into an orb
  // when the board is full); elsewhere it goes, in a labelled orb, into the camp's bring-home
  // rewards. False when the chest could not be made.
  // `claimed` takes the claim (the stored level) in the step that writes the delivered chest.
  bool SendDenChestToGarden(std::int32_t level, std::function<void()> claimed = {});

  void Update() override;

  // Writes the player's records with the camp's board holding the new objects, as one save, once
  // the objects have had their first frame (a record made before it names no template); until then
  // the save holds the state from before. `beforeSave` changes the records in the same step, so no
  // other save can write the change without the objects. The kill point is reached right after the
  // set is handed over.
  static void SaveWithNewObjects(const std::string& reason, const std::vector<DrawnObject*>& objects,
                                 const char* killPoint, std::function<void()> beforeSave = {});

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  static void OnConfigLoaded();
  bool ReadyToFetch() const;

  std::optional<DenChestRewardContent> m_content;
  // The board whose objects the draws count and where the chests and their orbs are made.
  PlayedBoard m_board;
  std::mt19937 _random;
  bool _initialisation = false;
};

}  // namespace ashvale
