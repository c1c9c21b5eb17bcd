/*
 * Filters a board's object lists by type and goal, gathers the live objects of each type that
 * passes into a group, and picks the group to mark by size first and level second.
 */
#include "features/liveevents/hints/DenHintSearch.h"

#include <algorithm>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"

namespace ashvale {

bool DenHintSearch::IsValidPair(const MatchObjectDefinition& definition, const ObjectList& objects) {
  return definition.Matchable() && definition.Draggable && objects.size() > 2;
}

bool DenHintSearch::IsGoalPair(const MatchObjectDefinition& definition, CategoryID goalCategory,
                               const std::string& goalChain) {
  // A chain outranks the category, which is then not looked at.
  if (goalChain.empty()) return definition.HasCategory(goalCategory);
  return definition.ChainLocID() == goalChain;
}

DenHintSearch::Result DenHintSearch::Find(const ObjectLists& lists, CategoryID goalCategory,
                                          const std::string& goalChain) {
  Result result;
  bool anyOverFour = false;
  for (const auto& [definition, objects] : lists) {
    if (!definition || !IsValidPair(*definition, objects) || !IsGoalPair(*definition, goalCategory, goalChain))
      continue;
    Group live;
    live.reserve(objects.size());
    for (const auto& handle : objects)
      if (DrawnObject* object = handle.Get(); object && !object->Dead()) live.push_back(object);
    // Counted again without the dead: a list of 5 with 3 dead passes IsValidPair but leaves 2,
    // which make no group.
    if (live.size() > 4) anyOverFour = true;
    if (live.size() > 2) result.candidates.push_back(std::move(live));
  }
  if (result.candidates.empty()) return result;
  if (anyOverFour)
    result.candidates.erase(std::remove_if(result.candidates.begin(), result.candidates.end(),
                                           [](const Group& group) { return group.size() <= 4; }),
                            result.candidates.end());
  // Groups hold at least 3 objects, so front() exists.
  const auto levelOf = [](const Group& group) {
    const MatchObjectDefinition* definition = group.front()->Definition();
    return definition ? definition->ItemLevel : 0;
  };
  // Sorting pointers leaves candidates in registry order; the pointers stay valid because the
  // vector is not changed after this.
  std::vector<const Group*> ordered;
  ordered.reserve(result.candidates.size());
  for (const Group& group : result.candidates) ordered.push_back(&group);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&levelOf](const Group* a, const Group* b) { return levelOf(*a) < levelOf(*b); });
  // With levels 2, 5, 5 the stable order makes back() the second 5; with 1, 1, 3 front() is the
  // first 1.
  result.targets = anyOverFour ? *ordered.back() : *ordered.front();
  return result;
}

}  // namespace ashvale
