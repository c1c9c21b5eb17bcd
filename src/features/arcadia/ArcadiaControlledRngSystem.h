#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "board/data/FogGroupID.h"
#include "core/GameSystem.h"
#include "core/Rarity.h"
#include "game/PlayedBoard.h"

namespace ashvale {

// The three relic pools the arcane chests draw from. A relic is in its rarity's pool once the relic
// fog it belongs to has been revealed on the current board; each rarity always holds its default
// relic. The pools are rebuilt before every use and never saved.
class ArcadiaControlledRngSystem final : public GameSystem {
 public:
  using Pool = std::vector<std::string>;

  static constexpr const char* k_defaultCommonRelic = "Moon_Dragon_Relic_1";
  static constexpr const char* k_defaultRareRelic = "Winter_Dragon_Relic_1";
  static constexpr const char* k_defaultLegendaryRelic = "Prism_Dragon_Relic_1";

  // One relic fog goal of the current level: its group, and whether its area on the board is still
  // hidden (false also when the board has no area for it).
  struct RelicFogGoal {
    FogGroupID group = FogGroupID::NONE;
    bool hidden = false;
  };
  struct Services {
    // The relic fog goals of the current level in goal order; empty without a level.
    std::function<std::vector<RelicFogGoal>()> relicFogGoals;
    PlayedBoard board;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // fog goals and relic fog map of the board below.
  static const Services& GetServices();
  // The board the game plays, whose fog goals and relic fog map the empty members read (the game's
  // board context until the realm's install gives its context's).
  static void UseBoard(PlayedBoard board);

  void CreatePools();
  // (common, rare, legendary), the live lists.
  std::tuple<Pool&, Pool&, Pool&> GetPools() { return {_commonRelicPool, _rareRelicPool, _legendaryRelicPool}; }
  const Pool& CommonPool() const { return _commonRelicPool; }
  const Pool& RarePool() const { return _rareRelicPool; }
  const Pool& LegendaryPool() const { return _legendaryRelicPool; }
  const std::vector<std::string>& DiscoveredRelicFogs() const { return _discoveredRelicFogs; }

  void ClearPools();
  void SetUnlockedFogs();
  void AddDefaultRelicsToPools();
  void AddRelicsToPools();
  // Common, and any rarity other than Rare and Legendary, give the common pool.
  Pool& MatchRarityPool(RarityID rarity);
  static void AddRelicToPool(Pool& pool, const std::string& prefabName);

 protected:
  void OnInit() override {}
  void OnDispose() override {}

 private:
  Pool _commonRelicPool;
  Pool _rareRelicPool;
  Pool _legendaryRelicPool;
  std::vector<std::string> _discoveredRelicFogs;
};

}  // namespace ashvale
