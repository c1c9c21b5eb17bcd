#pragma once

#include <string>
#include <vector>

#include "board/BoardRegistries.h"
#include "board/data/CategoryID.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;

// The den-event hints' search over a board's object lists: the groups of alike objects that a merge
// toward the goal could use, and the group to mark. A goal is a category, or a chain key when the
// chain is not empty.
struct DenHintSearch {
  using ObjectLists = decltype(BoardRegistries::drawnObjectLists);
  using ObjectList = BoardRegistries::ObjectList;
  using Group = std::vector<DrawnObject*>;

  struct Result {
    // The candidate groups in the registry's order (only those over 4 when one is).
    std::vector<Group> candidates;
    // The group to mark; empty when there is no candidate.
    Group targets;
  };

  // Matchable, draggable, and more than 2 objects of it (dead ones counted).
  static bool IsValidPair(const MatchObjectDefinition& definition, const ObjectList& objects);
  static bool IsGoalPair(const MatchObjectDefinition& definition, CategoryID goalCategory,
                         const std::string& goalChain);

  // Every object type once, in the registry's order: the live (not dead) objects of each valid goal
  // type form a group when more than 2. When some group has more than 4, the target is the one of
  // the highest level among those (the last found of equal levels); otherwise the group of the
  // lowest level (the first found of equal levels). Levels are those of each group's first object.
  static Result Find(const ObjectLists& lists, CategoryID goalCategory, const std::string& goalChain);
};

}  // namespace ashvale
