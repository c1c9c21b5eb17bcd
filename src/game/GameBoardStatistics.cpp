#include <set>
#include <stdexcept>
#include <string>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "game/Game.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

void ReportMissing(const char* parameter) {
  ErrorReporting::RecordException(
      std::invalid_argument(std::string("Value cannot be null. Parameter name: ") + parameter));
}

// The definition an object counts as: a placeholder's original one, else its own.
const MatchObjectDefinition* CountedDefinition(const DrawnObject& object) {
  if (object.IsPlaceholder() && object.OriginalDefinition() != nullptr) return object.OriginalDefinition();
  return object.Definition();
}

}  // namespace

void Game::GetBoardStatisticData(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList,
                                 ItemCounts& items, ItemCounts& bubbles) {
  items.clear();
  bubbles.clear();
  if (board != nullptr) {
    std::set<std::uint64_t> counted;
    for (const Cell* cell : board->AllCells()) {
      const DrawnObject* object = cell != nullptr ? cell->Occupant() : nullptr;
      if (object == nullptr || object->IsDying() || !counted.insert(object->GUID()).second) continue;
      const MatchObjectDefinition* definition = CountedDefinition(*object);
      if (definition == nullptr || definition->PrefabName.empty()) {
        ReportMissing("prefabName");
        continue;
      }
      ++items[definition->PrefabName];
    }
  }
  for (const auto& handle : offGridItemList) {
    const DrawnObject* object = handle.Get();
    if (object == nullptr || object->IsDying()) continue;
    const MatchObjectDefinition* definition = CountedDefinition(*object);
    if (definition == nullptr) {
      ReportMissing("definition");
      continue;
    }
    const LootBundle* loot = object->CustomLootBundleIfMade();
    if (!definition->HasCategory(CategoryID::LootOrbs) || loot == nullptr) continue;
    for (const std::string& id : loot->PeekAllPrefabIds()) {
      if (id.empty()) {
        ReportMissing("prefabName");
        continue;
      }
      ++bubbles[id];
    }
  }
}

void Game::TrySendItemListEvent(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList) {
  if (board == nullptr) return;
  ItemCounts items;
  ItemCounts bubbles;
  GetBoardStatisticData(board, offGridItemList, items, bubbles);
  const auto open = static_cast<std::int32_t>(board->AllCells().size());
  const auto empty = static_cast<std::int32_t>(board->EmptyCells().size());
  QVAnalyticsHelper::SendItemListEvent(items, bubbles, open, empty, open - empty,
                                       static_cast<std::int32_t>(board->LivingCells().size()),
                                       static_cast<std::int32_t>(board->DeadCells().size()));
}

}  // namespace ashvale
