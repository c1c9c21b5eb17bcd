#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/LootOrbSourceID.h"
#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

class DrawnObject;
class LootBundle;

// Opens the realm's arcane chests ("Arcane_Chest_" and the pack level as one digit): each gives a
// number of relics per rarity, drawn with equal chances from the relic pools of the controlled RNG
// system, dropped onto the board where there is room and the rest in one loot orb.
class ArcadiaArcanePackSystem final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  using Counts = std::array<std::int32_t, 3>;  // common, rare, legendary
  struct Services {
    std::function<Bus*()> eventBus;
    // The experiment's contents by pack level; none when there are none.
    std::function<std::optional<std::vector<Counts>>()> experimentContents;
    // The seed of each opening's generator.
    std::function<std::uint64_t()> seed;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, the realm's experiment record, the clock.
  static const Services& GetServices();

  static constexpr std::string_view k_lootSource = "arcane_pack";

  // The last character of the name as a digit; none when it is no digit.
  static std::optional<std::int32_t> GetArcanePackLevel(std::string_view prefabName);
  // The counts of that pack level; none when the contents have no such level.
  std::optional<Counts> GetArcanePackLootCountPerPool(std::int32_t packLevel);
  std::optional<Counts> GetArcanePackRewardSizes(std::string_view prefabName);
  static std::vector<Counts> GetFallbackPackData();
  // Draws the counts from the pools into the bundle: commons, then rares, then legendaries.
  void AddLootsToBundle(LootBundle& bundle, const Counts& counts);
  static LootOrbSourceID GetArcaneChestLootOrbSource(const DrawnObject* chest);
  // Opens the chest; false (logged, the chest left as it was) when its name or its level's contents
  // are missing, or there are no relic pools.
  bool OpenArcanePack(DrawnObject& chest);
  // Rebuilds the pools and logs them with each relic's chance.
  void LogPoolContents();

  const std::optional<std::vector<Counts>>& PacksData() const { return _packsData; }

 protected:
  void OnInit() override;
  void OnDispose() override {}

 private:
  std::optional<std::vector<Counts>> _packsData;
};

}  // namespace ashvale
