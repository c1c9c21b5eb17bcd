/*
 * Counts what a board holds by template name, and turns owned counts into a weighted pool of egg
 * names. The functions keep no state: they read their arguments and return new containers, apart
 * from the log lines written while a pool is filled. GetSpawnPool asks GetPoolWeight for each
 * egg's weight and repeats the name that many times, so that under an even pick from the list an
 * egg's chance is its share of the entries.
 */
#include "board/AVUtils.h"

#include <algorithm>
#include <set>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// The most entries one egg takes in a spawn pool (one per unit of weight): a larger weight is held
// here so that a weight from outside data cannot ask for gigabytes.
constexpr std::int32_t kMostPoolWeight = 1000;

// A missing list lets every name through, but a list that is present and empty lets none through,
// so the two must not be exchanged.
bool Listed(const std::optional<std::vector<std::string>>& names, const std::string& name) {
  return !names || std::find(names->begin(), names->end(), name) != names->end();
}

}  // namespace

bool AVUtils::IsGemLockedChest(const DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  return definition != nullptr && definition->IsGemLockedChest();
}

AVUtils::ItemCounts AVUtils::FilterItems(const ItemCounts& counts,
                                         const std::optional<std::vector<std::string>>& whitelist) {
  ItemCounts filtered;
  for (const auto& [name, count] : counts)
    if (Listed(whitelist, name)) filtered.emplace(name, count);
  return filtered;
}

AVUtils::ItemCounts AVUtils::GetAllItemCountMap(const Board& board,
                                                const std::optional<std::vector<std::string>>& names) {
  ItemCounts counts;
  // What the off-grid loot orbs carry.
  for (const auto& handle : board.Registries().OffGridObjects()) {
    // A handle can outlive its object, and an off-grid object need not be a loot orb; both cases
    // are passed over.
    DrawnObject* orb = handle.Get();
    if (orb == nullptr || orb->gameObject().GetComponent<LootOrb>() == nullptr) continue;
    const LootBundle* bundle = orb->CustomLootBundleIfMade();
    if (bundle == nullptr) continue;
    // Each occurrence counts: a bundle that names one template twice adds 2 to it.
    for (const std::string& name : bundle->PeekAllPrefabIds())
      if (Listed(names, name)) ++counts[name];
  }
  // The live objects on the cells, each once.
  std::set<const DrawnObject*> seen;
  for (const Cell* cell : board.AllCells()) {
    const DrawnObject* object = cell ? cell->Occupant() : nullptr;
    // An object that covers several cells is met once for each of them; the failed insert on the
    // later meetings keeps a 2x2 object at a count of 1.
    if (object == nullptr || object->IsDying() || !seen.insert(object).second) continue;
    const MatchObjectDefinition* definition =
        object->IsPlaceholder() && object->OriginalDefinition() ? object->OriginalDefinition() : object->Definition();
    // A template that is not found has no entry at all, rather than an entry of 0, so readers of
    // the map must treat a missing name as none.
    if (definition != nullptr && Listed(names, definition->PrefabName)) ++counts[definition->PrefabName];
  }
  return counts;
}

std::vector<std::string> AVUtils::GetSpawnPool(const ItemCounts& owned, const std::vector<std::string>& eggNames,
                                               const std::vector<std::int32_t>& poolWeights) {
  std::vector<std::string> pool;
  const auto ownedOf = [&owned](const std::string& name) {
    const auto found = owned.find(name);
    return found == owned.end() ? 0 : found->second;
  };
  for (const std::string& egg : eggNames) {
    // With weights {5, 3, 1} and one owned, the egg gets 3 entries. A weight of zero or less adds
    // none, since the loop below does not run.
    std::int32_t weight = GetPoolWeight(egg, owned, poolWeights);
    if (weight > kMostPoolWeight) {
      platform::EngineLog::LogError(
          TextFormat::Format("Pool weight {0} of {1} is more than {2}; using {2}", weight, egg, kMostPoolWeight));
      weight = kMostPoolWeight;
    }
    platform::EngineLog::Log(
        TextFormat::Format("Populating Pool: {0} with {1} - User Has {2}", egg, weight, ownedOf(egg)));
    for (std::int32_t i = 0; i < weight; ++i) pool.push_back(egg);
  }
  // Reached when no egg had a positive weight, for example with an empty weight list. The pool
  // stays empty only if there are no egg names, which a caller has to allow for.
  if (pool.empty()) {
    platform::EngineLog::Log("Pool Is Empty. Adding 1 weight for all Eggs");
    for (const std::string& egg : eggNames) {
      pool.push_back(egg);
      platform::EngineLog::Log(
          TextFormat::Format("Populating Pool: {0} with fallback of 1. User Has {1}", egg, ownedOf(egg)));
    }
  }
  return pool;
}

std::int32_t AVUtils::GetPoolWeight(const std::string& eggName, const ItemCounts& owned,
                                    const std::vector<std::int32_t>& poolWeights) {
  // Must come before the last line, because back() on an empty vector is undefined.
  if (poolWeights.empty()) return 0;
  const auto found = owned.find(eggName);
  // A negative count is taken as 0 before the cast, which would otherwise make it a huge index and
  // select the last weight. With weights {10, 4, 1}, none owned gives 10, one gives 4, and two or
  // seven give 1.
  const std::size_t index = found == owned.end() || found->second < 0 ? 0 : static_cast<std::size_t>(found->second);
  return index < poolWeights.size() ? poolWeights[index] : poolWeights.back();
}

}  // namespace ashvale
