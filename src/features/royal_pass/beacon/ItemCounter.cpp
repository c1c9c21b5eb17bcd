/*
 * Turns a beacon task's target and action into a count of camp objects and from that into a badge
 * state. An id is first resolved to one definition or to the definitions of a category; each is
 * then counted under the chosen filter and the results are summed. The badge path picks the filter
 * from the task's type and action and writes to the widgets only when something was found. No
 * state is kept between calls, and the registries are only read.
 */
#include "features/royal_pass/beacon/ItemCounter.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameActionTypeID.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_BeaconMission.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using DefinitionPtr = std::shared_ptr<MatchObjectDefinition>;

std::optional<CategoryID> CategoryOf(const std::string& key) {
  for (const auto& member : EnumMembers(CategoryID{}))
    if (member.name == key) return member.value;
  return std::nullopt;
}

// The definition named id; else every definition of the category keyed id; else none.
std::vector<DefinitionPtr> Candidates(const std::string& id) {
  // A definition wins over a category of the same name, so the category search below runs only
  // when this lookup finds nothing.
  if (const DefinitionPtr* definition = MatchObjectDefinition::Definitions.Find(id); definition && *definition)
    return {*definition};
  std::vector<DefinitionPtr> candidates;
  const std::optional<CategoryID> category = CategoryOf(id);
  if (!category) return candidates;
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions)
    if (definition && definition->HasCategory(*category)) candidates.push_back(definition);
  return candidates;
}

// Folds a missing list and an empty one into null, so callers have one case to test.
const BoardRegistries::ObjectList* Listed(const BoardRegistries& registries, const DefinitionPtr& definition) {
  const BoardRegistries::ObjectList* listed = registries.drawnObjectLists.Find(definition);
  return listed && !listed->empty() ? listed : nullptr;
}

std::int32_t UsableCount(const BoardRegistries::ObjectList& listed) {
  std::int32_t n = 0;
  // A handle can yield null, so it is resolved before the object is tested.
  for (const auto& handle : listed)
    if (const DrawnObject* object = handle.Get(); object && ItemCounter::Usable(*object)) ++n;
  return n;
}

// None, Tapable and Harvestable give a number of objects, but Mergeable and Create give only 0 or
// 1 per definition. Summed over a category, those two count definitions, not objects.
std::int32_t CountOne(const BoardRegistries& registries, const DefinitionPtr& d, CounterFilterOptions option) {
  if (option == CounterFilterOptions::Create) {
    // One step below d in its chain: three or more of it (any, buried or not) can make d.
    if (d->ChainPosition < 2) return 0;
    MatchObjectDefinition* below = DiscoveryChain::GetChainSiblingAtIndex(d.get(), d->ChainPosition - 1);
    if (below == nullptr) return 0;
    // The chain yields a raw pointer while the lists are keyed by the shared one, so the sibling
    // is looked up again by its PrefabName.
    const DefinitionPtr* belowPtr = MatchObjectDefinition::Definitions.Find(below->PrefabName);
    if (!belowPtr || !*belowPtr) return 0;
    const BoardRegistries::ObjectList* listed = Listed(registries, *belowPtr);
    return listed && listed->size() > 2 ? 1 : 0;
  }
  const BoardRegistries::ObjectList* listed = Listed(registries, d);
  if (listed == nullptr) return 0;
  const std::int32_t n = UsableCount(*listed);
  switch (option) {
    case CounterFilterOptions::None: return n;
    case CounterFilterOptions::Tapable: return d->TapBehavior ? n : 0;
    case CounterFilterOptions::Harvestable: return d->HarvestLoot() ? n : 0;
    // Five usable objects still give 1: the question is whether a group of three exists, not how
    // many.
    case CounterFilterOptions::Mergeable: return n > 2 && d->MatchRecipe ? 1 : 0;
    case CounterFilterOptions::Create: break;
  }
  return 0;
}

}  // namespace

bool ItemCounter::Usable(const DrawnObject& object) {
  return !object.IsDying() && !object.Dead() && object.MatchState() != MatchStateID::ReservedForMatch &&
         !object.OnAnyDeadCell() && !object.IsIcon;
}

std::int32_t ItemCounter::Count(const BoardRegistries& registries, const std::string& id, CounterFilterOptions option) {
  std::int32_t total = 0;
  for (const DefinitionPtr& d : Candidates(id)) total += CountOne(registries, d, option);
  return total;
}

void ItemCounter::SetNotificationState(const BoardRegistries& registries, const BeaconMissionTask& task,
                                       StateSwitch* notification, platform::TextLabel* label) {
  const std::string target = task.Target.value_or("");
  if (task.Type == BeaconTaskType::Give) {
    // The number is capped by what the task still needs: Amount 5, Progress 3 and four objects in
    // the camp show 2. With nothing left to give or nothing held, the badge and label stay as they
    // were.
    const std::int32_t n = std::min(task.Amount - task.Progress, Count(registries, target, CounterFilterOptions::None));
    if (n < 1) return;
    if (notification) notification->SetState("Counter");
    if (label) label->SetText(std::to_string(n));
    return;
  }
  // Stays empty for an action without a filter, and then the badge is not touched.
  std::optional<CounterFilterOptions> option;
  switch (static_cast<GameActionTypeID>(task.Action)) {
    case GameActionTypeID::Activate: option = CounterFilterOptions::Tapable; break;
    case GameActionTypeID::Match: option = CounterFilterOptions::Mergeable; break;
    case GameActionTypeID::Create: option = CounterFilterOptions::Create; break;
    case GameActionTypeID::HarvestFrom: option = CounterFilterOptions::Harvestable; break;
    default: break;
  }
  if (option && Count(registries, target, *option) > 0 && notification) notification->SetState("Attention");
}

}  // namespace ashvale
