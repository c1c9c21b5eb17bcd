#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ashvale {

class Board;
class DrawnObject;

// Product-level board queries: gem-locked chests, item counts on the board and the egg spawn pool
// of the den chest.
class AVUtils {
 public:
  using ItemCounts = std::map<std::string, std::int32_t>;

  // The object is an egg chest or a nest vault.
  static bool IsGemLockedChest(const DrawnObject& object);
  // The entries whose name is in the whitelist (all of them without a whitelist).
  static ItemCounts FilterItems(const ItemCounts& counts, const std::optional<std::vector<std::string>>& whitelist);
  // Counts by template name of the live objects on the board's cells (each once; a placeholder by the
  // definition it stands for) and of the templates carried by the off-grid loot orbs, both filtered by
  // the names.
  static ItemCounts GetAllItemCountMap(const Board& board, const std::optional<std::vector<std::string>>& names);
  // Each egg name as often as its pool weight (logged); every egg once when that leaves the pool
  // empty.
  static std::vector<std::string> GetSpawnPool(const ItemCounts& owned, const std::vector<std::string>& eggNames,
                                               const std::vector<std::int32_t>& poolWeights);
  // The weight at the index of the number owned (0 when not owned); the last weight past the end.
  static std::int32_t GetPoolWeight(const std::string& eggName, const ItemCounts& owned,
                                    const std::vector<std::int32_t>& poolWeights);
  static void InitStatValues() {}
};

}  // namespace ashvale
